#pragma once

#include <ibase.h>

#include <QString>

namespace db {

class Connection;

// One call of a connection into fbclient that waits on the server: a transaction's start or end,
// a statement's preparation, execution or fetch, a blob's writing or reading. Private to the
// Firebird layer.
//
// While a call to a server has been out for longer than answerWait() (EngineWait.h), the
// connection's watchdog tries the server with a fresh attachment, bounded by engineWait(). A
// server that answers it is alive and busy: the call goes on, however long it takes. A server
// that does not (a frozen server, a network that drops its packets) has the call given up: its
// attachment is cut (fb_cancel_operation with fb_cancel_abort), check() throws a DbError that
// says so in Portuguese, naming the server, and the connection attaches again at its next
// transaction. Embedded attachments are not watched.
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
    Connection& m_connection;
    bool m_out = true;
};

} // namespace db
