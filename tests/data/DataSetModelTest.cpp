#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>

#include "data/ClientDataSet.h"
#include "data/DataSetModel.h"
#include "data/Packet.h"
#include "support/FusoHorario.h"

using data::ClientDataSet;
using db::Value;

TEST(DataSetModel, ACellOfOneLineTakesNoLineEndNorTabAndItsTextComposed)
{
    ClientDataSet ds({data::integerField("CODIGO", true), data::stringField("NOME", 20)});
    ds.createDataSet();
    ds.appendRecord({1, "ANA"});
    data::DataSetModel model(ds);
    struct Caso {
        QString digitado;
        QString erro; // empty: stored as `fica`
        QString fica{};
    };
    const Caso casos[] = {
        {QStringLiteral("PAI\nMENU"),
         QStringLiteral("Field 'NOME' cannot hold the character U+000A at position 4")},
        {QStringLiteral("CONJ\tTAB"),
         QStringLiteral("Field 'NOME' cannot hold the character U+0009 at position 5")},
        {QStringLiteral("A\r\n"),
         QStringLiteral("Field 'NOME' cannot hold the character U+000D at position 2")},
        {QStringLiteral("Jose\u0301 Sa\u0303o"), {}, QStringLiteral("Jos\u00E9 S\u00E3o")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        EXPECT_EQ(model.setData(model.index(0, 1), c.digitado), c.erro.isEmpty());
        EXPECT_EQ(model.lastError(), c.erro);
        EXPECT_EQ(model.data(model.index(0, 1)).toString(),
                  c.erro.isEmpty() ? c.fica : QStringLiteral("ANA"));
        EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
    }
}

// A column of a database made in Unicode ("string.uni") takes what Windows-1252 lacks; a line
// end stays refused, and a "string" column still refuses such a character.
TEST(DataSetModel, ACellOfAUnicodeColumnTakesAnyCharacterButALineEnd)
{
    for (const data::FieldType tipo : {data::FieldType::WideString, data::FieldType::String}) {
        SCOPED_TRACE(int(tipo));
        ClientDataSet ds({data::integerField("CODIGO", true), data::FieldDef{"NOME", tipo, 20}});
        ds.createDataSet();
        ds.appendRecord({1, "ANA"});
        data::DataSetModel model(ds);
        const QString texto = QStringLiteral("Ana \u0151 \U0001F600");
        const bool unicode = tipo == data::FieldType::WideString;
        EXPECT_EQ(model.setData(model.index(0, 1), texto), unicode);
        EXPECT_EQ(model.lastError(),
                  unicode ? QString()
                          : QStringLiteral("Field 'NOME' cannot hold the character U+0151 at position 5"));
        EXPECT_EQ(ds.value("NOME").toString(), unicode ? texto : QStringLiteral("ANA"));
        EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("PAI\nMENU")));
        EXPECT_EQ(model.lastError(),
                  QStringLiteral("Field 'NOME' cannot hold the character U+000A at position 4"));
    }
}

TEST(DataSetModel, ShowsAndEditsTheDatasetUnderTheModelTester)
{
    ClientDataSet ds({data::integerField("CODIGO", true), data::stringField("NOME", 5)});
    ds.fieldDef("NOME").displayLabel = QStringLiteral("Nome");
    ds.createDataSet();
    ds.appendRecord({2, "bb"});
    ds.appendRecord({1, "aa"});
    data::DataSetModel model(ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("bb"));
    EXPECT_EQ(model.data(model.index(1, 0)).toLongLong(), 1);

    // A grid edit goes through the field rules: trimmed and cut.
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("abcdefgh  ")));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("abcde"));
    EXPECT_EQ(ds.changeCount(), 2); // both rows were appended and not merged
    // A refused value leaves the record and reports the dataset's message.
    EXPECT_FALSE(model.setData(model.index(0, 0), QVariant()));
    EXPECT_EQ(model.lastError(), QStringLiteral("Field 'CODIGO' must have a value"));
    EXPECT_EQ(model.data(model.index(0, 0)).toLongLong(), 2);
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
    // A character the field's code page lacks is refused, never stored as '?'; the code page's
    // own characters are taken.
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("a\u200Bb")));
    EXPECT_EQ(model.lastError(),
              QStringLiteral("Field 'NOME' cannot hold the character U+200B at position 2"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("abcde"));
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("\u20AC\u00A0\u2013\u201C\u201D")));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("\u20AC\u00A0\u2013\u201C\u201D"));
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("abcde")));

    // Sorting, filtering and appending in the dataset reach the grid.
    ds.setIndexFieldNames("CODIGO");
    EXPECT_EQ(model.data(model.index(0, 0)).toLongLong(), 1);
    ds.appendRecord({3, "cc"});
    EXPECT_EQ(model.rowCount(), 3);
    ds.setFilterText("CODIGO > 1");
    ds.setFiltered(true);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_TRUE(model.setData(model.index(1, 0), 0)); // moves out of the filter
    EXPECT_EQ(model.rowCount(), 1);

    model.setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("x")));
}

