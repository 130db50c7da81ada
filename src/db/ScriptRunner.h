#pragma once

#include <QString>
#include <QStringList>

namespace db {

class Connection;

// Splits an SQL script into statements the way isql does (";" terminator, SET TERM to
// change it for triggers and procedures, comments and quoted texts respected) and runs
// them one by one, committing after each statement. CREATE DATABASE / CONNECT lines are
// not accepted (the caller owns the connection). Throws db::DbError naming the statement.
QStringList splitScript(const QString& script);
void runScript(Connection& connection, const QString& script);
void runScriptFile(Connection& connection, const QString& path); // WIN1252 or UTF-8 file (UTF-8 when valid)

} // namespace db
