#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "PlanilhaDanificada.h"
#include "support/Compactacao.h"
#include "port/Spreadsheet.h"

using port::Spreadsheet;
using port::SpreadsheetError;
using testsupport::Compactador;
using testsupport::crcDe;

namespace {

// One entry of a zip written byte by byte, so that a test can give it any size, CRC or
// content a damaged or hostile file might hold.
struct Entrada {
    QByteArray nome;
    quint16 metodo = 0; // 0 stored, 8 deflated
    QByteArray gravado; // the bytes as they stand in the zip
    quint32 crc = 0;
    quint32 tamanho = 0; // inflated size, as declared
};

Entrada gravada(const char* nome, const QByteArray& dados)
{
    return {nome, 0, dados, crcDe(dados), quint32(dados.size())};
}

Entrada compactada(const char* nome, const QByteArray& dados)
{
    Compactador c;
    return {nome, 8, c.compactar(dados, true), crcDe(dados), quint32(dados.size())};
}

// A part of `megas` MiB of zero bytes, honest in size and CRC: a zip bomb.
Entrada bomba(const char* nome, int megas)
{
    const testsupport::Bomba b = testsupport::bombaDeZeros(megas);
    return {nome, 8, b.compactado, b.crc, quint32(b.tamanho)};
}

void numero16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}

void numero32(QByteArray& b, quint32 v)
{
    numero16(b, quint16(v & 0xFFFF));
    numero16(b, quint16(v >> 16));
}

QByteArray zipDe(const std::vector<Entrada>& entradas)
{
    QByteArray zip;
    QByteArray central;
    for (const Entrada& e : entradas) {
        const auto cabecalho = [&](QByteArray& b, bool doCentral, quint32 posicao) {
            numero32(b, doCentral ? 0x02014b50 : 0x04034b50);
            if (doCentral)
                numero16(b, 20); // made by
            numero16(b, 20);     // needed
            numero16(b, 0);      // flags
            numero16(b, e.metodo);
            numero16(b, 0);  // time
            numero16(b, 33); // 1 January 1980
            numero32(b, e.crc);
            numero32(b, quint32(e.gravado.size()));
            numero32(b, e.tamanho);
            numero16(b, quint16(e.nome.size()));
            numero16(b, 0); // extra
            if (doCentral) {
                numero16(b, 0); // comment
                numero16(b, 0); // disk
                numero16(b, 0); // internal attributes
                numero32(b, 0); // external attributes
                numero32(b, posicao);
            }
            b += e.nome;
        };
        const auto posicao = quint32(zip.size());
        cabecalho(zip, false, 0);
        zip += e.gravado;
        cabecalho(central, true, posicao);
    }
    const auto inicioCentral = quint32(zip.size());
    zip += central;
    numero32(zip, 0x06054b50);
    numero16(zip, 0);
    numero16(zip, 0);
    numero16(zip, quint16(entradas.size()));
    numero16(zip, quint16(entradas.size()));
    numero32(zip, quint32(central.size()));
    numero32(zip, inicioCentral);
    numero16(zip, 0);
    return zip;
}

const QByteArray kPasta = R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                          R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                          R"(<sheets><sheet name="Tabela" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const QByteArray kRelacoes =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)";
const QByteArray kTextos = "<sst><si><t>EXERCICIO</t></si><si><t>Descri\xC3\xA7\xC3\xA3o</t></si></sst>";

QByteArray folha(const QByteArray& linhas)
{
    return "<worksheet><sheetData>" + linhas + "</sheetData></worksheet>";
}

const QByteArray kLinhas =
    R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)"
    R"(<row r="2"><c r="A2"><v>2019</v></c><c r="B2" t="inlineStr"><is><t>Ação</t></is></c></row>)";

// The good workbook: texts shared (stored, as some producers leave small parts) and the sheet
// deflated. Each damaged case replaces one of these entries.
std::vector<Entrada> pastaBoa()
{
    return {compactada("xl/workbook.xml", kPasta), compactada("xl/_rels/workbook.xml.rels", kRelacoes),
            gravada("xl/sharedStrings.xml", kTextos), compactada("xl/worksheets/sheet1.xml", folha(kLinhas))};
}