TEST(DataSetModel, FollowsClonesAndANewlyLoadedPacket)
{
    ClientDataSet ds({data::integerField("CODIGO")});
    ds.createDataSet();
    ds.appendRecord({1});
    data::DataSetModel model(ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });

    ClientDataSet clone = ds.cloneCursor();
    clone.appendRecord({2});
    EXPECT_GT(resets, 0);
    EXPECT_EQ(model.rowCount(), 2);

    ClientDataSet other({data::integerField("A"), data::integerField("B")});
    other.createDataSet();
    ds = other; // as when another packet is opened in the same dataset
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.rowCount(), 0);
    ds.appendRecord({7, 8});
    EXPECT_EQ(model.rowCount(), 1);
    clone.appendRecord({3}); // the old records are no longer the model's
    EXPECT_EQ(model.rowCount(), 1);

    ds = data::packetFromBytes(data::packetBytes(clone)); // moved in
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    ds.appendRecord({4});
    EXPECT_EQ(model.rowCount(), 4);
}

// A form's dataset member is destroyed before the form's grid lets go of the model; the grid
// still asks the model while it closes.
TEST(DataSetModel, ShowsNothingOnceItsDatasetIsGone)
{
    auto ds = std::make_unique<ClientDataSet>(
        std::vector<data::FieldDef>{data::integerField("CODIGO", true), data::stringField("NOME", 5)});
    ds->createDataSet();
    ds->appendRecord({1, "aa"});
    auto model = std::make_unique<data::DataSetModel>(*ds);
    ASSERT_EQ(model->rowCount(), 1);

    ds.reset();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 0);
    EXPECT_FALSE(model->data(model->index(0, 0)).isValid());
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal).isValid());
    EXPECT_FALSE(model->setData(model->index(0, 1), QStringLiteral("bb")));
    model.reset(); // leaves a dataset that no longer exists alone
}

