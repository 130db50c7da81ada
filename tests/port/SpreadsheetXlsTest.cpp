#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include "PlanilhaDanificada.h"
#include "port/Spreadsheet.h"

using port::Spreadsheet;
using port::SpreadsheetError;

namespace {

// The test workbook: a compound file whose workbook stream lies in consecutive sectors from the
// second sector of the file, so a record of the stream is found at 512 bytes past its place in
// it.
QByteArray planilhaBoa()
{
    QFile f(QStringLiteral(ZUNDREL_PLANILHAS "/especificacao.xls"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint16 u16(const QByteArray& b, qsizetype at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

// Where the n-th record (from 0) of type `tipo` starts in the file, the workbook's records
// first, then the sheet's.
qsizetype registro(const QByteArray& b, quint16 tipo, int n = 0)
{
    for (qsizetype pos = 512; pos + 4 <= b.size() && u16(b, pos) != 0; pos += 4 + u16(b, pos + 2))
        if (u16(b, pos) == tipo && n-- == 0)
            return pos;
    ADD_FAILURE() << "no record " << tipo;
    return 0;
}

void gravar16(QByteArray& b, qsizetype at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

QString gravar(const QTemporaryDir& dir, const QByteArray& bytes)
{
    return planilhas::gravar(dir, QStringLiteral("danificada.xls"), bytes);
}

// The early Perl writer's dimensions under their old record type: rows and columns 0 to 4, past
// the last ones, and 0 to 3, the last ones as that writer gave them.
constexpr const char* kDimensoesAntigas = "00000a000000040000000400";
constexpr const char* kUltimasAntigas = "00000a000000030000000300";

constexpr quint16 kBof = 0x0809, kDimensions = 0x0200, kRow = 0x0208, kMulrk = 0x00BD, kRk = 0x027E,
                  kSst = 0x00FC, kCodepage = 0x0042;

// Each damaged copy of the test workbook is refused with the reader's Portuguese message and
// its cause, and the file is left as it was.
TEST(SpreadsheetXlsDamage, DamagedWorkbooksAreRefused)
{
    const QByteArray boa = planilhaBoa();
    ASSERT_EQ(boa.size(), 5632);
    struct Caso {
        const char* nome;
        std::function<void(QByteArray&)> danificar;
        QString causa;
    };
    const std::vector<Caso> casos{
        // One bit of the sheet's BOF length: the BOF swallows every row, and the library read the
        // sheet as empty.
        {"sheet's BOF of 1040 bytes", [](QByteArray& b) { b[1586] = char(b[1586] ^ 0x04); },
         "um registro da planilha é de um tipo desconhecido"},
        // The last row and its cell turned into records of no meaning: the sheet would read a row
        // short.
        {"last row lost",
         [](QByteArray& b) {
             const qsizetype linha = registro(b, kRow, 5);
             const qsizetype celula = registro(b, kRk, 2);
             gravar16(b, linha, 0);
             gravar16(b, celula, 0);
         },
         "um registro da planilha é de um tipo desconhecido"},
        // The only cell of the last row turned into a type that the format does not have, or into
        // the window of a chart sheet.
        {"cell of a type that does not exist", [](QByteArray& b) { b[registro(b, kRk, 2)] = 0x7F; },
         "um registro da planilha é de um tipo desconhecido"},
        {"cell turned into a window", [](QByteArray& b) { b[registro(b, kRk, 2)] = 0x3E; },
         "um registro da planilha tem um tamanho que não confere"},
        // The last row turned into the sheet's end, the bytes after it into a record of their own:
        // the rows after it would go unread.
        {"sheet ending before its last rows",
         [](QByteArray& b) {
             const qsizetype linha = registro(b, kRow, 5);
             gravar16(b, linha, 0x000A);
             gravar16(b, linha + 2, 0);
             gravar16(b, linha + 4, 0x00EF);
             gravar16(b, linha + 6, 12);
         },
         "a primeira planilha acaba antes dos seus últimos registros"},
        {"row declaring a column fewer", [](QByteArray& b) { b[registro(b, kRow) + 8] = 3; },
         "a célula \"D1\" está fora das colunas que a sua linha declara"},
        {"row twice", [](QByteArray& b) { b[registro(b, kRow, 1) + 4] = 0; }, "a linha 1 aparece duas vezes"},
        // Row 2's codes moved onto row 1's: the same cells twice.
        {"cell twice", [](QByteArray& b) { b[registro(b, kMulrk) + 4] = 0; },
         "a célula \"A1\" aparece duas vezes"},
        {"cell outside the dimensions", [](QByteArray& b) { b[registro(b, kRk, 2) + 6] = 5; },
         "a célula \"F6\" está fora das dimensões que a planilha declara"},
        {"record of an unknown type", [](QByteArray& b) { b[registro(b, kMulrk) + 1] = 0x20; },
         "um registro da planilha é de um tipo desconhecido"},
        {"dimensions of another size", [](QByteArray& b) { b[registro(b, kDimensions) + 2] = 15; },
         "um registro da planilha tem um tamanho que não confere"},
        // The type the dimensions had in the first format is taken only from a BIFF5 writer.
        {"dimensions under their old type", [](QByteArray& b) { gravar16(b, registro(b, kDimensions), 0); },
         "um registro da planilha é de um tipo desconhecido"},
        {"record past the stream", [](QByteArray& b) { gravar16(b, registro(b, kRk, 2) + 2, 4000); },
         "um registro ultrapassa o fim do fluxo"},
        {"shared text one letter short", [](QByteArray& b) { b[registro(b, kSst) + 12] = 8; },
         "a tabela de textos não confere"},
        {"shared text that does not exist", [](QByteArray& b) { b[registro(b, 0x00FD) + 10] = 99; },
         "uma célula aponta um texto que não existe"},
        {"password", [](QByteArray& b) { gravar16(b, registro(b, kCodepage), 0x002F); },
         "a pasta de trabalho está protegida por senha"},
        {"sheet's offset off its BOF",
         [](QByteArray& b) { b[registro(b, 0x0085) + 4] = char(b[registro(b, 0x0085) + 4] + 1); },
         "a lista das planilhas não confere com as planilhas que seguem"},
        // The compound file: the stream's fourth sector chained to its second, a stream longer than
        // its chain, a table of sectors past the end of the file.
        {"chain in a loop", [](QByteArray& b) { b[4608 + 12] = 1; },
         "uma cadeia de setores sai do arquivo ou se repete"},
        {"stream longer than declared", [](QByteArray& b) { gravar16(b, 5120 + 128 + 120, 8192); },
         "o fluxo da pasta de trabalho é menor do que o tamanho declarado"},
        {"cut short", [](QByteArray& b) { b.truncate(3000); }, "uma tabela de setores sai do arquivo"},
        {"not a compound file", [](QByteArray& b) { b[0] = 'X'; },
         "o arquivo não é uma pasta de trabalho do Excel válida"},
        {"a sheet's BOF as the workbook's", [](QByteArray& b) { b[registro(b, kBof) + 6] = 0x10; },
         "o arquivo não é uma pasta de trabalho do Excel válida"},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray bytes = boa;
        c.danificar(bytes);
        ASSERT_NE(bytes, boa);
        planilhas::esperarRecusa(gravar(dir, bytes), bytes, c.causa);
    }
}

// The cells of rows 1 to 16, columns A to P, by name.
std::map<QString, QString> celulas(const Spreadsheet& p)
{
    std::map<QString, QString> r;
    for (int l = 1; l <= 16; ++l)
        for (int c = 1; c <= 16; ++c)
            if (!p.cell(l, c).isEmpty())
                r[port::spreadsheetCellName(l, c)] = p.cell(l, c);
    return r;
}

// What a writer may declare as it stands reads with the good file's cells: a sheet whose
// dimensions take more rows than its cells (Gnumeric counts the room of its charts), a row that
// declares more columns than its cells (Gnumeric gives every row the sheet's).
TEST(SpreadsheetXlsDamage, WhatAWriterMayDeclareReadsAsTheGoodFile)
{
    const QByteArray boa = planilhaBoa();
    QTemporaryDir dir;
    const std::map<QString, QString> esperadas = celulas(Spreadsheet::open(gravar(dir, boa)));
    ASSERT_EQ(esperadas.size(), 20u);
    const std::pair<const char*, std::function<void(QByteArray&)>> casos[] = {
        {"sheet declaring a row more", [](QByteArray& b) { b[registro(b, kDimensions) + 8] = 7; }},
        {"row declaring a column more", [](QByteArray& b) { b[registro(b, kRow) + 8] = 5; }},
    };
    for (const auto& [nome, mudar] : casos) {
        SCOPED_TRACE(nome);
        QByteArray b = boa;
        mudar(b);
        const Spreadsheet p = Spreadsheet::open(gravar(dir, b));
        EXPECT_EQ(celulas(p), esperadas);
        EXPECT_EQ(p.usedRows(), 6);
    }
}

QByteArray deOutroPrograma(const QString& nome)
{
    QFile f(QStringLiteral(ZUNDREL_PLANILHAS "/") + nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The window of a BIFF5 sheet has the size of an RK, and a type one bit away from it, and its
// options read as a row number: in a sheet that declares that many rows (Gnumeric's declaring
// every row the format allows), it is still a window.
TEST(SpreadsheetXlsDamage, ABiff5WindowIsNotTakenForACell)
{
    const QByteArray boa = deOutroPrograma(QStringLiteral("gnumeric_biff5.xls"));
    QTemporaryDir dir;
    const std::map<QString, QString> esperadas = celulas(Spreadsheet::open(gravar(dir, boa)));
    ASSERT_FALSE(esperadas.empty());
    // The first sheet's dimensions: rows 0 to 10, columns 0 to 9.
    const qsizetype dimensoes = boa.indexOf(QByteArray::fromHex("00020a0000000b0000000a00"));
    ASSERT_GT(dimensoes, 0);
    QByteArray b = boa;
    gravar16(b, dimensoes + 6, 0xFFFF);
    EXPECT_EQ(celulas(Spreadsheet::open(gravar(dir, b))), esperadas);
}

// Where the bytes `hex` stand in the file, once: the start of the record a case damages.
qsizetype achar(const QByteArray& b, const char* hex)
{
    const QByteArray padrao = QByteArray::fromHex(hex);
    const qsizetype em = b.indexOf(padrao);
    EXPECT_GE(em, 0) << hex;
    EXPECT_EQ(b.indexOf(padrao, em + 1), -1) << hex;
    return em;
}

// Damaged copies of other programs' workbooks, in the records the reader decodes itself (formula
// results, texts that run on into CONTINUE records, booleans): each one is refused with its cause.
TEST(SpreadsheetXlsDamage, DamagedTextsAndResultsAreRefused)
{
    struct Caso {
        const char* nome;
        const char* arquivo;
        std::function<void(QByteArray&)> danificar;
        QString causa;
    };
    const std::vector<Caso> casos{
        // The STRING record after C4's formula turned into another record.
        {"formula's text result lost", "gnumeric.xls",
         [](QByteArray& b) { gravar16(b, achar(b, "070239001b00015400720061006e"), 0x00EF); },
         "a fórmula da célula \"C4\" não tem o seu resultado gravado no arquivo"},
        // C4's formula turned into another record: its text result stands alone.
        {"text result without its formula", "gnumeric.xls",
         [](QByteArray& b) { gravar16(b, achar(b, "0600510003000200"), 0x00EF); },
         "um texto de fórmula aparece sem a sua fórmula"},
        {"formula result of an unknown kind", "libreoffice.xls",
         [](QByteArray& b) { b[achar(b, "0600180001000600") + 10] = 4; },
         "o resultado de uma fórmula não confere"},
        {"boolean neither true nor false", "xlwt.xls",
         [](QByteArray& b) { b[achar(b, "0502080001000600") + 10] = 2; },
         "um valor lógico ou de erro não confere"},
        // The 9,000 letters of H2 declared 9,001: the text runs past its last CONTINUE record.
        {"BIFF5 text a letter longer", "gnumeric_biff5.xls",
         [](QByteArray& b) { b[achar(b, "0402200801000700") + 10] = 0x29; },
         "um texto da planilha não confere"},
        // The second part of the 8,300 euro signs read as bytes of one letter each.
        {"text's second part of another width", "xlwt.xls",
         [](QByteArray& b) { b[achar(b, "3c001f2001ac20ac") + 4] = 0; }, "a tabela de textos não confere"},
        {"code page no one knows", "gnumeric_biff5.xls",
         [](QByteArray& b) { gravar16(b, achar(b, "42000200e404") + 4, 12345); },
         "os textos da pasta de trabalho estão na página de código 12345, que este programa não lê"},
        // The early Perl writer's dimensions under their old type, 0x0000, stand for the sheet's
        // dimensions only with their own size, ahead of every cell, and alone.
        {"old dimensions of another size", "perl_antigo.xls",
         [](QByteArray& b) { b[achar(b, kDimensoesAntigas) + 2] = 14; },
         "um registro da planilha tem um tamanho que não confere"},
        {"old dimensions after a cell", "perl_antigo.xls",
         [](QByteArray& b) {
             const qsizetype em = achar(b, kDimensoesAntigas);
             b.replace(em, 14 + 21, b.mid(em + 14, 21) + b.mid(em, 14)); // behind A1's text
         },
         "um registro da planilha é de um tipo desconhecido"},
        {"old dimensions beside the dimensions", "perl_antigo.xls",
         [](QByteArray& b) { gravar16(b, achar(b, "3e020a00b606"), kDimensions); }, // the window's record
         "a planilha declara suas dimensões duas vezes"},
        // A1's text of the type a text had in the first format.
        {"cell of the old format", "perl_antigo.xls",
         [](QByteArray& b) { gravar16(b, achar(b, kDimensoesAntigas) + 14, 0x0004); },
         "um registro da planilha é de um tipo desconhecido"},
        // The old dimensions giving their last row and column (3 and 3) a row or a column short.
        {"old dimensions' last row short", "perl_antigo_ultimas.xls",
         [](QByteArray& b) { b[achar(b, kUltimasAntigas) + 6] = 2; },
         "a célula \"A4\" está fora das dimensões que a planilha declara"},
        {"old dimensions' last column short", "perl_antigo_ultimas.xls",
         [](QByteArray& b) { b[achar(b, kUltimasAntigas) + 10] = 2; },
         "a célula \"D1\" está fora das dimensões que a planilha declara"},
        // A chart sheet ahead of the worksheet: a kind in the list that the sheet's BOF does not
        // give would have the wrong sheet read, and a dialog sheet holds no cells.
        {"chart listed as a worksheet", "grafico_primeiro.xls",
         [](QByteArray& b) { b[achar(b, "000207004772e1666963") + 1] = 0; },
         "a lista das planilhas não confere com as planilhas que seguem"},
        {"worksheet listed as a chart", "grafico_primeiro.xls",
         [](QByteArray& b) { b[achar(b, "00000600546162656c61") + 1] = 2; },
         "a lista das planilhas não confere com as planilhas que seguem"},
        {"worksheet marked as a dialog", "grafico_primeiro.xls",
         [](QByteArray& b) { b[achar(b, "81000200c104") + 4] = char(0xD1); },
         "uma caixa de diálogo da pasta de trabalho tem células"},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray bytes = deOutroPrograma(QString::fromLatin1(c.arquivo));
        ASSERT_FALSE(bytes.isEmpty());
        const QByteArray boa = bytes;
        c.danificar(bytes);
        ASSERT_NE(bytes, boa);
        planilhas::esperarRecusa(gravar(dir, bytes), bytes, c.causa);
    }
}

// A BIFF5 workbook's texts are read in its code page: Windows-1252 by the program's own table,
// any other through the system's conversion (the "á" of 1252 is "ß" in the code page 850).
TEST(Spreadsheet, OsTextosDoBiff5NaSuaPaginaDeCodigo)
{
    QByteArray b = deOutroPrograma(QStringLiteral("gnumeric_biff5.xls"));
    QTemporaryDir dir;
    EXPECT_EQ(Spreadsheet::open(gravar(dir, b)).cell(2, 3), QStringLiteral("Recursos Ordinários"));
    gravar16(b, achar(b, "42000200e404") + 4, 850);
    EXPECT_EQ(Spreadsheet::open(gravar(dir, b)).cell(2, 3), QStringLiteral("Recursos Ordinßrios"));
}

struct Leituras {
    int recusadas = 0;
    int lidas = 0;
};

// Every single-bit flip of the bytes of `trechos` in the workbook `boa`: each copy is refused, or
// reads with the used rows and the rows holding data of the good file.
Leituras virarCadaBit(const QByteArray& boa, std::initializer_list<std::pair<qsizetype, qsizetype>> trechos)
{
    QTemporaryDir dir;
    const auto linhasComDados = [](const Spreadsheet& p) {
        std::vector<int> linhas;
        for (int l = 1; l <= p.usedRows() && l <= 64; ++l)
            for (int c = 1; c <= 16; ++c)
                if (!p.cell(l, c).isEmpty()) {
                    linhas.push_back(l);
                    break;
                }
        return linhas;
    };
    const Spreadsheet original = Spreadsheet::open(gravar(dir, boa));
    const std::vector<int> esperadas = linhasComDados(original);
    Leituras r;
    for (const auto& [de, ate] : trechos) {
        for (qsizetype i = de; i < ate; ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                QByteArray b = boa;
                b[i] = char(b[i] ^ (1 << bit));
                try {
                    const Spreadsheet p = Spreadsheet::open(gravar(dir, b));
                    ++r.lidas;
                    EXPECT_EQ(p.usedRows(), original.usedRows()) << "byte " << i << ", bit " << bit;
                    EXPECT_EQ(linhasComDados(p), esperadas) << "byte " << i << ", bit " << bit;
                } catch (const SpreadsheetError&) {
                    ++r.recusadas;
                }
            }
        }
    }
    return r;
}

// Every single-bit flip of the compound file's header, its table of sectors, the workbook
// stream's directory entry and the workbook's texts, sheet list and whole first sheet: each copy
// is refused, or reads with the rows of the good file, none of them empty. The format keeps no
// check sum, so a flip within a text or a number reads as another value, and a flip that turns
// a cell's record into another kind of record loses that cell (the converter then names the
// rows it could not convert); a sheet read short or with a row gone is never taken as good.
TEST(SpreadsheetXlsDamage, NoSingleBitFlipReadsAsAShortSheet)
{
    const QByteArray boa = planilhaBoa();
    const Leituras r =
        virarCadaBit(boa, {
                              {0, 76},                                                // the header
                              {4608, 4608 + 40},                                      // the table of sectors
                              {5120 + 128, 5120 + 256},                               // the stream's entry
                              {registro(boa, kSst), registro(boa, kBof, 1)},          // texts, sheet list
                              {registro(boa, kBof, 1), registro(boa, 0x000A, 1) + 4}, // the sheet
                          });
    EXPECT_GT(r.recusadas, 2000);
    EXPECT_GT(r.lidas, 2000);
}

// Rows of numbers only, each row's numbers in one MULRK (as xlwt keeps them): no single-bit flip of
// a MULRK's type reads the sheet with its row gone, whether the record turns into one that the
// reader passes over or into another cell's.
TEST(SpreadsheetXlsDamage, NoFlipOfAMulrksTypeLosesItsRow)
{
    const QByteArray boa = deOutroPrograma(QStringLiteral("xlwt_numeros.xls"));
    const QByteArray mulrk = QByteArray::fromHex("bd001e00"); // of four numbers
    const qsizetype primeiro = boa.indexOf(mulrk);
    const qsizetype segundo = boa.indexOf(mulrk, primeiro + 1);
    const qsizetype terceiro = boa.indexOf(mulrk, segundo + 1);
    ASSERT_GT(primeiro, 0);
    ASSERT_GT(terceiro, segundo);
    ASSERT_EQ(boa.indexOf(mulrk, terceiro + 1), -1);
    const Leituras r =
        virarCadaBit(boa, {{primeiro, primeiro + 2}, {segundo, segundo + 2}, {terceiro, terceiro + 2}});
    // Each row holds nothing but its MULRK: none of them reads.
    EXPECT_EQ(r.recusadas, 3 * 16);
}

// The same for the cells of BIFF5 workbooks: Gnumeric's after its long text to the sheet's end
// (formulas with their text results in STRING records, numbers, booleans, texts), and an early
// Perl writer's whole sheet, its dimensions under their old type among them.
TEST(SpreadsheetXlsDamage, NoSingleBitFlipReadsABiff5SheetShort)
{
    struct Caso {
        const char* arquivo;
        const char* de;  // where the flips start
        const char* ate; // the bytes they stop before, after `de`
        int bytes;       // flipped, at least
        int minimo;      // copies refused, and copies read, at least
    };
    const Caso casos[] = {
        // From I2:J3's formatted cells of row 2 to the second sheet's BOF.
        {"gnumeric_biff5.xls", "be000a0001000800", "0908080000051000", 1000, 1000},
        // From the sheet's BOF to the zeros that fill up the stream, from the second byte of its
        // EOF on (a number zero has eight of them). The dimensions give the last row and column,
        // as that writer did: a cell flipped past them is refused.
        {"perl_antigo_ultimas.xls", "0908080000051000", "00000000000000000000000000000000", 400, 1000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QByteArray boa = deOutroPrograma(QString::fromLatin1(c.arquivo));
        const qsizetype de = achar(boa, c.de);
        const qsizetype ate = boa.indexOf(QByteArray::fromHex(c.ate), de);
        ASSERT_GT(ate, de + c.bytes);
        const Leituras r = virarCadaBit(boa, {{de, ate}});
        EXPECT_GT(r.recusadas, c.minimo);
        EXPECT_GT(r.lidas, c.minimo);
    }
}

} // namespace
