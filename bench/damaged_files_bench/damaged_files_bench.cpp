// damaged_files_bench [ROUNDS] [SEED] [FOLDER]
//
// The readers of files that come from outside, fed with damaged copies of good files: an
// .xlsx workbook (its XML damaged before zipping, or the zip's bytes damaged), a data packet
// in each of its three forms, and a settings file in each form it may be saved in (Windows-1252,
// UTF-8 and UTF-16 with their marks), plus the binary .xls test workbook and other programs'
// .xls workbooks with bits flipped, and hostile .xlsx workbooks (a document type or entity in
// a part, a cell, a row or a part given twice), which must all be refused. ROUNDS copies of
// each (default 3,000), made with SEED (default 2019) in FOLDER (default a temporary folder).
// Each copy must be read or refused with the reader's own error and a Portuguese message; a
// settings file that is refused must be refused by writes too and keep its bytes; a packet
// that is read must read back the same once written in each form. As many packets again are
// crafted where the packet readers bound what they take (counts of rows and fields, field
// names, nested values, sizes, paths that are no file). Prints, per reader, the copies read
// and refused and the copies per second, and at the end the peak memory of the process. Any
// other outcome is printed and makes the exit code 1. Build it with
// -fsanitize=address,undefined to have the sanitizers watch the readers as well.
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>
#include <variant>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include "data/Packet.h"
#include "port/Decimal.h"
#include "port/IniFile.h"
#include "port/Spreadsheet.h"

namespace {

QByteArray damaged(QByteArray bytes, std::mt19937& random)
{
    const int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
        const qsizetype at = qsizetype(random() % quint32(bytes.size()));
        switch (random() % 6) {
        case 0:
            bytes[at] = char(random());
            break;
        case 1:
            bytes.remove(at, 1 + qsizetype(random() % 8));
            break;
        case 2:
            bytes.insert(at, char(random()));
            break;
        case 3:
            bytes.truncate(at);
            break;
        case 4:
            bytes.insert(at, bytes.mid(at, 16));
            break;
        case 5: // a digit where digits count: references, sizes, indexes
            bytes[at] = char('0' + random() % 10);
            break;
        }
    }
    return bytes;
}

struct Part {
    const char* name;
    QByteArray bytes;
};

std::vector<Part> workbookParts()
{
    return {
        {"xl/workbook.xml",
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
         R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
         R"(<sheets><sheet name="Tabela" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/sharedStrings.xml", "<sst><si><t>EXERCICIO</t></si><si><t>C\xC3\x93"
                                 "DIGO</t></si><si><t>Descri\xC3\xA7\xC3\xA3o</t></si>"
                                 "<si><r><t>Recursos </t></r><r><t>Ordin\xC3\xA1rios</t></r></si></sst>"},
        {"xl/worksheets/sheet1.xml",
         R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
         R"(<c r="C1" t="s"><v>2</v></c></row><row r="2"><c r="A2"><v>2019</v></c><c r="B2"><v>7</v></c>)"
         R"(<c r="C2" t="s"><v>3</v></c></row><row r="3" spans="1:3"><c r="A3"><v>2019</v></c>)"
         R"(<c r="B3"><v>1.5</v></c><c r="C3" t="inlineStr"><is><t>A&amp;B</t></is></c></row>)"
         R"(<row r="1048576"><c r="XFD1048576" t="b"><v>1</v></c></row></sheetData></worksheet>)"},
    };
}