// Amounts read in a grid as in the edits: the Brazilian way, an exact column with its scale.
// A cell's editor starts from the exact value, and what is typed into it is stored exactly.
TEST(DataSetModel, ShowsAmountsTheBrazilianWayAndStoresWhatACellTakesExactly)
{
    ClientDataSet ds({data::fixedField("VALOR", 15, 2), data::typedField("TAXA", data::FieldType::Float),
                      data::fixedField("CODIGO", 10, 0)});
    ds.createDataSet();
    ds.appendRecord({port::Decimal::parse(u"1500.75").value(), 12.5, port::Decimal::fromInt(123456)});
    ds.appendRecord({port::Decimal::parse(u"12.5").value(), -0.125, Value()});
    ds.appendRecord({port::Decimal::parse(u"-1234567.00").value(), 1500.0, Value()});
    data::DataSetModel model(ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    struct Celula {
        int linha;
        int coluna;
        const char* mostra;
        const char* edita;
    };
    const Celula celulas[] = {
        {0, 0, "1.500,75", "1500,75"}, {1, 0, "12,50", "12,5"},    {2, 0, "-1.234.567,00", "-1234567,00"},
        {0, 1, "12,5", "12,5"},        {1, 1, "-0,125", "-0,125"}, {2, 1, "1.500", "1500"},
        {0, 2, "123456", "123456"},
    };
    for (const Celula& c : celulas) {
        SCOPED_TRACE(c.mostra);
        const QModelIndex i = model.index(c.linha, c.coluna);
        EXPECT_EQ(i.data(Qt::DisplayRole).toString(), QString::fromUtf8(c.mostra));
        EXPECT_EQ(i.data(Qt::EditRole).toString(), QString::fromUtf8(c.edita));
    }
    EXPECT_FALSE(model.index(1, 2).data().isValid()); // no value stays none
    // A column given its decimals shows them, as its edit does.
    model.setColumnDecimals(1, 2);
    EXPECT_EQ(model.index(2, 1).data().toString(), QStringLiteral("1.500,00"));
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("-0,13"));
    EXPECT_EQ(model.index(2, 1).data(Qt::EditRole).toString(), QStringLiteral("1500"));

    // Typed the Brazilian way, or with the data layer's point; the value stored is exact.
    const std::pair<const char*, const char*> digitados[] = {
        {"1.234,56", "1234.56"}, {"0,1", "0.1"}, {"9.99", "9.99"}, {"1500,75", "1500.75"}};
    for (const auto& [texto, guardado] : digitados) {
        SCOPED_TRACE(texto);
        ASSERT_TRUE(model.setData(model.index(0, 0), QString::fromUtf8(texto)));
        ds.setRecNo(1);
        EXPECT_EQ(ds.value(QStringLiteral("VALOR")).toDecimal().toString(), QString::fromUtf8(guardado));
    }
    ASSERT_TRUE(model.setData(model.index(0, 1), QStringLiteral("0,1")));
    ds.setRecNo(1);
    EXPECT_EQ(ds.value(QStringLiteral("TAXA")).toDouble(), 0.1);
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("12a")));
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("1.500,75"));

    // Sorting stays on the values, not on the texts shown.
    ds.setIndexFieldNames(QStringLiteral("VALOR"));
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("-1.234.567,00"));
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("12,50"));
    EXPECT_EQ(model.index(2, 0).data().toString(), QStringLiteral("1.500,75"));
}

TEST(DataSetModel, ACellLeftAsItWasReadKeepsWhatAnotherProgramWroteThere)
{
    ClientDataSet ds({data::integerField("CODIGO", true), data::stringField("NOME", 20)});
    ds.createDataSet();
    // As another program wrote it: a line end, a trailing carriage return, lower case.
    ds.appendRecord({1, "JOAO\nsilva\r"});
    ds.mergeChangeLog();
    data::DataSetModel model(ds);
    // The cell's editor opened and closed (Enter) gives back the very text it showed.
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("JOAO\nsilva\r")));
    EXPECT_TRUE(model.lastError().isEmpty());
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(ds.value("NOME").toString(), QStringLiteral("JOAO\nsilva\r"));
    // What the clerk changes is judged as ever.
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("JOAO\nSILVA")));
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("JOAO SILVA")));
    EXPECT_EQ(ds.value("NOME").toString(), QStringLiteral("JOAO SILVA"));
}

namespace {

// A row of every kind of column a grid edits, as another program left it.
ClientDataSet linhaDeCadaTipo()
{
    ClientDataSet ds({data::integerField("INTEIRO"), data::integerField("OBRIG", true),
                      data::fixedField("VALOR", 15, 2), data::stringField("TEXTO", 10),
                      data::stringField("TEXTOOBRIG", 10, true),
                      data::typedField("DATA", data::FieldType::Date)});
    ds.createDataSet();
    ds.appendRecord({10, 1, port::Decimal::parse(u"5.00").value(), "X", "Y", QDate(2019, 1, 10)});
    ds.mergeChangeLog();
    return ds;
}

} // namespace

