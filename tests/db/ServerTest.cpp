/*
 * Builds connection parameters that reach a fixture database either directly or through the
 * Firebird server named by ZUNDREL_FB_SERVER, and checks that the server refuses a wrong password
 * with a message that mentions the password. When that variable is unset, connectionParams reports
 * a test failure and returns empty parameters, so each caller must check for an empty database
 * before connecting.
 */
#include <gtest/gtest.h>

#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "DbTestSupport.h"

namespace dbtest {

db::ConnectionParams connectionParams(const testsupport::FixtureDb& fixture, bool viaServer)
{
    db::ConnectionParams params = fixture.params();
    if (!viaServer)
        return params;
    const QString server = qEnvironmentVariable("ZUNDREL_FB_SERVER");
    if (server.isEmpty()) {
        ADD_FAILURE() << "ZUNDREL_FB_SERVER is not set: the server tests need the Firebird server that "
                         "scripts/test starts (scripts/firebird-server start, then export "
                         "ZUNDREL_FB_SERVER=localhost and ZUNDREL_FB_PASSWORD)";
        return {};
    }
    // The server form is SERVER:PATH, so localhost with a fixture at /tmp/x.fdb gives
    // localhost:/tmp/x.fdb.
    params.database = server + u':' + fixture.path();
    params.password = qEnvironmentVariable("ZUNDREL_FB_PASSWORD");
    return params;
}

namespace {

TEST(ServerTest, WrongPasswordIsRefusedWithTheEngineText)
{
    testsupport::FixtureDb fixture;
    db::ConnectionParams params = connectionParams(fixture, true);
    if (params.database.isEmpty())
        return; // the failure is already reported
    // Appending a suffix makes the password differ from the one the server was given.
    params.password += QStringLiteral("-wrong");
    db::Connection connection;
    try {
        connection.open(params);
        FAIL() << "a wrong password was accepted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("password"), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    // A refused open must leave the connection closed.
    EXPECT_FALSE(connection.isOpen());
}

} // namespace

} // namespace dbtest
