/*
 * Checks the db layer's Connection, Transaction and Query against real database files made by
 * testsupport::FixtureDb. The parameterized DbAccessTest builds one fixture per suite and opens a
 * fresh connection for each test, embedded or through the server. Each test writes in a read-write
 * transaction, commits, and reads back through the read-only scalar helper. UnicodeDbAccessTest
 * puts a UTF8 fixture behind the same helpers for its own test. The plain ConnectionTest cases
 * each make their own fixture or file and cover desktop locales, bad paths, newer file headers,
 * guarded transactions, taken values, statement hooks, plans, creation, the page cache and the
 * engine's wait.
 */
#include <memory>
#include <utility>
#include <vector>

#include <locale.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/EngineTexts.h"
#include "db/EngineWait.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "DbTestSupport.h"
#include "port/DateText.h"
#include "support/FusoHorario.h"
#include "support/MotorTravado.h"

namespace dbtest {
namespace {

using port::Decimal;

// Chooses the flag SetUp passes to connectionParams, and the name suffix each instantiated test
// gets.
enum class Access { Embedded, Server };

// gtest finds this overload by argument-dependent lookup and uses it to print the parameter in
// failure messages instead of its raw bytes.
void PrintTo(Access access, std::ostream* out)
{
    *out << (access == Access::Embedded ? "embedded" : "server");
}

// Every test here runs twice: on the embedded engine and through the Firebird server.
class DbAccessTest : public ::testing::TestWithParam<Access> {
protected:
    // Runs once for the suite. The single INSTANTIATE_TEST_SUITE_P below puts the Embedded and
    // Server runs in one suite, so both share this fixture and see each other's committed rows.
    static void SetUpTestSuite()
    {
        // The tables named by kTestTables are what every test below reads or writes.
        s_fixture = std::make_unique<testsupport::FixtureDb>(QStringList{kTestTables});
    }
    // Destroying the fixture here ends its lifetime after the suite's last test; s_fixture is its
    // sole owner.
    static void TearDownTestSuite() { s_fixture.reset(); }

    // Each test gets its own freshly opened m_connection; no connection state carries over between
    // tests, only the database's contents do.
    void SetUp() override
    {
        const db::ConnectionParams params = connectionParams(*s_fixture, GetParam() == Access::Server);
        // A fatal failure here returns from SetUp before open, and gtest then skips the test body.
        ASSERT_FALSE(params.database.isEmpty());
        m_connection.open(params);
    }

    // First column of the first row of a query with the given parameters.
    db::Value scalar(const QString& sql, const std::vector<db::Value>& parameters = {})
    {
        // A read-only transaction that is never committed: the helper only reads, and it sees what
        // earlier transactions committed.
        db::Transaction transaction(m_connection, db::Transaction::Mode::ReadOnly);
        db::Query query(transaction, sql);
        for (std::size_t i = 0; i < parameters.size(); ++i)
            query.bind(int(i), parameters[i]);
        query.execute();
        // EXPECT rather than ASSERT because ASSERT_* macros can only return from void functions
        // and this one returns a value.
        EXPECT_TRUE(query.next()) << sql.toStdString();
        // The returned Value is a separate object from query and transaction, so the caller keeps
        // it after both are destroyed.
        return query.value(0);
    }

    // Binds parameters by position and executes without fetching; committing or rolling back is
    // left to the caller's transaction.
    void execute(db::Transaction& transaction, const QString& sql, const std::vector<db::Value>& parameters)
    {
        db::Query query(transaction, sql);
        for (std::size_t i = 0; i < parameters.size(); ++i)
            query.bind(int(i), parameters[i]);
        query.execute();
    }

    // Static so that both parameter runs share the one fixture; tests that insert fixed IDs
    // therefore delete them first.
    static std::unique_ptr<testsupport::FixtureDb> s_fixture;
    db::Connection m_connection;
};

// Out-of-class definition of the static member; the pointer stays empty until SetUpTestSuite fills
// it.
std::unique_ptr<testsupport::FixtureDb> DbAccessTest::s_fixture;

// Reads the fixture's single CADCLI row: values by name, nulls, a timestamp, column metadata and
// the error for an unknown column.
TEST_P(DbAccessTest, ReadsTheInstallationRecordOfTheFixture)
{
    db::Transaction transaction(m_connection, db::Transaction::Mode::ReadOnly);
    db::Query query(transaction, QStringLiteral("SELECT * FROM CADCLI"));
    query.execute();
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(QStringLiteral("MEXER")).toString(), QStringLiteral("2019"));
    // The same column read by its lower-case name and as an integer shows that name lookup ignores
    // case and that text "2019" converts to 2019.
    EXPECT_EQ(query.value(QStringLiteral("mexer")).toInt(), 2019);
    EXPECT_EQ(query.value(QStringLiteral("CLNT1")).toString(),
              QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ"));
    EXPECT_TRUE(query.value(QStringLiteral("CLNT3")).isNull());
    // port::wallClock builds the expected QDateTime from a plain date and time, matching how
    // TIMESTAMP columns are returned.
    EXPECT_EQ(query.value(QStringLiteral("DTMOE")).toDateTime(), port::wallClock(QDate(2019, 1, 2), QTime(8, 30)));
    const int cgc = query.columnIndex(QStringLiteral("CGC"));
    ASSERT_GE(cgc, 0);
    // The CGC column's type, width 18, source relation and NOT NULL flag come from the prepared
    // statement's column description.
    EXPECT_EQ(query.columns()[std::size_t(cgc)].type, db::FieldType::VarChar);
    EXPECT_EQ(query.columns()[std::size_t(cgc)].size, 18);
    EXPECT_EQ(query.columns()[std::size_t(cgc)].relation, QStringLiteral("CADCLI"));
    EXPECT_FALSE(query.columns()[std::size_t(cgc)].nullable);
    EXPECT_TRUE(query.columns()[std::size_t(query.columnIndex(QStringLiteral("CLNT1")))].nullable);
    // CADCLI has exactly one row in the fixture, so a second next() ends the cursor.
    EXPECT_FALSE(query.next());
    // Asking for a column the row lacks throws DbError instead of returning a null Value.
    EXPECT_THROW(query.value(QStringLiteral("NAO_EXISTE")), db::DbError);
}

// Sends accented text and the euro sign through a VARCHAR column, a MEMO column, a bound parameter
// and a literal in the SQL, checking the stored bytes.
TEST_P(DbAccessTest, Win1252TextRoundTripsThroughColumnAndParameter)
{
    const QString text = QStringLiteral("AÇÃO É ÚTIL €");
    {
        db::Transaction transaction(m_connection);
        // The row is deleted first because the other parameter run, sharing the fixture, may have
        // committed it already.
        execute(transaction, QStringLiteral("DELETE FROM T_TEXT WHERE ID = 1"), {});
        // One QString bound to two parameters: TXT and MEMO must both store and return it
        // unchanged.
        execute(transaction, QStringLiteral("INSERT INTO T_TEXT (ID, TXT, MEMO) VALUES (1, ?, ?)"),
                {text, text});
        transaction.commit();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT TXT FROM T_TEXT WHERE ID = 1")).toString(), text);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MEMO FROM T_TEXT WHERE ID = 1")).toString(), text);
    // Stored as WIN1252 bytes: Ç is C7, € is 80.
    EXPECT_EQ(scalar(QStringLiteral(
                         "SELECT CAST(TXT AS VARCHAR(60) CHARACTER SET OCTETS) FROM T_TEXT WHERE ID = 1"))
                  .toBytes(),
              QByteArray("A\xC7\xC3O \xC9 \xDATIL \x80"));
    // The parameter compares equal inside the engine, too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_TEXT WHERE TXT = ?"), {text}).toInt(), 1);
    // And a literal in the SQL text travels in WIN1252 as well.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_TEXT WHERE TXT = 'AÇÃO É ÚTIL €'")).toInt(), 1);
    // This fixture's database is not in a Unicode character set, so the connection reports
    // unicodeTexts() false.
    EXPECT_FALSE(m_connection.unicodeTexts());
}

