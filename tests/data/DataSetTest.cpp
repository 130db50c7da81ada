/*
 * Checks the behaviour of ClientDataSet, an in-memory table with typed fields, a record cursor,
 * edit and insert states, a change log, filters, indexes, clones, master-detail links and lookup
 * fields. Each test builds a dataset from field definitions and opens it with createDataSet, or
 * takes the four-record people() fixture, then writes through setValue plus post or through
 * appendRecord. It reads results back by walking the cursor, often through codes(). Errors are
 * checked by catching DataSetError and comparing its exact message. Table-driven tests name each
 * case with SCOPED_TRACE so a failure points at its row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <utility>

#include "data/ClientDataSet.h"

using data::ClientDataSet;
using data::DataSetError;
using data::FieldDef;
using data::FieldType;
using db::Value;

namespace {

// Builds the shared fixture: CODIGO is required (the true flag, which makes post refuse a record
// without it), NOME is cut to 10 characters and VALOR is fixed with scale 2. The four inserts stay
// in the change log, so tests that count changes call mergeChangeLog first.
ClientDataSet people()
{
    ClientDataSet ds({data::integerField("CODIGO", true), data::stringField("NOME", 10),
                      data::integerField("EMPRESA"), data::fixedField("VALOR", 15, 2)});
    // The name prefixes "field not found" messages, as the CdsLei test shows.
    ds.setName(QStringLiteral("CdsPessoas"));
    // The dataset must be opened before records can be added; append on a closed one throws.
    ds.createDataSet();
    // Insertion order 3, 1, 2, 4 is the unsorted view order. VALOR values are 10.50, -5, no value
    // and 2.0 (unscaled 20 at scale 1), and "ana" beside "Ana" lets case and code-unit ordering be
    // told apart.
    ds.appendRecord({3, "Carlos", 1, port::Decimal::fromUnscaled(1050, 2)});
    ds.appendRecord({1, "ana", 2, port::Decimal::fromUnscaled(-5, 0)});
    ds.appendRecord({2, "Bruno", 1, Value()});
    ds.appendRecord({4, "Ana", 1, port::Decimal::fromUnscaled(20, 1)});
    return ds;
}

// Collects CODIGO from first to eof through whatever view is active (filter, index or master
// link), so the result shows that view's order; it leaves the cursor at eof.
std::vector<std::int64_t> codes(ClientDataSet& ds)
{
    std::vector<std::int64_t> out;
    for (ds.first(); !ds.eof(); ds.next())
        out.push_back(ds.value("CODIGO").toInt());
    return out;
}

} // namespace

TEST(ClientDataSet, StoresTextTrimmedAndCutAndKeepsNoValueApartFromEmpty)
{
    struct Case {
        const char* name;
        Value in;
        Value expected;
    };
    // Separates no value (null) from empty text, and shows trimming only at the right, cutting to
    // width 6 after trimming, and an integer turned into its decimal text.
    const std::vector<Case> cases = {
        {"no value stays no value", Value(), Value()},
        {"empty text is a value", Value(QString()), Value(QString())},
        {"trailing blanks dropped", Value("abc   "), Value("abc")},
        {"blanks only become empty", Value("   "), Value(QString())},
        {"leading blanks kept", Value("  abc"), Value("  abc")},
        {"cut to the width", Value("abcdefghijk"), Value("abcdef")},
        {"cut after trimming", Value("abcdef    "), Value("abcdef")},
        {"integer stored as text", Value(42), Value("42")},
    };
    ClientDataSet ds({data::stringField("T", 6)});
    ds.createDataSet();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a new posted record, so the value checked is the one stored after post, not
        // the edit buffer.
        ds.append();
        ds.setValue("T", c.in);
        ds.post();
        EXPECT_EQ(ds.value("T"), c.expected);
        // Nullness is compared on its own so a null stored for empty text, or the reverse, fails
        // the case whatever Value's equality says.
        EXPECT_EQ(ds.value("T").isNull(), c.expected.isNull());
    }
}

// A text the field holds as it is keeps sharing the caller's memory: a layout of a million
// rows is not copied on its way into the dataset. A text that must change is changed, and one
// that lost characters to the code page is noted.
TEST(ClientDataSet, StoresTextThatNeedsNoChangeWithoutCopyingIt)
{
    struct Case {
        const char* name;
        QString in;
        QString expected;
        // Whether the stored text must point at the very same character buffer as the input, not
        // merely hold equal text.
        bool shared;
    };
    // Only texts needing no change are expected to be shared; replacing a character with '?' or
    // trimming blanks produces new text.
    const std::vector<Case> cases = {
        {"plain ASCII", QString::fromUtf8("EMPENHO 12/2019"), QStringLiteral("EMPENHO 12/2019"), true},
        {"accents of the code page", QString::fromUtf8("Ação nº 5 – €"), QStringLiteral("Ação nº 5 – €"),
         true},
        {"outside the code page", QString::fromUtf8("A\u4E2Dç"), QStringLiteral("A?ç"), false},
        {"trailing blanks", QString::fromUtf8("Ação  "), QStringLiteral("Ação"), false},
    };
    // T is the code-page "string" field and W the Unicode one, both fed the same input so their
    // handling can be compared.
    ClientDataSet ds({data::stringField("T", 20), data::typedField("W", FieldType::WideString, 20)});
    ds.createDataSet();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ds.appendRecord({c.in, c.in});
        const Value stored = ds.value("T");
        // ASSERT ends the whole test here, since reading the QString below needs that alternative.
        ASSERT_TRUE(std::holds_alternative<QString>(stored.storage()));
        const QString& text = std::get<QString>(stored.storage());
        EXPECT_EQ(text, c.expected);
        // Compares buffer addresses, so the test tells a shared buffer from an equal copy.
        EXPECT_EQ(text.constData() == c.in.constData(), c.shared);
        if (c.shared) {
            const Value wide = ds.value("W");
            EXPECT_EQ(std::get<QString>(wide.storage()).constData(), c.in.constData());
        }
        // A text the "string" field holds with '?' is noted as it came, once, for the writer of
        // a file in the code page to tell; the Unicode field notes none.
        const std::vector<data::TextNotInCodePage> noted = ds.takeTextsNotInCodePage();
        // Only the case whose stored text holds '?' should have been noted; the others note
        // nothing.
        if (c.expected.contains(u'?')) {
            ASSERT_EQ(noted.size(), 1u);
            // Field 0 is T; W received the same text but reports nothing.
            EXPECT_EQ(noted[0].field, 0);
            EXPECT_EQ(noted[0].text, c.in);
        } else {
            EXPECT_TRUE(noted.empty());
        }
        // Taking drains the list, so a second take within the same case is empty.
        EXPECT_TRUE(ds.takeTextsNotInCodePage().empty());
    }
}

// A value handed over for good is stored exactly as a kept one; its text, when the field
// keeps it as it is or only shortens it, is reused rather than copied.
TEST(ClientDataSet, ValueHandedOverIsStoredAsAKeptOne)
{
    const std::vector<FieldDef> fields = {
        data::stringField("T", 6), data::typedField("W", FieldType::WideString, 6),
        data::typedField("M", FieldType::Memo), data::integerField("I"), data::fixedField("F", 15, 2),
        data::typedField("D", FieldType::Date)};
    // Covers null, both kinds of empty text, padded, too long, blanks only, text outside the code
    // page, padded number text, an integer, 12.345 (unscaled 12345 at scale 3) and a date, so
    // every field type meets values it must convert, cut or refuse.
    const std::vector<Value> values = {
        Value(),
        Value(QString()),
        Value(QStringLiteral("")),
        Value(QStringLiteral("ab  ")),
        Value(QStringLiteral("abcdefgh")),
        Value(QStringLiteral("   ")),
        Value(QString::fromUtf8("A\u4E2Dç")),
        Value(QStringLiteral(" 12 ")),
        Value(std::int64_t(7)),
        Value(port::Decimal::fromUnscaled(12345, 3)),
        Value(QDate(2019, 3, 7)),
    };
    // Never opened: normalizedValue is exercised on a closed, const dataset.
    const ClientDataSet ds(fields);
    for (int f = 0; f < int(fields.size()); ++f) {
        for (const Value& v : values) {
            SCOPED_TRACE(fields[std::size_t(f)].name.toStdString() + " <- " + v.toString().toStdString());
            std::optional<Value> kept;
            // The copying overload runs first; if it refuses a pair, the moving overload must
            // refuse it too and the pair is skipped.
            try {
                kept = ds.normalizedValue(f, v);
            } catch (const DataSetError&) {
                Value copy = v;
                EXPECT_THROW((void)ds.normalizedValue(f, std::move(copy)), DataSetError);
                continue;
            }
            Value copy = v;
            // The moving overload must give the same value and the same nullness of its text form
            // as the copying one.
            const Value handed = ds.normalizedValue(f, std::move(copy));
            EXPECT_EQ(handed, *kept);
            EXPECT_EQ(handed.toString().isNull(), kept->toString().isNull());
        }
    }
    // A padded text of its own (not a literal's static text) is cut in place.
    Value padded(QString::fromLatin1("ab    "));
    // Address taken before the move so it can be compared with the stored text afterwards.
    const QChar* text = std::get<QString>(padded.storage()).constData();
    const Value stored = ds.normalizedValue(0, std::move(padded));
    EXPECT_EQ(stored, Value("ab"));
    // "ab    " is six characters and trims to "ab" inside its own buffer, so the address is
    // unchanged.
    EXPECT_EQ(std::get<QString>(stored.storage()).constData(), text);
}

// The current record's value read in place is the one value() gives; there is none to read
// so while a record is being edited, for a lookup field or without a current record.
TEST(ClientDataSet, StoredValueIsTheCurrentRecordsOwn)
{
    ClientDataSet entidades({data::integerField("EMPRESA"), data::stringField("NOME", 20)});
    entidades.createDataSet();
    entidades.appendRecord({1, "Prefeitura"});
    FieldDef look = data::stringField("NOME_EMPRESA", 20);
    look.lookup = true;
    // lookupSpec names the source dataset, the key fields and the result field NOME; no key here
    // matches 5.
    look.lookupSpec = {&entidades, {"EMPRESA"}, {"EMPRESA"}, "NOME"};
    ClientDataSet ds({data::integerField("CODIGO"), data::integerField("EMPRESA"), look});
    // Null before createDataSet and again while open but empty.
    EXPECT_EQ(ds.storedValue(0), nullptr); // closed
    ds.createDataSet();
    EXPECT_EQ(ds.storedValue(0), nullptr); // no record
    ds.appendRecord({1, 1});
    ds.appendRecord({2, 5});
    ds.first();
    ASSERT_NE(ds.storedValue(0), nullptr);
    EXPECT_EQ(*ds.storedValue(0), Value(1));
    // The pointer is into the stored row itself; row 0 is the first appended record.
    EXPECT_EQ(ds.storedValue(0), &ds.physicalRow(0).values[0]);
    // Field 2 is the lookup field, which has no stored slot.
    EXPECT_EQ(ds.storedValue(2), nullptr); // lookup
    ds.next();
    EXPECT_EQ(*ds.storedValue(1), Value(5));
    ds.edit();
    ds.setValue("EMPRESA", 1);
    // While editing, the new value lives in the edit buffer, so storedValue gives null and value()
    // gives 1.
    EXPECT_EQ(ds.storedValue(1), nullptr); // being edited: value() has it
    EXPECT_EQ(ds.value("EMPRESA"), Value(1));
    ds.post();
    EXPECT_EQ(*ds.storedValue(1), Value(1));
    // With the filter on, first lands on CODIGO 2, and storedValue follows the filtered view's
    // current record.
    ds.setFilter([](const data::RecordView& r) { return r.value(0).toInt() == 2; });
    ds.setFiltered(true);
    ds.first();
    EXPECT_EQ(*ds.storedValue(0), Value(2));
    // Index 3 is past the three fields and throws rather than returning null.
    EXPECT_THROW((void)ds.storedValue(3), std::out_of_range);
}

TEST(ClientDataSet, ConvertsAndChecksValuesByFieldType)
{
    ClientDataSet ds({data::integerField("I"), data::typedField("S", FieldType::SmallInt),
                      data::fixedField("F", 15, 2), data::typedField("B", FieldType::Boolean),
                      data::typedField("D", FieldType::Date)});
    ds.createDataSet();
    ds.append();
    // Blanks around digits are dropped before conversion; "12a" further down is refused instead.
    ds.setValue("I", "  12 ");
    EXPECT_EQ(ds.value("I"), Value(12));
    // 10.005 rounds to 10.01 at the field's scale 2.
    ds.setValue("F", "10.005");
    EXPECT_EQ(ds.value("F").toDecimal().toString(), QStringLiteral("10.01")); // rounded to the field's scale
    ds.setValue("B", "TRUE");
    EXPECT_EQ(ds.value("B").toInt(), 1);
    // Date text is read day first: 15/03/2019 is 15 March.
    ds.setValue("D", "15/03/2019");
    EXPECT_EQ(ds.value("D").toDate(), QDate(2019, 3, 15));
    try {
        // 40000 is above 32767, so the SmallInt field refuses it with the range spelled out.
        ds.setValue("S", 40000);
        FAIL() << "out of range accepted";
    } catch (const DataSetError& e) {
        EXPECT_EQ(
            e.message(),
            QStringLiteral("40000 is not a valid value for field 'S'. The allowed range is -32768 to 32767"));
    }
    EXPECT_THROW(ds.setValue("I", "12a"), DataSetError);
    // 5000000000 is outside the integer field's range and is refused.
    EXPECT_THROW(ds.setValue("I", std::int64_t(5000000000LL)), DataSetError);
}

TEST(ClientDataSet, RefusesMissingRequiredReadOnlyAndUnknownFieldsWithEngineWording)
{
    FieldDef ro = data::stringField("RO", 5);
    ro.readOnly = true;
    ClientDataSet ds({data::integerField("CODIGO", true), ro});
    ds.setName(QStringLiteral("CdsLei"));
    ds.createDataSet();
    ds.append();
    try {
        // The required check runs at post, not when the record is appended.
        ds.post();
        FAIL();
    } catch (const DataSetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'CODIGO' must have a value"));
    }
    EXPECT_EQ(ds.state(), ClientDataSet::State::Insert); // the record stays for the user to fix
    try {
        ds.setValue("RO", "x");
        FAIL();
    } catch (const DataSetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'RO' cannot be modified"));
    }
    try {
        ds.setValue("NADA", 1);
        FAIL();
    } catch (const DataSetError& e) {
        // Only the unknown-field message carries the dataset name as a prefix.
        EXPECT_EQ(e.message(), QStringLiteral("CdsLei: Field 'NADA' not found"));
    }
    // Cancelling the refused insert discards it, leaving no records and the dataset out of edit
    // mode.
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 0);
    try {
        ds.setValue("CODIGO", 1);
        FAIL();
    } catch (const DataSetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Dataset not in edit or insert mode"));
    }
    ClientDataSet closed;
    // A default-constructed dataset is closed, so append throws.
    EXPECT_THROW(closed.append(), DataSetError);
}

// Lookup by name follows QString's case-insensitive comparison (Unicode case folding), the
// first of two fields whose names differ only in case wins, and the lookup keeps up with
// fields added, cleared, renamed or copied.
TEST(ClientDataSet, FindsFieldsByNameWithoutRegardToCase)
{
    // CODIGO at 0 and codigo at 3 differ only in case; the rest mix accented and non-ASCII
    // letters.
    const QStringList names = {QStringLiteral("CODIGO"),      QStringLiteral("Descrição"),
                               QStringLiteral("K_TIPO"),      QStringLiteral("codigo"),
                               QStringLiteral("\U00010400X"), QStringLiteral("stra\u00DFe"),
                               QStringLiteral("\u0130D")};
    ClientDataSet ds;
    for (const QString& n : names)
        ds.addField(data::stringField(n, 5));
    // A linear scan with QString's case-insensitive compare that returns the first match; for
    // "codigo" it gives 0, not 3, and fieldIndex must agree for every lookup.
    auto reference = [&](const QString& name) {
        for (int i = 0; i < int(names.size()); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // Also includes near misses (a shortened name, a null string, a trailing blank) that must all
    // give -1.
    const QStringList lookups = {
        QStringLiteral("codigo"),
        QStringLiteral("CoDiGo"),
        QStringLiteral("DESCRIÇÃO"),
        QStringLiteral("descrição"),
        QStringLiteral("\u212A_tipo"),
        QStringLiteral("k_tipo"),
        QStringLiteral("\U00010428x"),
        QStringLiteral("STRASSE"),
        QStringLiteral("STRA\u1E9EE"),
        QStringLiteral("i\u0307d"),
        QStringLiteral("\u0130d"),
        QStringLiteral("CODIG"),
        QString(),
        QStringLiteral("CODIGO "),
    };
    for (const QString& name : lookups) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ds.fieldIndex(name), reference(name));
    }
    EXPECT_EQ(ds.fieldIndex("Codigo"), 0);

    // Adding a field after lookups have run must still make it findable at the next index.
    ds.addField(data::integerField("NOVO")); // after a lookup
    EXPECT_EQ(ds.fieldIndex("novo"), int(names.size()));
    // fieldDef returns a reference, so renaming it in place must drop the old name from the
    // lookup.
    ds.fieldDef("NOVO").name = QStringLiteral("RENOMEADO");
    EXPECT_EQ(ds.fieldIndex("NOVO"), -1);
    EXPECT_EQ(ds.fieldIndex("renomeado"), int(names.size()));
    // The copy keeps its own fields: clearing the original below leaves the copy's lookups
    // working.
    const ClientDataSet copy = ds;
    EXPECT_EQ(copy.fieldIndex("RENOMEADO"), int(names.size()));
    ds.clearFields();
    EXPECT_EQ(ds.fieldIndex("CODIGO"), -1);
    ds.addField(data::integerField("OUTRO"));
    EXPECT_EQ(ds.fieldIndex("outro"), 0);
    EXPECT_EQ(copy.fieldIndex("descrição"), 1);
}

TEST(ClientDataSet, CursorEditingAndDeleting)
{
    ClientDataSet ds = people();
    // Merged so oldValue below reads the fixture's stored value.
    ds.mergeChangeLog();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(codes(ds), (std::vector<std::int64_t>{3, 1, 2, 4}));
    ds.first();
    EXPECT_TRUE(ds.bof());
    ds.prior();
    // prior on the first record keeps bof and recNo 1; recNo counts from 1.
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 1);
    ds.last();
    // The test expects eof to be true right after last, with recNo still 4.
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 4);

    ds.setRecNo(2);
    ds.edit();
    ds.setValue("NOME", "Ana Maria");
    ds.post();
    EXPECT_EQ(ds.value("NOME"), Value("Ana Maria"));
    // oldValue gives the value from before the posted edit.
    EXPECT_EQ(ds.oldValue("NOME"), Value("ana"));

    ds.setRecNo(2);
    // Inserted at recNo 2, the new record 9 goes before CODIGO 1 and the others keep their order.
    ds.insert(); // before the current record
    ds.setValue("CODIGO", 9);
    ds.post();
    EXPECT_EQ(codes(ds), (std::vector<std::int64_t>{3, 9, 1, 2, 4}));

    // recNo 5 is CODIGO 4, the last record of five.
    ds.setRecNo(5);
    ds.remove();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.recNo(), 4); // the last record went; the cursor stays on the new last one
    EXPECT_EQ(ds.value("CODIGO"), Value(2));

    ClientDataSet empty({data::integerField("X")});
    empty.createDataSet();
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.value("X").isNull());
    // Removing with no current record throws.
    EXPECT_THROW(empty.remove(), DataSetError);
}

TEST(ClientDataSet, NewRecordHandlerPresetsTheRecord)
{
    ClientDataSet ds({data::integerField("CODIGO", true), data::stringField("NOME", 10)});
    ds.createDataSet();
    // The handler runs on append before the caller's setValue, so CODIGO 0 counts as a value and
    // post passes the required check.
    ds.setOnNewRecord([](ClientDataSet& d) { d.setValue("CODIGO", 0); });
    ds.append();
    ds.setValue("NOME", "x");
    ds.post();
    EXPECT_EQ(ds.value("CODIGO"), Value(0));
}

TEST(ClientDataSet, LocatesOnSeveralFields)
{
    ClientDataSet ds = people();
    struct Case {
        const char* name;
        QStringList fields;
        std::vector<Value> values;
        // As the cases use it, the first flag makes text matching case-insensitive and the second
        // allows a partial key.
        data::LocateOptions options;
        std::int64_t found; // 0 = not found
    };
    // "case-insensitive finds the first" finds "ana" (CODIGO 1, recNo 2) although the cursor is on
    // recNo 3, so the search starts from the first record. 2 at scale 0 matches 2.0 at scale 1.
    const std::vector<Case> cases = {
        {"exact on two fields", {"NOME", "EMPRESA"}, {"Ana", 1}, {}, 4},
        {"case matters by default", {"NOME"}, {"ANA"}, {}, 0},
        {"case-insensitive finds the first", {"NOME"}, {"ANA"}, {true, false}, 1},
        {"partial key", {"NOME"}, {"Br"}, {false, true}, 2},
        {"text against an integer field", {"CODIGO"}, {"3"}, {}, 3},
        {"non-numeric text is not found, no error", {"CODIGO"}, {"abc"}, {}, 0},
        {"no value finds the null", {"VALOR"}, {Value()}, {}, 2},
        {"decimal compares by value", {"VALOR"}, {port::Decimal::fromUnscaled(2, 0)}, {}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before each case so a failed search can be checked to leave the cursor at 3.
        ds.setRecNo(3);
        const bool ok = ds.locate(c.fields, c.values, c.options);
        EXPECT_EQ(ok, c.found != 0);
        if (ok)
            EXPECT_EQ(ds.value("CODIGO").toInt(), c.found);
        else
            EXPECT_EQ(ds.recNo(), 3); // the cursor stays
    }
    // lookup returns another field of the matching record, or null when no record matches.
    EXPECT_EQ(ds.lookup({"CODIGO"}, {4}, "NOME"), Value("Ana"));
    EXPECT_TRUE(ds.lookup({"CODIGO"}, {99}, "NOME").isNull());
}

TEST(ClientDataSet, FiltersByPredicateAndByExpression)
{
    ClientDataSet ds = people();
    ds.setFilter([](const data::RecordView& r) { return r.value("EMPRESA").toInt() == 1; });
    ds.setFiltered(true);
    EXPECT_EQ(codes(ds), (std::vector<std::int64_t>{3, 2, 4}));
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 4);

    struct Case {
        const char* expression;
        bool caseInsensitive;
        std::vector<std::int64_t> expected;
    };
    const std::vector<Case> cases = {
        {"EMPRESA = 1", false, {3, 2, 4}},
        {" COD_EMPRESA = '1'", false, {}}, // replaced below: unknown fields throw
        {"NOME LIKE '%a%'", false, {3, 1, 4}},
        {"NOME LIKE '%A%'", true, {3, 1, 4}},
        {"(CODIGO >= 3) or (NOME = 'Bruno')", false, {3, 2, 4}},
        {"EMPRESA = '1' and not NOME like 'A%'", false, {3, 2}},
        {"VALOR IS NULL", false, {2}},
        {"VALOR IS NOT NULL and VALOR < 3", false, {1, 4}},
        {"CODIGO <> 'x'", false, {}},
        {"NOME = 'd''Ávila'", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        if (QString::fromUtf8(c.expression).contains(u"COD_EMPRESA")) {
            EXPECT_THROW(ds.setFilterText(QString::fromUtf8(c.expression)), DataSetError);
            continue;
        }
        ds.setFilterText(QString::fromUtf8(c.expression), c.caseInsensitive);
        ds.setFiltered(true);
        EXPECT_EQ(codes(ds), c.expected);
    }
    EXPECT_THROW(ds.setFilterText("NOME = "), DataSetError);
    EXPECT_THROW(ds.setFilterText("(NOME = 'a'"), DataSetError);
    // Empty filter text lets every record through though filtering is still switched on.
    ds.setFilterText("");
    EXPECT_EQ(ds.recordCount(), 4);
}

TEST(ClientDataSet, IndexesAscendingDescendingAndFindKey)
{
    ClientDataSet ds = people();
    ds.addIndex("idxNOMEAsc", {"NOME"});
    ds.addIndex("idxNOMEDec", {"NOME"}, true);
    ds.addIndex("idxEmpCod", {"EMPRESA", "CODIGO"});
    ds.setIndexName("idxNOMEAsc");
    // Sorting is by code unit, so "ana" sorts after Carlos: Ana, Bruno, Carlos, ana.
    EXPECT_EQ(codes(ds), (std::vector<std::int64_t>{4, 2, 3, 1})); // by code unit: capitals first
    ds.setIndexName("idxNOMEDec");
    EXPECT_EQ(codes(ds), (std::vector<std::int64_t>{1, 3, 2, 4}));
    EXPECT_EQ(ds.indexName(), QStringLiteral("idxNOMEDec"));
    ds.setIndexName("idxEmpCod");
    // Sorted by EMPRESA then CODIGO: company 1 gives 2, 3, 4, then company 2 gives 1.
    EXPECT_EQ(codes(ds), (std::vector<std::int64_t>{2, 3, 4, 1}));
    // findKey matches the active index's fields in order, here EMPRESA 1 and CODIGO 4.
    EXPECT_TRUE(ds.findKey({1, 4}));
    EXPECT_EQ(ds.value("NOME"), Value("Ana"));
    EXPECT_FALSE(ds.findKey({2, 4}));
    EXPECT_THROW(ds.setIndexName("nenhum"), DataSetError);

    ds.setIndexFieldNames("VALOR");
    // Null sorts first, then -5 (1), 2.0 (4) and 10.50 (3).
    EXPECT_EQ(codes(ds), (std::vector<std::int64_t>{2, 1, 4, 3})); // no value first
    EXPECT_EQ(ds.indexFieldNames(), QStringLiteral("VALOR"));
    ds.setIndexFieldNames("");
    EXPECT_EQ(codes(ds), (std::vector<std::int64_t>{3, 1, 2, 4}));

    // A sorted view follows edits.
    ds.setIndexFieldNames("CODIGO");
    ds.locate("CODIGO", 1);
    ds.edit();
    ds.setValue("CODIGO", 10);
    ds.post();
    // Changing CODIGO 1 to 10 moves the record to the end of the CODIGO order, and the cursor
    // moves with it to recNo 4.
    EXPECT_EQ(ds.recNo(), 4);
    EXPECT_EQ(codes(ds), (std::vector<std::int64_t>{2, 3, 4, 10}));
}

TEST(ClientDataSet, CloneSharesRecordsButNotTheCursor)
{
    ClientDataSet ds = people();
    // The clone reads the same records but keeps its own cursor and its own index setting.
    ClientDataSet clone = ds.cloneCursor();
    clone.setIndexFieldNames("CODIGO");
    clone.last();
    EXPECT_EQ(clone.value("CODIGO"), Value(4));
    ds.first();
    EXPECT_EQ(ds.value("CODIGO"), Value(3));
    clone.edit();
    clone.setValue("NOME", "Zeca");
    clone.post();
    // The clone's posted edit is seen through the original.
    EXPECT_TRUE(ds.locate("NOME", "Zeca"));
    ds.append();
    ds.setValue("CODIGO", 7);
    ds.post();
    EXPECT_EQ(clone.recordCount(), 5);
    // A copy is independent.
    ClientDataSet copy = ds;
    copy.first();
    copy.remove();
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(copy.recordCount(), 4);
}

TEST(ClientDataSet, ChangeLogMergeCancelAndRevert)
{
    ClientDataSet ds = people();
    // The fixture's four appends are still logged.
    EXPECT_EQ(ds.changeCount(), 4);
    ds.mergeChangeLog();
    EXPECT_EQ(ds.changeCount(), 0);

    ds.locate("CODIGO", 1);
    ds.edit();
    ds.setValue("NOME", "Ana B");
    ds.post();
    EXPECT_EQ(ds.updateStatus(), data::UpdateStatus::Modified);
    ds.locate("CODIGO", 2);
    ds.remove();
    ds.append();
    ds.setValue("CODIGO", 8);
    ds.post();
    // One modification, one deletion and one insertion.
    EXPECT_EQ(ds.changeCount(), 3);

    // Editing back to the original value leaves nothing to write.
    ds.locate("CODIGO", 1);
    ds.edit();
    ds.setValue("NOME", "ana");
    ds.post();
    // Editing NOME back to its merged value drops that modification from the log.
    EXPECT_EQ(ds.changeCount(), 2);

    ds.cancelUpdates();
    EXPECT_EQ(ds.changeCount(), 0);
    // cancelUpdates brings back record 2 and drops record 8, restoring the merged order.
    EXPECT_EQ(codes(ds), (std::vector<std::int64_t>{3, 1, 2, 4}));

    ds.locate("CODIGO", 4);
    ds.edit();
    ds.setValue("NOME", "X");
    ds.post();
    // revertRecord undoes only the current record's logged change.
    ds.revertRecord();
    EXPECT_EQ(ds.value("NOME"), Value("Ana"));
    EXPECT_EQ(ds.changeCount(), 0);

    // With logging off, the deletion happens but nothing is logged.
    ds.setLogChanges(false);
    ds.first();
    ds.remove();
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(ds.recordCount(), 3);
}

TEST(ClientDataSet, DetailFollowsItsMaster)
{
    ClientDataSet master({data::integerField("EMPRESA"), data::stringField("NOME", 20)});
    master.createDataSet();
    master.appendRecord({1, "Prefeitura"});
    master.appendRecord({2, "Câmara"});
    master.appendRecord({3, "Fundo"});
    ClientDataSet detail = people();
    // The detail then shows only records whose EMPRESA equals the master's current EMPRESA,
    // refreshed as the master's cursor moves.
    detail.setMasterSource(&master, {"EMPRESA"}, {"EMPRESA"});
    master.first();
    EXPECT_EQ(codes(detail), (std::vector<std::int64_t>{3, 2, 4}));
    master.next();
    EXPECT_EQ(codes(detail), (std::vector<std::int64_t>{1}));
    master.next();
    // No fixture record has EMPRESA 3.
    EXPECT_EQ(detail.recordCount(), 0);
    detail.clearMasterSource();
    EXPECT_EQ(detail.recordCount(), 4);
}

TEST(ClientDataSet, LookupFieldShowsTheOtherDatasetsValue)
{
    ClientDataSet entidades({data::integerField("EMPRESA"), data::stringField("NOME", 20)});
    entidades.createDataSet();
    entidades.appendRecord({1, "Prefeitura"});
    std::vector<FieldDef> fields = {data::integerField("CODIGO"), data::integerField("EMPRESA")};
    FieldDef look = data::stringField("NOME_EMPRESA", 20);
    look.lookup = true;
    look.lookupSpec = {&entidades, {"EMPRESA"}, {"EMPRESA"}, "NOME"};
    fields.push_back(look);
    ClientDataSet ds(fields);
    ds.createDataSet();
    ds.appendRecord({1, 1});
    ds.appendRecord({2, 5});
    ds.first();
    EXPECT_EQ(ds.value("NOME_EMPRESA"), Value("Prefeitura"));
    ds.next();
    // No entidades record has EMPRESA 5, so the lookup gives null.
    EXPECT_TRUE(ds.value("NOME_EMPRESA").isNull());
    ds.edit();
    // A lookup field cannot be written, even in edit mode.
    EXPECT_THROW(ds.setValue("NOME_EMPRESA", "x"), DataSetError);
}
