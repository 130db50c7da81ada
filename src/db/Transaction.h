#pragma once

#include <memory>

namespace db {

class Connection;

// A read-committed transaction that waits on locks. Begins in the constructor; commit() is
// explicit; the destructor rolls back when there was no commit and never throws.
class Transaction {
public:
    enum class Mode { ReadWrite, ReadOnly };

    explicit Transaction(Connection& connection, Mode mode = Mode::ReadWrite);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    // Commits and keeps the transaction going.
    void commitRetaining();
    bool isActive() const;
    Connection& connection() { return m_connection; }

    void* handle(); // fbclient handle, for Query

private:
    Connection& m_connection;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace db