// A default-constructed Value binds as SQL NULL, while an empty QString binds as an empty,
// non-null text.
TEST_P(DbAccessTest, NullAndEmptyTextStayDistinct)
{
    {
        db::Transaction transaction(m_connection);
        // IDs 2 and 3 are cleared together since both rows are reinserted in this one transaction.
        execute(transaction, QStringLiteral("DELETE FROM T_TEXT WHERE ID IN (2, 3)"), {});
        // Row 2: TXT null and FIXO an empty text; row 3: TXT empty and FIXO "ab".
        execute(transaction, QStringLiteral("INSERT INTO T_TEXT (ID, TXT, FIXO) VALUES (2, ?, ?)"),
                {db::Value(), QString()});
        execute(transaction, QStringLiteral("INSERT INTO T_TEXT (ID, TXT, FIXO) VALUES (3, ?, ?)"),
                {QString(), QStringLiteral("ab")});
        transaction.commit();
    }
    EXPECT_TRUE(scalar(QStringLiteral("SELECT TXT FROM T_TEXT WHERE ID = 2")).isNull());
    const db::Value empty = scalar(QStringLiteral("SELECT TXT FROM T_TEXT WHERE ID = 3"));
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.toString(), QString());
    // CHAR keeps its blanks, as the old connection did ("Trim Char" off).
    EXPECT_EQ(scalar(QStringLiteral("SELECT FIXO FROM T_TEXT WHERE ID = 3")).toString(),
              QStringLiteral("ab    "));
}

// Every case is written to the VALOR column, which has scale 2, and must come back as a Decimal
// with exactly the expected text.
TEST_P(DbAccessTest, NumericValuesAreExact)
{
    // name labels the SCOPED_TRACE, bound is what is written and expected is the text read back.
    struct Case {
        const char* name;
        db::Value bound;
        QString expected;
    };
    // Decimal::fromUnscaled(123456789012345, 2) is 1234567890123.45; fromUnscaled(10005, 3) is
    // 10.005, which the engine rounds to 10.01 at scale 2; 42 becomes 42.00 and the double 0.1
    // becomes 0.10.
    const std::vector<Case> cases = {
        {"decimal", Decimal::fromUnscaled(123456789012345, 2), QStringLiteral("1234567890123.45")},
        {"text", QStringLiteral("1234567890123.45"), QStringLiteral("1234567890123.45")},
        {"negative decimal", Decimal::fromUnscaled(-5, 2), QStringLiteral("-0.05")},
        {"integer", 42, QStringLiteral("42.00")},
        {"more decimals round", Decimal::fromUnscaled(10005, 3), QStringLiteral("10.01")},
        {"double", 0.1, QStringLiteral("0.10")},
    };
    // Incremented before each use, so the cases write IDs 101 to 106, one row each.
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        {
            db::Transaction transaction(m_connection);
            execute(transaction, QStringLiteral("DELETE FROM T_NUM WHERE ID = ?"), {id});
            execute(transaction, QStringLiteral("INSERT INTO T_NUM (ID, VALOR) VALUES (?, ?)"),
                    {id, c.bound});
            transaction.commit();
        }
        const db::Value read = scalar(QStringLiteral("SELECT VALOR FROM T_NUM WHERE ID = ?"), {id});
        // The value must hold the Decimal alternative of its storage, not a double, so no binary
        // rounding creeps in.
        ASSERT_TRUE(std::holds_alternative<Decimal>(read.storage()));
        EXPECT_EQ(read.toDecimal().scale(), 2);
        EXPECT_EQ(read.toString(), c.expected);
    }
    db::Transaction transaction(m_connection, db::Transaction::Mode::ReadOnly);
    // columns() is checked on a prepared, never executed statement, so the metadata is available
    // right after preparing.
    db::Query query(transaction, QStringLiteral("SELECT VALOR, PEQ, INTEIRO, GRANDE, CURTO FROM T_NUM"));
    const auto& columns = query.columns();
    EXPECT_EQ(columns[0].type, db::FieldType::Decimal);
    EXPECT_EQ(columns[0].scale, 2);
    EXPECT_EQ(columns[1].type, db::FieldType::Decimal);
    EXPECT_EQ(columns[2].type, db::FieldType::Integer);
    EXPECT_EQ(columns[3].type, db::FieldType::BigInt);
    EXPECT_EQ(columns[4].type, db::FieldType::SmallInt);
}

