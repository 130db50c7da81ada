#include "db/Transaction.h"

#include <ibase.h>

#include "db/Connection.h"
#include "db/EngineCallWatch.h"
#include "db/FbStatus.h"

namespace db {

struct Transaction::Impl {
    isc_tr_handle handle = 0;
    bool writes = true;

    // A commit saves only in a transaction that writes.
    EngineCallWatch::Call commitCall() const
    {
        return writes ? EngineCallWatch::Call::Commit : EngineCallWatch::Call::EndSavingNothing;
    }
};

Transaction::Transaction(Connection& connection, Mode mode)
    : m_connection(connection), m_impl(std::make_unique<Impl>())
{
    // Read committed, record versions, waiting on locks: what every save of the program uses.
    const char writeTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                             isc_tpb_wait};
    const char readTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                            isc_tpb_wait};
    const char* tpb = mode == Mode::ReadWrite ? writeTpb : readTpb;
    const short tpbLength = mode == Mode::ReadWrite ? short(sizeof writeTpb) : short(sizeof readTpb);
    m_impl->writes = mode == Mode::ReadWrite;
    auto* db = static_cast<isc_db_handle*>(connection.handle());
    ISC_STATUS_ARRAY status;
    EngineCallWatch call(connection);
    isc_start_transaction(status, &m_impl->handle, 1, db, tpbLength, tpb);
    call.check(status);
    connection.transactionStarted();
}

Transaction::~Transaction()
{
    if (m_impl->handle) {
        // A lost attachment is not called again: its server may still not answer.
        if (!m_connection.attachmentLost()) {
            ISC_STATUS_ARRAY status;
            EngineCallWatch call(m_connection, EngineCallWatch::Call::EndSavingNothing);
            isc_rollback_transaction(status, &m_impl->handle);
        }
        // Even a failed rollback (lost server) ends it for us.
        m_connection.transactionEnded();
    }
}

void Transaction::commit()
{
    if (!m_impl->handle)
        throw DbError(QStringLiteral("Transaction is not active"));
    // On an attachment already lost nothing is sent: the error says the link broke, and the work
    // was not saved.
    m_connection.handle();
    ISC_STATUS_ARRAY status;
    EngineCallWatch call(m_connection, m_impl->commitCall());
    isc_commit_transaction(status, &m_impl->handle);
    call.check(status);
    m_connection.transactionEnded();
}

void Transaction::rollback()
{
    if (!m_impl->handle)
        return;
    if (m_connection.attachmentLost()) {
        m_impl->handle = 0;
        m_connection.transactionEnded();
        return;
    }
    ISC_STATUS_ARRAY status;
    EngineCallWatch call(m_connection, EngineCallWatch::Call::EndSavingNothing);
    isc_rollback_transaction(status, &m_impl->handle);
    if (m_impl->handle == 0)
        m_connection.transactionEnded();
    call.check(status);
}

void Transaction::commitRetaining()
{
    if (!m_impl->handle)
        throw DbError(QStringLiteral("Transaction is not active"));
    m_connection.handle();
    ISC_STATUS_ARRAY status;
    EngineCallWatch call(m_connection, m_impl->commitCall());
    isc_commit_retaining(status, &m_impl->handle);
    call.check(status);
}

bool Transaction::isActive() const
{
    return m_impl->handle != 0;
}

void* Transaction::handle()
{
    if (!m_impl->handle)
        throw DbError(QStringLiteral("Transaction is not active"));
    return &m_impl->handle;
}

} // namespace db
