#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <cstring>
#include <vector>

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ibase.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/EngineFolder.h"
#include "db/EngineTexts.h"
#include "db/EngineWait.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "DbTestSupport.h"
#include "support/FirebirdServer.h"
#include "support/Loopback.h"
#include "support/NomesLentos.h"
#include "support/SocketsVigiados.h"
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

// Counts the attachments the process makes while it lives: during a call, the watchdog's tries
// of the server (and its requests to end an attachment).
class Tries {
public:
    Tries()
    {
        db::setBeforeEngineCall([count = m_count] { ++*count; });
    }
    ~Tries() { db::setBeforeEngineCall({}); }
    int count() const { return m_count->load(); }
    // Waits until `n` were made (at most a minute); false when they were not.
    bool reach(int n) const
    {
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (count() < n && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(10ms);
        return count() >= n;
    }

private:
    std::shared_ptr<std::atomic<int>> m_count = std::make_shared<std::atomic<int>>(0);
};

// Short waits while it lives: a call out for 1 s has the server tried with an attachment given
// 3 s, and a connection attached meanwhile is given up by the system after 2 s without an
// acknowledgement from the server.
class ShortWaits {
public:
    explicit ShortWaits(std::chrono::milliseconds engineWait = 3s)
        : m_engineWait(db::engineWait()), m_answerWait(db::answerWait())
    {
        db::setEngineWait(engineWait);
        db::setAnswerWait(1s);
    }
    ~ShortWaits()
    {
        // A try of the server given up while it did not answer comes back once it does, and lets
        // its attachment go: the process may end only after it.
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (db::engineCallsOut() > 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(50ms);
        db::setEngineWait(m_engineWait);
        db::setAnswerWait(m_answerWait);
    }

private:
    std::chrono::milliseconds m_engineWait;
    std::chrono::milliseconds m_answerWait;
};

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

// How the message of a call given up because the server stopped answering begins.
QString stoppedAnswering(const testsupport::TcpRelay& relay)
{
    return QStringLiteral("O servidor do Firebird \"") + relay.server() +
           QStringLiteral("\" deixou de responder");
}

// A connection of its own, straight to the server, that holds a row's lock in an open transaction
// until letGo(): `before` (committed) and then `hold`, the update that takes the lock.
class RowHeld {
public:
    RowHeld(const db::ConnectionParams& params, const QString& hold, const QString& before = {})
    {
        m_connection.open(params);
        if (!before.isEmpty())
            m_connection.executeImmediate(before);
        m_holding.emplace(m_connection);
        db::Query query(*m_holding, hold);
        query.execute();
    }
    void letGo() { m_holding->rollback(); }
    db::Connection& connection() { return m_connection; }

private:
    db::Connection m_connection;
    std::optional<db::Transaction> m_holding;
};

// What the client library itself answers to an attachment to `database` with the user and the
// password of `params`, made and ended at once: empty when it attached, else its own text.
QString libraryAttaches(const QString& database, const db::ConnectionParams& params)
{
    // The client library sends the server this program's path, read in the character locale: under C
    // one with accents (a clone under "Área de Trabalho") is refused. The program's connection takes a
    // UTF-8 one before its first call, and so does this attachment.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        return QStringLiteral("no C.UTF-8 character locale");
    const QByteArray name = database.toUtf8();
    const QByteArray user = params.user.toLatin1();
    const QByteArray password = params.password.toLatin1();
    QByteArray dpb(1, char(isc_dpb_version1));
    for (const auto& [tag, text] :
         {std::pair{isc_dpb_user_name, user}, std::pair{isc_dpb_password, password}})
        dpb.append(char(tag)).append(char(text.size())).append(text);
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    isc_attach_database(status, short(name.size()), name.constData(), &handle, short(dpb.size()),
                        dpb.constData());
    if (handle) {
        isc_detach_database(status, &handle);
        return {};
    }
    QString text;
    char line[512];
    const ISC_STATUS* vector = status;
    while (fb_interpret(line, sizeof line, &vector) > 0)
        text += QString::fromLocal8Bit(line) + u' ';
    return text.trimmed();
}

// The tests' server, reached through a relay that can freeze or cut the connections, with short
// waits.
class ServerNoAnswerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_params = connectionParams(m_fixture, true);
        ASSERT_FALSE(m_params.database.isEmpty());
        m_params.database = m_relay.server() + u':' + m_fixture.path();
    }
    void TearDown() override { m_relay.letGo(); }