// Writes one value of each column kind into row 1 of T_NUM and checks that each reads back with
// its type and value intact.
TEST_P(DbAccessTest, TypedValuesRoundTrip)
{
    const QDate date(2019, 12, 31);
    const QTime time(23, 59, 58, 123);
    // This timestamp carries a one-second time, checked below to come back exact.
    const QDateTime stamp = port::wallClock(QDate(1858, 11, 17), QTime(0, 0, 1));
    {
        db::Transaction transaction(m_connection);
        execute(transaction, QStringLiteral("DELETE FROM T_NUM WHERE ID = 1"), {});
        execute(transaction,
                QStringLiteral(
                    "INSERT INTO T_NUM (ID, PEQ, INTEIRO, GRANDE, CURTO, REAL_, DATA, HORA, MOMENTO, FLAG) "
                    "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {Decimal::fromUnscaled(-9995, 1), QStringLiteral(" 2019 "), std::int64_t(9007199254740993),
                 -32768, 2.5, date, time, stamp, 1});
        transaction.commit();
    }
    db::Transaction transaction(m_connection, db::Transaction::Mode::ReadOnly);
    db::Query query(transaction, QStringLiteral("SELECT * FROM T_NUM WHERE ID = 1"));
    query.execute();
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(QStringLiteral("PEQ")).toString(), QStringLiteral("-999.5"));
    // Comparing storage() checks that the text " 2019 " was stored and read as the same
    // alternative an int 2019 produces, not merely an equal text.
    EXPECT_EQ(query.value(QStringLiteral("INTEIRO")).storage(), db::Value(2019).storage());
    // Reading back 2^53 + 1 exactly shows the BIGINT path never passes through a double.
    EXPECT_EQ(query.value(QStringLiteral("GRANDE")).toInt(), 9007199254740993);
    EXPECT_EQ(query.value(QStringLiteral("CURTO")).toInt(), -32768);
    EXPECT_EQ(query.value(QStringLiteral("REAL_")).toDouble(), 2.5);
    EXPECT_EQ(query.value(QStringLiteral("DATA")).toDate(), date);
    EXPECT_EQ(query.value(QStringLiteral("HORA")).toTime(), time);
    EXPECT_EQ(query.value(QStringLiteral("MOMENTO")).toDateTime(), stamp);
    EXPECT_EQ(query.value(QStringLiteral("FLAG")).toInt(), 1);
    // FLAG was bound as the integer 1 yet the column is Boolean; toInt() above reads it back as 1.
    EXPECT_EQ(query.columns()[std::size_t(query.columnIndex(QStringLiteral("FLAG")))].type,
              db::FieldType::Boolean);
}

// A TIMESTAMP is a wall clock: on a machine whose zone skipped that midnight (a daylight-saving
// time beginning) it reads, binds and stores as it stands.
TEST_P(DbAccessTest, TimestampOfAMidnightTheZoneSkippedReadsAndStoresAsItStands)
{
    // For each zone of kZonasComMeiaNoiteAusente the ComFusoHorario object is held for the
    // iteration's scope, and two times on the same date are tried.
    for (const char* zona : testsupport::kZonasComMeiaNoiteAusente) {
        SCOPED_TRACE(zona);
        testsupport::ComFusoHorario fuso(zona);
        // Midnight and half past are both tried, so the check covers more than the exact start of
        // the day.
        for (const QTime hora : {QTime(0, 0), QTime(0, 30)}) {
            SCOPED_TRACE(hora.toString().toStdString());
            // The literal reads, for example, "2018-11-04 00:30".
            const QString literal = QStringLiteral("2018-11-04 ") + hora.toString(u"HH:mm");
            const db::Value lido =
                scalar(QStringLiteral("SELECT CAST('%1' AS TIMESTAMP) FROM RDB$DATABASE").arg(literal));
            // The value read must be a valid QDateTime with the literal's own date and time, not
            // one moved to another hour.
            ASSERT_TRUE(lido.toDateTime().isValid());
            EXPECT_EQ(lido.toDateTime().date(), QDate(2018, 11, 4));
            EXPECT_EQ(lido.toDateTime().time(), hora);
            // toString() gives the day first, e.g. "04/11/2018 00:30:00".
            EXPECT_EQ(lido.toString(), QStringLiteral("04/11/2018 ") + hora.toString(u"HH:mm:ss"));
            {
                db::Transaction transaction(m_connection);
                execute(transaction, QStringLiteral("DELETE FROM T_NUM WHERE ID = 2"), {});
                // The value just read is bound back as a parameter, checking the write direction
                // too.
                execute(transaction, QStringLiteral("INSERT INTO T_NUM (ID, MOMENTO) VALUES (2, ?)"), {lido});
                transaction.commit();
            }
            // The engine's own cast of the stored value must equal the literal plus seconds and
            // four fraction digits, e.g. "2018-11-04 00:30:00.0000".
            EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(MOMENTO AS VARCHAR(30)) FROM T_NUM WHERE ID = 2"))
                          .toString(),
                      literal + QStringLiteral(":00.0000"));
            // Comparing the column with the bound value inside the engine must find that one row.
            EXPECT_EQ(
                scalar(QStringLiteral("SELECT COUNT(*) FROM T_NUM WHERE ID = 2 AND MOMENTO = ?"), {lido}).toInt(),
                1);
        }
    }
}

// Writes blobs of 256 bytes, of 76,800 bytes (300 rounds of every byte value) and of none, and
// compares what comes back.
TEST_P(DbAccessTest, BlobOfEveryByteValueReadsBackIdentical)
{
    QByteArray bytes;
    // 300 × 256 = 76,800 bytes, enough for the blob to span several segments.
    for (int round = 0; round < 300; ++round) // several segments long
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    const QByteArray small = bytes.left(256);
    {
        db::Transaction transaction(m_connection);
        // All of T_BLOB is cleared because IDs 1 to 3 are reinserted on every run.
        execute(transaction, QStringLiteral("DELETE FROM T_BLOB"), {});
        execute(transaction, QStringLiteral("INSERT INTO T_BLOB (ID, DADOS) VALUES (1, ?)"), {small});
        execute(transaction, QStringLiteral("INSERT INTO T_BLOB (ID, DADOS) VALUES (2, ?)"), {bytes});
        // An empty QByteArray must store an empty blob, not NULL, as checked by the read below.
        execute(transaction, QStringLiteral("INSERT INTO T_BLOB (ID, DADOS) VALUES (3, ?)"), {QByteArray()});
        transaction.commit();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT DADOS FROM T_BLOB WHERE ID = 1")).toBytes(), small);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DADOS FROM T_BLOB WHERE ID = 2")).toBytes(), bytes);
    const db::Value empty = scalar(QStringLiteral("SELECT DADOS FROM T_BLOB WHERE ID = 3"));
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.toBytes().isEmpty());
    // The fixture's LOGO row is read back and compared with the byte string shown.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LOGO FROM LOGO")).toBytes(), QByteArray("\x89PNG\r\n\x1A\n"));
}

