#include <atomic>
#include <chrono>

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
        db::setEngineWait(m_engineWait);
        db::setAnswerWait(m_answerWait);
    }

    // The count of the table every fixture holds, in a transaction of its own.
    std::int64_t count(db::Connection& connection)
    {
        db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
        db::Query query(transaction, QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE"));
        query.execute();
        return query.next() ? query.value(0).toInt() : -1;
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
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("O servidor do Firebird \"127.0.0.1\" deixou de "
                                                              "responder")))
                << e.message().toStdString();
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
    db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
    db::Query rows(transaction, QStringLiteral("SELECT COUNT(*) FROM T_TEXT"));
    rows.execute();
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 0);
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
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("A conexão com o servidor do Firebird \"127.0.0.1\" "
                                                          "foi interrompida")))
            << e.message().toStdString();
    }
    EXPECT_FALSE(connection.isOpen());
    EXPECT_EQ(count(connection), 1);
}

} // namespace
} // namespace dbtest