    std::int64_t count(db::Connection& connection) { return read(connection).toInt(); }
    QString stoppedAnswering() const { return dbtest::stoppedAnswering(m_relay); }
    // Row 1 of T_TEXT, written and held by another connection.
    std::unique_ptr<RowHeld> holdRowOne()
    {
        return std::make_unique<RowHeld>(connectionParams(m_fixture, true),
                                         QStringLiteral("UPDATE T_TEXT SET TXT = 'outro' WHERE ID = 1"),
                                         QStringLiteral("INSERT INTO T_TEXT (ID, TXT) VALUES (1, 'antes')"));
    }

    testsupport::FixtureDb m_fixture{QStringList{kTestTables}};
    testsupport::TcpRelay m_relay{kServerPort};
    db::ConnectionParams m_params;
    ShortWaits m_waits;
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
            EXPECT_TRUE(e.message().contains(QStringLiteral("Verifique a rede")))
                << e.message().toStdString();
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
    const Tries tries;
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
    EXPECT_GT(query.value(0).toInt(), 0);
    EXPECT_TRUE(connection.isOpen());
    // The server was tried while the statement ran, and answered.
    EXPECT_GE(tries.count(), 1);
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
        bool commit = false;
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
        // A transaction that reads saves nothing: its commit says nothing of a save.
        {"the commit of a transaction that reads",
         [](db::Connection& connection, testsupport::TcpRelay& relay) {
             db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
             relay.forget();
             transaction.commit();
         }},
        // Last: the server keeps the forgotten insert, uncommitted, with the lock of its row.
        {"a commit",
         [](db::Connection& connection, testsupport::TcpRelay& relay) {
             db::Transaction transaction(connection);
             db::Query query(transaction, QStringLiteral("INSERT INTO T_TEXT (ID, TXT) VALUES (1, 'antes')"));
             query.execute();
             relay.forget();
             transaction.commit();
         },
         true},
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
            // A commit whose answer never came may have been made: the clerk looks before typing
            // it again. Any other call's work was not saved.
            EXPECT_EQ(e.message().contains(QStringLiteral("A gravação pode ter sido concluída no servidor")),
                      c.commit);
            EXPECT_EQ(e.message().contains(db::engine::kCommitOutcomeUnknown), c.commit);
        }
        EXPECT_FALSE(connection.isOpen());
        // New connections pass: the next transaction attaches again, and nothing was written.
        EXPECT_EQ(count(connection), 1);
        EXPECT_TRUE(connection.isOpen());
        EXPECT_EQ(read(connection, QStringLiteral("SELECT COUNT(*) FROM T_TEXT")).toInt(), 0);
    }
}

// The server keeps a connection the network forgot, with its transaction and the locks of the
// rows it changed, until it learns that the connection is dead: once a statement of the save is
// given up, the server is asked to end that attachment, so the next save of those rows does not
// wait on it.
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
        db::Query next(transaction, QStringLiteral("UPDATE T_TEXT SET FIXO = 'perdi' WHERE ID = 1"));
        m_relay.forget();
        next.execute();
        ADD_FAILURE() << "a statement on a connection the network forgot came back";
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