QString gravar(const QTemporaryDir& dir, const char* nome, const QByteArray& bytes)
{
    return planilhas::gravar(dir, QString::fromLatin1(nome), bytes);
}

// The most memory the process has held so far, in KiB.
long picoDeMemoria()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

TEST(SpreadsheetDamage, TheGoodWorkbookReads)
{
    QTemporaryDir dir;
    const Spreadsheet p = Spreadsheet::open(gravar(dir, "boa.xlsx", zipDe(pastaBoa())));
    EXPECT_EQ(p.usedRows(), 2);
    EXPECT_EQ(p.cell(1, 1), QStringLiteral("EXERCICIO"));
    EXPECT_EQ(p.cell(1, 2), QStringLiteral("Descrição"));
    EXPECT_EQ(p.cell(2, 1), QStringLiteral("2019"));
    EXPECT_EQ(p.cell(2, 2), QStringLiteral("Ação"));
}

// Each damaged copy of the good workbook is refused with the reader's Portuguese message and
// the cause, and the file is left as it was.
TEST(SpreadsheetDamage, DamagedWorkbooksAreRefused)
{
    struct Caso {
        QString nome;
        std::function<QByteArray()> bytes;
        QString causa;
    };
    const auto comParte = [](Entrada nova) {
        std::vector<Entrada> e = pastaBoa();
        for (Entrada& x : e)
            if (x.nome == nova.nome)
                x = nova;
        return zipDe(e);
    };
    const auto comFolha = [&](const QByteArray& linhas) {
        return comParte(compactada("xl/worksheets/sheet1.xml", folha(linhas)));
    };
    const auto comCelula = [&](const char* referencia) {
        return comFolha(QByteArray(R"(<row r="1"><c r=")") + referencia + R"("><v>1</v></c></row>)");
    };
    const auto comLinha = [&](const char* numero) {
        return comFolha(QByteArray(R"(<row r=")") + numero + R"("><c><v>1</v></c></row>)");
    };
    std::vector<Caso> casos{
        // 1 GiB of zeros in about 1 MiB: refused from the size the zip declares, before inflating.
        {"zip bomb", [&] { return comParte(bomba("xl/worksheets/sheet1.xml", 1024)); },
         "a parte \"xl/worksheets/sheet1.xml\" ocupa 1073741824 bytes descompactada"},
        // The same bomb declaring 4 KiB: refused as soon as it inflates past that.
        {"zip bomb with a false size",
         [&] {
             Entrada b = bomba("xl/worksheets/sheet1.xml", 1024);
             b.tamanho = 4096;
             return comParte(b);
         },
         "tem mais bytes do que o tamanho declarado (4096)"},
        {"part shorter than declared",
         [&] {
             Entrada b = compactada("xl/worksheets/sheet1.xml", folha(kLinhas));
             b.tamanho += 10;
             return comParte(b);
         },
         "tem menos bytes do que o tamanho declarado"},
        // "Descrição" read as "Descriãão": one byte of a stored part, caught by its CRC.
        {"flipped byte in a stored part",
         [&] {
             Entrada t = gravada("xl/sharedStrings.xml", kTextos);
             t.gravado.replace("\xC3\xA7", "\xC3\xA3");
             return comParte(t);
         },
         "a parte \"xl/sharedStrings.xml\" está corrompida: a soma de verificação (CRC) não confere"},
        {"flipped byte in a deflated part",
         [&] {
             Entrada f = compactada("xl/worksheets/sheet1.xml", folha(kLinhas));
             f.gravado[f.gravado.size() / 2] = char(f.gravado[f.gravado.size() / 2] ^ 0x10);
             return comParte(f);
         },
         "a parte \"xl/worksheets/sheet1.xml\" está corrompida"},
        {"cut short", [&] { return zipDe(pastaBoa()).first(300); },
         "o arquivo não é uma pasta de trabalho do Excel válida"},
        {"row after the last row",
         [&] { return comFolha(R"(<row r="1048576"><c><v>1</v></c></row><row><c><v>2</v></c></row>)"); },
         "a linha \"1048577\" está fora dos limites da planilha"},
        {"cell outside a row", [&] { return comFolha(R"(<c><v>1</v></c>)"); },
         "há uma célula fora dos limites da planilha (linha 0, coluna 1)"},
        {"shared text that does not exist",
         [&] { return comFolha(R"(<row r="1"><c r="A1" t="s"><v>2</v></c></row>)"); },
         "aponta um texto que não existe"},
        // A cell, a row or a part given twice: the later would replace the earlier.
        {"cell twice",
         [&] {
             return comFolha(R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"/><c r="a1"><v>2</v></c></row>)");
         },
         "a célula \"A1\" aparece duas vezes"},
        {"cell twice, the second without reference",
         [&] { return comFolha(R"(<row r="1"><c r="A1"><v>1</v></c><c><v>2</v></c><c r="B1"/></row>)"); },
         "a célula \"B1\" aparece duas vezes"},
        {"cell in another row",
         [&] {
             return comFolha(
                 R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="A1"><v>2</v></c></row>)");
         },
         "a célula \"A1\" está fora da linha 2"},
        {"cell with a reference outside any row", [&] { return comFolha(R"(<c r="A1"><v>1</v></c>)"); },
         "a célula \"A1\" está fora de uma linha"},
        {"row twice",
         [&] {
             return comFolha(
                 R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="A2"><v>2</v></c></row>)"
                 R"(<row r="2"><c r="B2"><v>3</v></c></row>)");
         },
         "a linha 2 aparece duas vezes ou fora de ordem"},
        {"row out of order",
         [&] {
             return comFolha(
                 R"(<row r="3"><c r="A3"><v>1</v></c></row><row r="2"><c r="A2"><v>2</v></c></row>)");
         },
         "a linha 2 aparece duas vezes ou fora de ordem"},
        {"row without number after the last row", [&] { return comFolha(R"(<row r="2"/><row r="1"/>)"); },
         "a linha 1 aparece duas vezes ou fora de ordem"},
        // A cell of type d holds an ISO date or time: one that is no day of the calendar, or no time
        // of a day (24:00 is the day's end, and no later), is damage.
        {"date that is no day",
         [&] { return comFolha(R"(<row r="1"><c r="A1" t="d"><v>2024-02-30T00:00:00</v></c></row>)"); },
         "a célula \"A1\" tem uma data inválida (\"2024-02-30T00:00:00\")"},
        {"time past the day's end",
         [&] { return comFolha(R"(<row r="1"><c r="A1" t="d"><v>2024-01-11T24:00:01</v></c></row>)"); },
         "a célula \"A1\" tem uma data inválida (\"2024-01-11T24:00:01\")"},
        {"time alone that is no time",
         [&] { return comFolha(R"(<row r="1"><c r="A1" t="d"><v>T10:60</v></c></row>)"); },
         "a célula \"A1\" tem uma data inválida (\"T10:60\")"},
        // The workbook is where the package's relationships put it, and nowhere else.
        {"workbook missing where the package puts it",
         [&] {
             std::vector<Entrada> e = pastaBoa();
             e.push_back(compactada(
                 "_rels/.rels",
                 R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                 R"(<Relationship Id="rId1" Target="xl/book.xml" Type="http://schemas.openxmlformats.org/)"
                 R"(officeDocument/2006/relationships/officeDocument"/></Relationships>)"));
             return zipDe(e);
         },
         "a parte \"xl/book.xml\" não foi encontrada"},
        {"part twice",
         [&] {
             std::vector<Entrada> e = pastaBoa();
             e.push_back(
                 compactada("xl/worksheets/sheet1.xml", folha(R"(<row r="1"><c r="A1"><v>9</v></c></row>)")));
             return zipDe(e);
         },
         "a parte \"xl/worksheets/sheet1.xml\" aparece duas vezes"},
        {"part twice, in other case",
         [&] {
             std::vector<Entrada> e = pastaBoa();
             e.insert(e.begin(), compactada("XL/Worksheets/Sheet1.xml", folha(kLinhas)));
             return zipDe(e);
         },
         "a parte \"xl/worksheets/sheet1.xml\" aparece duas vezes"},
    };
    // A document type, with or without entities, in any part, read or not: refused, never read
    // with its entities left out ("A&xxe;B" as "AB") or fetched.
    const QByteArray kDocumento = R"(<!DOCTYPE sst [<!ENTITY xxe SYSTEM "file:///etc/hostname">]>)";
    const QByteArray kInterno = R"(<?xml version="1.0"?><!-- x --><!DOCTYPE x [<!ENTITY e "1">]>)";
    const std::pair<const char*, Entrada> documentos[] = {
        {"external entity in the shared texts",
         compactada("xl/sharedStrings.xml",
                    kDocumento + "<sst><si><t>A&xxe;B</t></si><si><t>x</t></si></sst>")},
        {"internal entity in the sheet",
         gravada("xl/worksheets/sheet1.xml",
                 kInterno + folha(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>&e;</t></is></c></row>)"))},
        {"document type without entities in the workbook",
         compactada("xl/workbook.xml", "<!DOCTYPE workbook>" + kPasta)},
        {"entity in the relationships", compactada("xl/_rels/workbook.xml.rels", kInterno + kRelacoes)},
        {"entity in a part never read", compactada("docProps/app.xml", kInterno + "<Properties/>")},
    };
    for (const auto& [nome, parte] : documentos) {
        casos.push_back({QString::fromLatin1(nome),
                         [&, parte] {
                             if (parte.nome.startsWith("xl/"))
                                 return comParte(parte);
                             std::vector<Entrada> e = pastaBoa();
                             e.push_back(parte);
                             return zipDe(e);
                         },
                         QStringLiteral("a parte \"%1\" traz uma declaração de tipo de documento (DOCTYPE)")
                             .arg(QString::fromLatin1(parte.nome))});
    }
    // The worksheet where its relationship puts it, under a name that is not XML's or under none:
    // refused all the same, never read with "A&e;B" as "A1B".
    for (const char* nome : {"xl/worksheets/sheet1.dat", "xl/worksheets/sheet1"}) {
        casos.push_back({QStringLiteral("internal entity in the sheet named %1").arg(QLatin1StringView(nome)),
                         [=] {
                             std::vector<Entrada> e = pastaBoa();
                             e[1] =
                                 compactada("xl/_rels/workbook.xml.rels",
                                            QByteArray(kRelacoes).replace("worksheets/sheet1.xml", nome + 3));
                             e[3] = gravada(nome, kInterno + folha(R"(<row r="1"><c r="A1" t="inlineStr">)"
                                                                   R"(<is><t>A&e;B</t></is></c></row>)"));
                             return zipDe(e);
                         },
                         QStringLiteral("a parte \"%1\" traz uma declaração de tipo de documento (DOCTYPE)")
                             .arg(QLatin1StringView(nome))});
    }
    // A worksheet's target that is no worksheet: damage, not an empty sheet nor a workbook of
    // charts alone.
    const std::pair<const char*, const char*> alvos[] = {
        {"/[Content_Types].xml", "[Content_Types].xml"},
        {"_rels/workbook.xml.rels", "xl/_rels/workbook.xml.rels"},
        {"/", "/"},
        {"sharedStrings.xml", "xl/sharedStrings.xml"}};
    for (const auto& [alvo, parte] : alvos) {
        std::vector<Entrada> e = pastaBoa();
        e[1] = compactada("xl/_rels/workbook.xml.rels",
                          QByteArray(kRelacoes).replace("worksheets/sheet1.xml", alvo));
        e.push_back(
            compactada("[Content_Types].xml",
                       R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"));
        casos.push_back(
            {QStringLiteral("worksheet's target %1").arg(QLatin1StringView(alvo)), [e] { return zipDe(e); },
             QStringLiteral("a parte \"%1\", indicada como a primeira planilha, não é uma planilha")
                 .arg(QLatin1StringView(parte))});
    }
    // An entity that nothing declares is an error of the XML itself.
    casos.push_back(
        {QStringLiteral("undeclared entity"),
         [&] { return comParte(gravada("xl/sharedStrings.xml", "<sst><si><t>A&xxe;B</t></si></sst>")); },
         QStringLiteral("a parte \"xl/sharedStrings.xml\" está corrompida")});
    // References outside the sheet or of no known shape: a column that overflows an int, one
    // past XFD, four letters, an accented letter, no column, a row that is negative, zero, past
    // 1,048,576 or overflows an int, letters after the row.
    for (const char* ref : {"AAAAAAAAAAAAAAAA1", "XFE1", "AAAA1",
                            "\xC3\x89"
                            "1",
                            "12", "A-3", "A0", "A1048577", "A2147483648", "A1x"})
        casos.push_back(
            {QString::fromUtf8(ref), [=] { return comCelula(ref); },
             QStringLiteral("a célula \"%1\" tem uma referência inválida").arg(QString::fromUtf8(ref))});
    for (const char* numero : {"-3", "x", "0", "2147483648", "1048577"})
        casos.push_back({QStringLiteral("row %1").arg(QLatin1StringView(numero)),
                         [=] { return comLinha(numero); },
                         QStringLiteral("a linha \"%1\" está fora dos limites da planilha")
                             .arg(QLatin1StringView(numero))});
    QTemporaryDir dir;
    const long memoriaAntes = picoDeMemoria();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        const QByteArray bytes = c.bytes();
        planilhas::esperarRecusa(gravar(dir, "danificada.xlsx", bytes), bytes, c.causa);
    }
    // The bombs are refused before they fill the memory: the peak grows by their own few MiB,
    // where inflating one would take a gigabyte.
    EXPECT_LT(picoDeMemoria() - memoriaAntes, 64 * 1024) << "a damaged workbook was inflated into memory";
}

// The last cell of the sheet, XFD1048576, is within its limits; lower-case letters name the
// same column.
TEST(SpreadsheetDamage, TheSheetsLimitsThemselvesRead)
{
    QTemporaryDir dir;
    std::vector<Entrada> e = pastaBoa();
    e.back() = compactada("xl/worksheets/sheet1.xml",
                          folha(R"(<row r="1"><c r="b1"><v>5</v></c></row>)"
                                R"(<row r="1048576"><c r="XFD1048576"><v>7</v></c></row>)"));
    const Spreadsheet p = Spreadsheet::open(gravar(dir, "limites.xlsx", zipDe(e)));
    EXPECT_EQ(p.cell(1, 2), QStringLiteral("5"));
    EXPECT_EQ(p.cell(1048576, 16384), QStringLiteral("7"));
    EXPECT_EQ(p.usedRows(), 1048576);
}

// More shared texts than a sheet could ever use: refused while they are read, so a small file
// cannot fill the memory with millions of texts.
TEST(SpreadsheetDamage, MillionsOfSharedTextsAreRefused)
{
    QTemporaryDir dir;
    std::vector<Entrada> e = pastaBoa();
    e[2] = compactada("xl/sharedStrings.xml", "<sst>" + QByteArray("<si/>").repeated(2'000'001) + "</sst>");
    try {
        (void)Spreadsheet::open(gravar(dir, "textos.xlsx", zipDe(e)));
        ADD_FAILURE() << "read as good";
    } catch (const SpreadsheetError& erro) {
        EXPECT_TRUE(erro.message().contains(QStringLiteral("mais de 2000000 células preenchidas")))
            << qPrintable(erro.message());
    }
}

} // namespace