// generatorValue with no step advances the named generator by one; a step of 10 advances by ten,
// and a step of 0 returns the current value unchanged.
TEST_P(DbAccessTest, GeneratorAdvances)
{
    const std::int64_t first = m_connection.generatorValue(QStringLiteral("GEN_T_TEXT"));
    const std::int64_t second = m_connection.generatorValue(QStringLiteral("GEN_T_TEXT"));
    // E.g. if first is 5, second is 6, the step of 10 gives 16, the step of 0 gives 16 again, and
    // the trigger's key below is 17.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(m_connection.generatorValue(QStringLiteral("GEN_T_TEXT"), 10), second + 10);
    EXPECT_EQ(m_connection.generatorValue(QStringLiteral("GEN_T_TEXT"), 0), second + 10);
    // The trigger takes its keys from the same generator.
    db::Transaction transaction(m_connection);
    // ID 0 is given, yet RETURNING reports the generator's next value, showing the trigger
    // replaced it.
    db::Query insert(transaction,
                     QStringLiteral("INSERT INTO T_TEXT (ID, TXT) VALUES (0, 'x') RETURNING ID"));
    insert.execute();
    ASSERT_TRUE(insert.next());
    EXPECT_EQ(insert.value(0).toInt(), second + 11);
    // A name holding SQL text is refused with DbError.
    EXPECT_THROW(m_connection.generatorValue(QStringLiteral("GEN; DROP TABLE T_TEXT")), db::DbError);
}