// The parts as a zip, the sheet stored and the others deflated.
QByteArray zipOf(const std::vector<Part>& parts, const QString& folder)
{
    const QString path = folder + QStringLiteral("/seed.xlsx");
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return {};
    for (const Part& p : parts) {
        zip_source_t* s = zip_source_buffer(z, p.bytes.constData(), zip_uint64_t(p.bytes.size()), 0);
        const zip_int64_t index = zip_file_add(z, p.name, s, ZIP_FL_OVERWRITE);
        if (index >= 0 && QByteArray(p.name).contains("sheet1"))
            zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    zip_close(z);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool portuguese(const QString& message)
{
    return message.contains(u'ã') || message.contains(u'é') || message.contains(u'ç') ||
           message.contains(QStringLiteral(" não "));
}

struct Tally {
    const char* reader;
    int read = 0;
    int refused = 0;
    int wrong = 0;
    double seconds = 0;
};

// Runs one copy through `attempt`, which answers the refusal's message ("" when read).
void run(Tally& tally, const QString& what, const std::function<QString()>& attempt)
{
    const auto start = std::chrono::steady_clock::now();
    QString refusal;
    try {
        refusal = attempt();
    } catch (const std::exception& e) {
        ++tally.wrong;
        std::printf("%s: unexpected error on %s: %s\n", tally.reader, qPrintable(what), e.what());
        return;
    }
    tally.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (refusal.isEmpty()) {
        ++tally.read;
    } else if (portuguese(refusal)) {
        ++tally.refused;
    } else {
        ++tally.wrong;
        std::printf("%s: refusal not in Portuguese on %s: %s\n", tally.reader, qPrintable(what),
                    qPrintable(refusal));
    }
}

// Rows 1 to 64 of a sheet that hold a cell.
std::vector<int> rowsWithData(const port::Spreadsheet& sheet)
{
    std::vector<int> rows;
    for (int r = 1; r <= sheet.usedRows() && r <= 64; ++r)
        for (int c = 1; c <= 16; ++c)
            if (!sheet.cell(r, c).isEmpty()) {
                rows.push_back(r);
                break;
            }
    return rows;
}

// .xls workbooks with one to three bits flipped at the bytes `where` picks: each copy is refused,
// or read with the good file's rows, none of them empty (the format keeps no check sum, so a
// flipped text or number reads as another value).
Tally xlsBitFlips(const char* reader, const QStringList& names, int rounds, std::mt19937& random,
                  const QString& folder, const std::function<qsizetype(const QByteArray&)>& where)
{
    Tally tally{reader};
    const QString path = folder + QStringLiteral("/damaged.xls");
    std::vector<QByteArray> goods;
    std::vector<std::vector<int>> goodRows;
    for (const QString& name : names) {
        QFile f(QStringLiteral(ZUNDREL_PLANILHAS "/") + name);
        goods.push_back(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        write(path, goods.back());
        goodRows.push_back(rowsWithData(port::Spreadsheet::open(path)));
    }
    for (int r = 0; r < rounds; ++r) {
        const std::size_t w = std::size_t(r) % goods.size();
        QByteArray bytes = goods[w];
        const int flips = 1 + int(random() % 3);
        for (int i = 0; i < flips; ++i) {
            const qsizetype at = where(bytes);
            bytes[at] = char(bytes[at] ^ (1 << (random() % 8)));
        }
        write(path, bytes);
        run(tally, QStringLiteral("round %1 (%2)").arg(r).arg(names[qsizetype(w)]), [&] {
            try {
                const port::Spreadsheet sheet = port::Spreadsheet::open(path);
                if (rowsWithData(sheet) != goodRows[w])
                    return QStringLiteral("read with other rows than the good file's");
            } catch (const port::SpreadsheetError& e) {
                return e.message();
            }
            return QString();
        });
        if (readAll(path) != bytes)
            ++tally.wrong, std::printf("%s: round %d changed the file\n", reader, r);
    }
    return tally;
}

// Hostile .xlsx workbooks: a document type or entity declared in one part (a random one of the
// four, or one never read), a cell, a row or a part given twice, each placed at random in an
// otherwise good workbook. Every one must be refused.
Tally hostileWorkbooks(int rounds, std::mt19937& random, const QString& folder)
{
    Tally tally{"hostile xlsx"};
    const std::vector<Part> good = workbookParts();
    const QByteArray doctypes[] = {
        R"(<!DOCTYPE x [<!ENTITY xxe SYSTEM "file:///etc/hostname">]>)",
        R"(<!DOCTYPE x [<!ENTITY e "A">]>)",
        R"(<!DOCTYPE x>)",
        R"(<?xml version="1.0" encoding="UTF-8"?><!-- c --><!DOCTYPE x SYSTEM "http://127.0.0.1/x.dtd">)",
    };
    const QString path = folder + QStringLiteral("/hostile.xlsx");
    for (int r = 0; r < rounds; ++r) {
        std::vector<Part> parts = good;
        Part& sheet = parts[3];
        QByteArray twice;
        QByteArray alias;
        switch (r % 4) {
        case 0: { // a document type in a part
            const QByteArray& doctype = doctypes[random() % std::size(doctypes)];
            if (random() % 5 == 0)
                parts.push_back({"docProps/app.xml", doctype + "<Properties/>"});
            else
                parts[random() % parts.size()].bytes.prepend(doctype);
            break;
        }
        case 1: { // a cell given twice: one of the sheet's cells copied into its row
            const qsizetype cells = sheet.bytes.count("<c r=");
            qsizetype at = -1;
            for (qsizetype n = qsizetype(random() % quint32(cells)); n >= 0; --n)
                at = sheet.bytes.indexOf("<c r=", at + 1);
            const qsizetype end = sheet.bytes.indexOf("</c>", at) + 4;
            sheet.bytes.insert(end, sheet.bytes.mid(at, end - at));
            break;
        }
        case 2: { // a row given twice, or out of order
            const qsizetype rows = sheet.bytes.count("<row ");
            qsizetype at = -1;
            for (qsizetype n = qsizetype(random() % quint32(rows)); n >= 0; --n)
                at = sheet.bytes.indexOf("<row ", at + 1);
            const qsizetype end = sheet.bytes.indexOf("</row>", at) + 6;
            const QByteArray row = sheet.bytes.mid(at, end - at);
            sheet.bytes.insert(random() % 2 ? end : sheet.bytes.indexOf("<sheetData>") + 11, row);
            break;
        }
        case 3: { // a part given twice (its name in another case, or the same), the copy with other cells
            const Part& copied = parts[random() % parts.size()];
            twice = copied.name;
            parts.push_back({"", copied.bytes});
            parts.back().bytes.replace("2019", "2020");
            // libzip writes no name twice: the copy is written as "#..." and renamed in the bytes.
            alias = "#" + twice.mid(1);
            if (random() % 2)
                twice = twice.toUpper();
            parts.back().name = alias.constData();
            break;
        }
        }
        QByteArray bytes = zipOf(parts, folder);
        if (!alias.isEmpty())
            bytes.replace(alias, twice);
        write(path, bytes);
        run(tally, QStringLiteral("round %1").arg(r), [&] {
            try {
                (void)port::Spreadsheet::open(path);
            } catch (const port::SpreadsheetError& e) {
                return e.message();
            }
            return QStringLiteral("read as good");
        });
    }
    return tally;
}

// Whether two datasets hold the same values (a decimal compared as a number, whatever its scale).
bool sameValues(const data::ClientDataSet& a, const data::ClientDataSet& b)
{
    if (a.physicalRowCount() != b.physicalRowCount() || a.fieldCount() != b.fieldCount())
        return false;
    for (int r = 0; r < a.physicalRowCount(); ++r)
        if (a.physicalRow(r).values != b.physicalRow(r).values)
            return false;
    return true;
}

// Whether a text of the dataset holds a character XML cannot carry: the binary form keeps it,
// the XML forms write it as a blank.
bool holdsXmlInvalidText(const data::ClientDataSet& read)
{
    for (int r = 0; r < read.physicalRowCount(); ++r)
        for (const db::Value& v : read.physicalRow(r).values)
            if (const auto* text = std::get_if<QString>(&v.storage());
                text && data::hasXmlInvalidChars(*text))
                return true;
    return false;
}

// A packet read whole is written in each form and read again: every value comes back; answers
// what differs, or "".
QString packetRoundTrip(const data::ClientDataSet& read)
{
    const bool xml = !holdsXmlInvalidText(read);
    for (const auto format :
         {data::PacketFormat::Utf8Xml, data::PacketFormat::AnsiXml, data::PacketFormat::Binary}) {
        if (format != data::PacketFormat::Binary && !xml)
            continue;
        try {
            if (!sameValues(read, data::packetFromBytes(data::packetBytes(read, format))))
                return QStringLiteral("read, written in form %1 and read again with other values")
                    .arg(int(format));
        } catch (const data::PacketError& e) {
            return QStringLiteral("read, written in form %1 and refused: %2")
                .arg(int(format))
                .arg(e.message());
        }
    }
    return QString();
}

// Loads a packet path: the refusal's Portuguese text, or "" when read; a packet read that does
// not read back the same once written is an error of its own (std::runtime_error).
QString loadPacketCopy(const QString& path)
{
    data::ClientDataSet read;
    try {
        read = data::loadPacket(path);
    } catch (const data::PacketError& e) {
        return QString::fromUtf8(e.what());
    }
    if (const QString roundTrip = packetRoundTrip(read); !roundTrip.isEmpty())
        throw std::runtime_error(roundTrip.toStdString());
    return QString();
}

// Copies of good packets damaged where the readers bound what they take: the binary form's
// counts of rows and fields and the names of its fields (one bit flipped), a nested value
// whose fields are not those its field declares, an XML packet of many rows of many fields,
// files beyond the size of a packet, and paths that are no file at all (a folder, a pipe, a
// device, a link to one), under the names packets are loaded by.
struct PacketCrafter {
    QByteArray binary;    // a packet of several fields, among them COD_EMPRESA
    qsizetype rowCountAt; // where its row count stands
    QByteArray nested;    // a packet with a nested field, in the binary form
    QString folder;

    // The path to load for this copy.
    QString make(std::mt19937& random) const
    {
        const QString path = folder + QStringLiteral("/MUNICIPIO.XML");
        QFile::remove(path);
        QDir(path).removeRecursively();
        const auto flipInName = [&random](QByteArray bytes, const QByteArray& name) {
            const qsizetype at = bytes.indexOf(name);
            if (at >= 0)
                bytes[at + qsizetype(random() % quint32(name.size()))] ^= char(1 << (random() % 8));
            return bytes;
        };
        switch (random() % 9) {
        case 0:
            write(path, flipInName(binary, "COD_EMPRESA"));
            break;
        case 1:
            write(path, flipInName(nested, "DESCR"));
            break;
        case 2: { // a row count of up to 2^40, the rows' bytes up to 8 MB
            QByteArray bytes = binary;
            const quint64 rows = quint64(1) << (random() % 41);
            bytes.replace(rowCountAt, 8, QByteArray(reinterpret_cast<const char*>(&rows), 8));
            bytes.append(QByteArray(qsizetype(random() % (8u << 20)), '\0'));
            write(path, bytes);
            break;
        }
        case 3: { // no fields, and rows
            const quint64 rows = 1 + random() % 30'000'000;
            write(path, QByteArray("ZDSPKT1\0\0\0\0\0", 12) +
                            QByteArray(reinterpret_cast<const char*>(&rows), 8) +
                            QByteArray(qsizetype(rows), '\0'));
            break;
        }
        case 4: { // rows of many fields, each "<ROW/>", beyond the values a packet holds (up to 4 times)
            const int fields = 500 + int(random() % 1500);
            const qint64 least = data::kPacketBounds.values / fields + 1;
            QByteArray xml =
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
            for (int i = 0; i < fields; ++i)
                xml += "<FIELD attrname=\"F" + QByteArray::number(i) + "\" fieldtype=\"i4\"/>";
            xml += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
            xml += QByteArray("<ROW/>").repeated(least + qsizetype(random() % quint64(3 * least)));
            write(path, xml + "</ROWDATA></DATAPACKET>");
            break;
        }
        case 5: { // beyond the size of a packet, sparse
            write(path, binary);
            QFile f(path);
            if (f.open(QIODevice::ReadWrite))
                f.resize(data::kPacketBounds.fileBytes + 1 + qint64(random() % 4096));
            break;
        }
        case 6:
            QDir().mkpath(path);
            break;
        case 7:
            mkfifo(QFile::encodeName(path).constData(), 0600);
            break;
        case 8:
            QFile::link(random() % 2 ? QStringLiteral("/dev/zero") : QStringLiteral("/dev/urandom"), path);
            break;
        }
        return path;
    }
};

// Runs `rounds` crafted packets through the loader; no copy changes on disk.
void runCraftedPackets(Tally& tally, const PacketCrafter& crafter, int rounds, std::mt19937& random)
{
    for (int r = 0; r < rounds; ++r) {
        const QString path = crafter.make(random);
        const QFileInfo info(path);
        const bool small = info.isFile() && !info.isSymLink() && info.size() < (qint64(64) << 20);
        const QByteArray before = small ? readAll(path) : QByteArray();
        run(tally, QStringLiteral("crafted round %1").arg(r), [&] { return loadPacketCopy(path); });
        if (small && readAll(path) != before)
            ++tally.wrong, std::printf("crafted packet: round %d changed the file\n", r);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3000;
    const auto seed = argc > 2 ? std::uint32_t(std::strtoul(argv[2], nullptr, 10)) : 2019u;
    QTemporaryDir temporary;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : temporary.path();
    QDir().mkpath(folder);
    std::mt19937 random(seed);

    // Spreadsheets: the XML of one part damaged (the zip is sound), or the zip's bytes.
    Tally sheets{"spreadsheet"};
    const std::vector<Part> parts = workbookParts();
    const QByteArray goodZip = zipOf(parts, folder);
    const QString sheetPath = folder + QStringLiteral("/damaged.xlsx");
    for (int r = 0; r < rounds; ++r) {
        QByteArray bytes;
        if (r % 2 == 0) {
            std::vector<Part> copy = parts;
            Part& p = copy[random() % copy.size()];
            p.bytes = damaged(p.bytes, random);
            bytes = zipOf(copy, folder);
        } else {
            bytes = damaged(goodZip, random);
        }
        write(sheetPath, bytes);
        run(sheets, QStringLiteral("round %1").arg(r), [&] {
            try {
                (void)port::Spreadsheet::open(sheetPath);
            } catch (const port::SpreadsheetError& e) {
                return e.message();
            }
            return QString();
        });
        if (readAll(sheetPath) != bytes)
            ++sheets.wrong, std::printf("spreadsheet: round %d changed the file\n", r);
    }

    // Packets, in their three forms.
    Tally packets{"packet"};
    data::ClientDataSet ds({data::stringField(QStringLiteral("COD_EMPRESA"), 6),
                            data::typedField(QStringLiteral("FAZ_ESQUERDA"), data::FieldType::Boolean),
                            data::stringField(QStringLiteral("NOME_ESQUERDA"), 200),
                            data::typedField(QStringLiteral("TIPO_ESQUERDA"), data::FieldType::Integer),
                            data::fixedField(QStringLiteral("VALOR"), 15, 2)});
    ds.createDataSet();
    for (int i = 0; i < 20; ++i)
        ds.appendRecord({db::Value(QString::number(i)), db::Value(i % 2),
                         db::Value(QStringLiteral("JOSÉ & \"FILHO\"")), db::Value(i),
                         db::Value(port::Decimal::fromUnscaled(123456 + i, 2))});
    ds.mergeChangeLog();
    const std::vector<QByteArray> packetSeeds{data::packetBytes(ds, data::PacketFormat::Utf8Xml),
                                              data::packetBytes(ds, data::PacketFormat::AnsiXml),
                                              data::packetBytes(ds, data::PacketFormat::Binary)};
    const QString packetPath = folder + QStringLiteral("/ASSINATURA_RELATORIO.XML");
    for (int r = 0; r < rounds; ++r) {
        const QByteArray bytes = damaged(packetSeeds[std::size_t(r) % packetSeeds.size()], random);
        write(packetPath, bytes);
        run(packets, QStringLiteral("round %1").arg(r), [&] { return loadPacketCopy(packetPath); });
        if (readAll(packetPath) != bytes)
            ++packets.wrong, std::printf("packet: round %d changed the file\n", r);
    }

    // Packets crafted where the readers bound what they take.
    Tally crafted{"packet crafted"};
    data::FieldDef nestedField = data::typedField(QStringLiteral("ITENS"), data::FieldType::Nested);
    nestedField.children = {data::integerField(QStringLiteral("SEQ")),
                            data::stringField(QStringLiteral("DESCR"), 20)};
    data::ClientDataSet items(nestedField.children);
    items.createDataSet();
    items.appendRecord({db::Value(1), db::Value(QStringLiteral("Caneta"))});
    items.mergeChangeLog();
    data::ClientDataSet withNested({data::integerField(QStringLiteral("NUM")), nestedField});
    withNested.createDataSet();
    withNested.appendRecord({db::Value(10), db::Value(data::packetBytes(items, data::PacketFormat::Binary))});
    withNested.mergeChangeLog();
    data::ClientDataSet noRows(ds.fieldDefs());
    noRows.createDataSet();
    const PacketCrafter crafter{packetSeeds[2],
                                data::packetBytes(noRows, data::PacketFormat::Binary).size() - 8,
                                data::packetBytes(withNested, data::PacketFormat::Binary), folder};
    runCraftedPackets(crafted, crafter, rounds, random);

    // Settings files: a refused file is refused by a write too and keeps its bytes.
    Tally inis{"settings file"};
    const QString iniText = QStringLiteral(
        "[KORV]\r\nAno=2019\r\nCaminho_Base_Dados=C:\\KORV_8\\\r\nDescrição=Ação\r\n[VUVAD]\r\nX=1\r\n");
    QByteArray utf16le("\xFF\xFE");
    for (QChar c : iniText)
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    const std::vector<QByteArray> iniSeeds{iniText.toLatin1(), QByteArray("\xEF\xBB\xBF") + iniText.toUtf8(),
                                           utf16le};
    const QString iniPath = folder + QStringLiteral("/KORV.INI");
    for (int r = 0; r < rounds; ++r) {
        const QByteArray bytes = damaged(iniSeeds[std::size_t(r) % iniSeeds.size()], random);
        write(iniPath, bytes);
        run(inis, QStringLiteral("round %1").arg(r), [&] {
            port::IniFile ini(iniPath);
            try {
                (void)ini.readString(QStringLiteral("KORV"), QStringLiteral("Ano"), {});
            } catch (const port::IniError& e) {
                try {
                    ini.writeString(QStringLiteral("KORV"), QStringLiteral("Ano"), QStringLiteral("2020"));
                    return QStringLiteral("written over after a refused read");
                } catch (const port::IniError&) {
                }
                if (readAll(iniPath) != bytes)
                    return QStringLiteral("refused, yet changed");
                return e.message();
            }
            ini.writeString(QStringLiteral("KORV"), QStringLiteral("Ano"), QStringLiteral("2020"));
            return ini.readString(QStringLiteral("KORV"), QStringLiteral("Ano"), {}) == u"2020"
                       ? QString()
                       : QStringLiteral("written, yet read back otherwise");
        });
    }

    // The test workbook, half of the flips within its first sheet's records (bytes 1583 to 2273);
    // the other writers' workbooks, anywhere.
    const Tally xlsFlips = xlsBitFlips("xls bit flips", {QStringLiteral("especificacao.xls")}, rounds, random,
                                       folder, [&](const QByteArray& b) {
                                           return random() % 2 ? 1583 + qsizetype(random() % 690)
                                                               : qsizetype(random() % quint32(b.size()));
                                       });
    const Tally writers = xlsBitFlips(
        "xls of writers",
        {QStringLiteral("libreoffice.xls"), QStringLiteral("gnumeric.xls"),
         QStringLiteral("gnumeric_biff5.xls"), QStringLiteral("xlwt.xls"), QStringLiteral("writeexcel.xls"),
         QStringLiteral("grafico_primeiro.xls"), QStringLiteral("perl_antigo_ultimas.xls")},
        rounds, random, folder, [&](const QByteArray& b) { return qsizetype(random() % quint32(b.size())); });
    const Tally hostile = hostileWorkbooks(rounds, random, folder);

    int wrong = 0;
    for (const Tally& t : {sheets, packets, crafted, inis, xlsFlips, writers, hostile}) {
        std::printf("%-15s %6d read %6d refused %4d wrong   %8.0f copies/s\n", t.reader, t.read, t.refused,
                    t.wrong, t.seconds > 0 ? (t.read + t.refused) / t.seconds : 0.0);
        wrong += t.wrong;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    return wrong == 0 ? 0 : 1;
}
