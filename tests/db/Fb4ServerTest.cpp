// The Firebird layer against a real server of Firebird 4 or newer, with its default settings.
// Not part of the suite (no such server is at hand there): run by hand with the server named,
//   ZUNDREL_FB4_SERVER=127.0.0.1/3057 build/tests/db/test_db_fb4
// The binding's decision itself is tested in the suite (ServerVersionTest).

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/ServerVersion.h"
#include "db/Transaction.h"
#include "port/Decimal.h"

namespace {

// A server of Firebird 4 or newer with its default settings, named by ZUNDREL_FB4_SERVER
// ("host/port"; SYSDBA's password in ZUNDREL_FB4_PASSWORD, "masterkey" by default), on which the
// test creates a database of its own: what comes back reads as Firebird 3 gives it.
TEST(FirebirdFourServer, AnswersAsFirebirdThree)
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
