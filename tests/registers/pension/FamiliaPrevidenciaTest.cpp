/*
 * Tests the standalone helpers of the pension register family. validaNumeroAno checks
 * "number/year" text and may normalise it. preencheNumeroBarra zero-fills both sides of a slash.
 * nomeArquivoNotas and pastaNotasDe build a PDF's name and its NOTAS folder. copiarParaNotas
 * copies a chosen file into that folder under the generated name. itemDoCodigo and codigoDoItem
 * map between combo item texts and their numeric codes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "registers/pension/FamiliaPrevidencia.h"

using namespace registers;

namespace {

// resultado is checked only when valido is true; the text of an invalid result is not checked.
struct CasoNumero {
    const char* texto;
    bool valido;
    const char* resultado;
};

TEST(FamiliaPrevidencia, NumberAndYearCheck)
{
    // A valid result may differ from the input: "12345/201a" comes back as "12345/0201", with the
    // letter gone and the year zero-padded to four digits. Empty text and mask-only text, whether
    // blanks or underscores, pass through unchanged.
    const CasoNumero casos[] = {
        {"00042/2019", true, "00042/2019"}, // valid and unchanged
        {"00000/2019", false, ""},          // number zero
        {"123/2019", false, ""},            // eight characters without blanks
        {"12345/19", false, ""},
        {"123  /2019", false, ""},          // blanks do not count
        {"", true, ""},                     // empty allowed
        {"     /    ", true, "     /    "}, // only the mask: empty
        {"_____/____", true, "_____/____"},
        {"12345/201a", true, "12345/0201"}, // ten characters: the digits padded
        {"1234567890", false, ""},          // no slash: no year
    };
    for (const CasoNumero& c : casos) {
        SCOPED_TRACE(c.texto);
        const NumeroAno n = validaNumeroAno(QString::fromLatin1(c.texto));
        EXPECT_EQ(n.valido, c.valido);
        if (c.valido) {
            EXPECT_EQ(n.texto, QString::fromLatin1(c.resultado));
        }
    }
}

TEST(FamiliaPrevidencia, SlashNumberZeroFill)
{
    // The number is zero-padded to the given width and the year to four digits. "5/2019" at width
    // 11 becomes "00000000005/2019". Blanks are dropped, so "123        /19  " becomes
    // "00000000123/0019". Text with no slash, such as "19", is taken as the year and leaves a zero
    // number.
    EXPECT_EQ(preencheNumeroBarra(QStringLiteral("5/2019"), 11), QStringLiteral("00000000005/2019"));
    EXPECT_EQ(preencheNumeroBarra(QStringLiteral("123        /19  "), 11),
              QStringLiteral("00000000123/0019"));
    EXPECT_EQ(preencheNumeroBarra(QStringLiteral("42/2019"), 5), QStringLiteral("00042/2019"));
    EXPECT_EQ(preencheNumeroBarra(QStringLiteral("19"), 5), QStringLiteral("00000/0019"));
}

TEST(FamiliaPrevidencia, GeneratedNamesFitTheirColumns)
{
    // A name is the prefix, the year, the month, an underscore, the sequence zero-padded to five
    // digits, and ".PDF". The leading blank of " 31" is ignored, and month "99" passes through
    // unchecked.
    EXPECT_EQ(nomeArquivoNotas(QStringLiteral("INVDOC_"), QStringLiteral("2019"), QStringLiteral("03"),
                               QStringLiteral("12")),
              QStringLiteral("INVDOC_201903_00012.PDF"));
    EXPECT_EQ(nomeArquivoNotas(QStringLiteral("RESPINV_"), QStringLiteral("2019"), QStringLiteral("05"),
                               QStringLiteral(" 31")),
              QStringLiteral("RESPINV_201905_00031.PDF"));
    EXPECT_EQ(nomeArquivoNotas(QStringLiteral("RESC_"), QStringLiteral("2019"), QStringLiteral("99"),
                               QStringLiteral("12345")),
              QStringLiteral("RESC_201999_12345.PDF"));
    // More than five digits would not fit NOMEARQ: no name.
    EXPECT_TRUE(nomeArquivoNotas(QStringLiteral("INVDOC_"), QStringLiteral("2019"), QStringLiteral("03"),
                                 QStringLiteral("123456"))
                    .isEmpty());
    // "NOTAS/" is appended, with a slash added only when the path lacks one.
    EXPECT_EQ(pastaNotasDe(QStringLiteral("/dados/2019")), QStringLiteral("/dados/2019/NOTAS/"));
    EXPECT_EQ(pastaNotasDe(QStringLiteral("/dados/2019/")), QStringLiteral("/dados/2019/NOTAS/"));
}

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open stops only this helper, as gtest's ASSERT returns from the current function; the
// calling test goes on.
void escrever(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(FamiliaPrevidencia, CopyReplacesAndNeverLosesTheStoredFile)
{
    QTemporaryDir dir;
    const QString notas = dir.filePath(QStringLiteral("NOTAS")) + u'/';
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("NOTAS")));
    // The length is passed explicitly so the bytes after the embedded NUL are kept. The copy must
    // therefore carry a NUL, a 0xff byte and CR LF intact.
    const QByteArray primeiro("%PDF-1.4\x00\xff\r\n um", 16);
    const QByteArray segundo("%PDF-1.7 dois");
    escrever(dir.filePath(QStringLiteral("a.pdf")), primeiro);
    escrever(dir.filePath(QStringLiteral("b.pdf")), segundo);
    const QString nome = QStringLiteral("INVDOC_201903_00012.PDF");

    // The steps build on one another: each later check compares against what the earlier steps
    // left under nome, which ends as segundo.
    ASSERT_TRUE(copiarParaNotas(dir.filePath(QStringLiteral("a.pdf")), notas, nome));
    EXPECT_EQ(ler(notas + nome), primeiro);
    EXPECT_EQ(ler(dir.filePath(QStringLiteral("a.pdf"))), primeiro); // the source is kept
    ASSERT_TRUE(copiarParaNotas(dir.filePath(QStringLiteral("b.pdf")), notas, nome));
    EXPECT_EQ(ler(notas + nome), segundo);
    // The very file already there under the generated name is kept.
    ASSERT_TRUE(copiarParaNotas(notas + nome, notas, nome));
    EXPECT_EQ(ler(notas + nome), segundo);
    // An unreadable source keeps the old copy.
    EXPECT_FALSE(copiarParaNotas(dir.filePath(QStringLiteral("falta.pdf")), notas, nome));
    EXPECT_EQ(ler(notas + nome), segundo);
    // A NOTAS that is a plain file.
    escrever(dir.filePath(QStringLiteral("ARQ")), "x");
    // The destination folder "ARQ/" is really a plain file. The copy must fail and leave that
    // file's single byte as it was.
    EXPECT_FALSE(copiarParaNotas(dir.filePath(QStringLiteral("a.pdf")),
                                 dir.filePath(QStringLiteral("ARQ")) + u'/', nome));
    EXPECT_EQ(ler(dir.filePath(QStringLiteral("ARQ"))), QByteArray("x"));
}

TEST(FamiliaPrevidencia, ComboMappingByPosition)
{
    // itemDoCodigo picks by one-based position: code 2 gives the second item, while 0 and 3 fall
    // outside the list and give empty text. codigoDoItem reads the number at the start of an
    // item's text, and empty text gives 0.
    const QStringList itens{QStringLiteral("1 - Trimestral"), QStringLiteral("2 - Semestral")};
    EXPECT_EQ(itemDoCodigo(itens, 2), itens.at(1));
    EXPECT_TRUE(itemDoCodigo(itens, 0).isEmpty());
    EXPECT_TRUE(itemDoCodigo(itens, 3).isEmpty());
    EXPECT_EQ(codigoDoItem(QStringLiteral("3 - Resgate")), 3);
    EXPECT_EQ(codigoDoItem(QStringLiteral("101 - Política Anual"), 3), 101);
    EXPECT_EQ(codigoDoItem(QString()), 0);
}

} // namespace
