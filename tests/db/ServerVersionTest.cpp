#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/ServerVersion.h"
#include "db/Transaction.h"
#include "DbTestSupport.h"
#include "port/Decimal.h"

namespace dbtest {
namespace {

struct VersionCase {
    const char* text;
    int major;
    bool binds;
};

// The binding is asked exactly of a server that reports version 4 or newer.
TEST(ServerVersionTest, NewTypesAreBoundExactlyForVersionFourAndNewer)
{
    const VersionCase cases[] = {
        {"LI-V3.0.11.33703 Firebird 3.0", 3, false},
        {"WI-V3.0.12.33787 Firebird 3.0", 3, false},
        {"LI-V4.0.5.3140 Firebird 4.0", 4, true},
        {"WI-V5.0.1.1469 Firebird 5.0", 5, true},
        {"LI-T6.0.0.123 Firebird 6.0 Initial", 6, true},
        {"LI-V2.5.9.27139 Firebird 2.5", 2, false},
        {"", 0, false},
        {"Firebird", 0, false},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(db::engineMajorVersion(QString::fromLatin1(c.text)), c.major);
        const QStringList statements = db::legacyBindStatements(QString::fromLatin1(c.text));
        if (!c.binds) {
            EXPECT_TRUE(statements.isEmpty());
            continue;
        }
        EXPECT_EQ(statements, (QStringList{QStringLiteral("SET BIND OF INT128 TO LEGACY"),
                                           QStringLiteral("SET BIND OF TIME ZONE TO LEGACY"),
                                           QStringLiteral("SET BIND OF DECFLOAT TO LEGACY")}));
    }
}

// The embedded engine is never asked its version; the tests' Firebird 3 server says it is 3,
// so it is asked for no binding.
TEST(ServerVersionTest, FirebirdThreeIsAskedNoBinding)
{
    testsupport::FixtureDb fixture;
    db::Connection embedded;
    embedded.open(fixture.params());
    EXPECT_TRUE(embedded.serverVersion().isEmpty());
    embedded.close();

    const db::ConnectionParams params = connectionParams(fixture, true);
    ASSERT_FALSE(params.database.isEmpty());
    db::Connection server;
    server.open(params);
    EXPECT_EQ(db::engineMajorVersion(server.serverVersion()), 3) << server.serverVersion().toStdString();
    EXPECT_TRUE(db::legacyBindStatements(server.serverVersion()).isEmpty());
}

// A server of Firebird 4 or newer with its default settings, named by ZUNDREL_FB4_SERVER
// ("host/port"; SYSDBA's password in ZUNDREL_FB4_PASSWORD, "masterkey" by default), on which the
// test creates a database of its own: what comes back reads as Firebird 3 gives it.
TEST(ServerVersionTest, FirebirdFourAnswersAsFirebirdThree)
{
    const QString server = qEnvironmentVariable("ZUNDREL_FB4_SERVER");
    if (server.isEmpty())
        GTEST_SKIP() << "no Firebird 4 server: set ZUNDREL_FB4_SERVER=host/port (a Firebird 4 or 5 server "
                        "with its default settings, reachable from here) to run this test";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    db::ConnectionParams params;
    params.database = server + u':' + folder.filePath(QStringLiteral("novo.fdb"));
    params.user = QStringLiteral("SYSDBA");
    params.password = qEnvironmentVariable("ZUNDREL_FB4_PASSWORD", QStringLiteral("masterkey"));
    params.forcedWrites = false;
    {
        db::Connection creator;
        creator.create(params);
        creator.executeImmediate(QStringLiteral("CREATE TABLE T (V NUMERIC(18,2), N BIGINT)"));
        creator.executeImmediate(QStringLiteral("INSERT INTO T VALUES (1234567.89, 3000000000)"));
        creator.executeImmediate(QStringLiteral("INSERT INTO T VALUES (0.11, 2)"));
    }
    db::Connection connection;
    connection.open(params);
    EXPECT_GE(db::engineMajorVersion(connection.serverVersion()), 4) << connection.serverVersion().toStdString();
    {
        db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
        db::Query query(transaction, QStringLiteral("SELECT SUM(V), SUM(N), MAX(N) * 2, CURRENT_TIMESTAMP, "
                                                    "CURRENT_TIME FROM T"));
        query.execute();
        ASSERT_TRUE(query.next());
        const std::vector<db::ColumnInfo>& columns = query.columns();
        EXPECT_EQ(columns[0].type, db::FieldType::Decimal);
        EXPECT_EQ(columns[0].size, 8); // a BIGINT, scaled
        EXPECT_EQ(columns[0].scale, 2);
        EXPECT_EQ(query.value(0).toDecimal().toString(), QStringLiteral("1234568.00"));
        EXPECT_EQ(columns[1].type, db::FieldType::BigInt);
        EXPECT_EQ(query.value(1).toInt(), 3000000002LL);
        EXPECT_EQ(columns[2].type, db::FieldType::BigInt);
        EXPECT_EQ(query.value(2).toInt(), 6000000000LL);
        EXPECT_EQ(columns[3].type, db::FieldType::Timestamp);
        EXPECT_TRUE(query.value(3).toDateTime().isValid());
        EXPECT_EQ(columns[4].type, db::FieldType::Time);
    }
}

} // namespace
} // namespace dbtest
