#include <gtest/gtest.h>

#include "data/ClientDataSet.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/FixtureDb.h"

using data::ApplyOptions;
using data::ClientDataSet;
using data::UpdateMode;
using db::Value;

namespace {

const QString kSelect =
    QStringLiteral("SELECT CODIGO, NOME, VALOR, ARQUIVO, OBS FROM DATASET_TESTE ORDER BY CODIGO");

class ApplyUpdates : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = std::make_unique<testsupport::FixtureDb>();
        m_connection.open(m_db->params());
        m_connection.executeImmediate(
            "INSERT INTO DATASET_TESTE (CODIGO, NOME, VALOR) VALUES (1, 'Um', 10.50)");
        m_connection.executeImmediate("INSERT INTO DATASET_TESTE (CODIGO, NOME, VALOR) VALUES (2, NULL, 20)");
        m_connection.executeImmediate(
            "INSERT INTO DATASET_TESTE (CODIGO, NOME, VALOR) VALUES (3, 'Tres', NULL)");
    }

    ClientDataSet open()
    {
        db::Transaction t(m_connection, db::Transaction::Mode::ReadOnly);
        ClientDataSet ds;
        ds.setName(QStringLiteral("CdsTeste"));
        ds.openFromQuery(t, kSelect);
        return ds;
    }

    // The table as rows of "CODIGO|NOME|VALOR".
    QStringList table()
    {
        db::Transaction t(m_connection, db::Transaction::Mode::ReadOnly);
        db::Query q(t, kSelect);
        q.execute();
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1|%2|%3")
                        .arg(q.value("CODIGO").toString(),
                             q.value("NOME").isNull() ? QStringLiteral("null") : q.value("NOME").toString(),
                             q.value("VALOR").isNull() ? QStringLiteral("null")
                                                       : q.value("VALOR").toString());
        return rows;
    }

    data::ApplyResult apply(ClientDataSet& ds, ApplyOptions options)
    {
        db::Transaction t(m_connection);
        const data::ApplyResult result = ds.applyUpdates(t, options);
        if (result.errorCount == 0)
            t.commit();
        else
            t.rollback();
        return result;
    }

    // Another user's change, committed at once.
    void elsewhere(const QString& sql) { m_connection.executeImmediate(sql); }

    std::unique_ptr<testsupport::FixtureDb> m_db;
    db::Connection m_connection;
};

} // namespace

TEST_F(ApplyUpdates, OpensFieldsAndRowsFromTheQuery)
{
    ClientDataSet ds = open();
    ASSERT_EQ(ds.fieldCount(), 5);
    EXPECT_EQ(ds.field("NOME").type, data::FieldType::String);
    EXPECT_EQ(ds.field("NOME").size, 40);
    EXPECT_EQ(ds.field("VALOR").type, data::FieldType::Fixed);
    EXPECT_EQ(ds.field("VALOR").decimals, 2);
    EXPECT_EQ(ds.field("ARQUIVO").type, data::FieldType::Blob);
    EXPECT_EQ(ds.field("OBS").type, data::FieldType::Memo);
    EXPECT_TRUE(ds.field("CODIGO").required);
    EXPECT_EQ(ds.tableName(), QStringLiteral("DATASET_TESTE"));
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.changeCount(), 0);
    ds.locate("CODIGO", 2);
    EXPECT_TRUE(ds.value("NOME").isNull());
    EXPECT_EQ(ds.value("VALOR").toDecimal().toString(), QStringLiteral("20.00"));

    // Persistent fields that the query lacks make the open fail.
    ClientDataSet wrong({data::integerField("CODIGO"), data::stringField("SOBRENOME", 10)});
    db::Transaction t(m_connection, db::Transaction::Mode::ReadOnly);
    EXPECT_THROW(wrong.openFromQuery(t, kSelect), data::DataSetError);
}

TEST_F(ApplyUpdates, EditedRowFoundByAllColumnsAlsoWhenOneIsNull)
{
    ClientDataSet ds = open();
    ds.locate("CODIGO", 2); // NOME is NULL
    ds.edit();
    ds.setValue("NOME", "Dois");
    ds.setValue("ARQUIVO", QByteArray("pdf"));
    ds.post();
    ds.locate("CODIGO", 3); // VALOR is NULL
    ds.edit();
    ds.setValue("VALOR", port::Decimal::fromUnscaled(3, 0));
    ds.post();
    const auto result = apply(ds, {});
    EXPECT_EQ(result.errorCount, 0);
    EXPECT_EQ(result.appliedCount, 2);
    EXPECT_EQ(ds.changeCount(), 0); // merged after a clean apply
    EXPECT_EQ(table(), (QStringList{"1|Um|10.50", "2|Dois|20.00", "3|Tres|3.00"}));
}