// A statement whose link was forgotten while the server still ran it (here it waits on another
// connection's lock) is given up, but its attachment is not ended: the statement runs to its end
// once the lock is let go (its generator step stays).
TEST_F(ServerNoAnswerTest, TheAttachmentOfAStatementStillRunningWhenGivenUpIsNotEnded)
{
    const std::unique_ptr<RowHeld> held = holdRowOne();
    db::Connection connection;
    connection.open(m_params);
    const CutAfter guard(m_relay, 90s);
    const Tries tries;
    std::thread forget([this, &tries] {
        if (tries.reach(1))
            m_relay.forget();
    });
    try {
        db::Transaction transaction(connection);
        db::Query query(transaction, QStringLiteral(R"sql(
            EXECUTE BLOCK AS
              DECLARE N BIGINT;
            BEGIN
              UPDATE T_TEXT SET TXT = 'perdido' WHERE ID = 1;
              N = GEN_ID(GEN_T_TEXT, 1);
            END)sql"));
        query.execute();
        ADD_FAILURE() << "a statement on a connection the network forgot came back";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(stoppedAnswering())) << e.message().toStdString();
    }
    forget.join();
    // Time for the watchdog to ask the server about the attachment, which answers that the
    // statement runs: three of its tries.
    std::this_thread::sleep_for(3 * db::answerWait());
    held->letGo();
    const auto generator = [&held] {
        return read(held->connection(), QStringLiteral("SELECT GEN_ID(GEN_T_TEXT, 0) FROM RDB$DATABASE"))
            .toInt();
    };
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (generator() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(generator(), 1);
}

// A statement waiting on another connection's lock for longer than the waits is live work of the
// server: it is never cut, and goes on once the lock is let go.
TEST_F(ServerNoAnswerTest, AWaitOnAnotherConnectionsLockIsNotCut)
{
    const std::unique_ptr<RowHeld> held = holdRowOne();
    db::Connection connection;
    connection.open(m_params);
    const Tries tries;
    const CutAfter guard(m_relay, 90s);
    // Lets the lock go after 6 seconds: the server was tried several times meanwhile.
    std::thread letGo([&held] {
        std::this_thread::sleep_for(6s);
        held->letGo();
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
    EXPECT_GE(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_GE(tries.count(), 2);
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(read(held->connection(), QStringLiteral("SELECT TXT FROM T_TEXT WHERE ID = 1")).toString(),
              QStringLiteral("meu"));
}

// A save waiting on another connection's lock when the server stops answering is given up as
// any other call is, naming the server.
TEST_F(ServerNoAnswerTest, ALockWaitOnAServerThatStopsAnsweringIsGivenUpNamingTheServer)
{
    const std::unique_ptr<RowHeld> held = holdRowOne();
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
    held->letGo();
}

// A commit whose end another connection holds: the transaction that set ESPERAR runs, in its
// commit, an update of the row of T_VEZ that another connection may have locked. The monitoring
// tables show no statement of the attachment running meanwhile, as for a commit that writes a
// large transaction's pages to the disk.
const QString kCommitHeld = QStringLiteral(R"sql(
CREATE TABLE T_VEZ (ID INTEGER NOT NULL PRIMARY KEY);
INSERT INTO T_VEZ (ID) VALUES (1);
SET TERM ^ ;
CREATE TRIGGER T_COMMIT_ESPERA ON TRANSACTION COMMIT AS
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'ESPERAR') = '1') THEN
    UPDATE T_VEZ SET ID = ID WHERE ID = 1;
END^
SET TERM ; ^
)sql");

// A server of the test's own in each of Firebird 3's modes, reached through a relay, with short
// waits, on a database of `tables`; m_direct reaches the server itself, m_params through the relay.
class ServerThroughRelayTest : public ::testing::TestWithParam<testsupport::FirebirdServer::Mode> {
protected:
    explicit ServerThroughRelayTest(const QStringList& tables) : m_fixture(tables) {}
    void SetUp() override
    {
        m_direct.database = m_server.server() + u':' + m_fixture.path();
        m_direct.password = qEnvironmentVariable("ZUNDREL_FB_PASSWORD");
        m_params = m_direct;
        m_params.database = m_relay.server() + u':' + m_fixture.path();
    }

    testsupport::FirebirdServer m_server{GetParam()};
    testsupport::TcpRelay m_relay{m_server.port()};
    testsupport::FixtureDb m_fixture;
    db::ConnectionParams m_direct = m_fixture.params();
    db::ConnectionParams m_params;
    // A Classic server starts a process for each attachment, which takes seconds on a loaded
    // machine; what these tests bound (a commit not cut, a forgotten link given up) does not
    // depend on the engine's wait.
    ShortWaits m_waits{10s};
};

// The database's owner connects, with forced writes on.
class LongCommitTest : public ServerThroughRelayTest {
protected:
    LongCommitTest() : ServerThroughRelayTest({kTestTables, kCommitHeld}) {}
    void SetUp() override
    {
        ServerThroughRelayTest::SetUp();
        forceWrites();
    }

    // Turns the database's forced writes on, as a server's databases have them: a commit waits
    // for every page it wrote to reach the disk.
    void forceWrites()
    {
        // The client library sends the server this program's path, read in the character locale:
        // under C one with accents (a clone under "Área de Trabalho") is refused. The program's
        // connection takes a UTF-8 one before its first call, and so does this attachment.
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
        const QByteArray name = m_direct.database.toUtf8();
        const QByteArray user = m_direct.user.toLatin1();
        const QByteArray password = m_direct.password.toLatin1();
        QByteArray dpb(1, char(isc_dpb_version1));
        for (const auto& [tag, text] :
             {std::pair{isc_dpb_user_name, user}, std::pair{isc_dpb_password, password}})
            dpb.append(char(tag)).append(char(text.size())).append(text);
        dpb.append(char(isc_dpb_force_write)).append(char(1)).append(char(1));
        ISC_STATUS_ARRAY status;
        isc_db_handle handle = 0;
        isc_attach_database(status, short(name.size()), name.constData(), &handle, short(dpb.size()),
                            dpb.constData());
        ASSERT_FALSE(status[0] == isc_arg_gds && status[1] != 0) << "cannot turn forced writes on";
        isc_detach_database(status, &handle);
    }

    // Saves `rows` rows in one transaction whose commit waits for the row that another
    // connection may hold, calling `beforeCommit` just before the commit; its error, if it failed.
    std::optional<db::DbError> saveHeld(db::Connection& connection, int rows,
                                        const std::function<void()>& beforeCommit)
    {
        try {
            db::Transaction transaction(connection);
            db::Query fill(transaction, QStringLiteral(R"sql(
                EXECUTE BLOCK (ROWS_ INTEGER = ?) AS
                  DECLARE I INTEGER = 0;
                  DECLARE SET_ INTEGER;
                BEGIN
                  SET_ = RDB$SET_CONTEXT('USER_TRANSACTION', 'ESPERAR', '1');
                  WHILE (I < ROWS_) DO BEGIN
                    I = I + 1;
                    INSERT INTO T_TEXT (ID, TXT, MEMO) VALUES (:I, 'linha ' || :I, LPAD('', 200, 'x'));
                  END
                END)sql"));
            fill.bind(0, db::Value(std::int64_t(rows)));
            fill.execute();
            beforeCommit();
            transaction.commit();
        } catch (const db::DbError& e) {
            return e;
        }
        return std::nullopt;
    }
};

// A commit that lasts longer than two of the watch's tries on a server at work on it (the
// monitoring tables show nothing running) is never cut, and its rows are committed.
TEST_P(LongCommitTest, ACommitTheServerWorksOnIsNotCut)
{
    constexpr int kRows = 10000;
    RowHeld held(m_direct, QStringLiteral("UPDATE T_VEZ SET ID = 1"));
    db::Connection connection;
    connection.open(m_params);
    std::optional<Tries> tries;
    std::thread letGo;
    // The commit goes on once the watchdog has tried the server three times during it.
    const std::optional<db::DbError> error = saveHeld(connection, kRows, [&] {
        tries.emplace();
        letGo = std::thread([&tries, &held] {
            tries->reach(3);
            held.letGo();
        });
    });
    if (letGo.joinable())
        letGo.join();
    EXPECT_FALSE(error) << error->message().toStdString();
    ASSERT_TRUE(tries);
    EXPECT_GE(tries->count(), 3);
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(read(held.connection(), QStringLiteral("SELECT COUNT(*) FROM T_TEXT")).toInt(), kRows);
}

// The database's owner may end any attachment. When the link of a long commit is forgotten, the
// commit is given up, saying that it may have been made; its attachment is not ended, so the
// server finishes the commit.
TEST_P(LongCommitTest, TheAttachmentOfACommitWhoseLinkWasForgottenIsNotEnded)
{
    constexpr int kRows = 10000;
    RowHeld held(m_direct, QStringLiteral("UPDATE T_VEZ SET ID = 1"));
    db::Connection connection;
    connection.open(m_params);
    const CutAfter guard(m_relay, 90s);
    std::optional<Tries> tries;
    std::thread forget;
    // The network forgets the link once the watchdog has tried the server during the commit.
    const auto start = std::chrono::steady_clock::now();
    const std::optional<db::DbError> error = saveHeld(connection, kRows, [&] {
        tries.emplace();
        forget = std::thread([this, &tries] {
            if (tries->reach(1))
                m_relay.forget();
        });
    });
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
    if (forget.joinable())
        forget.join();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->message().startsWith(stoppedAnswering(m_relay))) << error->message().toStdString();
    EXPECT_TRUE(error->message().contains(db::engine::kCommitOutcomeUnknown))
        << error->message().toStdString();
    // Time for the watchdog to end the attachment, were it to: three of its tries.
    std::this_thread::sleep_for(3 * db::answerWait());
    held.letGo();
    // The server's commit goes on: its rows come.
    const auto rows = [&held] {
        return read(held.connection(), QStringLiteral("SELECT COUNT(*) FROM T_TEXT")).toInt();
    };
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (rows() < kRows && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(rows(), kRows);
}

INSTANTIATE_TEST_SUITE_P(ServerModes, LongCommitTest,
                         ::testing::Values(testsupport::FirebirdServer::Mode::Super,
                                           testsupport::FirebirdServer::Mode::SuperClassic,
                                           testsupport::FirebirdServer::Mode::Classic),
                         [](const ::testing::TestParamInfo<testsupport::FirebirdServer::Mode>& info) {
                             return std::string(testsupport::FirebirdServer::name(info.param));
                         });

class IdleLinkTest : public ServerThroughRelayTest {
protected:
    IdleLinkTest() : ServerThroughRelayTest({kTestTables}) {}
    void TearDown() override { m_relay.letGo(); }
};

// A link a NAT forgot while the program stood idle (the clerk at lunch), which the system gave up
// once the server acknowledged nothing: nothing was out on it, and nothing was lost. The next call
// attaches anew and is made, with no error; the server is asked to end the attachment it kept.
// Again after a second such silence.
TEST_P(IdleLinkTest, ALinkGivenUpWhileNothingWasOutIsReplacedAtTheNextCall)
{
    db::Connection connection;
    connection.open(m_params);
    connection.executeImmediate(QStringLiteral("INSERT INTO T_TEXT (ID, TXT) VALUES (1, 'antes')"));
    db::Connection direct;
    direct.open(m_direct);
    const QString others = QStringLiteral(
        "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
        "AND MON$REMOTE_PROTOCOL IS NOT NULL AND MON$SYSTEM_FLAG = 0");
    EXPECT_EQ(read(direct, others).toInt(), 1);
    for (int silence = 1; silence <= 2; ++silence) {
        SCOPED_TRACE(silence);
        const CutAfter guard(m_relay, 90s);
        ASSERT_TRUE(testsupport::esquecidaEAbandonada(m_relay));
        try {
            db::Transaction transaction(connection);
            db::Query query(transaction, QStringLiteral("UPDATE T_TEXT SET TXT = ? WHERE ID = 1"));
            query.bind(0, db::Value(QStringLiteral("depois %1").arg(silence)));
            query.execute();
            EXPECT_EQ(query.rowsAffected(), 1);
            transaction.commit();
        } catch (const db::DbError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        EXPECT_TRUE(connection.isOpen());
        EXPECT_EQ(read(direct, QStringLiteral("SELECT TXT FROM T_TEXT WHERE ID = 1")).toString(),
                  QStringLiteral("depois %1").arg(silence));
        // The attachment of the forgotten link is ended: the new one alone is left.
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (read(direct, others).toInt() > 1 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(100ms);
        EXPECT_EQ(read(direct, others).toInt(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(ServerModes, IdleLinkTest,
                         ::testing::Values(testsupport::FirebirdServer::Mode::Super,
                                           testsupport::FirebirdServer::Mode::SuperClassic,
                                           testsupport::FirebirdServer::Mode::Classic),
                         [](const ::testing::TestParamInfo<testsupport::FirebirdServer::Mode>& info) {
                             return std::string(testsupport::FirebirdServer::name(info.param));
                         });

// A relay to `target` on 127.0.0.1 at the port of a service the system's services name (above
// 1024, free here), and that service's name.
std::pair<QString, std::unique_ptr<testsupport::TcpRelay>> relayAtAService(std::uint16_t target)
{
    ::setservent(0);
    while (const servent* entry = ::getservent()) {
        const std::uint16_t port = ntohs(std::uint16_t(entry->s_port));
        const servent* named = ::getservbyname(entry->s_name, "tcp");
        if (std::strcmp(entry->s_proto, "tcp") != 0 || port <= 1024 || !named ||
            named->s_port != entry->s_port)
            continue;
        const QString name = QString::fromLatin1(entry->s_name);
        auto relay =
            std::make_unique<testsupport::TcpRelay>(target, testsupport::TcpRelay::Family::Ipv4, port);
        if (relay->listening()) {
            ::endservent();
            return {name, std::move(relay)};
        }
    }
    ::endservent();
    return {};
}

// A service of another kind on the loopback of `family`, which another part of the program may reach
// while the connection attaches (the tax-collection server's client).
class OtherService {
public:
    explicit OtherService(testsupport::TcpRelay::Family family)
        : m_family(family == testsupport::TcpRelay::Family::Ipv4 ? AF_INET : AF_INET6)
    {
        m_listener = ::socket(m_family, SOCK_STREAM, 0);
        address(0);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&m_address), m_length);
        ::listen(m_listener, 16);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&m_address), &m_length);
    }
    ~OtherService()
    {
        for (const int fd : m_clients)
            ::close(fd);
        ::close(m_listener);
    }
    // A connection to it, open while the object lives.
    void connect()
    {
        const int fd = ::socket(m_family, SOCK_STREAM, 0);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&m_address), m_length), 0);
        std::lock_guard lock(m_mutex);
        m_clients.push_back(fd);
    }

private:
    void address(std::uint16_t port)
    {
        if (m_family == AF_INET) {
            reinterpret_cast<sockaddr_in&>(m_address) = testsupport::loopback(port);
            m_length = sizeof(sockaddr_in);
            return;
        }
        reinterpret_cast<sockaddr_in6&>(m_address) = testsupport::loopback6(port);
        m_length = sizeof(sockaddr_in6);
    }

    int m_family;
    int m_listener = -1;
    sockaddr_storage m_address{};
    socklen_t m_length = 0;
    std::mutex m_mutex;
    std::vector<int> m_clients;
};

// A server of the test's own reached through relays on 127.0.0.1 and ::1, and on 127.0.0.1 at the
// port of a service the system names, with short waits.
class ServerNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_direct = m_fixture.params();
        m_direct.database = m_server.server() + u':' + m_fixture.path();
        m_direct.password = qEnvironmentVariable("ZUNDREL_FB_PASSWORD");
        ASSERT_TRUE(m_relay4.listening());
        std::tie(m_service, m_serviceRelay) = relayAtAService(m_server.port());
        ASSERT_TRUE(m_serviceRelay) << "no service of the system's services (/etc/services) is free here";
    }

    testsupport::FirebirdServer m_server{testsupport::FirebirdServer::Mode::Super};
    testsupport::FixtureDb m_fixture{QStringList{kTestTables}};
    db::ConnectionParams m_direct;
    testsupport::TcpRelay m_relay4{m_server.port()};
    testsupport::TcpRelay m_relay6{m_server.port(), testsupport::TcpRelay::Family::Ipv6};
    QString m_service;
    std::unique_ptr<testsupport::TcpRelay> m_serviceRelay;
    ShortWaits m_waits{10s};
};

