/*
 * Splits isql-style script text into statements and runs each one through the connection's
 * executeImmediate. splitScript walks the text one character at a time, dropping comments, copying
 * quoted texts whole and cutting at the current terminator. A SET TERM statement changes that
 * terminator and is not returned. runScript refuses CREATE DATABASE, CREATE SCHEMA, CONNECT and
 * ROLLBACK, and skips COMMIT and isql settings. runScriptFile decodes the file and adds its path
 * to any DbError.
 */
#include "db/ScriptRunner.h"

#include <QFile>
#include <QStringDecoder>

#include "db/Connection.h"
#include "db/DbError.h"
#include "port/Win1252.h"

namespace db {

namespace {

// isql's own settings: they mean nothing to a statement run by the engine.
bool isIsqlSetting(const QString& upper)
{
    static constexpr const char* kSettings[] = {
        "SET NAMES",       "SET SQL DIALECT", "SET AUTODDL",  "SET ECHO",    "SET BAIL",     "SET LIST",
        "SET COUNT",       "SET STATS",       "SET PLAN",     "SET HEADING", "SET WARNINGS", "SET WNG",
        "SET BLOBDISPLAY", "SET TIME",        "SET ROWCOUNT", "SET PER_TAB"};
    for (const char* setting : kSettings) {
        const QLatin1StringView prefix(setting);
        // Only whole words match, so "SET COUNTER" is not taken as SET COUNT.
        if (upper.startsWith(prefix) && (upper.size() == prefix.size() || upper[prefix.size()].isSpace()))
            return true;
    }
    return false;
}

bool startsWithWords(const QString& upper, QLatin1StringView words)
{
    return upper.startsWith(words) && (upper.size() == words.size() || upper[words.size()].isSpace());
}

} // namespace

QStringList splitScript(const QString& script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();

    auto finish = [&] {
        const QString statement = current.trimmed();
        current.clear();
        if (statement.isEmpty())
            return;
        const QString words = statement.simplified();
        // With ";" as terminator, "SET TERM ^ ;" arrives here as "SET TERM ^", so the terminator
        // becomes "^". The later "SET TERM ; ^" arrives as "SET TERM ;" and sets it back.
        if (startsWithWords(words.toUpper(), QLatin1StringView("SET TERM"))) {
            const QString next = words.mid(8).trimmed();
            if (next.isEmpty() || next.contains(u' '))
                throw DbError(QStringLiteral("Invalid SET TERM command"), statement);
            terminator = next;
            return;
        }
        statements << statement;
    };

    qsizetype i = 0;
    while (i < n) {
        const QChar c = script[i];
        // The newline itself is left for the next pass, so words on both sides of the comment stay
        // apart.
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            while (i < n && script[i] != u'\n')
                ++i;
            current += u'\n';
            continue;
        }
        // An unclosed block comment swallows the rest of the script.
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            current += u' ';
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside closes and reopens, which copies it unchanged.
            const qsizetype end = script.indexOf(c, i + 1);
            // An unclosed quote copies the rest of the script into the statement, so no later
            // terminator is seen.
            const qsizetype stop = end < 0 ? n : end + 1;
            current += QStringView(script).mid(i, stop - i);
            i = stop;
            continue;
        }
        // This check is reached only outside comments and quotes, so a terminator inside them
        // never splits a statement.
        if (QStringView(script).mid(i).startsWith(terminator)) {
            i += terminator.size();
            finish();
            continue;
        }
        current += c;
        ++i;
    }
    // Text after the last terminator becomes a final statement; a blank tail is dropped.
    finish();
    return statements;
}

void runScript(Connection& connection, const QString& script)
{
    for (const QString& statement : splitScript(script)) {
        // The simplified, uppercased copy is only matched; the statement runs as written.
        const QString upper = statement.simplified().toUpper();
        if (startsWithWords(upper, QLatin1StringView("CREATE DATABASE")) ||
            startsWithWords(upper, QLatin1StringView("CREATE SCHEMA")) ||
            startsWithWords(upper, QLatin1StringView("CONNECT")))
            throw DbError(QStringLiteral("CREATE DATABASE and CONNECT are not accepted in a script"),
                          statement);
        if (startsWithWords(upper, QLatin1StringView("ROLLBACK")))
            throw DbError(
                QStringLiteral("ROLLBACK is not accepted in a script: every statement is committed"),
                statement);
        // Each statement is committed on its own already.
        if (upper == u"COMMIT" || upper == u"COMMIT WORK" || isIsqlSetting(upper))
            continue;
        connection.executeImmediate(statement);
    }
}

void runScriptFile(Connection& connection, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Cannot read script file\n%1\n%2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    // The UTF-8 byte order mark is removed so it does not become part of the first statement.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Invalid UTF-8 anywhere makes the whole file be read again as Windows-1252.
    if (utf8.hasError())
        text = port::fromWin1252(bytes);
    try {
        runScript(connection, text);
    } catch (const DbError& e) {
        // The statement text and the engine codes are kept; only the path is added to the message.
        throw DbError(e.message() + QStringLiteral("\nin script ") + path, e.sql(), e.sqlCode(), e.gdsCode());
    }
}

} // namespace db