// Inserts two rows that are never committed, one rolled back explicitly and one dropped by leaving
// the scope, and checks that neither remains.
TEST_P(DbAccessTest, RolledBackTransactionLeavesNoRow)
{
    {
        db::Transaction transaction(m_connection);
        execute(transaction, QStringLiteral("INSERT INTO T_TEXT (ID, TXT) VALUES (500, 'explicit')"), {});
        // After an explicit rollback the transaction reports inactive, so its destructor has
        // nothing left to end.
        transaction.rollback();
        EXPECT_FALSE(transaction.isActive());
    }
    {
        db::Transaction transaction(m_connection);
        execute(transaction, QStringLiteral("INSERT INTO T_TEXT (ID, TXT) VALUES (501, 'no commit')"), {});
        // Leaving the scope without commit rolls back.
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_TEXT WHERE ID IN (500, 501)")).toInt(), 0);
}

// The error for an unknown table is raised while the Query is being prepared, before any execute.
TEST_P(DbAccessTest, UnknownTableNamesTheTableOnTheNextLine)
{
    db::Transaction transaction(m_connection);
    try {
        db::Query query(transaction, QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"));
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        // The message is split at line breaks: the engine's text for an unknown table first, then
        // the table's name.
        const QStringList lines = e.message().split(u'\n');
        ASSERT_GE(lines.size(), 2) << e.message().toStdString();
        EXPECT_EQ(lines[0], db::engine::kTableUnknown);
        EXPECT_EQ(lines[1], QStringLiteral("TABELA_QUE_NAO_EXISTE"));
        // -204 is the SQL code the engine reports for an unknown table; sql() keeps the statement
        // text that failed.
        EXPECT_EQ(e.sqlCode(), -204);
        EXPECT_EQ(e.sql(), QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"));
    }
}

// Each case provokes an engine error and checks that its message contains the text the translator
// expects, with negative SQL code, nonzero GDS code and the data-error flag.
TEST_P(DbAccessTest, EngineErrorsCarryTheTextsTheTranslatorMatches)
{
    struct Case {
        const char* name;
        QString sql;
        std::vector<db::Value> parameters;
        QLatin1StringView expected;
        // dataError is true for errors caused by the bound or computed values rather than by the
        // statement's shape.
        bool dataError; // an error of the values, not of the statement
    };
    // "duplicate key" reuses EMPRESA 1 of the fixture; "text too long" writes five characters
    // where MEXER holds "2019"; 9000000000000000000 × 2 exceeds the largest BIGINT.
    const std::vector<Case> cases = {
        {"unknown column",
         QStringLiteral("SELECT NAO_EXISTE FROM CADCLI"),
         {},
         db::engine::kColumnUnknown,
         false},
        {"duplicate key",
         QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'X')"),
         {},
         db::engine::kUniqueKeyViolation,
         false},
        {"required column",
         QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (9, ?)"),
         {db::Value()},
         db::engine::kValidationError,
         false},
        {"text against a number",
         QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA WHERE EMPRESA = ?"),
         {QStringLiteral("abc")},
         db::engine::kConversionError,
         true},
        {"text too long",
         QStringLiteral("UPDATE CADCLI SET MEXER = ?"),
         {QStringLiteral("20190")},
         db::engine::kStringTruncation,
         true},
        {"integer overflow",
         QStringLiteral("SELECT CAST(9000000000000000000 AS BIGINT) * 2 FROM CADCLI"),
         {},
         QLatin1StringView("Integer overflow"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh transaction per case, never committed, so anything a case might have written is
        // rolled back when the iteration ends.
        db::Transaction transaction(m_connection);
        try {
            db::Query query(transaction, c.sql);
            for (std::size_t i = 0; i < c.parameters.size(); ++i)
                query.bind(int(i), c.parameters[i]);
            query.execute();
            // Through a server, a select's errors come with its first fetch.
            while (query.next()) {
            }
            // ADD_FAILURE is non-fatal, so the remaining cases still run after one that raised no
            // error.
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(c.expected)) << e.message().toStdString();
            EXPECT_LT(e.sqlCode(), 0);
            EXPECT_NE(e.gdsCode(), 0);
            EXPECT_EQ(e.isDataError(), c.dataError);
        }
    }
    // A numeric text bound to an integer column converts.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA WHERE EMPRESA = ?"), {QStringLiteral("2")})
            .toInt(),
        1);
}

// One prepared INSERT is bound and executed five times; its transaction is never committed, so IDs
// 600 to 604 vanish at the end and the other parameter run can insert them again.
TEST_P(DbAccessTest, StatementsReportRowsAndReuseParameters)
{
    db::Transaction transaction(m_connection);
    db::Query insert(transaction, QStringLiteral("INSERT INTO T_TEXT (ID, TXT) VALUES (?, ?)"));
    // parameterCount() reports the two placeholders of the prepared statement.
    ASSERT_EQ(insert.parameterCount(), 2);
    for (int id = 600; id < 605; ++id) {
        insert.bind(0, id);
        insert.bind(1, QStringLiteral("linha %1").arg(id));
        insert.execute();
        EXPECT_EQ(insert.rowsAffected(), 1);
    }
    insert.clearBindings();
    // After clearBindings the parameters are unbound, and executing is refused with DbError.
    EXPECT_THROW(insert.execute(), db::DbError);
    // Index 2 lies outside the statement's two parameters, numbered 0 and 1.
    EXPECT_THROW(insert.bind(2, 1), db::DbError);

    db::Query update(transaction, QStringLiteral("UPDATE T_TEXT SET TXT = ? WHERE ID BETWEEN ? AND ?"));
    update.bind(0, QStringLiteral("alterada"));
    update.bind(1, 600);
    update.bind(2, 602);
    update.execute();
    // IDs 600, 601 and 602 fall between the bounds, so three rows change.
    EXPECT_EQ(update.rowsAffected(), 3);

    db::Query select(transaction, QStringLiteral("SELECT ID, TXT FROM T_TEXT WHERE ID >= ? ORDER BY ID"));
    select.bind(0, 603);
    select.execute();
    QStringList texts;
    while (select.next())
        texts << select.value(1).toString();
    // Rows 603 and 604 keep their inserted text, since the update stopped at 602.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("linha 603"), QStringLiteral("linha 604")}));
    // Executing again restarts the cursor.
    select.execute();
    ASSERT_TRUE(select.next());
    EXPECT_EQ(select.value(0).toInt(), 603);

    // A selectable procedure is queried like a table; P_DOBRO with 21 returns 42 in its column Y.
    db::Query procedure(transaction, QStringLiteral("SELECT Y FROM P_DOBRO(?)"));
    procedure.bind(0, 21);
    procedure.execute();
    ASSERT_TRUE(procedure.next());
    EXPECT_EQ(procedure.value(QStringLiteral("Y")).toInt(), 42);
}

// A database that another program made in UTF8: the connection follows its character set, so a
// text Windows-1252 lacks is read and written as it is, not refused by the attachment.
class UnicodeDbAccessTest : public DbAccessTest {
protected:
    // Hides the base's SetUpTestSuite; gtest calls this one for the suite. It fills the same
    // static s_fixture, so the base's SetUp and inherited TearDownTestSuite work on this UTF8
    // fixture.
    static void SetUpTestSuite()
    {
        s_fixture = std::make_unique<testsupport::FixtureDb>(QStringList{kTestTables}, std::nullopt,
                                                             QStringLiteral("UTF8"));
    }
};

// Texts with characters Windows-1252 lacks, one beyond the 16-bit range, must round-trip unchanged
// through VARCHAR, CHAR and MEMO columns, parameters and literals.
TEST_P(UnicodeDbAccessTest, TextsWindows1252LacksRoundTripThroughColumnsParametersAndLiterals)
{
    // The connection takes its character set from the database, so for this UTF8 fixture
    // unicodeTexts() is true.
    EXPECT_TRUE(m_connection.unicodeTexts());
    // "Açã ő 😀 —", a zero-width space between the last two.
    const QString text = QStringLiteral("Açã ő \U0001F600\u200B—");
    // fixo holds two characters but three UTF-16 units, because the emoji needs a surrogate pair.
    const QString fixo = QStringLiteral("ő\U0001F600");
    {
        db::Transaction transaction(m_connection);
        execute(transaction, QStringLiteral("DELETE FROM T_TEXT WHERE ID = 1"), {});
        execute(transaction, QStringLiteral("INSERT INTO T_TEXT (ID, TXT, FIXO, MEMO) VALUES (1, ?, ?, ?)"),
                {text, fixo, text});
        transaction.commit();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT TXT FROM T_TEXT WHERE ID = 1")).toString(), text);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MEMO FROM T_TEXT WHERE ID = 1")).toString(), text);
    // A CHAR(6) reads as six characters, blanks included, as one of WIN1252 does.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FIXO FROM T_TEXT WHERE ID = 1")).toString(), fixo + QStringLiteral("    "));
    // Stored as UTF-8.
    EXPECT_EQ(scalar(QStringLiteral(
                         "SELECT CAST(TXT AS VARCHAR(60) CHARACTER SET OCTETS) FROM T_TEXT WHERE ID = 1"))
                  .toBytes(),
              text.toUtf8());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_TEXT WHERE TXT = ?"), {text}).toInt(), 1);
    // The literal sits in the SQL text itself, so the statement is also sent in UTF-8.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_TEXT WHERE FIXO = 'ő\U0001F600'")).toInt(), 1);

    // The columns' widths are told in characters, and their texts as Unicode ones.
    db::Transaction transaction(m_connection, db::Transaction::Mode::ReadOnly);
    db::Query query(transaction, QStringLiteral("SELECT ID, TXT, FIXO, MEMO FROM T_TEXT"));
    const std::vector<db::ColumnInfo>& columns = query.columns();
    // Four columns are asked for, so columns() must hold exactly four descriptions.
    ASSERT_EQ(columns.size(), 4u);
    // ID is numeric, so it is not flagged as a Unicode text.
    EXPECT_FALSE(columns[0].unicode);
    // TXT's width is 60 characters, not a byte count.
    EXPECT_EQ(columns[1].size, 60);
    EXPECT_TRUE(columns[1].unicode);
    EXPECT_EQ(columns[2].size, 6);
    EXPECT_TRUE(columns[2].unicode);
    EXPECT_TRUE(columns[3].unicode);
}

// The name generator makes each test name end in Embedded or Server instead of a parameter index.
INSTANTIATE_TEST_SUITE_P(Access, UnicodeDbAccessTest, ::testing::Values(Access::Embedded, Access::Server),
                         [](const auto& info) {
                             return std::string(info.param == Access::Embedded ? "Embedded" : "Server");
                         });

// One instantiation with both values puts the embedded and server runs into the same suite and so
// behind the same fixture.
INSTANTIATE_TEST_SUITE_P(Access, DbAccessTest, ::testing::Values(Access::Embedded, Access::Server),
                         [](const auto& info) {
                             return std::string(info.param == Access::Embedded ? "Embedded" : "Server");
                         });

