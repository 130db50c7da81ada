#pragma once

#include <ibase.h>

#include <QString>

// Private to the Firebird layer, as FbStatus.h.
namespace db::fb {

// What the server's administrator, the server's disk or the database's character set did to a
// call, told by the codes of its status (never by the engine's wording, which differs between
// servers: a Firebird 4 server adds codes that this program's Firebird 3 client only prints as
// "unknown ISC error").
enum class ServerEvent {
    None,
    DatabaseShutDown,   // gfix -shut in any mode, a shutdown under way, a database being restored
    AttachmentEnded,    // the attachment ended by the administrator (or its shutdown, not told why)
    EngineShutDown,     // the server itself is stopping: a failure of the server, not of the database
    LoginRefused,       // the user unknown, dropped, or its password changed
    ReadOnly,           // the database is read-only on the server
    DiskFull,           // the server could not write the database's file: no space left
    DiskFailed,         // the server could not read or write the database's file: the disk failed
    DiskTrouble,        // the server could not read or write the database's file, not saying why
    TooManyAttachments, // the server or the database takes no more attachments
    CharacterSet,       // a text the database's character set cannot hold
    RowInUse,           // another user's transaction holds or changed the row, or the two wait on each other
    // At an attachment only:
    ServerUnreachable,  // no server accepts connections at that address and port (stopped, firewall, route)
    HostUnknown,        // the server's name does not resolve
    DatabaseNotFound,   // no file at that path on the server (nor an alias of that name)
    DatabaseNotOpened,  // the file is there but the server may not open it
    NotADatabase,       // the file is not a Firebird database
    DatabaseForbidden,  // the server's settings (DatabaseAccess) forbid databases at that path
};

// When the status came.
enum class CallMoment { Attaching, Working };

ServerEvent serverEvent(const ISC_STATUS* status, CallMoment moment = CallMoment::Working);

// The Portuguese lines that tell `event` to the clerk, naming the server `server` (empty for the
// embedded engine), the database (its path, for an event of the file) and, for a refused login, the
// user; then a line of our own
// (db/EngineTexts.h) that the error translator knows, before the engine's text. The server answered
// the call, so a save it interrupted stored nothing. Empty for ServerEvent::None and
// EngineShutDown, which the caller tells as a failure of the link.
QString serverEventLines(ServerEvent event, const QString& server, const QString& database, const QString& user);

} // namespace db::fb
