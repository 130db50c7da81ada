/*
 * Tests port::Spreadsheet, which reads the first worksheet of an .xlsx or .xls file as text cells
 * addressed by 1-based row and column. gravarXlsx builds a small .xlsx with libzip in a temporary
 * directory; the tests then check cell texts, the count of used rows, the refusal of unreadable
 * files with the path in the message, and how numbers become text with a comma as the decimal
 * separator.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include "port/Spreadsheet.h"

using port::Spreadsheet;
using port::SpreadsheetError;

namespace {

// An .xlsx of the given parts, as Excel writes them (the worksheet found through the
// workbook's relationships, texts shared or inline).
QString gravarXlsx(const QTemporaryDir& dir, const QByteArray& folha, const QByteArray& textos)
{
    const QString caminho = dir.filePath(QStringLiteral("planilha.xlsx"));
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    EXPECT_NE(z, nullptr);
    const auto parte = [z](const char* nome, const QByteArray& bytes) {
        auto* copia = new QByteArray(bytes); // kept until the zip is closed
        zip_source_t* s = zip_source_buffer(z, copia->constData(), zip_uint64_t(copia->size()), 0);
        EXPECT_GE(zip_file_add(z, nome, s, ZIP_FL_OVERWRITE), 0);
        return copia;
    };
    // "Tabela" comes first in the workbook, but its id rId3 is listed second in the relationships
    // and points to sheet1.xml, while sheet2.xml is empty. So the checks pass only if the sheet is
    // found by following the id, not by document order.
    std::vector<QByteArray*> partes{
        parte(
            "xl/workbook.xml",
            R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
            R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
            R"(<sheets><sheet name="Tabela" sheetId="1" r:id="rId3"/><sheet name="Outra" sheetId="2" r:id="rId1"/>)"
            R"(</sheets></workbook>)"),
        parte("xl/_rels/workbook.xml.rels",
              R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
              R"(<Relationship Id="rId1" Target="worksheets/sheet2.xml"/>)"
              R"(<Relationship Id="rId3" Target="worksheets/sheet1.xml"/></Relationships>)"),
        parte("xl/worksheets/sheet1.xml", folha),
        parte("xl/worksheets/sheet2.xml", "<worksheet><sheetData/></worksheet>"),
        parte("xl/sharedStrings.xml", textos)};
    // libzip reads the added buffers only while closing the archive, so the copies are deleted
    // after this call and not before.
    EXPECT_EQ(zip_close(z), 0);
    for (QByteArray* p : partes)
        delete p;
    return caminho;
}

TEST(Spreadsheet, LeAPrimeiraPlanilhaDoXlsx)
{
    QTemporaryDir dir;
    // Row 3 is absent and B4 has a style but no value. Shared text 1 is rich text split into two
    // runs ("CO" + "DIGO"), and its phonetic part "x" must not be read into the cell.
    const QString caminho = gravarXlsx(
        dir,
        R"(<worksheet><sheetData>)"
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)"
        R"(<row r="2"><c r="A2"><v>2019</v></c><c r="B2"><v>7</v></c><c r="C2" t="inlineStr"><is><t>Ação &amp; "x"</t></is></c><c r="D2"><v>1.5</v></c></row>)"
        R"(<row r="4"><c r="B4" s="3"/><c r="C4" t="b"><v>1</v></c></row>)"
        R"(</sheetData></worksheet>)",
        R"(<sst><si><t>EXERCICIO</t></si><si><r><t>CO</t></r><r><t>DIGO</t></r><rPh><t>x</t></rPh></si></sst>)");
    const Spreadsheet p = Spreadsheet::open(caminho);
    // The count is 4 because row 4 is the last row present, even though row 3 is missing and B4 is
    // empty.
    EXPECT_EQ(p.usedRows(), 4);
    EXPECT_EQ(p.cell(1, 1), QStringLiteral("EXERCICIO"));
    EXPECT_EQ(p.cell(1, 2), QStringLiteral("CODIGO"));
    EXPECT_EQ(p.cell(2, 1), QStringLiteral("2019"));
    EXPECT_EQ(p.cell(2, 2), QStringLiteral("7"));
    EXPECT_EQ(p.cell(2, 3), QStringLiteral("Ação & \"x\""));
    // A fractional number reads with a comma, so 1.5 becomes "1,5".
    EXPECT_EQ(p.cell(2, 4), QStringLiteral("1,5"));
    // A missing row and a styled cell with no value both read as a null string.
    EXPECT_EQ(p.cell(3, 2), QString());
    EXPECT_EQ(p.cell(4, 2), QString());
    // A boolean cell stored as 1 reads as "True".
    EXPECT_EQ(p.cell(4, 3), QStringLiteral("True"));
}

TEST(Spreadsheet, LeOXls)
{
    const Spreadsheet p = Spreadsheet::open(QStringLiteral(ZUNDREL_PLANILHAS "/especificacao.xls"));
    EXPECT_EQ(p.usedRows(), 6);
    EXPECT_EQ(p.cell(2, 1), QStringLiteral("2019"));
    EXPECT_EQ(p.cell(2, 2), QStringLiteral("7"));
    EXPECT_EQ(p.cell(2, 3), QStringLiteral("Recursos Ordinários"));
    EXPECT_EQ(p.cell(3, 3), QStringLiteral("Educação \"básica\""));
    EXPECT_EQ(p.cell(3, 4), QStringLiteral("2"));
    EXPECT_EQ(p.cell(4, 2), QString());
    EXPECT_EQ(p.cell(6, 5), QStringLiteral("1,5"));
}

TEST(Spreadsheet, ArquivoQueNaoSeLe)
{
    QTemporaryDir dir;
    struct Caso {
        const char* nome;
        QByteArray conteudo;
    };
    // The three files are a zip signature followed by junk, 600 bytes that form no known format,
    // and a .csv, which is not read as a spreadsheet.
    const Caso casos[] = {{"corrompido.xlsx", "PK\x03\x04 isto não é um zip"},
                          {"corrompido.xls", QByteArray(600, 'x')},
                          {"texto.csv", "a;b"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile f(dir.filePath(QString::fromLatin1(c.nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.conteudo);
        f.close();
        try {
            (void)Spreadsheet::open(f.fileName());
            ADD_FAILURE() << "opened";
        } catch (const SpreadsheetError& e) {
            // Each refusal must name the file's path in its message.
            EXPECT_TRUE(e.message().contains(f.fileName())) << qPrintable(e.message());
        }
    }
    EXPECT_THROW((void)Spreadsheet::open(dir.filePath(QStringLiteral("nada.xlsx"))), SpreadsheetError);
    // The extension check ignores case.
    EXPECT_TRUE(Spreadsheet::isSpreadsheetFile(QStringLiteral("/x/A.XLSX")));
    EXPECT_FALSE(Spreadsheet::isSpreadsheetFile(QStringLiteral("/x/a.csv")));
}

TEST(Spreadsheet, TextoDeNumero)
{
    EXPECT_EQ(port::spreadsheetNumberText(7.0), QStringLiteral("7"));
    EXPECT_EQ(port::spreadsheetNumberText(-12.0), QStringLiteral("-12"));
    EXPECT_EQ(port::spreadsheetNumberText(0.1), QStringLiteral("0,1"));
    // Large whole numbers are written out in full, with no exponent or digit grouping.
    EXPECT_EQ(port::spreadsheetNumberText(1112500100.0), QStringLiteral("1112500100"));
}

} // namespace