// Whatever form names the server, the system watches the attachment's own socket and no other
// (not another service of the same host reached while the connection attaches), and a link the
// network forgot is given up within the waits, naming the server as the name writes it.
TEST_F(ServerNameTest, EachFormOfNameHasTheAttachmentsSocketWatchedAndAForgottenLinkGivenUp)
{
    using Family = testsupport::TcpRelay::Family;
    const QString path = m_fixture.path();
    const QString p4 = QString::number(m_relay4.port());
    const QString p6 = QString::number(m_relay6.port());
    const QString s = QString::number(m_serviceRelay->port());
    struct Case {
        QString database;
        QString written; // the server, as the messages name it
        testsupport::TcpRelay* relay;
        Family family;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("127.0.0.1/%1:%2").arg(p4, path), QStringLiteral("127.0.0.1/") + p4, &m_relay4,
         Family::Ipv4},
        {QStringLiteral("localhost/%1:%2").arg(p4, path), QStringLiteral("localhost/") + p4, &m_relay4,
         Family::Ipv4},
        {QStringLiteral("inet://127.0.0.1:%1/%2").arg(p4, path), QStringLiteral("127.0.0.1:") + p4, &m_relay4,
         Family::Ipv4},
        {QStringLiteral("inet4://127.0.0.1:%1/%2").arg(p4, path), QStringLiteral("127.0.0.1:") + p4,
         &m_relay4, Family::Ipv4},
        {QStringLiteral("[::1]/%1:%2").arg(p6, path), QStringLiteral("[::1]/") + p6, &m_relay6, Family::Ipv6},
        {QStringLiteral("inet6://[::1]:%1/%2").arg(p6, path), QStringLiteral("[::1]:") + p6, &m_relay6,
         Family::Ipv6},
        {QStringLiteral("inet://[::1]:%1/%2").arg(p6, path), QStringLiteral("[::1]:") + p6, &m_relay6,
         Family::Ipv6},
        {QStringLiteral("127.0.0.1/%1:%2").arg(m_service, path), QStringLiteral("127.0.0.1/") + m_service,
         m_serviceRelay.get(), Family::Ipv4},
        {QStringLiteral("inet://localhost:%1/%2").arg(m_service, path),
         QStringLiteral("localhost:") + m_service, m_serviceRelay.get(), Family::Ipv4},
    };
    int tried = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        if (!c.relay->listening()) {
            // Only a machine without an IPv6 loopback.
            std::printf("[ LEFT OUT ] %s: no ::1 here\n", qUtf8Printable(c.database));
            continue;
        }
        // A form the client library itself cannot attach with on this machine is not the
        // program's to watch: on a machine whose only network is the loopback (a laptop offline),
        // the library looks the inet4 and inet6 URLs' addresses up among the addresses configured,
        // which count no loopback's, and finds no host.
        if (const QString refused = libraryAttaches(c.database, m_direct); !refused.isEmpty()) {
            std::printf("[ LEFT OUT ] %s: the client library itself does not attach with it here (%s)\n",
                        qUtf8Printable(c.database), qUtf8Printable(refused));
            continue;
        }
        ++tried;
        db::ConnectionParams params = m_direct;
        params.database = c.database;
        db::Connection connection;
        OtherService other(c.family);
        const QStringList before = testsupport::socketsVigiados();
        db::setBeforeEngineCall([&other] { other.connect(); });
        try {
            connection.open(params);
        } catch (const db::DbError& e) {
            db::setBeforeEngineCall({});
            ADD_FAILURE() << e.message().toStdString();
            continue;
        }
        db::setBeforeEngineCall({});
        QStringList watched = testsupport::socketsVigiados();
        for (const QString& peer : before)
            watched.removeOne(peer);
        EXPECT_EQ(watched, QStringList{c.relay->host() + u':' + QString::number(c.relay->port())});

        const CutAfter guard(*c.relay, 60s);
        const auto start = std::chrono::steady_clock::now();
        try {
            c.relay->forget();
            read(connection);
            ADD_FAILURE() << "a call on a connection the network forgot came back";
        } catch (const db::DbError& e) {
            EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("O servidor do Firebird \"") + c.written +
                                               QStringLiteral("\" deixou de responder")))
                << e.message().toStdString();
        }
        // New connections pass: the next transaction attaches again.
        EXPECT_EQ(read(connection).toInt(), 1);
        EXPECT_TRUE(connection.isOpen());
    }
    // The plain forms at least attach wherever the program runs.
    EXPECT_GE(tried, 2);
}

