// What the administrator of a server of the test's own does to the database while a clerk's
// connection is open: a shutdown, a password changed with the attachments ended, the database made
// read-only. Each is told in Portuguese as what it is, nothing is half stored, and once the
// administrator undoes it the same connection saves again.

#include <string>

#include <gtest/gtest.h>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/EngineTexts.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "DbTestSupport.h"
#include "support/FirebirdServer.h"

namespace dbtest {
namespace {

// In each of Firebird 3's modes a Super and a Classic server are the ones cities run.
class ServerAdministratorTest : public ::testing::TestWithParam<testsupport::FirebirdServer::Mode> {
protected:
    void SetUp() override
    {
        m_params.database = m_server.server() + u':' + m_fixture.path();
        m_params.password = qEnvironmentVariable("ZUNDREL_FB_PASSWORD");
        ASSERT_FALSE(m_params.password.isEmpty()) << "ZUNDREL_FB_PASSWORD is not set";
        m_connection.open(m_params);
    }

    // Runs gfix on the database as its owner; its output when it failed.
    QString gfix(const QStringList& arguments)
    {
        return testsupport::gfix(m_params.database, m_params.user, m_params.password, arguments);
    }

    // Saves row `id` in a transaction of its own; the error's message when it failed.
    QString save(int id)
    {
        try {
            db::Transaction transaction(m_connection);
            db::Query query(transaction, QStringLiteral("INSERT INTO T_TEXT (ID, TXT) VALUES (?, 'linha')"));
            query.bind(0, db::Value(std::int64_t(id)));
            query.execute();
            transaction.commit();
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }

    std::int64_t rows()
    {
        db::Transaction transaction(m_connection, db::Transaction::Mode::ReadOnly);
        db::Query query(transaction, QStringLiteral("SELECT COUNT(*) FROM T_TEXT"));
        query.execute();
        return query.next() ? query.value(0).toInt() : -1;
    }

    QString closed() const
    {
        return QStringLiteral("O administrador do servidor do Firebird \"%1\" fechou a base de dados %2 (para "
                              "manutenção, ou enquanto a restaura de uma cópia).\nNada da operação interrompida "
                              "foi gravado. Tente novamente quando o administrador reabrir a base de dados.\n")
                   .arg(m_server.server(), m_params.database) +
               db::engine::kDatabaseShutDown;
    }

    testsupport::FirebirdServer m_server{GetParam()};
    testsupport::FixtureDb m_fixture{QStringList{kTestTables}};
    db::ConnectionParams m_params = m_fixture.params();
    db::Connection m_connection;
};

// A shutdown in force and in transaction mode while the connection is idle, and a forced one while
// a save waits for its commit: told as the administrator's, with nothing stored, and again while
// the database stays shut; after gfix -online the same connection saves, once.
TEST_P(ServerAdministratorTest, AShutdownIsToldAsTheAdministratorsAndTheSaveAfterOnlineIsStoredOnce)
{
    struct Case {
        const char* name;
        QStringList shutdown;
        bool duringSave;
    };
    const Case cases[] = {
        {"forced, idle", {QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"), QStringLiteral("0")},
         false},
        {"transactions, idle", {QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-tran"), QStringLiteral("5")},
         false},
        {"forced, during a save", {QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"), QStringLiteral("0")},
         true},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t before = rows();
        ++id;
        if (c.duringSave) {
            try {
                db::Transaction transaction(m_connection);
                db::Query query(transaction, QStringLiteral("INSERT INTO T_TEXT (ID, TXT) VALUES (?, 'linha')"));
                query.bind(0, db::Value(std::int64_t(id)));
                query.execute();
                ASSERT_EQ(gfix(c.shutdown), QString());
                transaction.commit();
                ADD_FAILURE() << "a commit on a database shut down";
            } catch (const db::DbError& e) {
                EXPECT_TRUE(e.message().startsWith(closed())) << e.message().toStdString();
            }
        } else {
            ASSERT_EQ(gfix(c.shutdown), QString());
            const QString first = save(id);
            EXPECT_TRUE(first.startsWith(closed())) << first.toStdString();
        }
        EXPECT_FALSE(m_connection.isOpen());
        // While it stays shut, the next save attaches again and meets the shutdown.
        const QString again = save(id);
        EXPECT_TRUE(again.startsWith(closed())) << again.toStdString();
        EXPECT_FALSE(again.contains(QStringLiteral("Verifique a rede")));
        ASSERT_EQ(gfix({QStringLiteral("-online")}), QString());
        EXPECT_EQ(save(id), QString());
        EXPECT_EQ(rows(), before + 1);
    }
}

// The clerks' user's password changed and its attachments ended: the call that meets the ended
// attachment and every later one say that the server refused the user, naming it; once the
// password is the one the program gives again, the same connection serves.
TEST_P(ServerAdministratorTest, APasswordChangedWithTheAttachmentEndedIsToldAsARefusedLogin)
{
    const QString refused = QStringLiteral("O servidor do Firebird \"%1\" recusou o usuário \"QNBKORV8\" ou a senha "
                                           "com que o programa entra na base de dados %2.\n")
                                .arg(m_server.server(), m_params.database) +
                            db::engine::kLoginRefused;
    {
        db::Connection administrator;
        administrator.open(m_params);
        administrator.executeImmediate(QStringLiteral("ALTER CURRENT USER SET PASSWORD 'trocada1'"));
        administrator.executeImmediate(QStringLiteral(
            "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"));
    }
    for (int action = 0; action < 2; ++action) {
        const QString error = save(1);
        EXPECT_TRUE(error.startsWith(refused)) << error.toStdString();
    }
    db::ConnectionParams changed = m_params;
    changed.password = QStringLiteral("trocada1");
    {
        db::Connection administrator;
        administrator.open(changed);
        administrator.executeImmediate(QStringLiteral("ALTER CURRENT USER SET PASSWORD '%1'").arg(m_params.password));
    }
    EXPECT_EQ(save(1), QString());
    EXPECT_EQ(rows(), 1);
}

// The database made read-only (the administrator shuts it down to do so): the ended attachment is
// told as the administrator's, and the save after it as a database the server does not write.
TEST_P(ServerAdministratorTest, AReadOnlyDatabaseIsToldAsSuch)
{
    ASSERT_EQ(gfix({QStringLiteral("-shut"), QStringLiteral("single"), QStringLiteral("-force"), QStringLiteral("0")}),
              QString());
    ASSERT_EQ(gfix({QStringLiteral("-mode"), QStringLiteral("read_only")}), QString());
    ASSERT_EQ(gfix({QStringLiteral("-online")}), QString());
    const QString ended = save(1);
    EXPECT_TRUE(ended.startsWith(QStringLiteral("O administrador do servidor do Firebird \"%1\" encerrou a conexão deste "
                                                "programa com a base de dados %2.\n")
                                     .arg(m_server.server(), m_params.database)))
        << ended.toStdString();
    const QString readOnly = save(1);
    EXPECT_TRUE(readOnly.startsWith(QStringLiteral("A base de dados %1 está somente para leitura no servidor do "
                                                   "Firebird \"%2\": nada foi gravado.\n")
                                        .arg(m_params.database, m_server.server())))
        << readOnly.toStdString();
    EXPECT_TRUE(readOnly.contains(u'\n' + db::engine::kDatabaseReadOnly));
    EXPECT_EQ(rows(), 0);
}

INSTANTIATE_TEST_SUITE_P(ServerModes, ServerAdministratorTest,
                         ::testing::Values(testsupport::FirebirdServer::Mode::Super,
                                           testsupport::FirebirdServer::Mode::Classic),
                         [](const auto& info) { return std::string(testsupport::FirebirdServer::name(info.param)); });

} // namespace
} // namespace dbtest
