/*
 * Tests the script layer. splitScript must split text into statements the way isql does,
 * respecting quotes, comments and SET TERM. runScript must run a whole script on an open
 * connection, including trigger bodies. runScriptFile must read script files in either encoding. A
 * last test checks that each FixtureDb is a separate copy of the same starting database.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/ScriptRunner.h"
#include "db/Transaction.h"
#include "support/FixtureDb.h"

namespace {

TEST(ScriptRunnerTest, SplitsLikeIsql)
{
    struct Case {
        const char* name;
        QString script;
        QStringList expected;
    };
    // The expected splits show the rules. Whitespace around statements is trimmed, empty ones are
    // dropped, and a last statement with no terminator is kept. A terminator inside quotes or
    // comments does not split. SET TERM lines change the terminator, even to a lower-case or
    // two-character one with no space before the old terminator, and are not returned as
    // statements.
    const std::vector<Case> cases = {
        {"plain",
         QStringLiteral("A;\nB ;\n\n  C"),
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        {"quoted terminator",
         QStringLiteral("INSERT INTO T VALUES ('a;b', 'it''s; ok');\nSELECT \"X;Y\" FROM T;"),
         {QStringLiteral("INSERT INTO T VALUES ('a;b', 'it''s; ok')"),
          QStringLiteral("SELECT \"X;Y\" FROM T")}},
        {"comments",
         QStringLiteral("-- a; comment\nA; /* B; */ C -- tail;\n;\n/* only a comment */"),
         {QStringLiteral("A"), QStringLiteral("C")}},
        {"set term",
         QStringLiteral("SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN X = 1; Y = 2; END^\nSET TERM ; ^\nZ;"),
         {QStringLiteral("CREATE PROCEDURE P AS BEGIN X = 1; Y = 2; END"), QStringLiteral("Z")}},
        {"set term lower case",
         QStringLiteral("set term !! ;\nA; B!!\nset term ;!!\nC;"),
         {QStringLiteral("A; B"), QStringLiteral("C")}},
        {"comment marks inside quotes",
         QStringLiteral("SELECT '--x', '/*y*/' FROM T;"),
         {QStringLiteral("SELECT '--x', '/*y*/' FROM T")}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case's name to any failure, since all cases share one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db::splitScript(c.script), c.expected);
    }
}

TEST(ScriptRunnerTest, RunsTriggersProceduresAndRefusesConnectLines)
{
    testsupport::FixtureDb fixture;
    db::Connection connection;
    connection.open(fixture.params());
    // isql-only lines such as SET SQL DIALECT, SET NAMES and COMMIT WORK must be accepted. The
    // trigger body's inner semicolons only work because of SET TERM.
    db::runScript(connection, QStringLiteral(R"sql(
SET SQL DIALECT 3;
SET NAMES WIN1252;
CREATE TABLE LOG_T (ID INTEGER, TXT VARCHAR(20));
CREATE GENERATOR GEN_LOG_T;
SET TERM ^ ;
CREATE TRIGGER LOG_T_BI FOR LOG_T BEFORE INSERT AS
BEGIN
  NEW.ID = GEN_ID(GEN_LOG_T, 1);
  NEW.TXT = UPPER(NEW.TXT);
END^
SET TERM ; ^
INSERT INTO LOG_T (TXT) VALUES ('ação');
COMMIT WORK;
)sql"));
    {
        db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
        db::Query query(transaction, QStringLiteral("SELECT ID, TXT FROM LOG_T"));
        query.execute();
        ASSERT_TRUE(query.next());
        // The generator starts at zero, so the trigger gives the first row ID 1.
        EXPECT_EQ(query.value(0).toInt(), 1);
        EXPECT_EQ(query.value(1).toString(), QStringLiteral("AÇÃO")); // WIN1252 upper-cases accents
    }
    // Lines that would create another database or connect to one throw DbError instead of running.
    EXPECT_THROW(db::runScript(connection, QStringLiteral("CREATE DATABASE 'x.fdb';")), db::DbError);
    EXPECT_THROW(db::runScript(connection, QStringLiteral("CONNECT 'x.fdb';")), db::DbError);
    try {
        // The first statement succeeds and the second fails. The error's sql() must be exactly the
        // failing statement, without its terminator.
        db::runScript(connection,
                      QStringLiteral("CREATE TABLE OK_T (A INTEGER);\nINSERT INTO NAO_HA VALUES (1);"));
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.sql(), QStringLiteral("INSERT INTO NAO_HA VALUES (1)"));
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Table unknown\nNAO_HA")))
            << e.message().toStdString();
    }
}

TEST(ScriptRunnerTest, ReadsUtf8AndWin1252Files)
{
    testsupport::FixtureDb fixture;
    db::Connection connection;
    connection.open(fixture.params());
    connection.executeImmediate(QStringLiteral("CREATE TABLE ARQ (TXT VARCHAR(20))"));
    const QString utf8Path = QDir(fixture.folder()).filePath(QStringLiteral("utf8.sql"));
    const QString ansiPath = QDir(fixture.folder()).filePath(QStringLiteral("ansi.sql"));
    QFile utf8(utf8Path);
    ASSERT_TRUE(utf8.open(QIODevice::WriteOnly));
    // The same kind of text is written as UTF-8 with a byte-order mark, and below as WIN1252 with
    // no mark, so runScriptFile must pick the decoding for each file.
    utf8.write("\xEF\xBB\xBFINSERT INTO ARQ VALUES ('Jos\xC3\xA9 \xE2\x82\xAC');\n");
    utf8.close();
    QFile ansi(ansiPath);
    ASSERT_TRUE(ansi.open(QIODevice::WriteOnly));
    ansi.write("INSERT INTO ARQ VALUES ('Jo\xE3o \x80');\n");
    ansi.close();
    db::runScriptFile(connection, utf8Path);
    db::runScriptFile(connection, ansiPath);
    db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
    db::Query query(transaction, QStringLiteral("SELECT TXT FROM ARQ ORDER BY TXT"));
    query.execute();
    QStringList texts;
    while (query.next())
        texts << query.value(0).toString();
    // Under ORDER BY, "José" comes first because 's' sorts before 'ã' in WIN1252.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("José €"), QStringLiteral("João €")}));
    // A missing file throws DbError instead of running nothing.
    EXPECT_THROW(db::runScriptFile(connection, QDir(fixture.folder()).filePath(QStringLiteral("nada.sql"))),
                 db::DbError);
}

TEST(FixtureDbTest, EachInstanceIsAFreshCopy)
{
    testsupport::FixtureDb first;
    testsupport::FixtureDb second;
    EXPECT_NE(first.path(), second.path());
    {
        db::Connection connection;
        connection.open(first.params());
        // Emptying a table in the first copy must leave the second copy untouched.
        connection.executeImmediate(QStringLiteral("DELETE FROM TABEMPRESA"));
    }
    db::Connection connection;
    connection.open(second.params());
    db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
    db::Query query(transaction,
                    QStringLiteral("SELECT COUNT(*), (SELECT NROSCRIPT FROM VERSAO) FROM TABEMPRESA"));
    query.execute();
    ASSERT_TRUE(query.next());
    // The second copy still holds both of the fixture's rows and its stored VERSAO value.
    EXPECT_EQ(query.value(0).toInt(), 2);
    EXPECT_EQ(query.value(1).toInt(), 12825);
}

} // namespace
