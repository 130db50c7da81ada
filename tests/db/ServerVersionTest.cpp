/*
 * Checks how a server's version text becomes a major version, and when the three SET BIND ... TO
 * LEGACY statements are asked for. The table test expects engineMajorVersion to give 0 for text it
 * cannot read and legacyBindStatements to give statements only from major 4 up. The second test
 * contrasts an embedded connection, whose serverVersion stays empty, with the tests' Firebird 3
 * server.
 */
#include <gtest/gtest.h>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/ServerVersion.h"
#include "db/Transaction.h"
#include "DbTestSupport.h"

namespace dbtest {
namespace {

// One version text, the major number expected from it, and whether binding statements are
// expected.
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
    // This test cannot run without the server, so it stops here; connectionParams has already
    // reported why.
    ASSERT_FALSE(params.database.isEmpty());
    db::Connection server;
    server.open(params);
    EXPECT_EQ(db::engineMajorVersion(server.serverVersion()), 3) << server.serverVersion().toStdString();
    EXPECT_TRUE(db::legacyBindStatements(server.serverVersion()).isEmpty());
}

} // namespace
} // namespace dbtest
