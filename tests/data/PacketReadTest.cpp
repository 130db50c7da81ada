/*
 * Tests reading packets in their three forms (UTF-8 XML, ANSI XML and binary): round trips of
 * every field type, the exact value texts, other producers' layouts, and the refusal of damaged,
 * oversized or ambiguous packets with their Portuguese and English messages. Helpers build
 * datasets (everyType, withNested) and hand-made packet bytes (kSmall, wideRow, timeRow, binaryOf,
 * binaryHeader, xmlWith). The tests change these one edit at a time and feed them to
 * packetFromBytes, loadPacket or forEachPacketRecord. Memory bounds are checked in a forked child
 * under an address-space cap. Cut saves are staged with extended attributes and testsupport's
 * armed call failures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "data/Packet.h"
#include "data/PacketText.h"
#include "port/AtomicFile.h"
#include "port/DateText.h"
#include "support/FalhasDoSistema.h"
#include "support/FusoHorario.h"

using data::ClientDataSet;
using data::FieldDef;
using data::FieldType;
using data::PacketFormat;
using db::Value;

namespace {

// The message of the PacketError a damaged packet is refused with ("<accepted>" when it is read).
QString refusal(const QByteArray& bytes)
{
    // Only PacketError is caught. Any other exception escapes and fails the test, so a case that
    // throws the wrong type is never counted as a refusal.
    try {
        data::packetFromBytes(bytes);
    } catch (const data::PacketError& e) {
        return e.message();
    }
    return QStringLiteral("<accepted>");
}

// One field of every type of the grammar, with a row of values and a row without any.
ClientDataSet everyType()
{
    // The order matters: the values appended below follow it position by position, and f[13] is
    // reached by index.
    std::vector<FieldDef> f = {
        data::stringField("S", 20),
        data::typedField("WS", FieldType::WideString, 10),
        data::typedField("I1", FieldType::ShortInt),
        data::typedField("I2", FieldType::SmallInt),
        data::typedField("I4", FieldType::Integer),
        data::typedField("I8", FieldType::LargeInt),
        data::typedField("U1", FieldType::Byte),
        data::typedField("U2", FieldType::Word),
        data::typedField("U4", FieldType::LongWord),
        data::typedField("BO", FieldType::Boolean),
        data::typedField("R8", FieldType::Float),
        data::typedField("R4", FieldType::Single),
        data::fixedField("FX", 15, 2),
        data::fixedField("FF", 18, 4),
        data::typedField("DT", FieldType::Date),
        data::typedField("TM", FieldType::Time),
        data::typedField("DTM", FieldType::DateTime),
        data::typedField("SDT", FieldType::SqlDateTime),
        data::typedField("SDO", FieldType::SqlDateTimeOffset),
        data::typedField("ME", FieldType::Memo),
        data::typedField("WM", FieldType::WideMemo),
        data::typedField("BL", FieldType::Blob),
        data::typedField("BY", FieldType::Bytes, 4),
    };
    // FF is made by fixedField and then retyped, so the FixedFmt field keeps width 18 and 4
    // decimals. ValueTextsOfTheGrammar looks for exactly fieldtype="fixedFMT" DECIMALS="4"
    // WIDTH="18".
    f[13].type = FieldType::FixedFmt;
    ClientDataSet ds(f);
    ds.createDataSet();
    // Values sit at the edges of their types: -128, -32768, the lowest i4, 2^53 + 1 (which a
    // double cannot hold exactly), the highest ui1, ui2 and ui4, text with XML's special
    // characters, a character outside the Basic Multilingual Plane, CR LF inside a memo, and bytes
    // holding zero.
    ds.appendRecord({QStringLiteral("Açaí <&> \"x\""),
                     QStringLiteral("日本\U0001F600"),
                     -128,
                     -32768,
                     std::int64_t(-2147483647 - 1),
                     std::int64_t(9007199254740993LL),
                     255,
                     65535,
                     std::int64_t(4294967295LL),
                     1,
                     0.1,
                     3.25,
                     port::Decimal::fromUnscaled(-123456, 2),
                     port::Decimal::fromUnscaled(10001, 4),
                     QDate(2019, 12, 31),
                     QTime(13, 45, 30, 250),
                     QDateTime(QDate(2019, 1, 2), QTime(0, 0)),
                     QDateTime(QDate(2019, 1, 2), QTime(8, 5, 1, 7)),
                     QDateTime(QDate(2019, 1, 2), QTime(8, 5, 1), Qt::OffsetFromUTC, -4 * 3600),
                     QStringLiteral("linha 1\r\nlinha 2 ç"),
                     QStringLiteral("wide ✓"),
                     QByteArray("\x00\x01\xFF binário", 12),
                     QByteArray("ab\x00"
                                "c",
                                4)});
    // The second row is appended with no values set, between the full row and the row of zeros, so
    // every type is also written and read without a value.
    ds.append();
    ds.post();
    // The third row holds zeros, empty texts and empty bytes, and a leap day whose last
    // millisecond is kept. ValueTextsOfTheGrammar looks for DTM="20000229T23:59:59999" and
    // BO="FALSE" from this row.
    ds.appendRecord({QString(),
                     QString(),
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0.0,
                     0.0,
                     port::Decimal(),
                     port::Decimal(),
                     QDate(1899, 12, 30),
                     QTime(0, 0),
                     QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59, 999)),
                     QDateTime(QDate(2000, 2, 29), QTime(0, 0)),
                     QDateTime(QDate(2000, 2, 29), QTime(0, 0)),
                     QString(),
                     QString(),
                     QByteArray(),
                     QByteArray()});
    ds.mergeChangeLog();
    return ds;
}

// The same fields and values. With `anyWidth`, the width of a field whose type has none in the
// XML forms (a number, a date, a memo) is not compared.
void expectSameData(const ClientDataSet& a, const ClientDataSet& b, bool anyWidth = false)
{
    // An ASSERT here ends only this helper. The calling test goes on but is already marked failed.
    ASSERT_EQ(a.fieldCount(), b.fieldCount());
    // Fields are compared by position, so a reader that reorders fields, or rows below, fails
    // here.
    for (int i = 0; i < a.fieldCount(); ++i) {
        SCOPED_TRACE(a.field(i).name.toStdString());
        EXPECT_EQ(a.field(i).name, b.field(i).name);
        EXPECT_EQ(a.field(i).type, b.field(i).type);
        const FieldType type = a.field(i).type;
        // Only these types keep their width when anyWidth is set. ValueTextsOfTheGrammar sees
        // WIDTH written on bin.hex and fixedFMT, and RandomDamageNeverCrashes sets anyWidth,
        // because widths of other types may not survive a rewrite.
        if (!anyWidth || type == FieldType::String || type == FieldType::WideString ||
            type == FieldType::Fixed || type == FieldType::FixedFmt || type == FieldType::Bytes) {
            EXPECT_EQ(a.field(i).size, b.field(i).size);
        }
        EXPECT_EQ(a.field(i).decimals, b.field(i).decimals);
    }
    // Row counts must agree before rows are indexed, or physicalRow(r) of b could be past its end.
    ASSERT_EQ(a.physicalRowCount(), b.physicalRowCount());
    for (int r = 0; r < a.physicalRowCount(); ++r)
        for (int i = 0; i < a.fieldCount(); ++i) {
            SCOPED_TRACE(QStringLiteral("row %1 field %2").arg(r).arg(a.field(i).name).toStdString());
            const Value& x = a.physicalRow(r).values[i];
            const Value& y = b.physicalRow(r).values[i];
            // Nullness is checked on its own, so the test does not rest on whether Value's ==
            // tells a null from an empty value.
            EXPECT_EQ(x.isNull(), y.isNull());
            // The streamed texts show both values when they differ, since Value may have no
            // printer of its own in gtest.
            EXPECT_EQ(x, y) << x.toString().toStdString() << " / " << y.toString().toStdString();
        }
}

// Whether a text of the dataset holds a character XML cannot carry.
bool holdsXmlInvalidText(const ClientDataSet& ds)
{
    // Only values held as QString are looked at. The first text with such a character ends the
    // search.
    for (int r = 0; r < ds.physicalRowCount(); ++r)
        for (const Value& v : ds.physicalRow(r).values)
            if (const auto* text = std::get_if<QString>(&v.storage());
                text && data::hasXmlInvalidChars(*text))
                return true;
    return false;
}

// The base packet that most refusal cases edit with QByteArray::replace. It has two fields, a ROW
// holding both (NOME is "João" in UTF-8) and a ROW with COD only, whose NOME is null. Cases also
// cut it at offsets found with indexOf, so its exact bytes matter.
const QByteArray kSmall = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  "
                          "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                          "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"20\"/>"
                          "<FIELD attrname=\"COD\" fieldtype=\"i4\"/>"
                          "</FIELDS><PARAMS/></METADATA><ROWDATA>"
                          "<ROW NOME=\"Jo\xC3\xA3o\" COD=\"1\"/><ROW COD=\"2\"/>"
                          "</ROWDATA></DATAPACKET>";

// A packet of `fields` integer fields F0, F1, ... and one ROW holding each; `repeat` adds
// the last field once more at the end of the ROW.
QByteArray wideRow(int fields, bool repeat)
{
    QByteArray metadata;
    QByteArray row = "<ROW";
    // Each Fi holds the value i, so a test can check that the last field reads as fields - 1.
    for (int i = 0; i < fields; ++i) {
        metadata += "<FIELD attrname=\"F" + QByteArray::number(i) + "\" fieldtype=\"i4\"/>";
        row += " F" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
    }
    // The repeat comes after every other attribute. To see it, a reader must remember all of the
    // ROW's attributes, not only the one before. With 40 fields the repeated name is F39.
    if (repeat)
        row += " F" + QByteArray::number(fields - 1) + "=\"0\"";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  "
           "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" +
           metadata + "</FIELDS><PARAMS/></METADATA><ROWDATA>" + row + "/></ROWDATA></DATAPACKET>";
}

// A packet of one time field TM whose one ROW holds the text.
QByteArray timeRow(const char* text)
{
    // The text goes into the attribute unescaped, so a caller can give any time text, including
    // ones the reader must refuse.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  "
                      "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                      "<FIELD attrname=\"TM\" fieldtype=\"time\"/>"
                      "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW TM=\"") +
           text + "\"/></ROWDATA></DATAPACKET>";
}

// Little-endian bytes of a number, as the binary form stores it.
template <typename T> QByteArray le(T v)
{
    // The argument's type sets the width, since sizeof v bytes are copied: le(quint8(1)) is one
    // byte and le(qint64(1)) is eight.
    return QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
}

QByteArray fixedBytes(__int128 mantissa, quint8 scale)
{
    // A 128-bit mantissa as its high 64 bits, then its low 64 bits, then the scale byte: 17 bytes.
    // For example, fixedBytes(-1, 2) is sixteen 0xFF bytes followed by 02, because the shift keeps
    // the sign.
    return le(qint64(mantissa >> 64)) + le(quint64(mantissa)) + le(scale);
}

QByteArray dateTimeBytes(const QDate& date, qint32 ms, quint8 hasOffset, qint32 offset)
{
    // A Julian day in 8 bytes, milliseconds since midnight in 4, an offset flag in 1 and the
    // offset in seconds in 4. The accepted cases below read 3600000 ms as 01:00.
    return le(qint64(date.toJulianDay())) + le(ms) + le(hasOffset) + le(offset);
}

// A binary packet of one field V of the type and width and one row holding the value,
// given as the bytes the form stores.
QByteArray binaryOf(FieldType type, int width, const QByteArray& value)
{
    // The 8-byte signature, a field count of 1, and the name V as length and text. Then come the
    // type byte, the width, decimals 0, a zero byte, an empty text and a row count of 1, as
    // binaryHeader lays out each field. Two bytes, 0 and 1, precede the value given.
    return QByteArray("ZDSPKT1\0", 8) + le(quint32(1)) + le(quint32(1)) + "V" + le(quint8(type)) +
           le(qint32(width)) + le(qint32(0)) + le(quint8(0)) + le(quint32(0)) + le(quint64(1)) +
           le(quint8(0)) + le(quint8(1)) + value;
}

QByteArray textBytes(const QByteArray& utf8)
{
    // A text as its 32-bit byte length followed by its UTF-8 bytes. Tests search binary packets
    // for these to find a name in place. For example, textBytes("BL") is 02 00 00 00 'B' 'L'.
    return le(quint32(utf8.size())) + utf8;
}

ClientDataSet withNested()
{
    // The outer field's children list the same definitions as the inner dataset, and a
    // damaged-packet case depends on them matching.
    const std::vector<FieldDef> itemFields = {data::integerField("SEQ"), data::stringField("DESCR", 20)};
    ClientDataSet items(itemFields);
    items.createDataSet();
    items.appendRecord({1, QStringLiteral("Caneta & lápis")});
    items.appendRecord({2, db::Value()});
    items.mergeChangeLog();
    FieldDef nested = data::typedField("ITENS", FieldType::Nested);
    nested.children = itemFields;
    ClientDataSet ds({data::integerField("NUM"), nested});
    ds.createDataSet();
    // The nested value is the inner dataset's own binary packet, held in the row as bytes.
    ds.appendRecord({10, data::packetBytes(items, PacketFormat::Binary)});
    // A null nested value. The XML form writes this row as <ROW NUM="11"/>, with no ITENS element.
    ds.appendRecord({11, db::Value()});
    ds.mergeChangeLog();
    return ds;
}

} // namespace

TEST(PacketRead, EveryTypeRoundTripsInEachForm)
{
    const ClientDataSet ds = everyType();
    // The ANSI form is left out of this loop, because the wide texts do not fit in it. It is
    // checked below with narrowed texts.
    for (PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::Binary}) {
        SCOPED_TRACE(int(format));
        const QByteArray bytes = data::packetBytes(ds, format);
        // The bytes must also be recognised as the form they were written in, before they are
        // compared as data.
        EXPECT_EQ(data::detectPacketFormat(bytes), format);
        expectSameData(ds, data::packetFromBytes(bytes));
    }
    // The ANSI form keeps what Windows-1252 can hold: the same data without the wide texts.
    ClientDataSet narrow = ds;
    // The edits are made with logging off, so the rows compared afterwards hold the new texts
    // directly.
    narrow.setLogChanges(false);
    for (narrow.first(); !narrow.eof(); narrow.next()) {
        narrow.edit();
        // Every record's wide texts become plain ASCII. The second row's null WS and WM become
        // texts too, and the comparison then expects them back.
        narrow.setValue("WS", QStringLiteral("wide"));
        narrow.setValue("WM", QStringLiteral("wide"));
        narrow.post();
    }
    expectSameData(narrow, data::packetFromBytes(data::packetBytes(narrow, PacketFormat::AnsiXml)));
}

// A date-time without an offset is a wall clock: on a machine whose zone skipped that midnight
// (a daylight-saving time beginning) it reads, converts and writes as it stands, in every form.
TEST(PacketRead, DateTimesOfAMidnightTheZoneSkippedTravelAsTheyStand)
{
    // DTM is a bare date and SDT half an hour after that midnight. Both must come back unshifted
    // in zones where that midnight does not exist.
    const QByteArray packet = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA>"
                              "<FIELDS><FIELD attrname=\"DTM\" fieldtype=\"dateTime\"/>"
                              "<FIELD attrname=\"SDT\" fieldtype=\"SQLdateTime\"/></FIELDS><PARAMS/></METADATA>"
                              "<ROWDATA><ROW DTM=\"20181104\" SDT=\"20181104T00:30:00000\"/></ROWDATA></DATAPACKET>";
    for (const char* zona : testsupport::kZonasComMeiaNoiteAusente) {
        SCOPED_TRACE(zona);
        testsupport::ComFusoHorario fuso(zona);
        ClientDataSet ds = data::packetFromBytes(packet);
        ds.first();
        // The text shows the stored midnight, not an hour moved by the zone.
        EXPECT_EQ(ds.value("DTM").toString().toStdString(), "04/11/2018 00:00:00");
        EXPECT_EQ(ds.value("SDT").toString().toStdString(), "04/11/2018 00:30:00");
        // Compared with port::wallClock's value, so the stored value, not only its text, is the
        // wall clock as written.
        EXPECT_EQ(ds.value("SDT"), Value(port::wallClock(QDate(2018, 11, 4), QTime(0, 30))));
        // A date stored in a date-time field is that day's midnight.
        ds.appendRecord({QDate(2018, 11, 4), QDate(2017, 10, 15)});
        ds.first();
        for (PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::Binary, PacketFormat::AnsiXml}) {
            SCOPED_TRACE(int(format));
            // Written in the form, read back, and written as the plain text to look at.
            const QByteArray bytes = data::packetBytes(data::packetFromBytes(data::packetBytes(ds, format)));
            for (const char* piece : {"<ROW DTM=\"20181104\" SDT=\"20181104T00:30:00000\"/>",
                                      " DTM=\"20181104\" SDT=\"20171015\"/>"})
                EXPECT_TRUE(bytes.contains(piece)) << piece << "\n" << bytes.toStdString();
        }
    }
}

TEST(PacketRead, ValueTextsOfTheGrammar)
{
    const QByteArray bytes = data::packetBytes(everyType());
    // Each piece pins one rule. Times are HH:MM:SS with the milliseconds joined without a
    // separator ("13:45:30250"). Dates are YYYYMMDD, and a date-time at midnight is the date
    // alone. An offset is written as ±HH:MM, booleans in capitals, and bytes in base64: "ab\0c"
    // becomes "YWIAYw==".
    for (const char* piece : {" I1=\"-128\"", " U4=\"4294967295\"", " BO=\"TRUE\"", " R8=\"0.1\"",
                              " R4=\"3.25\"", " FX=\"-1234.56\"", " FF=\"1.0001\"", " DT=\"20191231\"",
                              " TM=\"13:45:30250\"", " DTM=\"20190102\"", " SDT=\"20190102T08:05:01007\"",
                              " SDO=\"20190102T08:05:01000-04:00\"", " DTM=\"20000229T23:59:59999\"",
                              " BO=\"FALSE\"", "fieldtype=\"fixedFMT\" DECIMALS=\"4\" WIDTH=\"18\"",
                              "attrname=\"BY\" fieldtype=\"bin.hex\" WIDTH=\"4\"", " BY=\"YWIAYw==\""}) {
        SCOPED_TRACE(piece);
        EXPECT_TRUE(bytes.contains(piece));
    }
}

TEST(PacketRead, ByteOrderMarkMissingEncodingAndOtherProducersLayout)
{
    // Base64 broken into lines, as other producers write long blobs.
    const QByteArray blob = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                            "<FIELD attrname=\"B\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/>"
                            "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW B=\"YWJj&#013;&#010;ZGVm\"/>"
                            "</ROWDATA></DATAPACKET>";
    ClientDataSet b = data::packetFromBytes(blob);
    b.first();
    EXPECT_EQ(b.value("B"), Value(QByteArray("abcdef")));

    // The reading that every layout in the cases below must match.
    ClientDataSet plain = data::packetFromBytes(kSmall);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray ascii = kSmall;
    // Without an encoding the packet is read as ANSI, so ã is replaced by ASCII. This leaves no
    // character whose reading depends on the encoding.
    ascii.replace(" encoding=\"UTF-8\"", "");
    ascii.replace("Jo\xC3\xA3o", "Joao");
    QByteArray spaced = kSmall;
    // A line break and indentation between every pair of tags, and COD's attribute split by a
    // newline and tab, with blanks around = and single quotes.
    spaced.replace("><", ">\r\n   <");
    spaced.replace(" COD=\"1\"", "\n\tCOD = '1'");
    // The two ANSI cases give ã as the single byte E3, its Windows-1252 code, which must read as
    // the same ã. The byte-order mark alone must mean UTF-8 even where no encoding is named.
    const std::vector<Case> cases = {
        {"byte-order mark", "\xEF\xBB\xBF" + kSmall},
        {"byte-order mark and no encoding",
         "\xEF\xBB\xBF" + QByteArray(kSmall).replace(" encoding=\"UTF-8\"", "")},
        {"encoding in lower case", QByteArray(kSmall).replace("UTF-8", "utf-8")},
        {"blanks around the encoding's =",
         QByteArray(kSmall).replace(" encoding=\"UTF-8\"", "\r\n\tencoding\t=\r\n'UTF-8'")},
        {"whitespace and line breaks", spaced},
        {"no declaration: ANSI",
         QByteArray(kSmall).mid(kSmall.indexOf("<DATAPACKET")).replace("\xC3\xA3", "\xE3")},
        {"declaration without encoding: ANSI",
         QByteArray(kSmall).replace(" encoding=\"UTF-8\"", "").replace("\xC3\xA3", "\xE3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientDataSet ds = data::packetFromBytes(c.bytes);
        expectSameData(plain, ds);
    }
    ClientDataSet a = data::packetFromBytes(ascii);
    a.first();
    EXPECT_EQ(a.value("NOME"), Value("Joao"));
    // Both ROWs are records; the second has a null NOME.
    EXPECT_EQ(a.recordCount(), 2);
}

TEST(PacketRead, LoadsFromFilesAndReportsMissingOnes)
{
    QTemporaryDir dir;
    const ClientDataSet ds = everyType();
    for (PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::AnsiXml, PacketFormat::Binary}) {
        // One file per form, named by the enum's number, so one form's file cannot be read in
        // place of another's.
        const QString path = dir.filePath(QStringLiteral("P%1.XML").arg(int(format)));
        data::savePacket(ds, path, format);
        // Three physical rows: the full one, the empty one and the one of zeros.
        EXPECT_EQ(data::loadPacket(path).physicalRowCount(), 3);
    }
    try {
        data::loadPacket(dir.filePath("NADA.XML"));
        // Reached only if loadPacket returns, since a missing file must throw.
        FAIL();
    } catch (const data::PacketError& e) {
        EXPECT_TRUE(e.message().contains("NADA.XML"));
        // Cause::Missing tells a missing file apart from a damaged one, and what() is the
        // Portuguese text for the user.
        EXPECT_EQ(e.cause(), data::PacketError::Cause::Missing);
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(dir.filePath("NADA.XML")));
    }
}

// A file walked record by record gives what the loaded dataset shows, in its order: an edited
// record with its new values, a deleted one not at all, an appended one last. A damaged file
// is refused as loadPacket refuses it.
TEST(PacketRead, AFileWalkedRecordByRecordGivesWhatTheLoadedDatasetShows)
{
    QTemporaryDir dir;
    ClientDataSet ds({data::stringField("NOME", 20), data::fixedField("VALOR", 15, 2)});
    ds.createDataSet();
    // After the merge below, A, B and C are the saved data. The changes after it are the edit, the
    // removal and the append that the file must show.
    ds.appendRecord({"A", Value(port::Decimal::fromUnscaled(150, 2))});
    ds.appendRecord({"B", Value(port::Decimal::fromUnscaled(200, 2))});
    ds.appendRecord({"C", Value(port::Decimal::fromUnscaled(325, 2))});
    ds.mergeChangeLog();
    ds.locate("NOME", "B");
    ds.edit();
    ds.setValue("NOME", "B2");
    ds.post();
    ds.locate("NOME", "C");
    ds.remove();
    ds.appendRecord({"D", Value()});
    // Shows a record as NOME=VALOR. A null VALOR prints as empty, so D shows as "D=", and decimals
    // keep their scale, so 1.50 shows as "1.50".
    const auto shown = [](const data::RecordView& r) {
        return r.value(QStringLiteral("NOME")).toString() + u'=' +
               r.value(QStringLiteral("VALOR")).toString();
    };
    for (PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::AnsiXml, PacketFormat::Binary}) {
        SCOPED_TRACE(int(format));
        const QString path = dir.filePath(QStringLiteral("P%1.XML").arg(int(format)));
        // The dataset is saved with the later edit, removal and append not merged, so each form
        // must carry them.
        data::savePacket(ds, path, format);
        QStringList loaded;
        const ClientDataSet back = data::loadPacket(path);
        for (int i = 0; i < back.recordCount(); ++i)
            loaded.append(shown(back.recordAt(i)));
        QStringList walked;
        // forEachPacketRecord reads the file on its own, without a ClientDataSet, and must agree
        // with loadPacket's records in count and order.
        data::forEachPacketRecord(path, [&](const data::RecordView& r) { walked.append(shown(r)); });
        EXPECT_EQ(walked, loaded);
        EXPECT_EQ(walked, (QStringList{"A=1.50", "B2=2.00", "D="}));
    }
    const QString damaged = dir.filePath(QStringLiteral("DANIFICADO.XML"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The XML packet without its last 20 bytes, so the damage is at the end of the file. The walk
    // must still throw rather than stop quietly at the last whole record.
    file.write(data::packetBytes(ds).chopped(20));
    file.close();
    int records = 0;
    EXPECT_THROW(data::forEachPacketRecord(damaged, [&](const data::RecordView&) { ++records; }),
                 data::PacketError);
    // A missing file is refused by the walk as it is by loadPacket.
    EXPECT_THROW(
        data::forEachPacketRecord(dir.filePath(QStringLiteral("NADA.XML")), [](const data::RecordView&) {}),
        data::PacketError);
}

// Damaged packet files of every form are refused with a Portuguese text for the user that
// names the file and the place of the damage (what()), the English detail kept in message(),
// and the file is left as it was.
TEST(PacketRead, DamagedFilesAreRefusedInPortuguese)
{
    QTemporaryDir dir;
    const ClientDataSet ds = everyType();
    struct Dano {
        const char* nome;
        std::function<QByteArray(const QByteArray&)> aplicar;
    };
    // Four kinds of damage, each applied to every form. The packet is cut in half or loses its
    // last byte, five bytes (control bytes and XML's special characters) are put in the middle, or
    // the first 4 bytes are zeroed, which spoils both the binary signature and the XML start.
    const std::vector<Dano> danos{
        {"cut in half", [](const QByteArray& b) { return b.first(b.size() / 2); }},
        {"last byte gone", [](const QByteArray& b) { return b.chopped(1); }},
        {"bytes added in the middle",
         [](const QByteArray& b) { return QByteArray(b).insert(b.size() / 2, "\x01\x02<\"&"); }},
        {"first bytes zeroed",
         [](const QByteArray& b) { return QByteArray(b).replace(0, 4, QByteArray(4, '\0')); }},
    };
    for (PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::AnsiXml, PacketFormat::Binary}) {
        const QByteArray boa = data::packetBytes(ds, format);
        for (const Dano& d : danos) {
            SCOPED_TRACE(std::to_string(int(format)) + " " + d.nome);
            // The same path each time. Opening with WriteOnly truncates, so each case's file holds
            // only its own bytes.
            const QString caminho = dir.filePath(QStringLiteral("DANIFICADO.XML"));
            const QByteArray bytes = d.aplicar(boa);
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
            try {
                (void)data::loadPacket(caminho);
                ADD_FAILURE() << "read as good";
            } catch (const data::PacketError& e) {
                const QString texto = QString::fromUtf8(e.what());
                EXPECT_EQ(e.cause(), data::PacketError::Cause::Damaged);
                EXPECT_EQ(e.path(), caminho);
                // The position is never negative, and it is the number quoted as %2 in what().
                EXPECT_GE(e.position(), 0);
                EXPECT_EQ(texto,
                          QStringLiteral("O arquivo \"%1\" está danificado ou não é um pacote de dados "
                                         "válido (defeito na posição %2). O arquivo não foi lido nem "
                                         "alterado.")
                              .arg(caminho)
                              .arg(e.position()));
                // message() keeps the English detail after the path, in the form "<path>: Invalid
                // ...".
                EXPECT_TRUE(e.message().startsWith(caminho + QStringLiteral(": Invalid")))
                    << e.message().toStdString();
            }
            // Reopening the file to read it checks that the refused file kept its damaged bytes,
            // since loading must never rewrite it.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), bytes);
        }
    }
    // Bytes of no file (a server's answer) are named as such.
    try {
        (void)data::packetFromBytes("<DATAPACKET");
        ADD_FAILURE() << "read as good";
    } catch (const data::PacketError& e) {
        // With no file behind the bytes, the message speaks of data received instead of naming a
        // file.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("Os dados recebidos estão danificados ou não são um pacote de dados válido")))
            << e.what();
    }
}

namespace {

// How a load ended in a child process whose address space is capped at `megabytes` more than
// the parent's: "refused: <what()>", "accepted", or "out of memory". Under AddressSanitizer,
// whose shadow memory no cap allows, the load runs in the test's own process instead.
std::string loadWithin(const QString& path, long megabytes)
{
    // bad_alloc is its own outcome, so a reader that allocates what a packet declares shows up as
    // "out of memory" under the cap, not as a refusal.
    const auto load = [&path]() -> std::string {
        try {
            (void)data::loadPacket(path);
        } catch (const data::PacketError& e) {
            return "refused: " + std::string(e.what());
        } catch (const std::bad_alloc&) {
            return "out of memory";
        }
        return "accepted";
    };
#if defined(__SANITIZE_ADDRESS__)
    (void)megabytes;
    return load();
#else
    // A pipe carries the child's outcome back, since the child's memory and results are its own
    // after fork.
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        // The child's current size in pages, the first number in /proc/self/statm. If it cannot be
        // read, the cap is the given megabytes alone.
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        // For example, 50,000 pages of 4096 bytes (204,800,000 bytes) plus 160 MiB (167,772,160
        // bytes) give a cap of 372,572,160 bytes.
        const rlim_t cap = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(megabytes) * 1024 * 1024;
        const rlimit limit{cap, cap};
        // With the address space capped, an allocation past the cap fails in the child, where
        // operator new then throws bad_alloc.
        setrlimit(RLIMIT_AS, &limit);
        const std::string outcome = load();
        const ssize_t written = ::write(pipe[1], outcome.data(), outcome.size());
        // _exit skips the atexit handlers and static destructors inherited from the test process.
        // The exit code says only whether the outcome was written whole.
        _exit(written == ssize_t(outcome.size()) ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string outcome;
    char buffer[512];
    // The parent closed its write end above, so read returns end of file once the child exits. If
    // the parent kept that end open, the loop would never end.
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        outcome.append(buffer, std::size_t(n));
    ::close(pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal reports that signal instead of a partial outcome text.
    if (!WIFEXITED(status))
        return "child ended by signal " + std::to_string(WTERMSIG(status));
    return outcome;
#endif
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT in this void helper ends only the helper; the calling test goes on with a failure
    // already recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A path that cannot be opened gives the text "<unreadable>", which no packet's bytes equal,
    // so comparisons with it fail visibly.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A binary packet of `fields` string fields F0, F1, ... declaring `rows` records, followed by
// `body` (the bytes of its rows, as many as the test wants to give).
QByteArray binaryHeader(quint32 fields, quint64 rows, const QByteArray& body = {})
{
    // Each field is a String of width 10 with decimals 0, a zero byte and an empty text, as
    // binaryOf lays out V. The row count is 64 bits, so a header can declare far more rows than
    // the bytes that follow.
    QByteArray b = QByteArray("ZDSPKT1\0", 8) + le(fields);
    for (quint32 i = 0; i < fields; ++i)
        b += textBytes("F" + QByteArray::number(i)) + le(quint8(FieldType::String)) + le(qint32(10)) +
             le(qint32(0)) + le(quint8(0)) + textBytes("");
    return b + le(rows) + body;
}

// An XML packet of `fields` integer fields F0, F1, ... whose ROWDATA is `rows`.
QByteArray xmlWith(int fields, const QByteArray& rows)
{
    QByteArray metadata;
    // Only the FIELDS are generated; the caller's ROWDATA may name fields or hold rows the fields
    // do not match.
    for (int i = 0; i < fields; ++i)
        metadata += "<FIELD attrname=\"F" + QByteArray::number(i) + "\" fieldtype=\"i4\"/>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  "
           "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" +
           metadata + "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

} // namespace

// A packet that a write in place may have left cut is not read, and the clerk is told why in
// Portuguese: its mark cannot be looked at (a failing disk), or it names a copy of the old
// bytes that is nowhere to be seen. The packet is left as it is.
TEST(PacketRead, APacketThatMayBeCutIsRefusedNamingTheCause)
{
    std::optional<QTemporaryDir> dir;
    // Tries the system temporary folder, then /var/tmp, because some file systems refuse user
    // extended attributes and the test needs them.
    for (const QString& base : {QDir::tempPath(), QStringLiteral("/var/tmp")}) {
        dir.emplace(base + QStringLiteral("/pacote-marcado-XXXXXX"));
        // A test attribute on the folder proves that its file system keeps user attributes before
        // the packet is marked.
        if (dir->isValid() && ::setxattr(QFile::encodeName(dir->path()).constData(), "user.prova", "1", 1, 0) == 0)
            break;
        dir.reset();
    }
    if (!dir)
        GTEST_SKIP() << "no temporary folder keeps user attributes";
    const QString path = dir->filePath(QStringLiteral("PARAM_VUVAD_PCASP.XML"));
    // Saved first, then marked by hand below, so the file is whole and only the mark makes it look
    // cut.
    data::savePacket(everyType(), path, PacketFormat::Binary);
    const QByteArray bytes = fileBytes(path);
    // The mark's text: "1 /", then the path of a copy inside a folder of the temporary directory
    // that is never created.
    const QByteArray mark = "1 /" + QFile::encodeName(dir->path()) + "/sumida/PARAM_VUVAD_PCASP.XML.anterior.tmp";
    // Setting kPreviousContentAttribute by hand makes the packet look like one whose save in place
    // was stopped.
    ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), port::kPreviousContentAttribute, mark.constData(),
                         mark.size(), 0),
              0);
    struct Caso {
        const char* nome;
        std::optional<testsupport::Falha> falha;
        QString causa;
    };
    // In the first case the listed call fails with EIO as testsupport arms it. In the second
    // nothing fails, and the copy the mark names simply does not exist.
    const Caso casos[] = {
        {"the mark cannot be read",
         testsupport::Falha{.passo = 1, .erro = EIO, .daiEmDiante = true, .chamadas = {"fgetxattr"}},
         QStringLiteral("não se pode saber se o arquivo está inteiro, pois a marca que uma gravação interrompida "
                        "deixa nele não pôde ser lida (erro de leitura do disco)")},
        {"the mark names a copy that is nowhere", std::nullopt,
         QStringLiteral("uma gravação interrompida deixou a cópia dos dados anteriores do arquivo em \"%1/sumida/"
                        "PARAM_VUVAD_PCASP.XML.anterior.tmp\" (caminho a partir da raiz do disco), que não pode ser "
                        "alcançada daqui; o arquivo pode estar incompleto, e ele e a cópia ficaram como estavam")
             .arg(dir->path())},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Kept in an optional, so the armed failure lasts only for this case and is reset before
        // fileBytes must read the file normally.
        std::optional<testsupport::FalhaArmada> armada;
        if (caso.falha)
            armada.emplace(*caso.falha);
        try {
            data::loadPacket(path);
            ADD_FAILURE() << "read";
        } catch (const data::PacketError& e) {
            // Here what() and message() carry the same Portuguese text, unlike damaged packets,
            // whose message() is English.
            const QString esperado =
                QStringLiteral("O arquivo \"%1\" não pôde ser lido: %2. O arquivo não foi alterado.").arg(path, caso.causa);
            EXPECT_EQ(e.cause(), data::PacketError::Cause::Unreadable);
            EXPECT_EQ(QString::fromUtf8(e.what()), esperado);
            EXPECT_EQ(e.message(), esperado);
        }
        armada.reset();
        // The marked file keeps its bytes in both cases.
        EXPECT_EQ(fileBytes(path), bytes);
    }
}

// A packet with a second name (another installation's folder), whose save through the first was
// killed once it had marked the file, its copy then removed by hand: the packet is refused
// through both names, the message saying that the copy is no longer there and how to keep the
// packet as it is; the clerk who finds it whole copies it to the copy's place, and both names
// read it, and save it, as it is; nothing stays behind. A copy of other bytes there keeps nothing.
TEST(PacketRead, APacketWhoseCopyWasRemovedIsKeptByACopyOfItInItsPlace)
{
    std::optional<QTemporaryDir> dir;
    for (const QString& base : {QDir::tempPath(), QStringLiteral("/var/tmp")}) {
        dir.emplace(base + QStringLiteral("/pacote-sem-copia-XXXXXX"));
        if (dir->isValid() && ::setxattr(QFile::encodeName(dir->path()).constData(), "user.prova", "1", 1, 0) == 0)
            break;
        dir.reset();
    }
    if (!dir)
        GTEST_SKIP() << "no temporary folder keeps user attributes";
    ASSERT_TRUE(QDir(dir->path()).mkpath(QStringLiteral("a")));
    ASSERT_TRUE(QDir(dir->path()).mkpath(QStringLiteral("b")));
    const QString a = dir->filePath(QStringLiteral("a/PARAM_VUVAD_PCASP.XML"));
    const QString b = dir->filePath(QStringLiteral("b/PARAM_VUVAD_PCASP.XML"));
    // The name of the copy of the old bytes that a save through a makes. The test removes it and
    // later puts files at that name.
    const QString copy = port::previousContentFileName(a);
    data::savePacket(everyType(), a);
    // b is a hard link to a, so both names reach the same bytes and the same extended attributes.
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
    const QByteArray whole = fileBytes(a);
    // The same fields with no rows, so its saved bytes differ from everyType's.
    ClientDataSet other = everyType();
    other.emptyDataSet();

    // The steps of the save on this thread (the packet's bytes are written on another).
    const std::vector<std::string> calls{"fsetxattr", "fsync", "fallocate", "pwrite"};
    std::vector<std::string> steps;
    {
        // Records the steps of one complete save of other, to find where the file gets marked.
        const testsupport::FalhaArmada counting({.chamadas = calls});
        data::savePacket(other, a);
        steps = counting.passos();
    }
    // Puts everyType's bytes back, so whole is again what a and b hold.
    data::savePacket(everyType(), a);
    ASSERT_EQ(fileBytes(b), whole);
    // The first fsetxattr is the step that marks the file.
    const auto marking = std::find(steps.begin(), steps.end(), "fsetxattr");
    ASSERT_NE(marking, steps.end());
    // The save runs in a forked child, so it can be stopped midway without ending the test.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed before the step after the mark's sync.
        const testsupport::FalhaArmada fault({.passo = int(marking - steps.begin()) + 3, .chamadas = calls});
        data::savePacket(other, a);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must have died by a signal. A save that ran to its end would leave no mark to
    // test.
    ASSERT_TRUE(WIFSIGNALED(status));
    // Removing the copy by hand leaves a marked file whose copy is gone.
    ASSERT_TRUE(QFile::remove(copy));

    const QString missing =
        QStringLiteral("uma gravação interrompida deixou a cópia dos dados anteriores do arquivo em \"%1\", e essa "
                       "cópia não está mais lá (foi apagada ou movida); o arquivo pode estar incompleto. Confira-o: "
                       "se ele estiver inteiro, copie-o para \"%1\", e ele passará a ser lido e gravado como está")
            .arg(copy);
    // Both names must be refused the same way, since the mark lies on the shared file, not on a's
    // name.
    for (const QString& name : {a, b}) {
        try {
            data::loadPacket(name);
            ADD_FAILURE() << "read " << name.toStdString();
        } catch (const data::PacketError& e) {
            EXPECT_EQ(e.cause(), data::PacketError::Cause::Unreadable);
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("O arquivo \"%1\" não pôde ser lido: %2. O arquivo não foi alterado.")
                          .arg(name, missing));
        }
        try {
            data::savePacket(other, name);
            ADD_FAILURE() << "saved " << name.toStdString();
        } catch (const port::IoError& e) {
            // IoError's reason() is the same sentence with its first letter in capitals.
            EXPECT_EQ(e.reason(), missing.left(1).toUpper() + missing.mid(1));
        }
    }
    // Neither the refused loads nor the refused saves touched the bytes.
    EXPECT_EQ(fileBytes(a), whole);
    // A file of other's bytes at the copy's place does not match the packet, so b is still
    // refused, and that file is removed again.
    data::savePacket(other, copy);
    EXPECT_THROW(data::loadPacket(b), data::PacketError);
    ASSERT_TRUE(QFile::remove(copy));

    // A copy of the packet's own bytes in the copy's place. Both names now load as everyType, and
    // a save through b goes through.
    ASSERT_TRUE(QFile::copy(b, copy));
    for (const QString& name : {a, b})
        EXPECT_EQ(data::packetBytes(data::loadPacket(name)), data::packetBytes(everyType()));
    data::savePacket(other, b);
    EXPECT_EQ(fileBytes(a), data::packetBytes(other));
    EXPECT_EQ(data::loadPacket(a).recordCount(), 0);
    // Only the packet remains in each folder, hidden files included: no copy or temporary file is
    // left behind.
    EXPECT_EQ(QDir(dir->filePath(QStringLiteral("a"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"PARAM_VUVAD_PCASP.XML"});
    EXPECT_EQ(QDir(dir->filePath(QStringLiteral("b"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"PARAM_VUVAD_PCASP.XML"});
    // The mark is gone after the save through b, so getxattr fails.
    EXPECT_LT(::getxattr(QFile::encodeName(a).constData(), port::kPreviousContentAttribute, nullptr, 0), 0);
}

// Paths that are no packet file, and packets beyond what any real one holds, are refused in
// Portuguese before their bytes or records take memory; so are packets whose fields could not
// be written back so that they read the same. Each damaged file is made from a good one in
// the test; it is left as it was, and so is the good output already in the folder.
TEST(PacketRead, DamagedOrOversizedFilesAreRefusedWithBoundedMemory)
{
    QTemporaryDir dir;
    const QString saida = dir.filePath(QStringLiteral("SAIDA.XML"));
    // A good output written first. Every case must leave it untouched.
    data::savePacket(everyType(), saida);
    const QByteArray saidaBoa = fileBytes(saida);
    const QByteArray binaria = data::packetBytes(everyType(), PacketFormat::Binary);
    const QByteArray aninhada = data::packetBytes(withNested(), PacketFormat::Binary);
    const QString naoArquivo = QStringLiteral("não é de um arquivo comum");
    const QString grande = QStringLiteral("é grande demais para um pacote de dados (o limite é de 256 MB, "
                                          "2.000.000 registros e 16.000.000 valores)");
    const QString danificado = QStringLiteral("está danificado ou não é um pacote de dados válido");
    struct Caso {
        const char* nome;
        std::function<QString(const QString& pasta)> criar; // the path to load
        QString texto;                                      // part of what()
        const char* detalhe;                                // part of message()
    };
    // Each damaged packet is written under the same name, in the case's own folder.
    const auto arquivo = [](const QString& pasta, const QByteArray& bytes) {
        const QString caminho = pasta + QStringLiteral("/PARAM_VUVAD_PCASP.XML");
        writeFile(caminho, bytes);
        return caminho;
    };
    const std::vector<Caso> casos{
        {"a folder", [](const QString& pasta) { return pasta; }, naoArquivo, "not a regular file"},
        {"/dev/zero", [](const QString&) { return QStringLiteral("/dev/zero"); }, naoArquivo,
         "not a regular file"},
        {"a link to /dev/zero named as a settings file",
         [](const QString& pasta) {
             const QString caminho = pasta + QStringLiteral("/ASSINATURA_RELATORIO.XML");
             // A symbolic link whose target is a device, under a name like a real packet's.
             // Whether the file is regular must be judged by the target, not the name.
             QFile::link(QStringLiteral("/dev/zero"), caminho);
             return caminho;
         },
         naoArquivo, "not a regular file"},
        {"a pipe",
         [](const QString& pasta) {
             const QString caminho = pasta + QStringLiteral("/MUNICIPIO.XML");
             // A FIFO. Opening it to read would block until a writer appears, so it must be
             // refused by its kind before it is opened.
             mkfifo(QFile::encodeName(caminho).constData(), 0600);
             return caminho;
         },
         naoArquivo, "not a regular file"},
        {"a file beyond the bound, made sparse",
         [&](const QString& pasta) {
             const QString caminho = arquivo(pasta, binaria);
             QFile f(caminho);
             // Resizing past the bound makes a sparse file whose size exceeds fileBytes while it
             // takes almost no disk, so only its size can refuse it.
             if (f.open(QIODevice::ReadWrite))
                 f.resize(data::kPacketBounds.fileBytes + 1);
             return caminho;
         },
         grande, "too large"},
        {"30 million rows and no fields (30 MB)",
         [&](const QString& pasta) {
             // 30 MB of zeros follow a header with no fields. Rows without fields are refused as
             // damaged, not as too large.
             return arquivo(pasta, binaryHeader(0, 30'000'000, QByteArray(30'000'000, 0)));
         },
         danificado, "30000000 rows but no fields"},
        {"30 million rows declared over 60 MB of rows",
         [&](const QString& pasta) {
             // One field and 30 million records declared over 60 MB of zeros, more than the
             // 2,000,000 records the message allows. The count refuses them before the rows are
             // read.
             return arquivo(pasta, binaryHeader(1, 30'000'000, QByteArray(60'000'000, 0)));
         },
         grande, "30000000 more records of 1 fields"},
        {"100,000 rows of 500 fields declared",
         [&](const QString& pasta) {
             // 500 × 100,000 = 50,000,000 values, past the 16,000,000-value limit, although the
             // body is only 100,000 bytes.
             return arquivo(pasta, binaryHeader(500, 100'000, QByteArray(100'000, 0)));
         },
         grande, "100000 more records of 500 fields"},
        {"XML rows of a thousand fields, 300 KB of them",
         [&](const QString& pasta) {
             // 50,000 empty ROWs of 6 bytes each make 300,000 bytes. With 1000 fields they declare
             // 50,000,000 values, past the value limit, while the file stays small.
             QByteArray rows;
             for (int i = 0; i < 50'000; ++i)
                 rows += "<ROW/>";
             return arquivo(pasta, xmlWith(1000, rows));
         },
         grande, "Data packet too large"},
        {"XML rows without fields",
         [&](const QString& pasta) { return arquivo(pasta, xmlWith(0, "<ROW/><ROW/>")); }, danificado,
         "<ROW> but no fields"},
        {"XML nested rows without nested fields",
         [&](const QString& pasta) {
             // Removing the inner FIELDs and every inner attribute leaves ROWITENS elements under
             // a nested field that has no children.
             const QByteArray xml = data::packetBytes(withNested());
             return arquivo(
                 pasta, QByteArray(xml)
                            .replace("<FIELD attrname=\"SEQ\" fieldtype=\"i4\"/><FIELD attrname=\"DESCR\" "
                                     "fieldtype=\"string\" WIDTH=\"20\"/>",
                                     "")
                            .replace(" SEQ=\"1\" DESCR=\"Caneta &amp; l\xC3\xA1pis\"", "")
                            .replace(" SEQ=\"2\"", ""));
         },
         danificado, "<ROWITENS> but no fields"},
        {"binary field name with a backslash (one bit flipped)",
         [&](const QString& pasta) {
             QByteArray b = binaria;
             // textBytes("BL") is 02 00 00 00 'B' 'L', so offset 5 is 'L' (0x4C). Flipping 0x10
             // gives 0x5C, a backslash.
             b[b.indexOf(textBytes("BL")) + 5] ^= 0x10; // "BL" to "B\"
             return arquivo(pasta, b);
         },
         danificado, "field name B\\ cannot be written as an attribute"},
        {"XML field name with a backslash, its ROW attribute alike",
         [&](const QString& pasta) {
             // Both the FIELD's attrname and the ROW attribute change, so the ROW still names the
             // field and only the name's own character can refuse it.
             return arquivo(pasta,
                            QByteArray(kSmall).replace("\"COD\"", "\"C\\D\"").replace(" COD=", " C\\D="));
         },
         danificado, "field name C\\D cannot be written as an attribute"},
        {"XML field name with an ampersand, its ROW attribute alike",
         [&](const QString& pasta) {
             return arquivo(pasta,
                            QByteArray(kSmall).replace("\"COD\"", "\"C&amp;D\"").replace(" COD=", " C&D="));
         },
         danificado, "field name C&D cannot be written as an attribute"},
        {"binary fields written under one attribute name",
         [&](const QString& pasta) {
             QByteArray b = binaria;
             // I1 becomes "I_2" and I2 becomes "I 2". The writers turn blanks into "_", as
             // NestedFieldsByTheirAttributeNames shows, so both would be written under one
             // attribute and could not be read apart.
             b.replace(textBytes("I1"), textBytes("I_2")).replace(textBytes("I2"), textBytes("I 2"));
             return arquivo(pasta, b);
         },
         danificado, "written under one attribute name"},
        {"binary nested value of other fields than its field declares",
         [&](const QString& pasta) {
             QByteArray b = aninhada;
             // The first DESCR in the bytes is the outer field's declared child. Renaming it to
             // OUTRO keeps the length (9 bytes with its length), so only the nested packet in the
             // row stops matching its field.
             const qsizetype declared = b.indexOf(textBytes("DESCR"));
             return arquivo(pasta, b.replace(declared, 9, textBytes("OUTRO")));
         },
         danificado, "other fields than the field's"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        // Each case makes its path inside a fresh folder.
        const QString caminho = c.criar(pasta.path());
        const QFileInfo info(caminho);
        // Bytes are kept only for regular files under 128 MiB (1 << 27), so a device, a pipe or
        // the sparse file are never read whole. For those, antes stays empty and the comparison
        // below is skipped.
        const QByteArray antes =
            info.isFile() && info.size() < (qint64(1) << 27) ? fileBytes(caminho) : QByteArray();
        // First, within 160 MiB more than the test holds (the largest file here is 60 MB),
        // whatever the file declares; then here, for the messages.
        EXPECT_EQ(loadWithin(caminho, 160).substr(0, 9), "refused: ");
        try {
            (void)data::loadPacket(caminho);
            ADD_FAILURE() << "read as good";
        } catch (const data::PacketError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.texto)) << e.what();
            // The path appears in what() between double quotes.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u'"' + caminho + u'"')) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.detalhe))) << e.message().toStdString();
        }
        // A walk record by record refuses the same paths.
        EXPECT_THROW(data::forEachPacketRecord(caminho, [](const data::RecordView&) {}), data::PacketError);
        if (!antes.isEmpty()) {
            EXPECT_EQ(fileBytes(caminho), antes);
        }
        EXPECT_EQ(fileBytes(saida), saidaBoa);
    }
}

TEST(PacketRead, MalformedPacketsGiveClearErrors)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message; // part of the error text
    };
    // Each case changes one piece of kSmall, so the refusal can come only from that change.
    auto edit = [](const char* from, const char* to) { return QByteArray(kSmall).replace(from, to); };
    // Worked numbers: 3000000000 is past the i4 top of 2147483647, and 4294967296 is 2^32. A time
    // of 4294968 seconds is 4,294,968,000 ms, past 2^32. The bad-signature case holds only 7 of
    // the signature's 8 bytes.
    const std::vector<Case> cases = {
        {"empty file", "", "first character"},
        {"text before the packet", " <DATAPACKET/>", "first character"},
        {"not XML at all", "PK\x03\x04zip", "neither XML"},
        {"truncated", kSmall.left(kSmall.size() - 20), "unexpected end"},
        {"truncated inside a tag", kSmall.left(kSmall.indexOf("COD=\"2\"") + 3),
         "attribute COD without a value"},
        {"truncated declaration", "<?xml version=\"1.0\"", "unterminated XML declaration"},
        {"bad nesting",
         edit("</PARAMS></METADATA>", "").replace("<PARAMS/></METADATA>", "<PARAMS></METADATA></PARAMS>"),
         "METADATA"},
        {"end tag of another element", edit("</ROWDATA>", "</ROWDATAX>"), "unexpected"},
        {"ROW before METADATA", edit("<METADATA>", "<ROWDATA><ROW/></ROWDATA><METADATA>"), "before METADATA"},
        {"unknown type", edit("\"i4\"", "\"i16\""), "unknown field type 'i16'"},
        {"bad number", edit("COD=\"1\"", "COD=\"1x\""), "bad value '1x' for field COD"},
        {"number too big for the field", edit("COD=\"1\"", "COD=\"99999999999999999999\""), "bad value"},
        {"number outside the range of i4", edit("COD=\"1\"", "COD=\"3000000000\""), "bad value '3000000000'"},
        {"invalid UTF-8", edit("Jo\xC3\xA3o", "Jo\xC3o"), "not valid UTF-8"},
        {"4 GB WIDTH", edit("WIDTH=\"20\"", "WIDTH=\"4294967296\""),
         "WIDTH '4294967296' of field NOME out of range"},
        {"negative WIDTH", edit("WIDTH=\"20\"", "WIDTH=\"-1\""), "WIDTH"},
        {"missing attrname", edit("attrname=\"COD\" ", ""), "FIELD without attrname"},
        {"missing fieldtype", edit(" fieldtype=\"i4\"", ""), "without fieldtype"},
        {"row attribute of no field", edit("COD=\"2\"", "CODX=\"2\""), "names no field"},
        {"unquoted value", edit("COD=\"2\"", "COD=2"), "without quotes"},
        {"unterminated value", kSmall.left(kSmall.indexOf("COD=\"2\"") + 6), "unterminated value"},
        {"unknown entity", edit("Jo\xC3\xA3o", "Jo&eacute;o"), "unknown entity"},
        {"bad character reference", edit("Jo\xC3\xA3o", "Jo&#xD800;o"), "bad character reference"},
        {"two fields with one name", edit("attrname=\"COD\"", "attrname=\"NOME\""), "defined twice"},
        {"data after the packet", kSmall + "<X/>", "after the end"},
        {"no DATAPACKET", edit("DATAPACKET", "DATAPAKET"), "expected <DATAPACKET>"},
        {"bad RowState", edit("<ROW COD=\"2\"/>", "<ROW RowState=\"x\" COD=\"2\"/>"), "bad RowState"},
        {"modified row without original", edit("<ROW COD=\"2\"/>", "<ROW RowState=\"8\" COD=\"2\"/>"),
         "without its original"},
        {"attribute repeated in a ROW", edit("COD=\"2\"", "COD=\"2\" COD=\"3\""),
         "attribute COD repeated in <ROW>"},
        {"attribute repeated after others", edit("<ROW NOME", "<ROW COD=\"9\" NOME"),
         "attribute COD repeated in <ROW>"},
        {"RowState repeated", edit("<ROW COD=\"2\"/>", "<ROW RowState=\"4\" COD=\"2\" RowState=\"4\"/>"),
         "attribute RowState repeated in <ROW>"},
        {"attribute repeated in a FIELD", edit(" fieldtype=\"i4\"", " fieldtype=\"i4\" fieldtype=\"string\""),
         "attribute fieldtype repeated in <FIELD>"},
        {"attribute repeated in a wide ROW", wideRow(40, true), "attribute F39 repeated in <ROW>"},
        {"time whose seconds overflow an int", timeRow("00:00:4294968"),
         "bad value '00:00:4294968' for field TM"},
        {"binary truncated", data::packetBytes(everyType(), PacketFormat::Binary).left(100), "truncated"},
        {"binary with a huge field count", QByteArray("ZDSPKT1\0\xFF\xFF\xFF\x7F", 12), "field count"},
        {"binary bad signature", QByteArray("ZDSPKT1\0", 7), "neither XML"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // refusal returns "<accepted>" when a case loads, and that text contains none of the
        // expected ones.
        const QString message = refusal(c.bytes);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
    }
}

// The same packets without the repeated attribute load.
TEST(PacketRead, AttributesOnceEachLoadWhateverTheirNumber)
{
    // 3 fields, and 40 as in the repeated case. Both load without the repeat, so the 40-field
    // refusal comes from the repeat, not from the width.
    for (int fields : {3, 40}) {
        SCOPED_TRACE(fields);
        ClientDataSet ds = data::packetFromBytes(wideRow(fields, false));
        ds.first();
        // wideRow sets each Fi to i, so the last field holds fields - 1.
        EXPECT_EQ(ds.value(fields - 1), Value(fields - 1));
    }
    EXPECT_THROW(data::packetFromBytes(wideRow(3, true)), data::PacketError);
    // "42000" is 42 seconds and 000 ms, well inside an int, so the overflowing time is refused by
    // its size alone.
    EXPECT_NO_THROW(data::packetFromBytes(timeRow("00:00:42000")));
}

// Time, date and offset texts: every form the reader takes, and damaged ones refused
// without any arithmetic running past the range of its numbers.
TEST(PacketRead, TimeDateAndOffsetTexts)
{
    struct Case {
        FieldType type;
        const char* text;
        std::optional<Value> value; // nullopt: refused
    };
    const QDate day(2019, 1, 2);
    // Builds a value on 2 January 2019. Given minutes, it makes an OffsetFromUTC date-time in
    // seconds (-240 minutes gives -14400 seconds); otherwise a local one.
    auto at = [&](int h, int m, int s, int ms, std::optional<int> offsetMinutes = std::nullopt) {
        const QTime time(h, m, s, ms);
        return offsetMinutes ? Value(QDateTime(day, time, Qt::OffsetFromUTC, *offsetMinutes * 60))
                             : Value(QDateTime(day, time));
    };
    // Worked edges: .2505 s rounds to 251 ms and .2504 s to 250 ms, while 59.9996 s would round to
    // 60 s and is refused. 2147484.000 s is 2,147,484,000 ms, past 2,147,483,647. Offsets stop at
    // ±14:00, so +14:01 is refused.
    const std::vector<Case> cases = {
        {FieldType::Time, "13:45:30250", Value(QTime(13, 45, 30, 250))},
        {FieldType::Time, "23:59:59999", Value(QTime(23, 59, 59, 999))},
        {FieldType::Time, "13:45", Value(QTime(13, 45))},
        {FieldType::Time, "13:45:30", Value(QTime(13, 45, 30))},
        {FieldType::Time, "13:45:7", Value(QTime(13, 45, 7))},
        {FieldType::Time, "13:45:30.25", Value(QTime(13, 45, 30, 250))},
        {FieldType::Time, "13:45:30.2505", Value(QTime(13, 45, 30, 251))},
        {FieldType::Time, "13:45:30.2504", Value(QTime(13, 45, 30, 250))},
        {FieldType::Time, "00:00:4294968", std::nullopt},
        {FieldType::Time, "00:00:4294967296", std::nullopt},
        {FieldType::Time, "00:00:99999999999999999999", std::nullopt},
        {FieldType::Time, "00:00:2147484.000", std::nullopt},
        {FieldType::Time, "00:00:60000", std::nullopt},
        {FieldType::Time, "00:00:60", std::nullopt},
        {FieldType::Time, "00:00:59.9996", std::nullopt},
        {FieldType::Time, "24:00:00000", std::nullopt},
        {FieldType::Time, "00:60:00000", std::nullopt},
        {FieldType::Time, "+1:00", std::nullopt},
        {FieldType::Time, " 1:00", std::nullopt},
        {FieldType::Time, "00:00:-1000", std::nullopt},
        {FieldType::Time, "00:00:1e3", std::nullopt},
        {FieldType::Time, "00:00:5.", std::nullopt},
        {FieldType::Time, "00:00:.5", std::nullopt},
        {FieldType::Time, "\u0661\u0662:00", std::nullopt}, // Arabic-Indic digits
        {FieldType::Date, "20191231", Value(QDate(2019, 12, 31))},
        {FieldType::Date, "00010101", Value(QDate(1, 1, 1))},
        {FieldType::Date, "00000101", std::nullopt},
        {FieldType::Date, "20190230", std::nullopt},
        {FieldType::Date, "2019123\u0661", std::nullopt},
        {FieldType::Date, "+2019123", std::nullopt},
        {FieldType::SqlDateTimeOffset, "20190102T08:05:01000-04:00", at(8, 5, 1, 0, -240)},
        {FieldType::SqlDateTimeOffset, "20190102T08:05:01000+14:00", at(8, 5, 1, 0, 840)},
        {FieldType::SqlDateTimeOffset, "20190102T08:05:01000+14:01", std::nullopt},
        {FieldType::SqlDateTimeOffset, "20190102T08:05:01000+99:99", std::nullopt},
        {FieldType::SqlDateTimeOffset, "20190102T08:05:01000+05:60", std::nullopt},
        {FieldType::SqlDateTimeOffset, "20190102T08:05:01000+0-:30", std::nullopt},
        {FieldType::SqlDateTime, "20190102T00:00:4294968", std::nullopt},
        {FieldType::SqlDateTime, "20190102T08:05:01007", at(8, 5, 1, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // parsePacketValue returns nullopt for a refused text, so a refusal here needs no
        // exception.
        const auto parsed = data::parsePacketValue(c.type, QString::fromUtf8(c.text));
        // An ASSERT here, so *parsed is never read when the parse was refused.
        ASSERT_EQ(parsed.has_value(), c.value.has_value());
        if (c.value) {
            EXPECT_EQ(*parsed, *c.value) << parsed->toString().toStdString();
            // A value at the same instant with another offset could compare equal, so the offset
            // itself is compared too.
            if (c.type == FieldType::SqlDateTimeOffset) {
                EXPECT_EQ(parsed->toDateTime().offsetFromUtc(), c.value->toDateTime().offsetFromUtc());
            }
        }
    }
}

// The binary form refuses what the XML form refuses: integers outside their type's range,
// dates, times and offsets the texts cannot carry, booleans other than 0 and 1, mantissas
// beyond the decimal type's, text that is no UTF-8; and it stores text as the field does.
TEST(PacketRead, BinaryFormChecksValuesAsTheXmlFormDoes)
{
    constexpr __int128 kMax = port::Decimal::kMaxMantissa;
    // -(2^126) × 2 is -2^127. It is built this way because 2^127 itself does not fit in the type.
    constexpr __int128 kMin128 = -(__int128(1) << 126) * 2; // the most negative 128-bit number
    const QDate last(9999, 12, 31);
    struct Refused {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    // Each refusal sits one step past an edge the accepted list keeps. For example, 128 against
    // -128 to 127, 2^31 against the i4 top, 86400000 ms against the day's last 86399999, and 15
    // hours against the 14-hour offset. A 30-second offset is refused because offsets must be
    // whole minutes.
    const std::vector<Refused> refused = {
        {"i1 above", binaryOf(FieldType::ShortInt, 0, le(qint64(128))), "-128 to 127"},
        {"i1 below", binaryOf(FieldType::ShortInt, 0, le(qint64(-129))), "-128 to 127"},
        {"i2 above", binaryOf(FieldType::SmallInt, 0, le(qint64(32768))), "-32768 to 32767"},
        {"i4 above", binaryOf(FieldType::Integer, 0, le(qint64(2147483648LL))), "-2147483648 to 2147483647"},
        {"i4 below", binaryOf(FieldType::Integer, 0, le(qint64(-2147483649LL))), "-2147483648 to 2147483647"},
        {"ui1 above", binaryOf(FieldType::Byte, 0, le(qint64(256))), "0 to 255"},
        {"ui1 negative", binaryOf(FieldType::Byte, 0, le(qint64(-1))), "0 to 255"},
        {"ui2 above", binaryOf(FieldType::Word, 0, le(qint64(65536))), "0 to 65535"},
        {"ui4 above", binaryOf(FieldType::LongWord, 0, le(qint64(4294967296LL))), "0 to 4294967295"},
        {"boolean 2", binaryOf(FieldType::Boolean, 0, le(qint64(2))), "bad boolean for field V"},
        {"text not UTF-8", binaryOf(FieldType::String, 10, textBytes("a\xC3")), "not valid UTF-8"},
        {"date of year 10000", binaryOf(FieldType::Date, 0, le(qint64(last.toJulianDay() + 1))), "bad date"},
        {"date before year 1", binaryOf(FieldType::Date, 0, le(qint64(QDate(1, 1, 1).toJulianDay() - 1))),
         "bad date"},
        {"julian day far out", binaryOf(FieldType::Date, 0, le(std::numeric_limits<qint64>::max())),
         "bad date"},
        {"time below", binaryOf(FieldType::Time, 0, le(qint32(-1))), "bad time"},
        {"time of 24 hours", binaryOf(FieldType::Time, 0, le(qint32(86400000))), "bad time"},
        {"date-time with a bad time", binaryOf(FieldType::DateTime, 0, dateTimeBytes(last, 86400000, 0, 0)),
         "bad time"},
        {"offset flag 2", binaryOf(FieldType::SqlDateTimeOffset, 0, dateTimeBytes(last, 0, 2, 0)),
         "bad offset"},
        {"offset of 15 hours",
         binaryOf(FieldType::SqlDateTimeOffset, 0, dateTimeBytes(last, 0, 1, 15 * 3600)), "bad offset"},
        {"offset of 30 seconds", binaryOf(FieldType::SqlDateTimeOffset, 0, dateTimeBytes(last, 0, 1, 30)),
         "bad offset"},
        {"offset without its flag",
         binaryOf(FieldType::SqlDateTimeOffset, 0, dateTimeBytes(last, 0, 0, 3600)), "bad offset"},
        {"most negative mantissa", binaryOf(FieldType::Fixed, 38, fixedBytes(kMin128, 2)),
         "decimal mantissa"},
        {"mantissa just above", binaryOf(FieldType::Fixed, 38, fixedBytes(kMax + 1, 0)), "decimal mantissa"},
        {"mantissa just below", binaryOf(FieldType::Fixed, 38, fixedBytes(-kMax - 1, 0)), "decimal mantissa"},
        {"decimal scale 19", binaryOf(FieldType::Fixed, 38, fixedBytes(1, 19)), "bad decimal scale"},
        {"mantissa of 39 digits, whose text would not read back",
         binaryOf(FieldType::Fixed, 38, fixedBytes(-port::Decimal::kMaxMantissa, 0)),
         "more digits than its text carries"},
    };
    // Refused by the same helper as the XML cases, so the binary messages carry the same texts.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const QString message = refusal(c.bytes);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
    }

    struct Accepted {
        const char* name;
        QByteArray bytes;
        Value value;
    };
    // Text longer than the field's width is cut to it (width 3 keeps "abc"), and trailing blanks
    // are dropped.
    const std::vector<Accepted> accepted = {
        {"i1 edge", binaryOf(FieldType::ShortInt, 0, le(qint64(-128))), Value(-128)},
        {"ui4 edge", binaryOf(FieldType::LongWord, 0, le(qint64(4294967295LL))),
         Value(std::int64_t(4294967295LL))},
        {"text cut to its width", binaryOf(FieldType::String, 3, textBytes("abcdef")), Value("abc")},
        {"trailing blanks dropped", binaryOf(FieldType::String, 10, textBytes("ab   ")), Value("ab")},
        {"last date", binaryOf(FieldType::Date, 0, le(qint64(last.toJulianDay()))), Value(last)},
        {"last moment of a day", binaryOf(FieldType::Time, 0, le(qint32(86399999))),
         Value(QTime(23, 59, 59, 999))},
        {"offset of 14 hours",
         binaryOf(FieldType::SqlDateTimeOffset, 0, dateTimeBytes(last, 3600000, 1, -14 * 3600)),
         Value(QDateTime(last, QTime(1, 0), Qt::OffsetFromUTC, -14 * 3600))},
        {"largest mantissa", binaryOf(FieldType::Fixed, 38, fixedBytes(kMax, 2)),
         Value(port::Decimal::fromUnscaled(kMax, 2))},
        {"most negative mantissa held", binaryOf(FieldType::Fixed, 38, fixedBytes(-kMax, 2)),
         Value(port::Decimal::fromUnscaled(-kMax, 2))},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.name);
        // Each accepted packet holds one row, read from the first record.
        ClientDataSet ds = data::packetFromBytes(c.bytes);
        ds.first();
        EXPECT_EQ(ds.value(0), c.value) << ds.value(0).toString().toStdString();
    }
}

// The largest mantissas the decimal type holds travel through every form and print whole;
// arithmetic that would pass them throws, even where the result is the most negative
// 128-bit number (which has no magnitude).
TEST(PacketRead, DecimalsAtTheEdgeOfTheirRange)
{
    constexpr __int128 kMax = port::Decimal::kMaxMantissa;
    ClientDataSet ds({data::fixedField("V", 38, 2)});
    ds.createDataSet();
    ds.appendRecord({port::Decimal::fromUnscaled(kMax, 2)});
    ds.appendRecord({port::Decimal::fromUnscaled(-kMax, 2)});
    ds.mergeChangeLog();
    const QByteArray xml = data::packetBytes(ds);
    // kMax at scale 2 prints as a 1 followed by 36 zeros and ".00", that is 37 integer digits and
    // 2 decimals, so its mantissa is 10^38.
    const QByteArray digits = "1" + QByteArray(36, '0') + ".00";
    EXPECT_TRUE(xml.contains("<ROW V=\"" + digits + "\"/><ROW V=\"-" + digits + "\"/>")) << xml.constData();
    for (PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::AnsiXml, PacketFormat::Binary}) {
        SCOPED_TRACE(int(format));
        expectSameData(ds, data::packetFromBytes(data::packetBytes(ds, format)));
    }

    const auto twoTo126 = port::Decimal::fromUnscaled(__int128(1) << 126, 0);
    const auto twoTo64 = port::Decimal::fromUnscaled(__int128(1) << 64, 0);
    const auto twoTo63 = port::Decimal::fromUnscaled(__int128(1) << 63, 0);
    // -2^126 + -2^126 is -2^127, the most negative 128-bit number, which must still throw.
    EXPECT_THROW((void)(-twoTo126 + -twoTo126), std::overflow_error);
    // -2^64 × 2^63 also gives -2^127.
    EXPECT_THROW((void)(-twoTo64 * twoTo63), std::overflow_error);
    EXPECT_THROW((void)port::Decimal::fromUnscaled(-(__int128(1) << 126) * 2, 0), std::overflow_error);
    // kMax + 1 is past the mantissa's range, so the scale makes no difference.
    EXPECT_THROW((void)port::Decimal::fromUnscaled(kMax + 1, 18), std::overflow_error);
}

// A message quotes at most 200 characters of the text it refuses, a longer one cut and
// followed by "...", whichever the text is (a value, a name) and whoever refuses it.
TEST(PacketRead, MessagesQuoteAtMost200CharactersOfTheBadText)
{
    const QString digits(100000, u'7');
    const QString exact = QString(199, u'1') + u'x';
    const QString name(5000, u'N');
    // A cut quote is the first 200 characters followed by "...". A text of exactly 200, like
    // exact, is quoted whole.
    const QString cut = QString(200, u'7') + QStringLiteral("...");
    auto edit = [](const char* from, const QString& to) {
        return QByteArray(kSmall).replace(from, to.toUtf8());
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        QString quoted; // as the message must quote it
    };
    const std::vector<Case> cases = {
        {"long bad number", edit("COD=\"1\"", QStringLiteral("COD=\"%1\"").arg(digits)), u'\'' + cut + u'\''},
        {"bad number of exactly 200 characters", edit("COD=\"1\"", QStringLiteral("COD=\"%1\"").arg(exact)),
         u'\'' + exact + u'\''},
        {"long attribute name", edit("COD=\"2\"", name + QStringLiteral("=\"2\"")),
         QString(200, u'N') + QStringLiteral("... names no field")},
        {"long WIDTH", edit("WIDTH=\"20\"", QStringLiteral("WIDTH=\"%1\"").arg(digits)), u'\'' + cut + u'\''},
        {"long field type", edit("\"i4\"", u'"' + digits + u'"'), u'\'' + cut + u'\''},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = refusal(c.bytes);
        EXPECT_TRUE(message.contains(c.quoted)) << message.toStdString();
        // The messages stay under 800 characters, although the bad texts reach 100,000.
        EXPECT_LT(message.size(), 800) << message.toStdString();
    }
    ClientDataSet ds({data::integerField("N"), data::typedField("D", FieldType::Date)});
    ds.createDataSet();
    ds.append();
    for (const char* field : {"N", "D"}) {
        SCOPED_TRACE(field);
        try {
            // The same 200-character cut applies when a dataset refuses a value set by the
            // program, not only in packets.
            ds.setValue(field, digits);
            ADD_FAILURE() << "accepted";
        } catch (const data::DataSetError& e) {
            EXPECT_TRUE(e.message().startsWith(u'\'' + cut + u'\'')) << e.what();
            EXPECT_LT(e.message().size(), 300) << e.what();
        }
    }
}

// Damaged copies of good packets, made with a fixed seed: each must load or fail with a
// PacketError, never crash, hang or throw anything else.
TEST(PacketRead, RandomDamageNeverCrashes)
{
    const ClientDataSet ds = everyType();
    const std::vector<QByteArray> seeds = {kSmall,
                                           data::packetBytes(ds, PacketFormat::Utf8Xml),
                                           data::packetBytes(ds, PacketFormat::AnsiXml),
                                           data::packetBytes(ds, PacketFormat::Binary),
                                           data::packetBytes(withNested()),
                                           data::packetBytes(withNested(), PacketFormat::Binary)};
    // A fixed seed gives the same damage on every run, so a failing round can be found again by
    // its number.
    std::mt19937 random(20190101);
    int loaded = 0;
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        // Takes the six seed packets in turn, 500 rounds each.
        QByteArray bytes = seeds[round % seeds.size()];
        // One to four edits per round.
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            // The position is below the current size, which each edit may change. The loop stops
            // on empty bytes, since % 0 is undefined.
            const qsizetype at = qsizetype(random() % quint32(bytes.size()));
            switch (random() % 5) {
            case 0:
                bytes[at] = char(random());
                break; // change a byte
            case 1:
                bytes.remove(at, 1 + qsizetype(random() % 8));
                break; // drop some
            case 2:
                bytes.insert(at, char(random()));
                break; // add one
            case 3:
                bytes.truncate(at);
                break; // cut short
            case 4:
                // Near the end, mid gives fewer than 16 bytes, so the repeated stretch is shorter
                // there.
                bytes.insert(at, bytes.mid(at, 16));
                break; // repeat a stretch
            }
        }
        ClientDataSet back;
        try {
            back = data::packetFromBytes(bytes);
        } catch (const data::PacketError&) {
            ++refused;
            continue;
        }
        ++loaded;
        // Whatever was read is written so that it reads back the same (the plain form carries
        // only the characters of Windows-1252, and is left out; a text the binary form holds
        // with a character XML cannot carry is written in the XML forms as a blank).
        for (PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::Binary}) {
            if (format == PacketFormat::Utf8Xml && holdsXmlInvalidText(back))
                continue;
            SCOPED_TRACE("round " + std::to_string(round) + " form " + std::to_string(int(format)));
            try {
                // anyWidth is set, because a width the XML forms do not write may come back
                // different from a damaged packet's.
                expectSameData(back, data::packetFromBytes(data::packetBytes(back, format)), true);
            } catch (const data::PacketError& e) {
                ADD_FAILURE() << "written, then refused: " << e.message().toStdString();
            }
        }
    }
    // Every round ends in exactly one of the two counts, so none was lost to another exception.
    EXPECT_EQ(loaded + refused, 3000);
    // More than 1000 refusals out of 3000 show that the edits usually break the packets, so the
    // refusal paths are exercised.
    EXPECT_GT(refused, 1000);
}

TEST(PacketRead, NestedDatasetsTravelInsideTheirRow)
{
    const ClientDataSet ds = withNested();

    const QByteArray xml = data::packetBytes(ds);
    // A nested field declares its children in FIELDS and PARAMS inside its own FIELD element.
    EXPECT_TRUE(xml.contains("<FIELD attrname=\"ITENS\" fieldtype=\"nested\"><FIELDS>"
                             "<FIELD attrname=\"SEQ\" fieldtype=\"i4\"/>"
                             "<FIELD attrname=\"DESCR\" fieldtype=\"string\" WIDTH=\"20\"/>"
                             "</FIELDS><PARAMS/></FIELD>"))
        << xml.constData();
    // Nested rows are written as ROW followed by the field's name (ROWITENS), inside an element
    // named after the field. The null nested value writes no element.
    EXPECT_TRUE(
        xml.contains("<ROW NUM=\"10\"><ITENS><ROWITENS SEQ=\"1\" DESCR=\"Caneta &amp; l\xC3\xA1pis\"/>"
                     "<ROWITENS SEQ=\"2\"/></ITENS></ROW><ROW NUM=\"11\"/>"))
        << xml.constData();
    for (PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::AnsiXml, PacketFormat::Binary}) {
        SCOPED_TRACE(int(format));
        const ClientDataSet back = data::packetFromBytes(data::packetBytes(ds, format));
        // Two children, SEQ and DESCR, read back with the outer field.
        ASSERT_EQ(back.field(1).children.size(), 2u);
        expectSameData(ds, back);
        // The nested value is itself packet bytes, read by packetFromBytes like any packet.
        ClientDataSet inner = data::packetFromBytes(back.physicalRow(0).values[1].toBytes());
        inner.first();
        EXPECT_EQ(inner.value("DESCR"), db::Value(QStringLiteral("Caneta & lápis")));
    }
    // Another producer's layout, with blanks between the nested rows.
    QByteArray spaced = xml;
    spaced.replace("<ROWITENS", "\r\n  <ROWITENS");
    expectSameData(ds, data::packetFromBytes(spaced));
    // An element named after no nested field is refused.
    EXPECT_THROW(
        data::packetFromBytes(QByteArray(xml).replace("<ITENS>", "<OUTRO>").replace("</ITENS>", "</OUTRO>")),
        data::PacketError);
}

// Nested fields found by the attribute names the writers make of them: "_" for blanks and
// the like, "xF" and the field's number in the plain form for a non-ASCII name.
TEST(PacketRead, NestedFieldsByTheirAttributeNames)
{
    std::vector<FieldDef> inner;
    // 300 names alternate: "VALOR i" for even i and "AÇÃO i" for odd i. Each holds a blank, and
    // the odd ones hold non-ASCII letters.
    for (int i = 0; i < 300; ++i)
        inner.push_back(data::stringField(QStringLiteral("%1 %2").arg(i % 2 ? u"AÇÃO" : u"VALOR").arg(i), 5));
    ClientDataSet items(inner);
    items.createDataSet();
    std::vector<Value> values;
    for (int i = 0; i < 300; ++i)
        values.push_back(Value(QString::number(i)));
    // One record whose field i holds the text of i, so a value tells which field it came from.
    items.appendRecord(values);
    items.mergeChangeLog();
    FieldDef nested = data::typedField("ITENS", FieldType::Nested);
    nested.children = inner;
    ClientDataSet ds({nested});
    ds.createDataSet();
    ds.appendRecord({data::packetBytes(items, PacketFormat::Binary)});
    ds.mergeChangeLog();
    for (PacketFormat format : {PacketFormat::Utf8Xml, PacketFormat::AnsiXml}) {
        SCOPED_TRACE(int(format));
        const QByteArray bytes = data::packetBytes(ds, format);
        // In UTF-8, "VALOR 0" is written as VALOR_0. In ANSI, "AÇÃO 1", whose value is "1", is
        // written as xF2, so the number there counts fields from 1.
        EXPECT_TRUE(bytes.contains(format == PacketFormat::AnsiXml ? " xF2=\"1\"" : " VALOR_0=\"0\""));
        const ClientDataSet back = data::packetFromBytes(bytes);
        // Compared with items itself, so every inner field must be found again under its written
        // name.
        expectSameData(items, data::packetFromBytes(back.physicalRow(0).values[0].toBytes()));
    }
}

// Floating-point texts: shortest form within 16 (r8) or 8 (r4) significant digits, no
// trailing point, exponent without "+" or padding; and back.
TEST(PacketRead, FloatingPointTexts)
{
    struct Case {
        FieldType type;
        double value;
        const char* text;
    };
    // 0.1 + 0.2 is 0.30000000000000004 as a double, and 16 significant digits print it as 0.3. A
    // float of 1/3 needs 8 digits: 0.33333334.
    const std::vector<Case> cases = {
        {FieldType::Float, 100.0, "100"},
        {FieldType::Float, 0.1 + 0.2, "0.3"},
        {FieldType::Float, -2.5, "-2.5"},
        {FieldType::Float, 1e20, "1E20"},
        {FieldType::Float, 1.5e-5, "1.5E-5"},
        {FieldType::Float, 1.0 / 3.0, "0.3333333333333333"},
        {FieldType::Single, double(float(0.1)), "0.1"},
        {FieldType::Single, double(float(1.0 / 3.0)), "0.33333334"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(data::packetValueText(c.type, Value(c.value)), QByteArray(c.text));
        const auto back = data::parsePacketValue(c.type, QString::fromLatin1(c.text));
        ASSERT_TRUE(back.has_value());
        // Reading the text back and writing it again gives the same text.
        EXPECT_EQ(data::packetValueText(c.type, *back), QByteArray(c.text));
    }
}