// What a cell's editor gives is read as its column takes it: blank is no value (refused where
// the field is required), a date is day, month and year or the eight digits a date mask takes,
// and a text the column cannot hold is refused with the dataset's words, the row untouched.
TEST(DataSetModel, ATypedCellIsReadAsItsColumnTakesIt)
{
    const QString nulo = QStringLiteral("<null>");
    struct Caso {
        const char* coluna;
        QString digitado;
        QString guardado; // the column afterwards (nulo: no value); the refused keep theirs
        QString erro{};
    };
    const Caso casos[] = {
        {"INTEIRO", QString(), nulo},
        {"INTEIRO", QStringLiteral("   "), nulo},
        {"INTEIRO", QStringLiteral("45"), QStringLiteral("45")},
        {"INTEIRO", QStringLiteral("9999999999"), QStringLiteral("10"),
         QStringLiteral("9999999999 is not a valid value for field 'INTEIRO'. The allowed range is "
                        "-2147483648 to 2147483647")},
        {"INTEIRO", QStringLiteral("4a"), QStringLiteral("10"),
         QStringLiteral("'4a' is not a valid integer value")},
        {"OBRIG", QString(), QStringLiteral("1"), QStringLiteral("Field 'OBRIG' must have a value")},
        {"OBRIG", QStringLiteral("7"), QStringLiteral("7")},
        {"VALOR", QString(), nulo},
        {"VALOR", QStringLiteral("1.234,56"), QStringLiteral("1234.56")},
        {"VALOR", QStringLiteral("1.2.3"), QStringLiteral("5.00"),
         QStringLiteral("'1.2.3' is not a valid BCD value")},
        {"TEXTO", QString(), nulo},
        {"TEXTO", QStringLiteral("  "), nulo},
        {"TEXTO", QStringLiteral("ABC"), QStringLiteral("ABC")},
        {"TEXTO", QStringLiteral("a\u015Fb"), QStringLiteral("X"),
         QStringLiteral("Field 'TEXTO' cannot hold the character U+015F at position 2")},
        {"TEXTOOBRIG", QString(), QStringLiteral("Y"),
         QStringLiteral("Field 'TEXTOOBRIG' must have a value")},
        {"DATA", QStringLiteral("15/03/2019"), QStringLiteral("15/03/2019")},
        {"DATA", QStringLiteral("15032019"), QStringLiteral("15/03/2019")},
        // The mask's separators alone, with its blanks or without (as a masked edit gives them).
        {"DATA", QStringLiteral("//"), nulo},
        {"DATA", QStringLiteral("__/__/____"), nulo},
        {"DATA", QStringLiteral("  /  /    "), nulo},
        {"DATA", QString(), nulo},
        {"DATA", QStringLiteral("31/02/2019"), QStringLiteral("10/01/2019"),
         QStringLiteral("'31/02/2019' is not a valid date")},
        {"DATA", QStringLiteral("31022019"), QStringLiteral("10/01/2019"),
         QStringLiteral("'31/02/2019' is not a valid date")},
        {"DATA", QStringLiteral("10/06/____"), QStringLiteral("10/01/2019"),
         QStringLiteral("'10/06/____' is not a valid date")},
        {"DATA", QStringLiteral("15/03/"), QStringLiteral("10/01/2019"),
         QStringLiteral("'15/03/' is not a valid date")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " <- \"" + c.digitado.toStdString() + '"');
        ClientDataSet ds = linhaDeCadaTipo();
        data::DataSetModel model(ds);
        const int coluna = ds.fieldIndex(QString::fromLatin1(c.coluna));
        EXPECT_EQ(model.setData(model.index(0, coluna), c.digitado), c.erro.isEmpty());
        EXPECT_EQ(model.lastError(), c.erro);
        const Value v = ds.recordAt(0).value(coluna);
        QString guardado = v.toString();
        if (v.isNull())
            guardado = nulo;
        else if (ds.field(coluna).type == data::FieldType::Date)
            guardado = v.toDate().toString(u"dd/MM/yyyy");
        else if (ds.field(coluna).type == data::FieldType::Fixed)
            guardado = v.toDecimal().toString();
        EXPECT_EQ(guardado, c.guardado);
        EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
        EXPECT_EQ(ds.changeCount(), c.erro.isEmpty() ? 1 : 0);
        EXPECT_EQ(model.firstRefusedCell(), c.erro.isEmpty() ? QModelIndex() : model.index(0, coluna));
    }
}