// Through a name server that never answers some of its questions (a router that drops the AAAA
// ones), every look-up of the server's name lasts as long as the resolver waits. The client
// library looks it up to attach; the open looks it up no more than that, and takes no longer
// than the library's own attachment: the watch finds the attachment's socket without a look-up.
TEST_F(ServerNameTest, TheOpenTakesNoLongerThanTheClientLibrarysOwnAttachmentOnASlowNameServer)
{
    constexpr auto kResolverWait = 2s;
    const QString database = QStringLiteral("localhost/%1:%2").arg(m_relay4.port()).arg(m_fixture.path());
    const testsupport::NomesLentos slow("localhost", kResolverWait);
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(libraryAttaches(database, m_direct), QString());
    const auto library = std::chrono::steady_clock::now() - start;
    const int libraryLookUps = slow.count();
    ASSERT_GE(libraryLookUps, 1) << "the client library did not look the name up";

    db::ConnectionParams params = m_direct;
    params.database = database;
    db::Connection connection;
    const QStringList before = testsupport::socketsVigiados();
    start = std::chrono::steady_clock::now();
    connection.open(params);
    const auto open = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(slow.count() - libraryLookUps, libraryLookUps);
    EXPECT_LT(open, library + kResolverWait / 2)
        << std::chrono::duration_cast<std::chrono::milliseconds>(open).count() << " ms against "
        << std::chrono::duration_cast<std::chrono::milliseconds>(library).count() << " ms";
    QStringList watched = testsupport::socketsVigiados();
    for (const QString& peer : before)
        watched.removeOne(peer);
    EXPECT_EQ(watched, QStringList{QStringLiteral("127.0.0.1:%1").arg(m_relay4.port())});
}

