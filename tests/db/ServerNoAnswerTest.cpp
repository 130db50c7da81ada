#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/EngineTexts.h"
#include "db/EngineWait.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "DbTestSupport.h"
#include "support/TcpRelay.h"

namespace dbtest {
namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t kServerPort = 3050; // the tests' Firebird server

// Cuts the relay's connections if the test is not over by then: a call the watch keeps for
// ever comes back (with another message) instead of waiting without end.
class CutAfter {
public:
    CutAfter(testsupport::TcpRelay& relay, std::chrono::seconds wait)
        : m_thread([this, &relay, wait] {
              std::unique_lock lock(m_mutex);
              if (!m_over.wait_for(lock, wait, [this] { return m_done; }))
                  relay.cut();
          })
    {
    }
    ~CutAfter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_over.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_over;
    bool m_done = false;
    std::thread m_thread;
};

// The tests' server, reached through a relay that can freeze or cut the connections, with short
// waits: a call out for 1 s has the server tried with an attachment given 3 s.
class ServerNoAnswerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_params = connectionParams(m_fixture, true);
        ASSERT_FALSE(m_params.database.isEmpty());
        m_params.database = m_relay.server() + u':' + m_fixture.path();
        m_engineWait = db::engineWait();
        m_answerWait = db::answerWait();
        db::setEngineWait(3s);
        db::setAnswerWait(1s);
    }
    void TearDown() override
    {
        m_relay.letGo();
        // A try of the server given up while the relay was frozen comes back now that it relays,
        // and lets its attachment go: the process may end only after it.
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (db::engineCallsOut() > 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(50ms);
        db::setEngineWait(m_engineWait);
        db::setAnswerWait(m_answerWait);
    }

    // The first column of the first row of `sql`, in a transaction of its own; by default the
    // count of the table every fixture holds.
    db::Value read(db::Connection& connection,
                   const QString& sql = QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE"))
    {
        db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
        db::Query query(transaction, sql);
        query.execute();
        return query.next() ? query.value(0) : db::Value();
    }
    std::int64_t count(db::Connection& connection) { return read(connection).toInt(); }
    // How the message of a call given up because the server stopped answering begins.
    QString stoppedAnswering() const
    {
        return QStringLiteral("O servidor do Firebird \"") + m_relay.server() +
               QStringLiteral("\" deixou de responder");
    }

    testsupport::FixtureDb m_fixture{QStringList{kTestTables}};
    testsupport::TcpRelay m_relay{kServerPort};
    db::ConnectionParams m_params;
    std::chrono::milliseconds m_engineWait{};
    std::chrono::milliseconds m_answerWait{};
};

TEST_F(ServerNoAnswerTest, AStatementOnAFrozenServerIsGivenUpAndTheConnectionServesAgain)
{
    db::Connection connection;
    connection.open(m_params);
    {
        db::Transaction transaction(connection);
        db::Query query(transaction, QStringLiteral("INSERT INTO T_TEXT (ID, TXT) VALUES (1, 'antes')"));
        m_relay.freeze();
        const auto start = std::chrono::steady_clock::now();
        try {
            query.execute();
            FAIL() << "a statement on a server that does not answer came back";
        } catch (const db::DbError& e) {
            EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
            EXPECT_TRUE(e.message().startsWith(stoppedAnswering())) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("Verifique a rede"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(db::engine::kServerStoppedAnswering));
        }
        EXPECT_FALSE(connection.isOpen());
        // The transaction of the given-up call ends without waiting on the server.
    }
    m_relay.letGo();
    // The next transaction attaches again; the given-up insert was never committed.
    EXPECT_EQ(count(connection), 1);
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(read(connection, QStringLiteral("SELECT COUNT(*) FROM T_TEXT")).toInt(), 0);
}

TEST_F(ServerNoAnswerTest, ASlowStatementOnAServerThatAnswersIsNotCut)
{
    db::Connection connection;
    connection.open(m_params);
    std::atomic<int> tries{0};
    db::setBeforeEngineCall([&tries] { ++tries; });
    db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
    // Runs for 6 seconds: longer than the wait before the server is tried and that try's wait.
    db::Query query(transaction, QStringLiteral(R"sql(
        EXECUTE BLOCK RETURNS (N INTEGER) AS
          DECLARE FIM TIMESTAMP;
        BEGIN
          FIM = DATEADD(6 SECOND TO CAST('NOW' AS TIMESTAMP));
          N = 0;
          WHILE (CAST('NOW' AS TIMESTAMP) < FIM) DO N = N + 1;
          SUSPEND;
        END)sql"));
    query.execute();
    ASSERT_TRUE(query.next());
    db::setBeforeEngineCall({});
    EXPECT_GT(query.value(0).toInt(), 0);
    EXPECT_TRUE(connection.isOpen());
    // The server was tried while the statement ran, and answered.
    EXPECT_GE(tries.load(), 1);
}

TEST_F(ServerNoAnswerTest, ACutConnectionIsNamedInPortugueseAndTheConnectionServesAgain)
{
    db::Connection connection;
    connection.open(m_params);
    EXPECT_EQ(count(connection), 1);
    m_relay.cut();
    try {
        db::Transaction transaction(connection);
        db::Query query(transaction, QStringLiteral("SELECT COUNT(*) FROM T_TEXT"));
        query.execute();
        FAIL() << "a statement on a cut connection came back";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("A conexão com o servidor do Firebird \"") +
                                           m_relay.server() + QStringLiteral("\" foi interrompida")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(connection.isOpen());
    EXPECT_EQ(count(connection), 1);
}

// A firewall or a NAT that forgot the connection drops its packets while new connections pass:
// the server answers a fresh attachment at once, but it no longer hears the call. The call is
// given up within the waits, naming the server with its port, and the connection attaches again.
TEST_F(ServerNoAnswerTest, ACallOnAConnectionTheNetworkForgotIsGivenUpAndTheConnectionServesAgain)
{
    struct Case {
        const char* name;
        // Makes ready what the call needs, has the relay forget the connection, then calls.
        std::function<void(db::Connection&, testsupport::TcpRelay&)> call;
    };
    const Case cases[] = {
        {"a transaction's start",
         [](db::Connection& connection, testsupport::TcpRelay& relay) {
             relay.forget();
             db::Transaction transaction(connection);
         }},
        {"a statement's execution",
         [](db::Connection& connection, testsupport::TcpRelay& relay) {
             db::Transaction transaction(connection);
             db::Query query(transaction, QStringLiteral("INSERT INTO T_TEXT (ID, TXT) VALUES (1, 'antes')"));
             relay.forget();
             query.execute();
         }},
        {"a fetch of an open cursor",
         [](db::Connection& connection, testsupport::TcpRelay& relay) {
             db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
             db::Query query(transaction, QStringLiteral(R"sql(
                 EXECUTE BLOCK RETURNS (N INTEGER) AS
                 BEGIN
                   N = 0;
                   WHILE (N < 200000) DO BEGIN N = N + 1; SUSPEND; END
                 END)sql"));
             query.execute();
             ASSERT_TRUE(query.next());
             relay.forget();
             while (query.next()) {
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Connection connection;
        connection.open(m_params);
        const CutAfter guard(m_relay, 90s);
        const auto start = std::chrono::steady_clock::now();
        try {
            c.call(connection, m_relay);
            ADD_FAILURE() << "a call on a connection the network forgot came back";
        } catch (const db::DbError& e) {
            EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
            EXPECT_TRUE(e.message().startsWith(stoppedAnswering())) << e.message().toStdString();
        }
        EXPECT_FALSE(connection.isOpen());
        // New connections pass: the next transaction attaches again, and nothing was written.
        EXPECT_EQ(count(connection), 1);
        EXPECT_TRUE(connection.isOpen());
        EXPECT_EQ(read(connection, QStringLiteral("SELECT COUNT(*) FROM T_TEXT")).toInt(), 0);
    }
}

// The server keeps a connection the network forgot, with its transaction and the locks of the
// rows it changed, until it learns that the connection is dead: once the call is given up, the
// server is asked to end that attachment, so the next save of those rows does not wait on it.
TEST_F(ServerNoAnswerTest, TheRowsAForgottenConnectionChangedAreFreeForTheNextSave)
{
    db::Connection connection;
    connection.open(m_params);
    connection.executeImmediate(QStringLiteral("INSERT INTO T_TEXT (ID, TXT) VALUES (1, 'antes')"));
    const CutAfter guard(m_relay, 90s);
    try {
        db::Transaction transaction(connection);
        db::Query query(transaction, QStringLiteral("UPDATE T_TEXT SET TXT = 'perdido' WHERE ID = 1"));
        query.execute();
        m_relay.forget();
        transaction.commit();
        ADD_FAILURE() << "a commit on a connection the network forgot came back";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(db::engine::kServerStoppedAnswering)) << e.message().toStdString();
    }
    const auto start = std::chrono::steady_clock::now();
    {
        db::Transaction transaction(connection);
        db::Query query(transaction, QStringLiteral("UPDATE T_TEXT SET TXT = 'salvo' WHERE ID = 1"));
        query.execute();
        EXPECT_EQ(query.rowsAffected(), 1);
        transaction.commit();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    EXPECT_EQ(read(connection, QStringLiteral("SELECT TXT FROM T_TEXT WHERE ID = 1")).toString(),
              QStringLiteral("salvo"));
}

// A statement waiting on another connection's lock for longer than the waits is live work of the
// server: it is never cut, and goes on once the lock is let go.
TEST_F(ServerNoAnswerTest, AWaitOnAnotherConnectionsLockIsNotCut)
{
    db::Connection other;
    other.open(connectionParams(m_fixture, true));
    other.executeImmediate(QStringLiteral("INSERT INTO T_TEXT (ID, TXT) VALUES (1, 'antes')"));
    db::Connection connection;
    connection.open(m_params);
    std::atomic<int> tries{0};
    db::setBeforeEngineCall([&tries] { ++tries; });
    const CutAfter guard(m_relay, 90s);

    db::Transaction holding(other);
    db::Query hold(holding, QStringLiteral("UPDATE T_TEXT SET TXT = 'outro' WHERE ID = 1"));
    hold.execute();
    // Lets the lock go after 6 seconds: the server was tried several times meanwhile.
    std::thread letGo([&holding] {
        std::this_thread::sleep_for(6s);
        holding.rollback();
    });
    const auto start = std::chrono::steady_clock::now();
    try {
        db::Transaction transaction(connection);
        db::Query query(transaction, QStringLiteral("UPDATE T_TEXT SET TXT = 'meu' WHERE ID = 1"));
        query.execute();
        EXPECT_EQ(query.rowsAffected(), 1);
        transaction.commit();
    } catch (const db::DbError& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    letGo.join();
    db::setBeforeEngineCall({});
    EXPECT_GE(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_GE(tries.load(), 2);
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(read(other, QStringLiteral("SELECT TXT FROM T_TEXT WHERE ID = 1")).toString(),
              QStringLiteral("meu"));
}

// A save waiting on another connection's lock when the server stops answering is given up as
// any other call is, naming the server.
TEST_F(ServerNoAnswerTest, ALockWaitOnAServerThatStopsAnsweringIsGivenUpNamingTheServer)
{
    db::Connection other;
    other.open(connectionParams(m_fixture, true));
    other.executeImmediate(QStringLiteral("INSERT INTO T_TEXT (ID, TXT) VALUES (1, 'antes')"));
    db::Transaction holding(other);
    db::Query hold(holding, QStringLiteral("UPDATE T_TEXT SET TXT = 'outro' WHERE ID = 1"));
    hold.execute();
    db::Connection connection;
    connection.open(m_params);
    const CutAfter guard(m_relay, 90s);
    // The server stops answering while the statement waits on the lock, after it was found running.
    std::thread freeze([this] {
        std::this_thread::sleep_for(2500ms);
        m_relay.freeze();
    });
    try {
        db::Transaction transaction(connection);
        db::Query query(transaction, QStringLiteral("UPDATE T_TEXT SET TXT = 'meu' WHERE ID = 1"));
        query.execute();
        ADD_FAILURE() << "a statement on a server that stopped answering came back";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(stoppedAnswering())) << e.message().toStdString();
    }
    freeze.join();
    holding.rollback();
}

} // namespace
} // namespace dbtest