// Whatever locale the clerk's desktop has, a database whose path has accents opens, and one is
// created, by a process started under it (the engine reads its settings once a process).
TEST(ConnectionTest, OpensAndCreatesUnderAnyDesktopLocale)
{
    // newlocale returns null for a locale the system lacks; the assertion stops the test then, and
    // a found locale is freed at once.
    for (const char* locale : {"tr_TR.UTF-8", "pt_BR.UTF-8"}) {
        const locale_t instalado = ::newlocale(LC_ALL_MASK, locale, locale_t(nullptr));
        ASSERT_NE(instalado, locale_t(nullptr)) << locale << " is not installed (scripts/test installs it)";
        ::freelocale(instalado);
    }
    // The fixture's file is copied into a folder whose name has accents, and that copy is what the
    // helper process opens.
    testsupport::FixtureDb fixture;
    const QString pasta = fixture.folder() + QStringLiteral("/São José dos Quatro Marcos/");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString base = pasta + QStringLiteral("KORV2019.FDB");
    ASSERT_TRUE(QFile::copy(fixture.path(), base));
    struct Caso {
        const char* nome;
        std::vector<std::pair<QString, QString>> ambiente;
    };
    // Each case gives the child process a different set of locale variables, including none at all
    // and a Turkish LC_CTYPE beside a Brazilian LANG.
    const std::vector<Caso> casos = {
        {"C", {{"LC_ALL", "C"}}},
        {"POSIX", {{"LC_ALL", "POSIX"}}},
        {"no locale at all", {}},
        {"Turkish", {{"LC_ALL", "tr_TR.UTF-8"}}},
        {"Turkish characters alone", {{"LANG", "pt_BR.UTF-8"}, {"LC_CTYPE", "tr_TR.UTF-8"}}},
        {"Brazilian", {{"LANG", "pt_BR.UTF-8"}}},
    };
    // Numbers the created files, so each case creates a database at a path no earlier case used.
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The inherited locale variables are removed first, so the child sees only the case's own
        // settings.
        for (const char* variavel : {"LC_ALL", "LC_CTYPE", "LANG", "LANGUAGE"})
            ambiente.remove(QString::fromLatin1(variavel));
        for (const auto& [variavel, valor] : caso.ambiente)
            ambiente.insert(variavel, valor);
        const QString nova = pasta + QStringLiteral("NOVA Ação %1.FDB").arg(++n);
        // Each case runs the helper twice: opening the copy must print "aberta" and creating the
        // new file must print "criada".
        const std::vector<std::pair<QStringList, const char*>> execucoes = {
            {{base}, "aberta\n"},
            {{QStringLiteral("--create"), nova}, "criada\n"},
        };
        for (const auto& [argumentos, saida] : execucoes) {
            QProcess processo;
            processo.setProcessEnvironment(ambiente);
            // A new process per run, started from the path in ZUNDREL_OPEN_DB, because the engine
            // reads its settings once per process.
            processo.start(QStringLiteral(ZUNDREL_OPEN_DB), argumentos);
            // Waits at most 60 seconds for the helper to finish before the run fails.
            ASSERT_TRUE(processo.waitForFinished(60000));
            // A nonzero exit code reports the helper's standard error in the failure message.
            EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
            EXPECT_EQ(processo.readAllStandardOutput().toStdString(), saida);
        }
        // The created file must exist on disk after the second run.
        EXPECT_TRUE(QFileInfo::exists(nova));
    }
}

// Opens a file in a temporary folder that does not exist and checks the error names the path and
// the connection stays closed.
TEST(ConnectionTest, BadDatabasePathGivesAClearError)
{
    const QString path = QDir::temp().filePath(QStringLiteral("zundrel-nao-existe/KORV2019.FDB"));
    db::Connection connection;
    db::ConnectionParams params;
    params.database = path;
    try {
        connection.open(params);
        // FAIL() is fatal, so reaching it ends the test at once.
        FAIL() << "opened a missing database";
    } catch (const db::DbError& e) {
        // The message must contain the full path the caller gave, so the user can see which file
        // failed.
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        EXPECT_NE(e.gdsCode(), 0);
    }
    EXPECT_FALSE(connection.isOpen());
    // A transaction on a connection that is not open is refused when it is constructed.
    EXPECT_THROW(db::Transaction transaction(connection), db::DbError);
    // A path of blanks is refused as well.
    params.database = QStringLiteral("   ");
    EXPECT_THROW(connection.open(params), db::DbError);
}

