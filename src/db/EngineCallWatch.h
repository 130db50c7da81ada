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
// A call the server works on goes on, however long it takes: a long statement, a long commit, a
// wait on another connection's lock. A call that will never come back is given up (the rules are at
// Connection::Impl::watch): one whose link the server no longer acknowledges at the TCP level (a
// firewall or a NAT forgot the connection, the network drops its packets) comes back with a broken
// link, and one to a frozen server, which no longer answers a fresh attachment within engineWait()
// (EngineWait.h), is cut (fb_cancel_operation with fb_cancel_abort). check() then throws a DbError
// that says so in Portuguese, naming the server, and the connection attaches again at its next
// transaction. Marking a call costs no more than reading the clock: no thread is woken. Embedded
// attachments are not watched.
class EngineCallWatch {
public:
    // What the call is, for what its failure leaves behind. A commit that saves (of a transaction
    // that writes) whose answer never came may have been made on the server: its error says so. The
    // server's attachment of a link that died while a transaction's end was out on it (a commit, or
    // one that saves nothing: a rollback, a read-only transaction's commit) may still be at work on
    // it, and is never ended.
    enum class Call { Other, Commit, EndSavingNothing };

    explicit EngineCallWatch(Connection& connection, Call call = Call::Other);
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
    Call m_call;
    std::uint64_t m_mark = 0; // the call's mark while it is out on a watched attachment, else 0
};

} // namespace db