TEST_F(ApplyUpdates, WhereAllRefusesARowChangedElsewhereWhereKeyOnlyDoesNot)
{
    struct Case {
        const char* name;
        UpdateMode mode;
        int errors;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"where all", UpdateMode::WhereAll, 1, {"1|Outro|10.50", "2|null|20.00", "3|Tres|null"}},
        {"where changed (another column changed)",
         UpdateMode::WhereChanged,
         0,
         {"1|Outro|99.00", "2|null|20.00", "3|Tres|null"}},
        {"where key only", UpdateMode::WhereKeyOnly, 0, {"1|Outro|99.00", "2|null|20.00", "3|Tres|null"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ClientDataSet ds = open();
        ds.setKeyFields({"CODIGO"});
        ds.locate("CODIGO", 1);
        ds.edit();
        ds.setValue("VALOR", 99);
        ds.post();
        elsewhere("UPDATE DATASET_TESTE SET NOME = 'Outro' WHERE CODIGO = 1");
        ApplyOptions options;
        options.mode = c.mode;
        const auto result = apply(ds, options);
        EXPECT_EQ(result.errorCount, c.errors);
        if (c.errors > 0) {
            EXPECT_EQ(result.errors.front().message,
                      QStringLiteral("Record not found or changed by another user"));
            EXPECT_EQ(ds.changeCount(), 1); // kept for another try
        }
        EXPECT_EQ(table(), c.expected);
    }
}

TEST_F(ApplyUpdates, InsertsAndDeletes)
{
    ClientDataSet ds = open();
    ds.append();
    ds.setValue("CODIGO", 4);
    ds.setValue("NOME", QString()); // empty text, not NULL
    ds.setValue("OBS", QStringLiteral("observação"));
    ds.post();
    ds.locate("CODIGO", 2);
    ds.remove(); // found with NOME IS NULL
    const auto result = apply(ds, {});
    EXPECT_EQ(result.errorCount, 0);
    EXPECT_EQ(table(), (QStringList{"1|Um|10.50", "3|Tres|null", "4||null"}));
    ClientDataSet again = open();
    again.locate("CODIGO", 4);
    EXPECT_FALSE(again.value("NOME").isNull());
    EXPECT_EQ(again.value("OBS"), Value(QStringLiteral("observação")));
}

TEST_F(ApplyUpdates, FailingRowsCountAndTheMaximumStopsTheRest)
{
    struct Case {
        const char* name;
        int maxErrors;
        int errors;
        bool stopped;
        int applied;
    };
    // Three inserts: key 1 exists (fails), key 5 is new, key 3 exists (fails), key 6 is new.
    const std::vector<Case> cases = {
        {"no limit", -1, 2, false, 2},
        {"stop at the first error", 0, 1, true, 0},
        {"one error allowed", 1, 2, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ClientDataSet ds = open();
        for (int key : {1, 5, 3, 6}) {
            ds.append();
            ds.setValue("CODIGO", key);
            ds.post();
        }
        int reported = 0;
        ApplyOptions options;
        options.maxErrors = c.maxErrors;
        options.onError = [&](const data::ApplyError& e) {
            ++reported;
            EXPECT_TRUE(e.message.contains("PK_DATASET_TESTE") || e.message.contains("violation"))
                << e.message.toStdString();
        };
        db::Transaction t(m_connection);
        const auto result = ds.applyUpdates(t, options);
        EXPECT_EQ(result.errorCount, c.errors);
        EXPECT_EQ(reported, c.errors);
        EXPECT_EQ(result.stopped, c.stopped);
        EXPECT_EQ(result.appliedCount, c.applied);
        EXPECT_EQ(ds.changeCount(), 4); // nothing merged while errors stand
        // The rows that went in are there inside the transaction; the caller rolls back.
        db::Query q(t, "SELECT COUNT(*) FROM DATASET_TESTE");
        q.execute();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 3 + c.applied);
        t.rollback();
        EXPECT_EQ(table().size(), 3);
    }
}

TEST_F(ApplyUpdates, NeverWrittenColumnsAndMissingKey)
{
    ClientDataSet ds = open();
    ds.fieldDef("NOME").inUpdate = false;
    ds.locate("CODIGO", 1);
    ds.edit();
    ds.setValue("NOME", "Ignorado");
    ds.setValue("VALOR", 1);
    ds.post();
    EXPECT_EQ(apply(ds, {}).errorCount, 0);
    EXPECT_EQ(table().front(), QStringLiteral("1|Um|1.00"));

    ClientDataSet noKey = open();
    noKey.first();
    noKey.edit();
    noKey.setValue("VALOR", 2);
    noKey.post();
    ApplyOptions options;
    options.mode = UpdateMode::WhereKeyOnly;
    const auto result = apply(noKey, options);
    EXPECT_EQ(result.errorCount, 1);
    EXPECT_TRUE(result.errors.front().message.contains("No key specified"));
}

// A chain over a join writes only the columns of its own table: the other table's columns
// are neither set, inserted nor used to find the row, and that table stays as it was.
TEST_F(ApplyUpdates, JoinedColumnsOfAnotherTableAreNeverWritten)
{
    elsewhere("INSERT INTO DATASET_TESTE_GRUPO (CODIGO, DESCR) VALUES (1, 'Grupo um')");
    ClientDataSet ds;
    {
        db::Transaction t(m_connection, db::Transaction::Mode::ReadOnly);
        // The joined table's column first: the table written is still the one after FROM.
        ds.openFromQuery(t,
                         "SELECT B.DESCR, A.CODIGO, A.NOME, (SELECT COUNT(*) FROM DATASET_TESTE_GRUPO) AS N "
                         "FROM DATASET_TESTE A INNER JOIN DATASET_TESTE_GRUPO B ON B.CODIGO = A.CODIGO");
    }
    EXPECT_EQ(ds.tableName(), QStringLiteral("DATASET_TESTE"));
    ASSERT_EQ(ds.recordCount(), 1);
    ds.edit();
    ds.setValue("NOME", "Um novo");
    ds.setValue("DESCR", "Mudado");
    ds.post();
    ds.append();
    ds.setValue("CODIGO", 9);
    ds.setValue("NOME", "Nove");
    ds.setValue("DESCR", "Nunca gravado");
    ds.post();
    ds.fieldDef("N").inUpdate = false; // an expression: the caller's flags decide
    ds.fieldDef("N").inWhere = false;
    const auto result = apply(ds, {}); // where all columns
    EXPECT_EQ(result.errorCount, 0) << (result.errors.empty() ? ""
                                                              : result.errors.front().message.toStdString());
    EXPECT_EQ(table().front(), QStringLiteral("1|Um novo|10.50"));
    EXPECT_EQ(table().back(), QStringLiteral("9|Nove|null"));
    db::Transaction t(m_connection, db::Transaction::Mode::ReadOnly);
    db::Query q(t, "SELECT LIST(DESCR) FROM DATASET_TESTE_GRUPO");
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0), Value("Grupo um"));
}