// A database file whose header says it was written by Firebird 4 or 5 (on-disk structure 13.0 or
// 13.1) is refused by this computer's Firebird 3 with a Portuguese cause before the engine's text.
TEST(ConnectionTest, AFileOfANewerFirebirdIsRefusedNamingIt)
{
    // minor is the on-disk structure's minor version written into the header, and maker names the
    // Firebird release the message must mention.
    struct Case {
        char minor;
        const char* maker;
    };
    // Each pass makes a fresh fixture, so the header edits of one pass do not carry into the next.
    for (const Case c : {Case{0, "Firebird 4"}, Case{1, "Firebird 5"}}) {
        SCOPED_TRACE(c.maker);
        testsupport::FixtureDb fixture;
        QFile file(fixture.path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The header page: the page's own 16 bytes, the page size, then the on-disk structure's
        // major version (with the flag 0x8000) at byte 18 and its minor version at byte 64.
        ASSERT_EQ(file.read(20).mid(18), QByteArray("\x0c\x80", 2));
        file.seek(18);
        // 0x800D is major 13 with the same flag.
        file.write(QByteArray("\x0d\x80", 2));
        file.seek(64);
        // The minor version is written as two little-endian bytes: c.minor, then zero.
        file.write(QByteArray(1, c.minor) + QByteArray(1, 0));
        file.close();
        db::Connection connection;
        try {
            connection.open(fixture.params());
            FAIL() << "opened a file of a newer Firebird";
        } catch (const db::DbError& e) {
            const QString m = e.message();
            // The Portuguese cause comes first and names the file's path, the maker and the
            // structure 13.<minor>.
            EXPECT_TRUE(m.startsWith(QStringLiteral("O arquivo da base de dados \"") + fixture.path() +
                                     QStringLiteral("\" foi gravado pelo ") + QLatin1String(c.maker) +
                                     QStringLiteral(" (estrutura 13.") + QString::number(int(c.minor)) +
                                     QStringLiteral("), mais novo que o Firebird 3 deste computador")))
                << m.toStdString();
            EXPECT_TRUE(m.contains(QStringLiteral("\nAbra a base de dados pelo servidor do ") +
                                   QLatin1String(c.maker) + QStringLiteral(" que a gravou, ou peça")))
                << m.toStdString();
            EXPECT_TRUE(m.contains(QStringLiteral("backup que o Firebird 3 restaure"))) << m.toStdString();
            // The engine's own text for a wrong on-disk structure follows the Portuguese cause.
            EXPECT_TRUE(m.contains(db::engine::kWrongOds)) << m.toStdString();
        }
        // A refused file leaves the connection closed.
        EXPECT_FALSE(connection.isOpen());
    }
}

// Checks that closing with an active transaction is refused and that a committed transaction and
// its query refuse further use.
TEST(ConnectionTest, EndedTransactionsAndOpenOnesAreGuarded)
{
    testsupport::FixtureDb fixture;
    db::Connection connection;
    connection.open(fixture.params());
    {
        db::Transaction transaction(connection);
        db::Query query(transaction, QStringLiteral("SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA"));
        query.execute();
        ASSERT_TRUE(query.next());
        // Closing under an open transaction is refused and the attachment stays usable.
        EXPECT_THROW(connection.close(), db::DbError);
        EXPECT_TRUE(connection.isOpen());
        ASSERT_TRUE(query.next());
        // The second row of the ordered query is company 2.
        EXPECT_EQ(query.value(0).toInt(), 2);
        transaction.commit();
        EXPECT_FALSE(transaction.isActive());
        // After commit the query's transaction is ended, so executing it again throws.
        EXPECT_THROW(query.execute(), db::DbError);
        EXPECT_THROW(transaction.commit(), db::DbError);
    }
    // With the transaction's scope ended, close succeeds, and the same connection object can be
    // opened again.
    connection.close();
    EXPECT_FALSE(connection.isOpen());
    connection.open(fixture.params());
    EXPECT_TRUE(connection.isOpen());
}

// takeValue gives the column's value as value() does, every kind of column; the column can
// still be read after it, and a row before or after the last one has no value to take.
TEST(ConnectionTest, TakenValuesAreTheColumnsOwn)
{
    // Each test here has its own fixture, so its reads and writes do not meet the shared one of
    // DbAccessTest.
    testsupport::FixtureDb fixture;
    db::Connection connection;
    connection.open(fixture.params());
    db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
    // The five columns cover an integer, a CHAR(5) built from "ab ", a null VARCHAR, a
    // NUMERIC(9,2) and a DATE.
    db::Query query(transaction, QStringLiteral("SELECT EMPRESA, CAST('ab ' AS CHAR(5)), CAST(NULL AS VARCHAR(3)), "
                                                "CAST(12.5 AS NUMERIC(9,2)), DATE '2019-03-07' "
                                                "FROM TABEMPRESA ORDER BY EMPRESA"));
    query.execute();
    // Before the first next() there is no current row, so takeValue throws.
    EXPECT_THROW((void)query.takeValue(0), db::DbError);
    ASSERT_TRUE(query.next());
    // For each column, value() and takeValue() must agree, and the column stays readable after
    // being taken.
    for (int c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        const db::Value lido = query.value(c);
        const db::Value tomado = query.takeValue(c);
        EXPECT_EQ(tomado, lido);
        EXPECT_EQ(query.value(c), lido);
        EXPECT_EQ(query.takeValue(c), lido); // not read before: taken straight from the row
    }
    // CHAR(5) pads "ab " to five characters, "ab" plus three blanks.
    EXPECT_EQ(query.takeValue(1).toString(), QStringLiteral("ab   "));
    EXPECT_TRUE(query.takeValue(2).isNull());
    // Index 5 is one past the last column, and -1 is before the first; both throw.
    EXPECT_THROW((void)query.takeValue(5), db::DbError);
    EXPECT_THROW((void)query.takeValue(-1), db::DbError);
    // Every remaining row's EMPRESA is taken and must be non-null.
    while (query.next())
        EXPECT_FALSE(query.takeValue(0).isNull());
    // Once next() has returned false there is no row, so takeValue throws again.
    EXPECT_THROW((void)query.takeValue(0), db::DbError);
    transaction.commit();
}

// The hook is called once per execution with the SQL and the bound values, not when a statement is
// only prepared.
TEST(ConnectionTest, StatementHookSeesEachStatementWithItsBoundValues)
{
    testsupport::FixtureDb fixture;
    db::Connection connection;
    connection.open(fixture.params());
    std::vector<std::pair<QString, std::vector<db::Value>>> seen;
    // The lambda captures seen by reference, and seen outlives every call the hook receives.
    connection.setStatementHook(
        [&](const QString& sql, const std::vector<db::Value>& values) { seen.emplace_back(sql, values); });

    const QString select = QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ? AND NOME <> ?");
    {
        db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
        db::Query query(transaction, select);
        query.bind(0, 2);
        query.bind(1, QStringLiteral("Ação"));
        query.execute();
        ASSERT_TRUE(query.next());
        // A second execution with another value is seen again, with that value.
        query.bind(0, QStringLiteral("1"));
        query.execute();
        transaction.commit();
    }
    // executeImmediate also reaches the hook, with no bound values.
    connection.executeImmediate(QStringLiteral("UPDATE CADCLI SET MVM = 0"));
    // An empty function clears the hook, so the generator read below adds no entry.
    connection.setStatementHook({});
    (void)connection.generatorValue(QStringLiteral("GEN_RB_RELATORIOS"), 0);

    // Three entries: the two executions of the select and the UPDATE.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, select);
    ASSERT_EQ(seen[0].second.size(), 2u);
    EXPECT_EQ(seen[0].second[0].toInt(), 2);
    EXPECT_EQ(seen[0].second[1].toString(), QStringLiteral("Ação"));
    ASSERT_EQ(seen[1].second.size(), 2u);
    EXPECT_EQ(seen[1].second[0].toString(), QStringLiteral("1"));
    EXPECT_EQ(seen[2].first, QStringLiteral("UPDATE CADCLI SET MVM = 0"));
    EXPECT_TRUE(seen[2].second.empty());
}

// plan() is read from prepared, never executed statements, including a const Query.
TEST(ConnectionTest, QueriesTellTheirAccessPlan)
{
    testsupport::FixtureDb fixture;
    db::Connection connection;
    connection.open(fixture.params());
    db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
    struct Caso {
        const char* sql;
        const char* plan;
    };
    // An index lookup, a natural scan under the alias E, an update's scan, and an INSERT with
    // VALUES, which has no plan and gives an empty text.
    const Caso casos[] = {
        {"SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?", "PLAN (TABEMPRESA INDEX (PK_TABEMPRESA))"},
        {"SELECT E.NOME FROM TABEMPRESA E WHERE E.NOME LIKE ?", "PLAN (E NATURAL)"},
        {"UPDATE CADCLI SET MVM = 0", "PLAN (CADCLI NATURAL)"},
        {"INSERT INTO CADCLI (CGC) VALUES (?)", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        const db::Query query(transaction, QString::fromLatin1(c.sql));
        EXPECT_EQ(query.plan(), QString::fromLatin1(c.plan));
    }
}

// Creates a new database and checks its character set is WIN1252, its SQL dialect is 3 and DDL and
// DML run through executeImmediate.
TEST(ConnectionTest, CreatesAWin1252DatabaseAndExecutesDdl)
{
    testsupport::FixtureDb fixture; // only for its temporary folder
    db::ConnectionParams params;
    params.database = QDir(fixture.folder()).filePath(QStringLiteral("nova.fdb"));
    // forcedWrites off is set before create and applies to the file being created.
    params.forcedWrites = false;
    db::Connection connection;
    connection.create(params);
    ASSERT_TRUE(connection.isOpen());
    // The table made by executeImmediate is visible to the read-only transaction below, so each
    // immediate statement is committed.
    connection.executeImmediate(QStringLiteral("CREATE TABLE NOVA (NOME VARCHAR(10))"));
    connection.executeImmediate(QStringLiteral("INSERT INTO NOVA VALUES ('Ação')"));
    db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
    db::Query query(transaction,
                    QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME), (SELECT NOME FROM NOVA), "
                                   "(SELECT MON$SQL_DIALECT FROM MON$DATABASE) FROM RDB$DATABASE"));
    query.execute();
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("WIN1252"));
    EXPECT_EQ(query.value(1).toString(), QStringLiteral("Ação"));
    EXPECT_EQ(query.value(2).toInt(), 3);
    // Creating a table whose name is already taken throws DbError.
    EXPECT_THROW(connection.executeImmediate(QStringLiteral("CREATE TABLE NOVA (X INTEGER)")), db::DbError);
}

