#pragma once

#include <QStringList>

namespace db {

// The major version in the engine's version text ("LI-V4.0.5.3140 Firebird 4.0" gives 4); 0 when
// the text holds none.
int engineMajorVersion(const QString& versionText);

// The statements a session runs right after its attachment to the server whose version text is
// given. Firebird 4 and newer send a SUM of NUMERIC(18,x) as an INT128-based NUMERIC(38,x), the
// current time as a TIME ZONE type and DECFLOAT values, all unknown to this program's Firebird 3
// client ("Data type unknown"): the session binds them to the types Firebird 3 gives. An older
// server (or a text without a version) is asked nothing: the list is empty.
QStringList legacyBindStatements(const QString& versionText);

} // namespace db