// A date cell holds a day, not an instant: on a machine whose zone skipped that day's midnight
// (a daylight-saving time beginning), the day typed is the day stored, shown and written.
TEST(DataSetModel, ADateTypedForAMidnightTheZoneSkippedIsThatDay)
{
    for (const char* zona : testsupport::kZonasComMeiaNoiteAusente) {
        testsupport::ComFusoHorario fuso(zona);
        for (const QString& digitado : {QStringLiteral("04112018"), QStringLiteral("04/11/2018")}) {
            SCOPED_TRACE(std::string(zona) + " <- " + digitado.toStdString());
            ClientDataSet ds = linhaDeCadaTipo();
            data::DataSetModel model(ds);
            const QModelIndex celula = model.index(0, ds.fieldIndex(QStringLiteral("DATA")));
            ASSERT_TRUE(model.setData(celula, digitado)) << model.lastError().toStdString();
            EXPECT_EQ(ds.recordAt(0).value(celula.column()), Value(QDate(2018, 11, 4)));
            EXPECT_EQ(celula.data(Qt::EditRole).toDate(), QDate(2018, 11, 4));
            // Given back as the editor shows it: nothing changes.
            EXPECT_TRUE(model.setData(celula, QStringLiteral("04/11/2018")));
            EXPECT_EQ(ds.changeCount(), 1);
            const QByteArray pacote = data::packetBytes(ds, data::PacketFormat::Utf8Xml);
            EXPECT_TRUE(pacote.contains(" DATA=\"20181104\"")) << pacote.toStdString();
        }
    }
}

// A cell given back what it holds is left untouched, a blank given to a cell of no value
// included: it never refuses, even where the field is required.
TEST(DataSetModel, ABlankGivenToACellOfNoValueLeavesItUntouched)
{
    ClientDataSet ds({data::integerField("CODIGO"), data::typedField("DATA", data::FieldType::Date)});
    ds.createDataSet();
    ds.appendRecord({1, Value()});
    ds.appendRecord({Value(), QDate(2019, 1, 10)}); // as another program wrote it
    ds.mergeChangeLog();
    ds.fieldDef(QStringLiteral("CODIGO")).required = true;
    data::DataSetModel model(ds);
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("//")));
    EXPECT_TRUE(model.setData(model.index(1, 0), QString()));
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("10/01/2019")));
    EXPECT_TRUE(model.lastError().isEmpty());
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(model.refusalCount(), 0);
}

// A refused cell stays refused until it takes a value (the one it holds typed again counts) or
// the model is reset; another cell's edit that re-sorts the rows does not forget it.
TEST(DataSetModel, ARefusedCellIsRememberedUntilItTakesAValueOrTheGridIsRead)
{
    ClientDataSet ds({data::integerField("CODIGO", true), data::typedField("DATA", data::FieldType::Date)});
    ds.createDataSet();
    ds.appendRecord({1, QDate(2019, 1, 10)});
    ds.appendRecord({2, Value()});
    ds.mergeChangeLog();
    ds.setIndexFieldNames(QStringLiteral("CODIGO"));
    data::DataSetModel model(ds);
    EXPECT_FALSE(model.setData(model.index(1, 1), QStringLiteral("31/02/2019")));
    EXPECT_FALSE(model.setData(model.index(1, 1), QStringLiteral("99999999")));
    EXPECT_EQ(model.refusalCount(), 2);
    EXPECT_EQ(model.firstRefusedCell(), model.index(1, 1));
    // The other record goes after it: the refused cell moves with its record.
    EXPECT_TRUE(model.setData(model.index(0, 0), 3));
    EXPECT_EQ(model.firstRefusedCell(), model.index(0, 1));
    EXPECT_EQ(model.index(0, 0).data().toLongLong(), 2);
    // Typed again as it was (no date): taken, nothing changed.
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("//")));
    EXPECT_FALSE(model.firstRefusedCell().isValid());
    EXPECT_EQ(model.refusalCount(), 2);

    EXPECT_FALSE(model.setData(model.index(0, 0), QString()));
    EXPECT_EQ(model.firstRefusedCell(), model.index(0, 0));
    ds.cancelUpdates(); // the window cancels: the rows are read again
    EXPECT_FALSE(model.firstRefusedCell().isValid());
}
