#include <gtest/gtest.h>

#include <functional>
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
         "um registro começa depois do fim do fluxo"},
        {"sheet declaring a row more", [](QByteArray& b) { b[registro(b, kDimensions) + 8] = 7; },
         "a planilha declara 7 linhas, mas só 6 foram encontradas"},
        // The last row and its cell turned into records of no meaning: the sheet reads a row short.
        {"last row lost",
         [](QByteArray& b) {
             const qsizetype linha = registro(b, kRow, 5);
             const qsizetype celula = registro(b, kRk, 2);
             gravar16(b, linha, 0);
             gravar16(b, celula, 0);
         },
         "a planilha declara 6 linhas, mas só 5 foram encontradas"},
        {"row declaring a column more", [](QByteArray& b) { b[registro(b, kRow) + 8] = 5; },
         "a linha 1 declara células das colunas A a E que não foram encontradas"},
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
         "a primeira planilha não começa onde a pasta de trabalho indica"},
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

// Every single-bit flip of the compound file's header, its table of sectors, the workbook
// stream's directory entry and the workbook's texts, sheet list and whole first sheet: each copy
// is refused, or reads with the rows of the good file, none of them empty. The format keeps no
// check sum, so a flip within a text or a number reads as another value, and a flip that turns
// a cell's record into another kind of record loses that cell (the converter then names the
// rows it could not convert); a sheet read short or with a row gone is never taken as good.
TEST(SpreadsheetXlsDamage, NoSingleBitFlipReadsAsAShortSheet)
{
    const QByteArray boa = planilhaBoa();
    QTemporaryDir dir;
    const Spreadsheet original = Spreadsheet::open(gravar(dir, boa));
    ASSERT_EQ(original.usedRows(), 6);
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
    const std::vector<int> esperadas = linhasComDados(original);
    const std::pair<qsizetype, qsizetype> trechos[] = {
        {0, 76},                                                // the header
        {4608, 4608 + 40},                                      // the table of sectors
        {5120 + 128, 5120 + 256},                               // the workbook stream's entry
        {registro(boa, kSst), registro(boa, kBof, 1)},          // shared texts, sheet list, EOF
        {registro(boa, kBof, 1), registro(boa, 0x000A, 1) + 4}, // the first sheet
    };
    int recusadas = 0;
    int lidas = 0;
    for (const auto& [de, ate] : trechos) {
        for (qsizetype i = de; i < ate; ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                QByteArray b = boa;
                b[i] = char(b[i] ^ (1 << bit));
                try {
                    const Spreadsheet p = Spreadsheet::open(gravar(dir, b));
                    ++lidas;
                    EXPECT_EQ(p.usedRows(), original.usedRows()) << "byte " << i << ", bit " << bit;
                    EXPECT_EQ(linhasComDados(p), esperadas) << "byte " << i << ", bit " << bit;
                } catch (const SpreadsheetError&) {
                    ++recusadas;
                }
            }
        }
    }
    EXPECT_GT(recusadas, 2000);
    EXPECT_GT(lidas, 2000);
}

} // namespace
