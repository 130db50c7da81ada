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

    bool has(ISC_STATUS code) const;
    bool hasSystemError(ISC_STATUS error) const;
};

StatusItems statusItems(const ISC_STATUS* status);

// The status items as text, one per line (see DbError for what is left out).
QString statusText(const ISC_STATUS* status);

// Throws DbError when the status vector holds an error.
void check(const ISC_STATUS* status, const QString& sql = {});

// `opening`, when given, comes before the engine's text, on lines of its own.
[[noreturn]] void raise(const ISC_STATUS* status, const QString& sql = {}, const QString& opening = {});

} // namespace db::fb
