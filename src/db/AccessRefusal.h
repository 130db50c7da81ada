#pragma once

#include <ibase.h>

#include <QString>

// Private to the Firebird layer, as FbStatus.h.
namespace db::fb {

// What the embedded engine was doing with the database file.
enum class FileAction { Open, Create };

// When the operating system refused this process the embedded engine's lock folder or the
// database file, the lines that say so in Portuguese, naming the folder or the file and what to
// do; empty for any other failure. Connection puts them before the engine's own text.
//
// The lock folder (/tmp/firebird) is shared by every Firebird process of the machine, the
// server included, and Debian's Firebird keeps it as firebird:firebird, mode 0770: a user opens
// database files with the embedded engine only as a member of the group "firebird".
QString accessRefusal(const ISC_STATUS* status, const QString& database, FileAction action);

// When the database file was written by a newer Firebird than this computer's (on-disk
// structure 13.0 is Firebird 4's, 13.1 Firebird 5's), the Portuguese lines that say so, naming
// that Firebird, and what to do; empty for any other failure. Connection puts them before the
// engine's own text.
QString newerFileCause(const ISC_STATUS* status, const QString& database);

} // namespace db::fb