// A name without a port reaches the server at the port the client library's own settings give
// (RemoteServicePort, or the port of RemoteServiceName): the watch takes that socket, and a link
// the network forgot is given up. The library reads its settings once a process, from the folder
// FIREBIRD names: each case runs in a process of its own.
TEST_F(ServerNameTest, ANameWithoutAPortIsWatchedAtThePortOfTheClientsSettings)
{
    struct Case {
        const char* name;
        QByteArray settings;
        testsupport::TcpRelay* relay;
    };
    const Case cases[] = {
        {"RemoteServicePort", "RemoteServicePort = " + QByteArray::number(m_relay4.port()) + '\n', &m_relay4},
        {"RemoteServiceName", "RemoteServiceName = " + m_service.toLatin1() + '\n', m_serviceRelay.get()},
    };
    QTemporaryDir folders(QDir::temp().filePath(QStringLiteral("zundrel-cliente-XXXXXX")));
    ASSERT_TRUE(folders.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = db::makeEngineFolder(QStringLiteral(ZUNDREL_FIREBIRD_ROOT),
                                                  folders.filePath(QLatin1StringView(c.name)), c.settings);
        ASSERT_FALSE(root.isEmpty());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FIREBIRD"), root);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(ZUNDREL_OPEN_DB),
                    {QStringLiteral("--watch"), QStringLiteral("localhost:") + m_fixture.path()});
        ASSERT_TRUE(child.waitForStarted());
        const CutAfter guard(*c.relay, 60s);
        child.waitForReadyRead(60000);
        const QString watched = QString::fromUtf8(child.readLine()).trimmed();
        EXPECT_EQ(watched, QStringLiteral("vigiados: 127.0.0.1:%1").arg(c.relay->port()))
            << child.readAllStandardError().toStdString();
        c.relay->forget();
        child.write("\n");
        ASSERT_TRUE(child.waitForFinished(90000));
        EXPECT_TRUE(
            QString::fromUtf8(child.readAllStandardOutput())
                .startsWith(QStringLiteral("O servidor do Firebird \"localhost\" deixou de responder")));
    }
}

} // namespace
} // namespace dbtest
