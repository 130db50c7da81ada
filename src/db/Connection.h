#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "db/Value.h"

namespace db {

struct ConnectionParams {
    // A plain file path opens the database with the embedded engine; "host:path" (or
    // "host/port:path") goes through a Firebird server.
    QString database;
    QString user = QStringLiteral("QNBKORV8");
    QString password;
    QString role;
    // create() only: false turns synchronous writes off, for scratch databases (tests, demo).
    bool forcedWrites = true;
};

// One attachment to a Firebird database: SQL dialect 3, character set WIN1252, or UTF8 for a
// database whose default character set is UTF8 (made by another program in Unicode).
// Owns the fbclient handle; not thread-safe; UI thread only. Throws db::DbError.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Transactions and queries must end before their connection does.
    void open(const ConnectionParams& params);
    // Whether the attachment's texts travel in UTF8 (a database made in Unicode) rather than
    // WIN1252; every text of src/db is encoded and decoded through the two below.
    bool unicodeTexts() const;
    QByteArray encodeText(QStringView text) const;
    QString decodeText(QByteArrayView bytes) const;

    // Creates a new database file (page size 8192, default character set WIN1252) and stays attached.
    void create(const ConnectionParams& params);
    // Refused (DbError) while a Transaction of this connection is still active: the engine
    // would cut that transaction's work off. Otherwise always leaves the connection closed,
    // even when the server is gone, so it can be opened again.
    void close();
    // False too once the attachment to a server is gone (the server stopped answering and the call
    // was given up, or the link broke): the next transaction attaches again with the same
    // parameters, and open() does the same.
    bool isOpen() const;
    const ConnectionParams& params() const;

    // Runs one statement (DDL or DML) in a transaction of its own and commits it.
    void executeImmediate(const QString& sql);
    // Next value of a generator (sequence): GEN_ID(name, increment) in a transaction of its own.
    std::int64_t generatorValue(const QString& generator, std::int64_t increment = 1);

    // Called with the text and the bound values of every statement executed on this connection
    // (by a Query or executeImmediate), just before it runs. A benchmark records the queries of
    // a run this way. An empty hook (the default) removes it.
    using StatementHook = std::function<void(const QString& sql, const std::vector<Value>& values)>;
    void setStatementHook(StatementHook hook);

    // The version text of the server (isc_info_firebird_version's first item, such as
    // "LI-V4.0.5.3140 Firebird 4.0"); empty for the embedded engine, which is never asked.
    QString serverVersion() const;

    // fbclient handle, for Transaction and Query. After the attachment to a server was lost, the
    // first call without a transaction of this connection active attaches again.
    void* handle();

private:
    friend class Transaction;
    friend class Query;
    friend class EngineCallWatch;
    const StatementHook& statementHook() const;
    void transactionStarted();
    void transactionEnded();
    // Whether the attachment to the server is gone; calls on its handles would only fail.
    bool attachmentLost() const;
    void askServer();
    // open()'s attachment, in UTF8 (unicode) or WIN1252.
    void attach(const ConnectionParams& params, bool unicode);
    // The database's default character set is a Unicode one.
    [[nodiscard]] bool databaseIsUnicode();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace db
