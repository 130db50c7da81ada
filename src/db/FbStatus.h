#pragma once

#include <ibase.h>

#include <QString>

#include "db/DbError.h"

// Private to the Firebird layer: the one place that turns an fbclient status vector into a
// DbError. Not installed for other folders (they never see ibase.h).
namespace db::fb {

// The status items as text, one per line (see DbError for what is left out).
QString statusText(const ISC_STATUS* status);

// Throws DbError when the status vector holds an error.
void check(const ISC_STATUS* status, const QString& sql = {});

// `opening`, when given, comes before the engine's text, on lines of its own.
[[noreturn]] void raise(const ISC_STATUS* status, const QString& sql = {}, const QString& opening = {});

// Text from the connection's character set (WIN1252), and back.
QString decodeText(const char* data, int length);

} // namespace db::fb
