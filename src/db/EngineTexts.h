#pragma once

#include <QLatin1StringView>

namespace db::engine {

// The engine's own English wording of the errors that the error translator recognises.
// DbError::message() carries these texts unchanged, one status item per line, so the
// translator can match them and read the names that follow on the next line.

// "Table unknown", then the table's name on the next line.
inline constexpr QLatin1StringView kTableUnknown{"Table unknown"};
// "Column unknown", then the column's name on the next line.
inline constexpr QLatin1StringView kColumnUnknown{"Column unknown"};
// Followed by the constraint name in double quotes and " on table ...".
inline constexpr QLatin1StringView kUniqueKeyViolation{"violation of PRIMARY or UNIQUE KEY constraint"};
inline constexpr QLatin1StringView kForeignKeyViolation{"violation of FOREIGN KEY constraint"};
inline constexpr QLatin1StringView kDeadlock{"deadlock"};
inline constexpr QLatin1StringView kLockConflict{"lock conflict on no wait transaction"};
inline constexpr QLatin1StringView kUpdateConflict{"update conflicts with concurrent update"};
// Followed by the column ("TABLE"."COLUMN") and ", value ...".
inline constexpr QLatin1StringView kValidationError{"validation error for column"};
inline constexpr QLatin1StringView kNotNullViolation{"value \"*** null ***\""};
inline constexpr QLatin1StringView kConversionError{"conversion error from string"};
inline constexpr QLatin1StringView kStringTruncation{"string right truncation"};
inline constexpr QLatin1StringView kArithmeticOverflow{
    "arithmetic exception, numeric overflow, or string truncation"};
// A lost or refused server connection.
inline constexpr QLatin1StringView kUnableToComplete{"Unable to complete network request to host"};
inline constexpr QLatin1StringView kConnectionShutdown{"connection shutdown"};
// A connection that is gone: the engine or the server shut it down, or the link broke.
inline constexpr QLatin1StringView kInvalidDatabaseHandle{"invalid database handle"};
inline constexpr QLatin1StringView kConnectionLost{"connection lost to database"};
inline constexpr QLatin1StringView kNetReadError{"Error reading data from the connection"};
inline constexpr QLatin1StringView kNetWriteError{"Error writing data to the connection"};
// A file the engine could not open, read or write: "I/O error during "open" operation for file
// ...", then the system's reason.
inline constexpr QLatin1StringView kIoError{"I/O error during"};
// The embedded engine of another program holds the database file (the embedded engine is
// for one program at a time): "I/O error during "lock" operation for file ...", then this.
inline constexpr QLatin1StringView kOpenedByAnotherEngine{"Database already opened with engine instance"};
// An attachment or a creation that did not come back within the connection's wait (our own
// text, not the engine's): followed by the seconds waited and the database.
inline constexpr QLatin1StringView kEngineNoAnswer{"The Firebird engine did not answer"};
// A call of an open connection given up because its server stopped answering (our own text):
// it follows the Portuguese lines that say so, then the seconds the call was out.
inline constexpr QLatin1StringView kServerStoppedAnswering{"The Firebird server stopped answering"};
// A commit whose answer never came (our own text): it ends the Portuguese lines that say the save
// may have been made on the server and must be looked at before it is typed again.
inline constexpr QLatin1StringView kCommitOutcomeUnknown{"The server may have made the commit"};
// Our own texts that end the Portuguese lines telling what the server's administrator, the
// server's disk or a character set did (ServerEvent.h), before the engine's text.
inline constexpr QLatin1StringView kDatabaseShutDown{"The database was shut down on the server"};
inline constexpr QLatin1StringView kAttachmentEnded{"The attachment was ended on the server"};
inline constexpr QLatin1StringView kLoginRefused{"The server refused the login"};
inline constexpr QLatin1StringView kDatabaseReadOnly{"The database is read-only on the server"};
inline constexpr QLatin1StringView kServerFileFailed{"The server could not write or read the database file"};
inline constexpr QLatin1StringView kTooManyAttachments{"The server takes no more attachments"};
inline constexpr QLatin1StringView kCharacterSetCannotHold{"A character set cannot hold a character of the text"};
inline constexpr QLatin1StringView kRowInUse{"Another transaction holds or changed the row"};
// At an attachment: no server at that address and port, a name that does not resolve, a database
// file the server did not find, may not open, or that is no database.
inline constexpr QLatin1StringView kServerUnreachable{"No server accepted the connection"};
inline constexpr QLatin1StringView kHostUnknown{"The server's name was not found"};
inline constexpr QLatin1StringView kDatabaseNotFound{"The server did not open the database file"};
// A database file of a newer on-disk structure than the engine's: "unsupported on-disk structure
// for file ...; found 13.0, support 12.2".
inline constexpr QLatin1StringView kWrongOds{"unsupported on-disk structure"};
// A user-defined exception raised by a trigger or procedure: "exception N", then its name
// and its text on the next lines.
inline constexpr QLatin1StringView kUserException{"exception"};

} // namespace db::engine