TEST_F(ApplyUpdates, InsertsReadBackTheKeyTheDatabaseGivesOnlyWhenAllSucceed)
{
    const QString select = QStringLiteral("SELECT CODIGO, EMPRESA, LEI_NUMERO FROM VUVAD_LEI");
    auto abrir = [&] {
        db::Transaction t(m_connection, db::Transaction::Mode::ReadOnly);
        ClientDataSet ds;
        ds.openFromQuery(t, select);
        return ds;
    };
    auto novo = [](ClientDataSet& ds, const Value& empresa, int lei) {
        ds.append();
        ds.setValue("CODIGO", 0); // the trigger gives the number
        ds.setValue("EMPRESA", empresa);
        ds.setValue("LEI_NUMERO", lei);
        ds.post();
    };
    ApplyOptions options;
    options.returningFields = QStringList{QStringLiteral("CODIGO")};

    // One insert fails (EMPRESA is NOT NULL): everything is rolled back and no key is taken.
    ClientDataSet falha = abrir();
    falha.fieldDef("EMPRESA").required = false; // so that the database refuses the row
    novo(falha, 1, 10);
    novo(falha, Value(), 11);
    EXPECT_EQ(apply(falha, options).errorCount, 1);
    falha.first();
    EXPECT_EQ(falha.value("CODIGO").toInt(), 0);
    EXPECT_EQ(falha.changeCount(), 2);

    ClientDataSet ds = abrir();
    novo(ds, 1, 20);
    ASSERT_EQ(apply(ds, options).errorCount, 0);
    const int codigo = int(ds.value("CODIGO").toInt());
    EXPECT_GT(codigo, 0);
    // Found again by all its columns, the key among them.
    ds.edit();
    ds.setValue("LEI_NUMERO", 21);
    ASSERT_EQ(apply(ds, {}).errorCount, 0);
    ClientDataSet lido = abrir();
    ASSERT_TRUE(lido.locate("CODIGO", codigo));
    EXPECT_EQ(lido.value("LEI_NUMERO").toInt(), 21);
}

