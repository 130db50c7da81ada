#pragma once

#include <vector>

#include <ibase.h>

#include <QString>
#include <QStringList>

#include "db/DbError.h"

// Private to the Firebird layer: the one place that turns an fbclient status vector into a
// DbError. Not installed for other folders (they never see ibase.h).
namespace db::fb {

// The items of a status vector, by kind, in order.
struct StatusItems {
    std::vector<ISC_STATUS> codes;        // the error codes (isc_arg_gds)
    QStringList texts;                    // the string arguments
    std::vector<ISC_STATUS> numbers;      // the number arguments
    std::vector<ISC_STATUS> systemErrors; // the operating system's errors (isc_arg_unix)
    // The operating system's errors as a server sends them: its system's own text
    // (isc_arg_interpreted), never the code. They are among `texts` too.
    QStringList systemTexts;

    bool has(ISC_STATUS code) const;
    // Whether the system's error `error` (an errno) is among the items, by its code or by the text a
    // Linux or Windows server gives for it.
    bool hasSystemError(ISC_STATUS error) const;
};

StatusItems statusItems(const ISC_STATUS* status);

// Whether `text`, a system's error as a server sends it, is the one of `error` (an errno).
bool isSystemErrorText(const QString& text, int error);

// The status items as text, one per line (see DbError for what is left out).
QString statusText(const ISC_STATUS* status);

// Throws DbError when the status vector holds an error.
void check(const ISC_STATUS* status, const QString& sql = {});

// `opening`, when given, comes before the engine's text, on lines of its own.
[[noreturn]] void raise(const ISC_STATUS* status, const QString& sql = {}, const QString& opening = {});

} // namespace db::fb
