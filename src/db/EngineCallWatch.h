#pragma once

#include <cstdint>

#include <ibase.h>

#include <QString>

namespace db {

class Connection;

// One call of a connection into fbclient that waits on the server: a transaction's start or end,
// a statement's preparation, execution or fetch, a blob's writing or reading. Private to the
// Firebird layer.
//
// While a call to a server has been out for longer than answerWait() (EngineWait.h), the
// connection's watchdog tries the server with a fresh attachment, bounded by engineWait(), and
// asks it whether it still works on the call's own attachment (the rule is at
// Connection::Impl::watch). A call the server works on goes on, however long it takes: a long
// statement, a wait on another connection's lock. A server that does not answer (frozen, or a
// network that drops its packets), or that no longer has the attachment or leaves it idle while
// the call is out (a firewall forgot the connection), has the call given up: its attachment is
// cut (fb_cancel_operation with fb_cancel_abort), check() throws a DbError that says so in
// Portuguese, naming the server, and the connection attaches again at its next transaction.
// Marking a call costs no more than reading the clock: no thread is woken. Embedded attachments
// are not watched.
class EngineCallWatch {
public:
    explicit EngineCallWatch(Connection& connection);
    ~EngineCallWatch();
    EngineCallWatch(const EngineCallWatch&) = delete;
    EngineCallWatch& operator=(const EngineCallWatch&) = delete;

    // The call came back: throws DbError when it was given up or `status` holds an error. A broken
    // link to the server is said in Portuguese before the engine's text, naming the server.
    void check(const ISC_STATUS* status, const QString& sql = {});
    // The call came back; its status is not read (a cleanup's).
    void end();

private:
    // Ends the call: its mark when the watchdog gave it up, else 0.
    std::uint64_t finish();

    Connection& m_connection;
    bool m_out = true;
};

} // namespace db