// A row the database refuses for a reason of its own (a key, a trigger's exception) is the row's
// error, and the rows after it are still tried; a failure that is not a row's (here a statement the
// database cannot run; a lost link or a server that cannot write alike) is marked so, and stops the
// apply at once: every row after it would meet it too.
TEST_F(ApplyUpdates, AFailureThatIsNotARowsStopsTheApplyAndIsToldApart)
{
    struct Case {
        const char* name;
        const char* before; // DDL run first
        QString table;      // the table written ("" the dataset's own)
        int errors;
        bool rowRefused;
        bool stopped;
    };
    const std::vector<Case> cases = {
        {"keys that exist", "", {}, 2, true, false},
        {"a trigger's exception",
         "CREATE TRIGGER T_RECUSA FOR DATASET_TESTE BEFORE INSERT AS BEGIN EXCEPTION E_RECUSA; END", {}, 4, true,
         false},
        {"a statement the database cannot run", "", QStringLiteral("TABELA_AUSENTE"), 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        m_connection.executeImmediate("CREATE EXCEPTION E_RECUSA 'recusada'");
        if (*c.before)
            m_connection.executeImmediate(QString::fromLatin1(c.before));
        ClientDataSet ds = open();
        for (int key : {1, 5, 3, 6}) {
            ds.append();
            ds.setValue("CODIGO", key);
            ds.post();
        }
        ApplyOptions options;
        options.tableName = c.table;
        const auto result = apply(ds, options);
        EXPECT_EQ(result.errorCount, c.errors);
        EXPECT_EQ(result.stopped, c.stopped);
        ASSERT_EQ(int(result.errors.size()), c.errors);
        for (const data::ApplyError& e : result.errors)
            EXPECT_EQ(e.rowRefused, c.rowRefused) << e.message.toStdString();
        EXPECT_EQ(result.failure() != nullptr, !c.rowRefused);
        EXPECT_EQ(ds.changeCount(), 4);
        EXPECT_EQ(table().size(), 3);
    }
}

// A database that another program made in UTF8: a row whose text Windows-1252 lacks is read
// with its characters, and a change to another field of it is saved where every column finds
// the row, the text kept exactly. So too where the dataset's fields were declared before, a
// text field for the code page, as the registers and windows declare theirs (with a memo).
TEST(ApplyUpdatesUnicode, ARowWithATextWindows1252LacksIsReadAndSavedExactly)
{
    testsupport::FixtureDb fixture({}, std::nullopt, QStringLiteral("UTF8"));
    db::Connection connection;
    connection.open(fixture.params());
    // "Ação ő 😀", as another program wrote it.
    connection.executeImmediate(
        QStringLiteral("INSERT INTO DATASET_TESTE (CODIGO, NOME, VALOR, OBS) VALUES (1, "
                       "CAST(x'41C3A7C3A36F20C59120F09F9880' AS VARCHAR(20) CHARACTER SET UTF8), 10, "
                       "CAST(x'41C3A7C3A36F20C59120F09F9880' AS VARCHAR(20) CHARACTER SET UTF8))"));
    const QString texto = QStringLiteral("Ação ő \U0001F600");

    for (const bool declarados : {false, true}) {
        SCOPED_TRACE(declarados ? "fields declared" : "fields from the columns");
        ClientDataSet ds;
        if (declarados) {
            ds.addField(data::FieldDef{QStringLiteral("CODIGO"), data::FieldType::Integer});
            ds.addField(data::stringField(QStringLiteral("NOME"), 40));
            ds.addField(data::FieldDef{QStringLiteral("VALOR"), data::FieldType::Fixed, 18, 2});
            ds.addField(data::FieldDef{QStringLiteral("OBS"), data::FieldType::Memo});
        }
        {
            db::Transaction t(connection, db::Transaction::Mode::ReadOnly);
            ds.openFromQuery(t, kSelect);
            t.commit();
        }
        EXPECT_EQ(ds.field("NOME").type, data::FieldType::WideString);
        EXPECT_EQ(ds.field("NOME").size, 40);
        EXPECT_EQ(ds.field("OBS").type, data::FieldType::WideMemo);
        ASSERT_EQ(ds.recordCount(), 1);
        EXPECT_EQ(ds.value("NOME").toString(), texto);
        EXPECT_EQ(ds.value("OBS").toString(), texto);
        const int novo = declarados ? 26 : 25;
        ds.edit();
        ds.setValue("VALOR", port::Decimal::fromUnscaled(novo, 0));
        ds.post();
        {
            db::Transaction t(connection);
            const data::ApplyResult result = ds.applyUpdates(t, {});
            EXPECT_EQ(result.errorCount, 0);
            EXPECT_EQ(result.appliedCount, 1);
            t.commit();
        }
        db::Transaction t(connection, db::Transaction::Mode::ReadOnly);
        db::Query q(t, QStringLiteral("SELECT CAST(NOME AS VARCHAR(40) CHARACTER SET OCTETS), VALOR, "
                                      "CAST(OBS AS VARCHAR(40) CHARACTER SET OCTETS) FROM DATASET_TESTE"));
        q.execute();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toBytes(), texto.toUtf8());
        EXPECT_EQ(q.value(1).toDecimal().toString(), QString::number(novo) + QStringLiteral(".00"));
        EXPECT_EQ(q.value(2).toBytes(), texto.toUtf8());
    }
}