// Reads the page buffers the engine reports for a database opened by a fresh connection.
TEST(ConnectionTest, EmbeddedEngineKeepsABoundedPageCache)
{
    // The embedded engine holds 512 pages of its own (4 MiB), not its default of 2,048.
    testsupport::FixtureDb fixture; // only for its temporary folder
    db::ConnectionParams params;
    params.database = QDir(fixture.folder()).filePath(QStringLiteral("cache.fdb"));
    params.forcedWrites = false;
    {
        db::Connection created;
        created.create(params);
    }
    db::Connection connection;
    connection.open(params);
    db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
    db::Query query(transaction, QStringLiteral("SELECT MON$PAGE_BUFFERS FROM MON$DATABASE"));
    query.execute();
    ASSERT_TRUE(query.next());
    // 4 MiB over 512 pages gives 8 KiB per page.
    EXPECT_EQ(query.value(0).toInt(), 512);
}

// An attachment or a creation that the engine does not let go on ends the call within the
// connection's wait, naming the database, with the connection closed; when the engine lets it
// go at last, what it attached is detached at once.
TEST(ConnectionTest, GivesUpAnEngineThatDoesNotAnswer)
{
    // For both open and create, the call must end with an error within the connection's wait while
    // the engine holds it, and the late attachment must be detached once it is let go.
    testsupport::FixtureDb fixture;
    struct Caso {
        const char* nome;
        bool criar;
        QString banco;
    };
    const Caso casos[] = {
        {"open", false, fixture.path()},
        {"create", true, QDir(fixture.folder()).filePath(QStringLiteral("nova.fdb"))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            // The MotorTravado object lives only for this inner scope; its destructor runs before
            // the database is opened again below.
            testsupport::MotorTravado motor(std::chrono::milliseconds(50));
            db::ConnectionParams params;
            params.database = c.banco;
            params.forcedWrites = false;
            db::Connection connection;
            try {
                if (c.criar)
                    connection.create(params);
                else
                    connection.open(params);
                ADD_FAILURE() << "the call waited for the engine";
            } catch (const db::DbError& e) {
                // The message starts with the engine's no-answer text and names the database path.
                EXPECT_TRUE(e.message().startsWith(db::engine::kEngineNoAnswer)) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(c.banco)) << e.message().toStdString();
            }
            EXPECT_FALSE(connection.isOpen());
            // While the engine still holds the abandoned call, engineCallsOut() counts it as one.
            EXPECT_EQ(db::engineCallsOut(), 1);
            ASSERT_TRUE(motor.soltar());
            // soltar() returning true lets the call finish, and the count drops back to zero.
            EXPECT_EQ(db::engineCallsOut(), 0);
        }
        // The late attachment is gone: this one is the database's only one.
        db::ConnectionParams params;
        params.database = c.banco;
        db::Connection connection;
        connection.open(params);
        db::Transaction transaction(connection, db::Transaction::Mode::ReadOnly);
        // Counts user attachments other than this one; MON$SYSTEM_FLAG = 0 excludes the engine's
        // own, so zero means the late attachment was detached.
        db::Query query(transaction, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                                    "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                                    "AND MON$SYSTEM_FLAG = 0"));
        query.execute();
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), 0);
    }
}

// A call that the engine itself keeps after the test let it go (one stuck on the computer's
// shared lock memory) is waited for no longer than the connection's wait, and the test fails
// saying what holds it, instead of waiting for ever.
TEST(ConnectionTest, ACallTheEngineKeepsAfterItIsLetGoFailsTheTestWithinABound)
{
    // Shortens the engine wait to 200 ms for this test and restores the earlier value at the end.
    testsupport::FixtureDb fixture;
    const std::chrono::milliseconds before = db::engineWait();
    db::setEngineWait(std::chrono::milliseconds(200));
    {
        testsupport::MotorTravado motor(std::chrono::seconds(30));
        // The engine, standing in for one that keeps the call: a hold that the test lets go only
        // after it gave up on the call.
        testsupport::MotorTravado preso(std::chrono::milliseconds(50));
        db::ConnectionParams params;
        params.database = fixture.path();
        db::Connection connection;
        EXPECT_THROW(connection.open(params), db::DbError);
        // EXPECT_NONFATAL_FAILURE requires soltar() to report exactly one non-fatal failure whose
        // message contains "fb_user_mapping", while it returns false.
        EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(motor.soltar()), "fb_user_mapping");
        EXPECT_TRUE(preso.soltar());
    }
    // Restoring the saved wait keeps the 200 ms setting from reaching later tests.
    db::setEngineWait(before);
    // Once both holds are released, no engine call remains outstanding.
    EXPECT_EQ(db::engineCallsOut(), 0);
}

} // namespace
} // namespace dbtest
