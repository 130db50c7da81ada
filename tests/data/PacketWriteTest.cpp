/*
 * Tests the packet writer from end to end. Each test builds datasets in memory, turns them into
 * bytes with packetBytes or writes them to disk with savePacket or PacketFileWriter, and then
 * checks the result against exact expected XML, golden files, or a second read through
 * packetFromBytes or loadPacket. Most XML tests share kHead, kMiddle and kTail, the fixed frame
 * around the field list and the rows, together with the two-field layout() dataset whose field
 * list is kLayoutFields. Disk tests start from an older file and check that it is either replaced
 * whole or left untouched, and that no temporary file stays in the folder. Failures are injected
 * through support helpers that limit file size, arm system-call faults or lower the packet bounds.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "data/Packet.h"
#include "port/AtomicFile.h"
#include "support/FalhasDoSistema.h"
#include "support/Golden.h"
#include "support/LimiteDeArquivo.h"
#include "support/LimitesDePacote.h"
#include "support/PrintQt.h"

using data::ClientDataSet;
using data::PacketFormat;
using db::Value;

namespace {

// The fixed prologue of a UTF-8 packet. The two blanks after the XML declaration are part of the
// expected bytes, and the FIELD elements follow <FIELDS> directly.
const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  "
                         "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
// Closes the field list and the metadata with an empty PARAMS element, then opens the row section;
// ROW elements follow with no separator between them.
const QByteArray kMiddle = "</FIELDS><PARAMS/></METADATA><ROWDATA>";
const QByteArray kTail = "</ROWDATA></DATAPACKET>";

// AGN_Nome string(50), BEXE_Codigo i4: the two types of the output datasets.
ClientDataSet layout()
{
    // createDataSet is run before the dataset is returned, so every caller can append or set
    // values on the result at once.
    ClientDataSet ds({data::stringField("AGN_Nome", 50), data::integerField("BEXE_Codigo")});
    ds.createDataSet();
    return ds;
}

// Must match, attribute order included, the FIELD elements written for layout(), because the tests
// compare whole packets byte for byte.
const QByteArray kLayoutFields = "<FIELD attrname=\"AGN_Nome\" fieldtype=\"string\" WIDTH=\"50\"/>"
                                 "<FIELD attrname=\"BEXE_Codigo\" fieldtype=\"i4\"/>";

QByteArray utf8Packet(const QByteArray& rows)
{
    // The whole expected UTF-8 packet for layout() around the given ROW elements; an empty
    // argument gives the packet of a dataset with no rows.
    return kHead + kLayoutFields + kMiddle + rows + kTail;
}

} // namespace

TEST(PacketWrite, EveryByteOfTheOutputForm)
{
    // One row per case: the values to assign and the exact ROW element expected. A null text means
    // setValue is skipped for AGN_Nome, which differs from assigning an empty QString.
    struct Case {
        const char* name;
        Value text;   // AGN_Nome; null = never assigned
        Value number; // BEXE_Codigo
        QByteArray row;
    };
    const std::vector<Case> cases = {
        {"plain values", Value("AGENCIA CENTRO"), Value(12),
         "<ROW AGN_Nome=\"AGENCIA CENTRO\" BEXE_Codigo=\"12\"/>"},
        {"ampersand escaped", Value("A & B"), Value(1), "<ROW AGN_Nome=\"A &amp; B\" BEXE_Codigo=\"1\"/>"},
        {"A acute as two bytes", Value(QStringLiteral("\u00C1GUA")), Value(1),
         "<ROW AGN_Nome=\"\xC3\x81GUA\" BEXE_Codigo=\"1\"/>"},
        {"c cedilla as two bytes", Value(QStringLiteral("A\u00E7o")), Value(1),
         "<ROW AGN_Nome=\"A\xC3\xA7o\" BEXE_Codigo=\"1\"/>"},
        {"euro sign (0x80 in ANSI) as three bytes", Value(QStringLiteral("\u20AC")), Value(1),
         "<ROW AGN_Nome=\"\xE2\x82\xAC\" BEXE_Codigo=\"1\"/>"},
        {"CR and LF", Value("L1\r\nL2"), Value(1), "<ROW AGN_Nome=\"L1&#013;&#010;L2\" BEXE_Codigo=\"1\"/>"},
        {"whole escaping table", Value("<>&'\"\t\\"), Value(1),
         "<ROW AGN_Nome=\"&lt;&gt;&amp;&apos;&quot;&#009;&#092;\" BEXE_Codigo=\"1\"/>"},
        {"never assigned is absent", Value(), Value(7), "<ROW BEXE_Codigo=\"7\"/>"},
        {"empty text is present", Value(QString()), Value(7), "<ROW AGN_Nome=\"\" BEXE_Codigo=\"7\"/>"},
        {"trailing blanks dropped", Value("ABC   "), Value(7), "<ROW AGN_Nome=\"ABC\" BEXE_Codigo=\"7\"/>"},
        {"character outside the ANSI code page stored as ?", Value(QStringLiteral("A\u4E2D\u0151")), Value(7),
         "<ROW AGN_Nome=\"A??\" BEXE_Codigo=\"7\"/>"},
        {"negative integer", Value("X"), Value(-5), "<ROW AGN_Nome=\"X\" BEXE_Codigo=\"-5\"/>"},
        {"nothing assigned", Value(), Value(), "<ROW/>"},
        {"cut to the width", Value(QString(60, u'x')), Value(0),
         "<ROW AGN_Nome=\"" + QByteArray(50, 'x') + "\" BEXE_Codigo=\"0\"/>"},
    };
    // A fresh dataset per case keeps exactly one row in each packet, so the expected bytes hold a
    // single ROW element.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientDataSet ds = layout();
        ds.append();
        // An unassigned field is left out of the ROW element ("never assigned is absent"), while
        // an empty QString is written as AGN_Nome="".
        if (!c.text.isNull())
            ds.setValue("AGN_Nome", c.text);
        // Always assigned, even when the Value is null; the "nothing assigned" case shows that a
        // null value set this way is also left out, giving <ROW/>.
        ds.setValue("BEXE_Codigo", c.number);
        ds.post();
        // Merging clears the row's change state, so the ROW carries no RowState attribute. Without
        // it the appended row would be written as an insert, as UnmergedChangesCarryRowState shows
        // with RowState="4".
        ds.mergeChangeLog();
        const QByteArray bytes = data::packetBytes(ds);
        EXPECT_EQ(bytes, utf8Packet(c.row));
        // And it reads back to the same values.
        ClientDataSet back = data::packetFromBytes(bytes);
        // The packet holds one row; first() moves to it before the values are compared.
        back.first();
        EXPECT_EQ(back.value("AGN_Nome"), ds.value("AGN_Nome"));
        // Checks null against empty on its own, so "never assigned" must read back as null and
        // "empty text" as a non-null empty value.
        EXPECT_EQ(back.value("AGN_Nome").isNull(), ds.value("AGN_Nome").isNull());
        EXPECT_EQ(back.value("BEXE_Codigo"), ds.value("BEXE_Codigo"));
    }
}

TEST(PacketWrite, EmptyDatasetHasNothingAfterTheLastBracket)
{
    ClientDataSet ds = layout();
    // No row is appended, so nothing is written between <ROWDATA> and </ROWDATA>.
    const QByteArray bytes = data::packetBytes(ds);
    EXPECT_EQ(bytes, utf8Packet(QByteArray()));
    EXPECT_TRUE(bytes.endsWith("</ROWDATA></DATAPACKET>"));
    // The packet has no line breaks anywhere, and the next check rules out a UTF-8 byte order mark
    // before the declaration.
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // Compares the bytes with a stored golden file, which pins the exact output across changes.
    testsupport::expectGoldenBytes(bytes, QStringLiteral("tests/golden/data/EMPTY_LAYOUT.XML"));
}

TEST(PacketWrite, RowsInAppendOrderAndFileWrittenAtomically)
{
    ClientDataSet ds = layout();
    // A unique index on BEXE_Codigo would put the -3 record first. The packet must ignore it and
    // keep append order 1, 2, -3.
    ds.addIndex("idx", {"BEXE_Codigo"}, true);
    ds.setIndexName("idx"); // the packet ignores the cursor's order and filter
    ds.appendRecord({"Banco do Brasil S.A.", 1});
    ds.appendRecord({QStringLiteral("Caixa Econômica Federal"), 2});
    ds.appendRecord({QStringLiteral("Agência \"Central\" <Cuiabá>"), -3});
    // The filter rejects every record, yet all three are expected in the packet, because the
    // writer takes the stored rows and not the cursor's view.
    ds.setFilter([](const data::RecordView&) { return false; });
    ds.setFiltered(true);
    ds.mergeChangeLog();

    QTemporaryDir dir;
    const QString path = dir.filePath("AGENCIA.XML");
    // A file already stands at the path. The byte comparison below shows the save replaced it
    // whole.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older file, longer than nothing");
    old.close();
    data::savePacket(ds, path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_EQ(bytes, data::packetBytes(ds));
    testsupport::expectGoldenBytes(bytes, QStringLiteral("tests/golden/data/AGENCIA.XML"));
    // Only the target file remains, so the temporary used for the atomic write was renamed or
    // removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"AGENCIA.XML"}); // no temporary left
}

namespace {

// A layout of some megabytes, so that a saved packet takes many chunks; the last row can
// hold a nested value the writer cannot read.
ClientDataSet largeLayout(bool damagedLastRow)
{
    // A nested field with one integer child, N. The writer reads a nested value as packet bytes,
    // which is how the damaged last row is caught.
    data::FieldDef nested = data::typedField("ITENS", data::FieldType::Nested);
    nested.children = {data::integerField("N")};
    ClientDataSet ds({data::stringField("EMP_Historico", 120), data::integerField("EMP_Codigo"), nested});
    ds.createDataSet();
    // Change logging is turned off before the 60000 appends, in place of the mergeChangeLog the
    // other builders call.
    ds.setLogChanges(false);
    constexpr int kRows = 60000;
    // Every row's text has escapes (&, <, >, quotes) and non-ASCII letters. The nested value is
    // null except, when asked, in the last row, which holds bytes that are no packet.
    for (int i = 0; i < kRows; ++i)
        ds.appendRecord(
            {QStringLiteral("AQUISIÇÃO Nº %1 DE \"MATERIAL\" & <EXPEDIENTE> PARA A SECRETARIA").arg(i), i,
             damagedLastRow && i == kRows - 1 ? Value(QByteArray("no packet")) : Value()});
    return ds;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // Returns an empty array when the file cannot be opened. A missing file therefore cannot be
    // told from an empty one here, so tests that need absence use QFile::exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(PacketWrite, SavedPacketOfManyChunksHoldsEveryByte)
{
    const ClientDataSet ds = largeLayout(false);
    QTemporaryDir dir;
    // The same path is reused for all three formats, so each save replaces the previous format's
    // file.
    for (PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::AnsiXml, PacketFormat::Binary}) {
        SCOPED_TRACE(int(format));
        const QString path = dir.filePath("EMPENHO.XML");
        data::savePacket(ds, path, format);
        const QByteArray expected = data::packetBytes(ds, format);
        // 4 << 20 is 4,194,304 bytes, large enough to prove the save really went out in many
        // chunks.
        EXPECT_GT(expected.size(), 4 << 20);
        // EXPECT_TRUE on == avoids EXPECT_EQ printing both multi-megabyte arrays when the check
        // fails.
        EXPECT_TRUE(fileBytes(path) == expected);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"EMPENHO.XML"});
    }
}

// Whether the disk refuses a chunk (the file-size limit: at the first chunk or half way) or
// the last record holds a nested value that is no packet (found as the records are counted,
// before the temporary file is made), the caller gets the error, the old file stays as it was
// and no temporary file is left.
TEST(PacketWrite, FailureHalfWayKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("EMPENHO.XML");
    const QByteArray old = "older file";
    // The old content is written atomically first, so every failed save below can be checked
    // against it.
    port::writeFileAtomic(path, old);
    const ClientDataSet ds = largeLayout(false);
    // 100000 bytes stops the save at the first chunk. 3000000 bytes stops it part way, since the
    // packet is over 4 MiB.
    for (const long limit : {100000L, 3000000L}) {
        SCOPED_TRACE(limit);
        // Runs the save under the file-size limit and returns the failure text. If the save got
        // through, the lambda's "saved" comes back instead and the next check fails.
        const QString reason = testsupport::comLimiteDeTamanho(limit, [&] {
            data::savePacket(ds, path);
            return QStringLiteral("saved");
        });
        EXPECT_EQ(reason, QStringLiteral("Arquivo excede o tamanho permitido"));
        EXPECT_EQ(fileBytes(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"EMPENHO.XML"});
    }

    const ClientDataSet damaged = largeLayout(true);
    // The damaged row throws PacketError, not an I/O error, and does so before any temporary file
    // exists; the two checks below confirm both files are as before.
    EXPECT_THROW(data::savePacket(damaged, path), data::PacketError);
    EXPECT_EQ(fileBytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"EMPENHO.XML"});
}

// On a disk whose file system offers no sync of a folder (EINVAL, as a virtual machine's shared
// folder answers, or "not supported"), a packet saved new, saved again and saved through one of
// its two names is told as saved and reads whole; on a failing disk (EIO) each save is refused.
TEST(PacketWrite, APacketIsSavedWhereTheDiskOffersNoFolderSync)
{
    struct Case {
        const char* name;
        int error;
        bool saved;
    };
    // EINVAL and ENOTSUP from a folder sync must still count as saved; EIO must refuse the save.
    const Case cases[] = {{"EINVAL", EINVAL, true}, {"ENOTSUP", ENOTSUP, true}, {"EIO", EIO, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // A subfolder so the hard link below can give the same file a second name in another
        // directory.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("outra")));
        const QString novo = dir.filePath(QStringLiteral("AGENCIA.XML"));
        const QString dois = dir.filePath(QStringLiteral("PARAM.XML"));
        const QString segundo = dir.filePath(QStringLiteral("outra/PARAM.XML"));
        ClientDataSet ds = layout();
        ds.appendRecord({QStringLiteral("Agência Centro"), 7});
        // PARAM.XML is first saved with the empty layout and then hard-linked as outra/PARAM.XML,
        // so both names share one file.
        data::savePacket(layout(), dois);
        ASSERT_EQ(::link(QFile::encodeName(dois).constData(), QFile::encodeName(segundo).constData()), 0);
        int refused = 0;
        {
            // While this object lives, fsync on folders fails with c.error. The inner braces end
            // the fault before the files are read back.
            const testsupport::FalhaArmada fault(
                {.passo = 1, .erro = c.error, .daiEmDiante = true, .chamadas = {"fsync"}, .soPastas = true});
            // novo is saved twice, first as a new file and then over an existing one; segundo
            // saves through the second name of the linked file.
            for (const QString& path : {novo, novo, segundo}) {
                try {
                    data::savePacket(ds, path);
                } catch (const port::IoError&) {
                    ++refused;
                }
            }
        }
        // With EIO every one of the three saves throws IoError; with the other two errors none
        // does.
        EXPECT_EQ(refused, c.saved ? 0 : 3);
        if (c.saved) {
            // dois is among the expected files even though it was never saved to directly: the
            // save through segundo must reach the shared file.
            for (const QString& path : {novo, dois, segundo})
                EXPECT_EQ(fileBytes(path), data::packetBytes(ds));
        }
        // Holds in both outcomes. When saved, both names show the new packet, so the hard link
        // survived; when refused, both still hold the empty layout packet.
        EXPECT_EQ(fileBytes(dois), fileBytes(segundo));
        // QDir::Hidden is included so temporaries whose names start with a dot are seen too.
        // filter() matches ".tmp" anywhere in a name.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")),
                  QStringList());
    }
}

TEST(PacketWrite, FieldAttributesAndNames)
{
    // A name that is not a valid attribute name is kept in fieldname, and attrname replaces each
    // character that does not fit with "_". Space, "(", "$" and ")" give "Valor__R__".
    data::FieldDef odd = data::stringField("Valor (R$)", 10);
    odd.required = true;
    // A fixed field of width 15 with 2 decimals; the expected FIELD lists readonly, then DECIMALS,
    // then WIDTH.
    data::FieldDef ro = data::fixedField("TOTAL", 15, 2);
    ro.readOnly = true;
    ClientDataSet ds({odd, ro, data::typedField("OBS", data::FieldType::Memo),
                      data::typedField("NOME_W", data::FieldType::WideString, 20)});
    ds.createDataSet();
    const QByteArray bytes = data::packetBytes(ds);
    EXPECT_TRUE(bytes.contains("<FIELD fieldname=\"Valor (R$)\" attrname=\"Valor__R__\" fieldtype=\"string\" "
                               "required=\"true\" WIDTH=\"10\"/>"))
        << bytes.constData();
    EXPECT_TRUE(bytes.contains(
        "<FIELD attrname=\"TOTAL\" fieldtype=\"fixed\" readonly=\"true\" DECIMALS=\"2\" WIDTH=\"15\"/>"));
    EXPECT_TRUE(bytes.contains("<FIELD attrname=\"OBS\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"));
    // A wide string of size 20 is written with WIDTH 40, twice the size, and reading it back gives
    // size 20 again.
    EXPECT_TRUE(bytes.contains("<FIELD attrname=\"NOME_W\" fieldtype=\"string.uni\" WIDTH=\"40\"/>"));
    ClientDataSet back = data::packetFromBytes(bytes);
    // Reading restores the original name from fieldname, not the attrname made from it.
    EXPECT_EQ(back.field(0).name, QStringLiteral("Valor (R$)"));
    EXPECT_TRUE(back.field(0).required);
    EXPECT_TRUE(back.field(1).readOnly);
    EXPECT_EQ(back.field(3).size, 20);
}

TEST(PacketWrite, AnsiFormKeepsWindows1252Bytes)
{
    ClientDataSet ds({data::stringField(QStringLiteral("DESCRIÇÃO"), 20), data::integerField("COD")});
    ds.createDataSet();
    ds.appendRecord({QStringLiteral("Ação & \u20AC \u4E2D"), 1});
    ds.mergeChangeLog();
    const QByteArray bytes = data::packetBytes(ds, PacketFormat::AnsiXml);
    // The ANSI form drops the encoding attribute from the declaration. The non-ASCII field name
    // gets attrname xF1 as the first data field, its letters are single Windows-1252 bytes, the
    // euro sign is one byte and the character outside the code page becomes "?".
    const QByteArray expected =
        "<?xml version=\"1.0\" standalone=\"yes\"?>  "
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD fieldname=\"DESCRI\xC7\xC3O\" attrname=\"xF1\" fieldtype=\"string\" WIDTH=\"20\"/>"
        "<FIELD attrname=\"COD\" fieldtype=\"i4\"/>"
        "</FIELDS><PARAMS/></METADATA><ROWDATA>"
        "<ROW xF1=\"A\xE7\xE3o &amp; \x80 ?\" COD=\"1\"/>"
        "</ROWDATA></DATAPACKET>";
    EXPECT_EQ(bytes, expected);
    ClientDataSet back = data::packetFromBytes(bytes);
    back.first();
    EXPECT_EQ(back.field(0).name, QStringLiteral("DESCRIÇÃO"));
    // The "?" written for the unmappable character reads back as a literal "?", not as the
    // original character.
    EXPECT_EQ(back.value(0), Value(QStringLiteral("Ação & \u20AC ?")));
}

TEST(PacketWrite, UnmergedChangesCarryRowState)
{
    ClientDataSet ds = layout();
    ds.appendRecord({"A", 1});
    ds.appendRecord({"B", 2});
    ds.appendRecord({"C", 3});
    // After merging, A, B and C are the base records; the edit, delete and append below are the
    // three logged changes.
    ds.mergeChangeLog();
    ds.locate("BEXE_Codigo", 2);
    ds.edit();
    ds.setValue("AGN_Nome", Value());
    ds.post();
    ds.locate("BEXE_Codigo", 3);
    ds.remove();
    ds.appendRecord({"D", 4});
    const QByteArray bytes = data::packetBytes(ds);
    // Expected order: the deleted C with RowState 2 comes first, then unchanged A, then B's
    // original with RowState 1 followed by its change with RowState 8 (where the nulled name is
    // absent), and last the inserted D with RowState 4.
    EXPECT_EQ(bytes, utf8Packet("<ROW RowState=\"2\" AGN_Nome=\"C\" BEXE_Codigo=\"3\"/>"
                                "<ROW AGN_Nome=\"A\" BEXE_Codigo=\"1\"/>"
                                "<ROW RowState=\"1\" AGN_Nome=\"B\" BEXE_Codigo=\"2\"/>"
                                "<ROW RowState=\"8\" BEXE_Codigo=\"2\"/>"
                                "<ROW RowState=\"4\" AGN_Nome=\"D\" BEXE_Codigo=\"4\"/>"));
    for (PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::AnsiXml, PacketFormat::Binary}) {
        SCOPED_TRACE(int(format));
        // Each format must carry the row states through a write and a read.
        ClientDataSet back = data::packetFromBytes(data::packetBytes(ds, format));
        EXPECT_EQ(back.changeCount(), 3);
        // Writing the read-back dataset again as UTF-8 gives the very same bytes, so no change is
        // lost or reordered.
        EXPECT_EQ(data::packetBytes(back), bytes);
        // Cancelling the three changes restores the merged records A, B and C, with B's name "B"
        // again.
        back.cancelUpdates();
        back.first();
        EXPECT_EQ(back.recordCount(), 3);
        back.locate("BEXE_Codigo", 2);
        EXPECT_EQ(back.value("AGN_Nome"), Value("B"));
    }
}

// Names that need `fieldname` keep it inside nested datasets too, the plain form numbers its
// "xF" names among the data fields only, and a memo inside a nested dataset stays a memo.
TEST(PacketWrite, FieldNamesAndTypesInsideNestedDatasetsAndAfterLookups)
{
    ClientDataSet other({data::integerField("K"), data::stringField("NOME", 10)});
    other.createDataSet();
    other.appendRecord({1, "UM"});
    data::FieldDef look = data::stringField("NOME_K", 10);
    look.lookup = true;
    // The lookup field gets its value from other by matching COD to K. Lookup fields are not
    // written, which is why back.fieldCount() is 3 of the 4 defined.
    look.lookupSpec = {&other, {"COD"}, {"K"}, "NOME"};
    const std::vector<data::FieldDef> inner = {data::stringField("Valor (R$)", 10),
                                               data::typedField("OBS", data::FieldType::Memo)};
    data::FieldDef nested = data::typedField("ITENS", data::FieldType::Nested);
    nested.children = inner;
    ClientDataSet items(inner);
    items.createDataSet();
    // The inner row holds a name needing fieldname and a memo with CR, LF and a non-ASCII letter.
    items.appendRecord({"1,50", QStringLiteral("linha\r\nç")});
    ClientDataSet ds({look, data::integerField("COD"), data::stringField(QStringLiteral("AÇÃO"), 5), nested});
    ds.createDataSet();
    ds.append();
    ds.setValue("COD", 1);
    ds.setValue(QStringLiteral("AÇÃO"), "X");
    // A nested value is given as the packet bytes of the inner dataset, here in Binary form.
    ds.setValue("ITENS", data::packetBytes(items, PacketFormat::Binary));
    ds.post();
    ds.mergeChangeLog();

    const QByteArray ansi = data::packetBytes(ds, PacketFormat::AnsiXml);
    // xF numbering counts only written data fields: COD is 1 and AÇÃO is 2, so the lookup in front
    // gives no xF3.
    EXPECT_TRUE(
        ansi.contains("<FIELD fieldname=\"A\xC7\xC3O\" attrname=\"xF2\" fieldtype=\"string\" WIDTH=\"5\"/>"))
        << ansi.constData();
    const QByteArray utf8 = data::packetBytes(ds);
    // The nested FIELD holds its own FIELDS and PARAMS. The inner name keeps fieldname, and the
    // memo is written as bin.hex with SUBTYPE Text.
    EXPECT_TRUE(
        utf8.contains("<FIELDS><FIELD fieldname=\"Valor (R$)\" attrname=\"Valor__R__\" fieldtype=\"string\" "
                      "WIDTH=\"10\"/><FIELD attrname=\"OBS\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
                      "</FIELDS><PARAMS/></FIELD>"))
        << utf8.constData();
    // Nested rows are written as ROWITENS elements inside the outer row, using the inner attrname
    // Valor__R__.
    EXPECT_TRUE(utf8.contains("<ROWITENS Valor__R__=\"1,50\" OBS=\""));
    for (PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::AnsiXml, PacketFormat::Binary}) {
        SCOPED_TRACE(int(format));
        ClientDataSet back = data::packetFromBytes(data::packetBytes(ds, format));
        ASSERT_EQ(back.fieldCount(), 3);
        // Index 1 because the lookup field is not in the packet; AÇÃO follows COD.
        EXPECT_EQ(back.field(1).name, QStringLiteral("AÇÃO"));
        ASSERT_EQ(back.field(2).children.size(), 2u);
        EXPECT_EQ(back.field(2).children[1].type, data::FieldType::Memo);
        // The nested value reads back as packet bytes, which are parsed again to reach the inner
        // row.
        ClientDataSet backItems = data::packetFromBytes(back.physicalRow(0).values[2].toBytes());
        backItems.first();
        EXPECT_EQ(backItems.value("Valor (R$)"), Value("1,50"));
        EXPECT_EQ(backItems.value("OBS"), Value(QStringLiteral("linha\r\nç")));
    }
}

// The writer takes plain text several characters at a time, so plain texts of every length up
// to three blocks are tried, and every kind of character that is not written as its own
// single byte at every place of them, alone and with a second one at the end, in both forms.
TEST(PacketWrite, EveryEscapedOrWideCharacterAtEveryPlace)
{
    struct Special {
        const char* name;
        // Each special stands for one character. The surrogate pair is two UTF-16 units, so fewer
        // places fit it in a text of a given length.
        QString text; // one character (two units for the pair)
        QByteArray utf8;
        QByteArray ansi;
    };
    const std::vector<Special> specials = {
        {"less than", QStringLiteral("<"), "&lt;", "&lt;"},
        {"quote", QStringLiteral("\""), "&quot;", "&quot;"},
        {"backslash", QStringLiteral("\\"), "&#092;", "&#092;"},
        {"carriage return", QStringLiteral("\r"), "&#013;", "&#013;"},
        {"control character", QString(QChar(0x01)), " ", " "},
        {"c cedilla", QStringLiteral("\u00E7"), "\xC3\xA7", "\xE7"},
        {"euro sign", QStringLiteral("\u20AC"), "\xE2\x82\xAC", "\x80"},
        {"outside the code page", QStringLiteral("\u4E2D"), "\xE4\xB8\xAD", "?"},
        {"private use", QString(QChar(0xE000)), "\xEE\x80\x80", "?"},
        {"surrogate pair", QStringLiteral("\U0001F600"), "\xF0\x9F\x98\x80", "??"},
        {"lone surrogate", QString(QChar(0xD83D)), " ", "?"},
        {"U+FFFF", QString(QChar(0xFFFF)), " ", "?"},
    };
    struct Row {
        std::string name;
        QByteArray utf8;
        QByteArray ansi;
    };
    std::vector<Row> expected;
    ClientDataSet ds({data::typedField("T", data::FieldType::WideString, 100)});
    ds.createDataSet();
    ds.setLogChanges(false);
    // Letters from 'a' cycling every 26, starting at position from. plain(2, 2) is "cd".
    auto plain = [](int from, int count) {
        QString text;
        for (int i = from; i < from + count; ++i)
            text += QChar(u'a' + i % 26);
        return text;
    };
    // Lengths 0 to 24 cover texts shorter than a block, exactly a block, and longer, so every way
    // a text can end inside a block is tried.
    for (int length = 0; length <= 24; ++length) {
        ds.appendRecord({plain(0, length)});
        const QByteArray text = plain(0, length).toLatin1();
        expected.push_back({"plain text of " + std::to_string(length), text, text});
    }
    for (const Special& s : specials) {
        for (int length = 1; length <= 24; ++length) {
            for (int at = 0; at + s.text.size() <= length; ++at) {
                const int after = length - at - int(s.text.size());
                // Letters after the special continue from at + 1, as if it took one slot. Length 4
                // at 1 with "<" gives "a" + "<" + "cd".
                const QString text = plain(0, at) + s.text + plain(at + 1, after);
                ds.appendRecord({text});
                expected.push_back(
                    {std::string(s.name) + " at " + std::to_string(at) + " of " + std::to_string(length),
                     plain(0, at).toLatin1() + s.utf8 + plain(at + 1, after).toLatin1(),
                     plain(0, at).toLatin1() + s.ansi + plain(at + 1, after).toLatin1()});
                // A second one at the very end.
                ds.appendRecord({text + QStringLiteral("<")});
                expected.push_back({expected.back().name + " and one at the end",
                                    expected.back().utf8 + "&lt;", expected.back().ansi + "&lt;"});
            }
        }
    }
    // Only the two XML forms are checked; rows are picked out by splitting the XML text on ">".
    for (const PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::AnsiXml}) {
        SCOPED_TRACE(int(format));
        const QByteArray bytes = data::packetBytes(ds, format);
        // 9 is the length of "<ROWDATA>", so begin points at the first ROW.
        const qsizetype begin = bytes.indexOf("<ROWDATA>") + 9;
        // No raw ">" remains in escaped values, so each piece is one row ending in "/", the ">"
        // having been removed by the split.
        const QList<QByteArray> rows = bytes.mid(begin, bytes.indexOf("</ROWDATA>") - begin).split('>');
        ASSERT_EQ(rows.size(), qsizetype(expected.size()) + 1); // and the empty piece after the last
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            const QByteArray& text = format == PacketFormat::Utf8Xml ? expected[i].utf8 : expected[i].ansi;
            EXPECT_EQ(rows[qsizetype(i)], "<ROW T=\"" + text + "\"/");
        }
    }
}

// A character XML 1.0 cannot carry is written as a blank (in an attribute name as "_"), so
// the file stays well-formed; hasXmlInvalidChars tells such texts apart beforehand. Text
// fields hold Windows-1252, where only the control characters are of that kind; wide text
// fields can hold lone surrogates and U+FFFE/U+FFFF as well.
TEST(PacketWrite, CharactersXmlCannotCarryAreWrittenAsBlanks)
{
    struct Case {
        const char* name;
        QString text;
        // The bytes expected inside W="..."; the TAB, LF and CR escapes are undone later to get
        // the value read back.
        QByteArray written; // the UTF-8 attribute value
        bool invalid;       // what hasXmlInvalidChars says
    };
    const std::vector<Case> cases = {
        {"SOH between letters", QStringLiteral("a\u0001b"), "a b", true},
        {"NUL", QString(1, QChar(0)) + u'x', " x", true},
        {"every other control character", QStringLiteral("\u0002\u0007\u0008\u000B\u000C\u000E\u001B\u001F"),
         QByteArray(8, ' '), true},
        {"tab, line feed and carriage return stay escaped", QStringLiteral("a\tb\nc\rd"),
         "a&#009;b&#010;c&#013;d", false},
        {"DEL and C1 controls are XML characters", QStringLiteral("\u007F\u0085"), "\x7F\xC2\x85", false},
        {"control character in a long run of letters", QStringLiteral("ABCDEFGHIJ\u0003KLMNOPQRSTUV"),
         "ABCDEFGHIJ KLMNOPQRSTUV", true},
        {"lone high surrogate", QStringLiteral("x") + QChar(0xD800) + u'y', "x y", true},
        {"lone low surrogate at the end", QStringLiteral("x") + QChar(0xDC00), "x ", true},
        {"U+FFFE and U+FFFF", QStringLiteral("\uFFFE\uFFFF"), "  ", true},
        {"a pair stays whole", QStringLiteral("\U0001F600"), "\xF0\x9F\x98\x80", false},
        {"U+FFFD is a character", QStringLiteral("\uFFFD"), "\xEF\xBF\xBD", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // hasXmlInvalidChars must flag exactly those texts in which some character is written as a
        // blank.
        EXPECT_EQ(data::hasXmlInvalidChars(c.text), c.invalid);
        ClientDataSet ds({data::typedField("W", data::FieldType::WideString, 40)});
        ds.createDataSet();
        ds.appendRecord({c.text});
        ds.mergeChangeLog();
        const QByteArray bytes = data::packetBytes(ds);
        EXPECT_TRUE(bytes.contains("<ROW W=\"" + c.written + "\"/>")) << bytes.constData();
        // Read back: the blanks (trailing ones dropped, as storing does), escapes undone.
        QString expected = QString::fromUtf8(c.written)
                               .replace(QStringLiteral("&#009;"), QStringLiteral("\t"))
                               .replace(QStringLiteral("&#010;"), QStringLiteral("\n"))
                               .replace(QStringLiteral("&#013;"), QStringLiteral("\r"));
        while (expected.endsWith(u' '))
            expected.chop(1);
        ClientDataSet back = data::packetFromBytes(bytes);
        back.first();
        EXPECT_EQ(back.value(0).toString(), expected);
        // The binary form keeps control characters (its texts are UTF-8, which has no lone surrogates).
        if (!c.text.contains(QChar(0xD800)) && !c.text.contains(QChar(0xDC00))) {
            ClientDataSet binary = data::packetFromBytes(data::packetBytes(ds, PacketFormat::Binary));
            binary.first();
            // Compared with the stored value rather than c.text, because storing may already have
            // changed the text.
            EXPECT_EQ(binary.value(0).toString(), ds.physicalRow(0).values[0].toString());
        }
    }

    // The output layout's text field, in both XML forms, and a field name holding them.
    ClientDataSet ds({data::stringField("AGN_Nome", 50), data::integerField(QStringLiteral("COD\u0001X"))});
    ds.createDataSet();
    ds.appendRecord({QStringLiteral("A\u0001B\u001FC\u00E7"), 1});
    ds.mergeChangeLog();
    // Both control characters in the value are written as blanks, giving "A B C" before the c
    // cedilla's UTF-8 bytes.
    EXPECT_EQ(data::packetBytes(ds), kHead +
                                         "<FIELD attrname=\"AGN_Nome\" fieldtype=\"string\" WIDTH=\"50\"/>"
                                         "<FIELD fieldname=\"COD X\" attrname=\"COD_X\" fieldtype=\"i4\"/>" +
                                         kMiddle + "<ROW AGN_Nome=\"A B C\xC3\xA7\" COD_X=\"1\"/>" + kTail);
    const QByteArray ansi = data::packetBytes(ds, PacketFormat::AnsiXml);
    EXPECT_TRUE(ansi.contains("<ROW AGN_Nome=\"A B C\xE7\" COD_X=\"1\"/>")) << ansi.constData();
    for (PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::AnsiXml}) {
        SCOPED_TRACE(int(format));
        ClientDataSet back = data::packetFromBytes(data::packetBytes(ds, format));
        back.first();
        EXPECT_EQ(back.field(1).name, QStringLiteral("COD X"));
        EXPECT_EQ(back.value(0), Value(QStringLiteral("A B C\u00E7")));
    }
}

// An XML processor other than ours agrees that a written packet holding such characters is
// well-formed; and it does refuse the raw control character the writer used to leave.
TEST(PacketWrite, XmllintFindsWrittenPacketsWellFormed)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint is missing: install libxml2-utils (see scripts/deps)";
    // Returns an empty string only when xmllint exits normally with code 0 and prints nothing on
    // stderr; otherwise it returns a reason.
    auto check = [&](const QString& path) {
        QProcess process;
        process.start(xmllint, {QStringLiteral("--noout"), path});
        // Waits up to 60000 ms for xmllint before giving up.
        if (!process.waitForFinished(60000))
            return QStringLiteral("xmllint did not finish");
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return QStringLiteral("exit %1: %2").arg(process.exitCode()).arg(errors);
        return errors;
    };
    QTemporaryDir dir;
    QFile raw(dir.filePath("RAW.XML"));
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    // A packet with a raw 0x01 in a value, written by hand. xmllint must reject it, which shows
    // that the checker below really detects such characters.
    raw.write(utf8Packet("<ROW AGN_Nome=\"a\x01"
                         "b\" BEXE_Codigo=\"1\"/>"));
    raw.close();
    EXPECT_FALSE(check(raw.fileName()).isEmpty()) << "xmllint took a raw control character";

    // Control characters also go into a nested field's name, its inner field's name and its inner
    // value, so every place a name or text is written gets checked.
    const std::vector<data::FieldDef> inner = {data::stringField(QStringLiteral("D\u0002"), 10)};
    ClientDataSet items(inner);
    items.createDataSet();
    items.appendRecord({QStringLiteral("x\u0003y")});
    data::FieldDef nested = data::typedField(QStringLiteral("IT\u0004"), data::FieldType::Nested);
    nested.children = inner;
    ClientDataSet ds({data::stringField(QStringLiteral("N\tOME"), 50),
                      data::typedField("W", data::FieldType::WideString, 20), data::integerField("COD"),
                      nested});
    ds.createDataSet();
    // The text value mixes control characters with TAB, CR, LF and every escaped character. The
    // wide value holds U+FFFF, a lone high surrogate and a valid pair.
    ds.appendRecord({QStringLiteral("\u0000\u0001\u0008\u000B\u000C\u001F \t\r\n<&>\"'\\ ok"),
                     QStringLiteral("\uFFFF") + QChar(0xDBFF) + QStringLiteral("\U0001F600"), 1,
                     data::packetBytes(items, PacketFormat::Binary)});
    ds.mergeChangeLog();
    for (PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::AnsiXml}) {
        SCOPED_TRACE(int(format));
        const QString path = dir.filePath(QStringLiteral("P%1.XML").arg(int(format)));
        data::savePacket(ds, path, format);
        EXPECT_EQ(check(path), QString());
        // Loading the file back must also work and give the one row.
        const ClientDataSet back = data::loadPacket(path);
        EXPECT_EQ(back.physicalRowCount(), 1);
    }
}

namespace {

// Three records of a court table whose descriptions are 250 "&" each, written as "&amp;".
ClientDataSet ampersandTable()
{
    // Three string fields and three rows give 9 values, matching the 3 records and 9 values that
    // bounds are built from later.
    ClientDataSet ds({data::stringField("EXERCICIO", 4), data::stringField("DESTREC_CODIGO", 6),
                      data::stringField("DESTREC_DESCRICAO", 250)});
    ds.createDataSet();
    for (const char* codigo : {"000001", "000002", "000003"})
        ds.appendRecord({"2019", codigo, QString(250, u'&')});
    ds.mergeChangeLog();
    return ds;
}

// The dataset written to path whole (savePacket) or record by record (PacketFileWriter).
void writeWithin(const ClientDataSet& ds, const QString& path, PacketFormat format, bool byRecord,
                 const data::PacketBounds& bounds)
{
    if (!byRecord) {
        data::savePacket(ds, path, format, bounds);
        return;
    }
    // The file writer takes the field definitions up front, then each physical row in order;
    // commit ends the write.
    data::PacketFileWriter writer(ds.fieldDefs(), path, format, bounds);
    for (int r = 0; r < ds.physicalRowCount(); ++r)
        writer.append(ds.physicalRow(r).values);
    writer.commit();
}

// 1234567 as "1.234.567".
QString thousands(qint64 n)
{
    // "1234567" gets a dot before index 4 and then before index 1, giving "1.234.567"; the loop
    // stops once i is no longer positive.
    QString digits = QString::number(n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u'.');
    return digits;
}

QString refusal(const QString& path, const data::PacketBounds& b, bool oldFile)
{
    // The exact refusal text, with each bound in dotted thousands. The last sentence is added only
    // when a file already stood at path.
    return QStringLiteral(
               "O arquivo \"%1\" não foi gravado: ficaria grande demais para um pacote de dados (o "
               "limite é de %2 bytes, %3 registros e %4 valores), e o programa não conseguiria "
               "lê-lo de novo.%5")
        .arg(path, thousands(b.fileBytes), thousands(b.rows), thousands(b.values),
             oldFile ? QStringLiteral(" O arquivo que já existia com esse nome não foi alterado.")
                     : QString());
}

} // namespace

// A packet the readers would refuse is not written, in any form, whole or record by record:
// its records and values are counted before the temporary file is made, its bytes as they go
// out. The user reads which file and which bounds; the file on disk stays as it was (or none
// is made) and no temporary is left. At every bound the packet is written and reads back.
// (The bounds are lowered to the packet's own size, records and values.)
TEST(PacketWrite, NothingIsWrittenPastTheBoundsTheReadersKeep)
{
    const ClientDataSet table = ampersandTable();
    QTemporaryDir dir;
    const QString path = dir.filePath("DESTINACAO_RECURSO_2019.XML");
    const QByteArray old = "older file";
    struct Form {
        PacketFormat format;
        bool byRecord;
    };
    for (const Form form : {Form{PacketFormat::Utf8Xml, false}, Form{PacketFormat::AnsiXml, false},
                            Form{PacketFormat::Binary, false}, Form{PacketFormat::Utf8Xml, true},
                            Form{PacketFormat::AnsiXml, true}}) {
        // The exact bytes of this form, from which each case's bounds are taken; a write that goes
        // through must produce them.
        const QByteArray bytes = data::packetBytes(table, form.format);
        for (const testsupport::LimiteDoPacote& c : testsupport::kLimitesDoPacote) {
            SCOPED_TRACE(testing::Message()
                         << int(form.format) << (form.byRecord ? " by record, " : ", ") << c.nome);
            // Each case starts from the same old file, so a refused write can be checked to have
            // left it unchanged.
            port::writeFileAtomic(path, old);
            // Bounds built from the packet's own size, its 3 records and its 9 values. When
            // c.passa() is false the write must succeed, otherwise it must throw.
            const data::PacketBounds bounds = c.para(bytes.size(), 3, 9);
            if (!c.passa()) {
                writeWithin(table, path, form.format, form.byRecord, bounds);
                EXPECT_TRUE(fileBytes(path) == bytes);
                EXPECT_EQ(data::loadPacket(path).recordCount(), 3);
            } else {
                try {
                    writeWithin(table, path, form.format, form.byRecord, bounds);
                    ADD_FAILURE() << "written";
                } catch (const data::PacketError& e) {
                    // The cause must be TooLarge and the message must name the path and all three
                    // bounds.
                    EXPECT_EQ(e.cause(), data::PacketError::Cause::TooLarge);
                    EXPECT_EQ(QString::fromUtf8(e.what()), refusal(path, bounds, true));
                }
                EXPECT_EQ(fileBytes(path), old);
            }
            // Only the target file is left after success or refusal, so no temporary is left in
            // either case.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"DESTINACAO_RECURSO_2019.XML"});
        }

        SCOPED_TRACE(testing::Message()
                     << int(form.format) << (form.byRecord ? " by record, " : ", ") << "with no file before");
        QFile::remove(path);
        // A row bound of 2 against 3 records must refuse the write even with the byte and value
        // bounds met exactly.
        const data::PacketBounds bounds{.fileBytes = bytes.size(), .rows = 2, .values = 9};
        try {
            writeWithin(table, path, form.format, form.byRecord, bounds);
            ADD_FAILURE() << "written";
        } catch (const data::PacketError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), refusal(path, bounds, false));
        }
        // With no file before, a refusal creates none, and the message omits the sentence about an
        // existing file.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
    }
}

// A packet of many chunks is stopped at the chunk that passes the byte bound, while the chunk
// before it may still be going to the disk.
TEST(PacketWrite, ThePassingChunkStopsALargePacket)
{
    const ClientDataSet ds = largeLayout(false);
    QTemporaryDir dir;
    const QString path = dir.filePath("EMPENHO.XML");
    const QByteArray old = "older file";
    // 2 << 20 is 2,097,152 bytes, well below the packet of over 4 MiB, while 60000 rows and 180000
    // values stay far under their bounds, so only the byte bound can stop the write.
    const data::PacketBounds bounds{.fileBytes = 2 << 20, .rows = 1'000'000, .values = 10'000'000};
    for (const bool byRecord : {false, true}) {
        SCOPED_TRACE(byRecord);
        port::writeFileAtomic(path, old);
        // Both savePacket and the record-by-record writer must throw before replacing the old
        // file.
        EXPECT_THROW(writeWithin(ds, path, PacketFormat::Utf8Xml, byRecord, bounds), data::PacketError);
        EXPECT_EQ(fileBytes(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"EMPENHO.XML"});
    }
}

// The records of nested datasets count as the readers count them: one record holding three
// nested ones is four records and five values.
TEST(PacketWrite, NestedRecordsCountTowardsTheBounds)
{
    data::FieldDef nested = data::typedField("ITENS", data::FieldType::Nested);
    nested.children = {data::integerField("N")};
    ClientDataSet items({data::integerField("N")});
    items.createDataSet();
    for (int n : {1, 2, 3})
        items.appendRecord({n});
    items.mergeChangeLog();
    ClientDataSet ds({data::integerField("COD"), nested});
    ds.createDataSet();
    // One outer record holding three nested ones: 4 records, and 5 values (COD, the nested field
    // and three N).
    ds.appendRecord({1, data::packetBytes(items, PacketFormat::Binary)});
    ds.mergeChangeLog();

    QTemporaryDir dir;
    const QString path = dir.filePath("ITENS.XML");
    constexpr qint64 kBytes = 1 << 20;
    for (PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::AnsiXml, PacketFormat::Binary}) {
        SCOPED_TRACE(int(format));
        // Each of these bounds is one below the count the readers see, so both saves must be
        // refused.
        const data::PacketBounds records{.fileBytes = kBytes, .rows = 3, .values = 100};
        const data::PacketBounds values{.fileBytes = kBytes, .rows = 100, .values = 4};
        EXPECT_THROW(data::savePacket(ds, path, format, records), data::PacketError);
        EXPECT_THROW(data::savePacket(ds, path, format, values), data::PacketError);
        // Neither refused save made a file, since no file stood at the path before.
        EXPECT_FALSE(QFile::exists(path));
        // Exactly 4 records and 5 values are allowed, so the counts are inclusive at the bound.
        data::savePacket(ds, path, format, {.fileBytes = kBytes, .rows = 4, .values = 5});
        const ClientDataSet back = data::loadPacket(path);
        ASSERT_EQ(back.recordCount(), 1);
        EXPECT_EQ(data::packetFromBytes(back.physicalRow(0).values[1].toBytes()).recordCount(), 3);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ITENS.XML"});
        // Removed so the next format again starts with no file at the path.
        QFile::remove(path);
    }
}
