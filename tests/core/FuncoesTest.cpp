/*
 * Checks core's text, date, file and dialog helpers against fixed expected values. Most text
 * helpers run from one table of named cases whose deferred calls run inside a scoped trace, so a
 * failure names its row. The file cases work in a temporary folder. The version case builds its
 * own minimal executable image with imagemPe, and the access-key case builds a valid key with
 * comDigito before changing one field at a time. Dialog cases create a RecordingMessageService,
 * queue its answers and read back the messages it captured.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/Excecoes.h"
#include "core/Funcoes.h"
#include "port/AtomicFile.h"
#include "port/MessageService.h"

using namespace core;

namespace {

// One row of the text table: a label for the trace, a call that is only made inside the loop, and
// the exact string it must return.
struct CasoTexto {
    const char* nome;
    std::function<QString()> chamada;
    QString esperado;
};

TEST(Funcoes, TextFunctionsFollowTheirTable)
{
    const QString espacos300(300, u' ');
    // The rows pin edge behaviour. STRZERO pads on the left without reading the text as a number,
    // so "-5" at width 4 gives "00-5". StrZero1 keeps only digits, then pads them or keeps the
    // rightmost ones, so "1234567" at width 4 gives "4567". AchaCODRE spreads digits over groups
    // of 1.1.1.1.2.1.1.2.2.2, so "1112.04.31" gives 1.1.1.2.04.3.1.00.00.00 and digits past that
    // pattern drop out. Formatar right-aligns to the 18-character mask and rounds 1234567.891 to
    // 1.234.567,89.
    const std::vector<CasoTexto> casos{
        {"AllTrim inner blanks", [] { return AllTrim(QStringLiteral(" 12 3 ")); }, QStringLiteral("123")},
        {"AllTrim keeps tabs", [] { return AllTrim(QStringLiteral(" a\tb ")); }, QStringLiteral("a\tb")},
        {"OnlyDigit", [] { return OnlyDigit(QStringLiteral("-1.234,5")); }, QStringLiteral("12345")},
        {"OnlyDigit none", [] { return OnlyDigit(QStringLiteral("abc")); }, QString()},
        {"Peganumero", [] { return Peganumero(QStringLiteral("R$ 1.234,56")); }, QStringLiteral("123456")},
        {"OnlyCarac", [] { return OnlyCarac(QStringLiteral("Rua 7, nº 10")); }, QStringLiteral("Rua   n   ")},
        {"OnlyCarac empty", [] { return OnlyCarac(QString()); }, QStringLiteral(" ")},
        {"Upper ascii only", [] { return Upper(QStringLiteral("ação é")); }, QStringLiteral("AçãO é")},
        {"Upper long", [] { return Upper(QString(300, u'a')); }, QString(300, u'A')},
        {"SubstituiChar", [] { return SubstituiChar(QStringLiteral("1.2.3"), u'.', u','); },
         QStringLiteral("1,2,3")},
        {"SemAcentos", [] { return SemAcentos(QStringLiteral("Ação & Pão: nº 1ª \"x\" è")); },
         QStringLiteral("Acao E Pao: no 1a  x  è")},
        {"IifStr", [] { return IifStr(false, QStringLiteral("a"), QStringLiteral("b")); },
         QStringLiteral("b")},
        {"Right short", [] { return Right(QStringLiteral("abc"), 5); }, QStringLiteral("abc")},
        {"Right", [] { return Right(QStringLiteral("abcdef"), 2); }, QStringLiteral("ef")},
        {"Right zero", [] { return Right(QStringLiteral("abc"), 0); }, QString()},
        {"Right long text", [] { return Right(QString(300, u'x') + QStringLiteral("yz"), 2); },
         QStringLiteral("yz")},
        {"Replic", [] { return Replic(3, u'-'); }, QStringLiteral("---")},
        {"Replic negative", [] { return Replic(-1, u'-'); }, QString()},
        {"STRZERO", [] { return STRZERO(QStringLiteral("123"), 5); }, QStringLiteral("00123")},
        {"STRZERO longer", [] { return STRZERO(QStringLiteral("123456"), 5); }, QStringLiteral("123456")},
        {"STRZERO empty", [] { return STRZERO(QString(), 3); }, QStringLiteral("000")},
        {"STRZERO sign", [] { return STRZERO(QStringLiteral("-5"), 4); }, QStringLiteral("00-5")},
        {"STRZERO blank", [] { return STRZERO(QStringLiteral(" 7"), 3); }, QStringLiteral("0 7")},
        {"STRZERO zero width", [] { return STRZERO(QString(), 0); }, QString()},
        {"StrZero1 mask", [] { return StrZero1(QStringLiteral("12.345-6"), 6); }, QStringLiteral("123456")},
        {"StrZero1 pad", [] { return StrZero1(QStringLiteral("9"), 3); }, QStringLiteral("009")},
        {"StrZero1 cut", [] { return StrZero1(QStringLiteral("1234567"), 4); }, QStringLiteral("4567")},
        {"StrZero1 letters", [] { return StrZero1(QStringLiteral("A1B2"), 3); }, QStringLiteral("012")},
        {"StrZero1 empty", [] { return StrZero1(QString(), 2); }, QStringLiteral("00")},
        {"IntZero1", [] { return IntZero1(7, 3); }, QStringLiteral("007")},
        {"IntZero1 cut", [] { return IntZero1(12345, 3); }, QStringLiteral("345")},
        {"IntZero1 negative", [] { return IntZero1(-5, 3); }, QStringLiteral("0-5")},
        {"IntZero1 zero", [] { return IntZero1(0, 4); }, QStringLiteral("0000")},
        {"CNPJ mask", [] { return MascaraCnpjCpfCei(QStringLiteral("12345678000195")); },
         QStringLiteral("12.345.678/0001-95")},
        {"CEI mask", [] { return MascaraCnpjCpfCei(QStringLiteral("123456789012")); },
         QStringLiteral("12.345.67890-12")},
        {"CPF mask", [] { return MascaraCnpjCpfCei(QStringLiteral("123.456.789-09")); },
         QStringLiteral("123.456.789-09")},
        {"other count", [] { return MascaraCnpjCpfCei(QStringLiteral("1-2-3")); }, QStringLiteral("123")},
        {"FONE 10", [] { return MascaraCampos(QStringLiteral("1200000000"), QStringLiteral("FONE")); },
         QStringLiteral("(12)0000-0000")},
        {"FONE 11", [] { return MascaraCampos(QStringLiteral("12300000000"), QStringLiteral("FONE")); },
         QStringLiteral("(12)30000-0000")},
        {"FONE 11 zero", [] { return MascaraCampos(QStringLiteral("01200000000"), QStringLiteral("FONE")); },
         QStringLiteral("(012)0000-0000")},
        {"FONE short", [] { return MascaraCampos(QStringLiteral("1234567"), QStringLiteral("FONE")); },
         QStringLiteral("(00)0123-4567")},
        {"FONE none", [] { return MascaraCampos(QStringLiteral("abc"), QStringLiteral("FONE")); }, QString()},
        {"CPF kind", [] { return MascaraCampos(QStringLiteral("12345678909"), QStringLiteral("CPF")); },
         QStringLiteral("123.456.789-09")},
        {"CPF other", [] { return MascaraCampos(QStringLiteral("123"), QStringLiteral("CPF")); },
         QStringLiteral("123")},
        {"CNPJ kind", [] { return MascaraCampos(QStringLiteral("11222333000181"), QStringLiteral("CNPJ")); },
         QStringLiteral("11.222.333/0001-81")},
        {"IE kind", [] { return MascaraCampos(QStringLiteral("123456789012"), QStringLiteral("IE")); },
         QStringLiteral("123.456.789.012")},
        {"RG 9", [] { return MascaraCampos(QStringLiteral("123456789"), QStringLiteral("RG")); },
         QStringLiteral("12.345.678-9")},
        {"RG 8", [] { return MascaraCampos(QStringLiteral("12345678"), QStringLiteral("RG")); },
         QStringLiteral("12.345.678")},
        {"FormataCODRE", [] { return FormataCODRE(QStringLiteral("1112")); },
         QStringLiteral("1112.00.0.0.00.00.00.00")},
        {"AchaCODRE", [] { return AchaCODRE(QStringLiteral("1112500100000000")); },
         QStringLiteral("1.1.1.2.50.0.1.00.00.00")},
        {"AchaCODRE dotted", [] { return AchaCODRE(QStringLiteral("1112.04.31")); },
         QStringLiteral("1.1.1.2.04.3.1.00.00.00")},
        {"AchaCODRE longer than 16", [] { return AchaCODRE(QStringLiteral("11125001000000009999")); },
         QStringLiteral("1.1.1.2.50.0.1.00.00.00")},
        {"Formatar",
         [] { return Formatar(*port::Decimal::parse(u"1234567.891"), QStringLiteral("###.###.###.##0,00")); },
         QStringLiteral("      1.234.567,89")},
        {"Formatar zero", [] { return Formatar(port::Decimal(), QStringLiteral("###.###.###.##0,00")); },
         QStringLiteral("              0,00")},
        {"Formatar negative",
         [] { return Formatar(*port::Decimal::parse(u"-123.4"), QStringLiteral("###.###.###.##0,00")); },
         QStringLiteral("           -123,40")},
        {"PegaDia Feb 2020", [] { return PegaDia(QStringLiteral("2"), QStringLiteral("2020")); },
         QStringLiteral("29")},
        {"PegaDia Feb 2019", [] { return PegaDia(QStringLiteral("02"), QStringLiteral("2019")); },
         QStringLiteral("28")},
        {"PegaDia Feb 1900", [] { return PegaDia(QStringLiteral("2"), QStringLiteral("1900")); },
         QStringLiteral("28")},
        {"PegaDia blank month", [] { return PegaDia(QStringLiteral(" 3"), QStringLiteral("x")); },
         QStringLiteral("31")},
        {"PegaDia April", [] { return PegaDia(QStringLiteral("4"), QString()); }, QStringLiteral("30")},
        {"DecPeri", [] { return DecPeri(QStringLiteral("03/2019"), 3); }, QStringLiteral("12/2018")},
        {"DecPeri yymm", [] { return DecPeri(QStringLiteral("1901"), 2); }, QStringLiteral("1811")},
        {"DecPeri short", [] { return DecPeri(QStringLiteral("01/19"), 1); }, QStringLiteral("12/18")},
        {"DecPeri 13 months", [] { return DecPeri(QStringLiteral("201901"), 13); }, QStringLiteral("201712")},
        {"DecPeri before year 0", [] { return DecPeri(QStringLiteral("01/00"), 1); },
         QStringLiteral("12/99")},
    };
    // SCOPED_TRACE attaches the row's name to any failure in this iteration, and EXPECT_EQ keeps
    // going, so one bad row doesn't hide the others.
    for (const CasoTexto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.chamada(), c.esperado);
    }
    (void)espacos300;
}

TEST(Funcoes, TextTests)
{
    // Empty counts only the space character as blank: a tab or a no-break space (U+00A0) makes the
    // text non-empty, while 300 spaces still count as empty.
    EXPECT_TRUE(Empty(QString()));
    EXPECT_TRUE(Empty(QStringLiteral("   ")));
    EXPECT_TRUE(Empty(QString(300, u' ')));
    EXPECT_FALSE(Empty(QString(300, u' ') + u'x'));
    EXPECT_FALSE(Empty(QStringLiteral(" x ")));
    EXPECT_FALSE(Empty(QStringLiteral("\t")));
    EXPECT_FALSE(Empty(QString(QChar(0xA0))));
    EXPECT_TRUE(IsDigit(QStringLiteral("345")));
    EXPECT_FALSE(IsDigit(QStringLiteral("35")));
    EXPECT_FALSE(IsDigit(QString()));
    EXPECT_TRUE(IsCarac(QStringLiteral("VXYW")));
    EXPECT_FALSE(IsCarac(QStringLiteral("VWXY")));
    EXPECT_TRUE(IsCarac(QStringLiteral(" ")));
    EXPECT_FALSE(IsCarac(QStringLiteral("ç")));
}

TEST(Funcoes, DatesAndRounding)
{
    // Leap years follow the century rule: 2000 is leap and 1900 is not.
    EXPECT_TRUE(AnoBiSexto(2000));
    EXPECT_FALSE(AnoBiSexto(1900));
    EXPECT_TRUE(AnoBiSexto(2020));
    EXPECT_EQ(Retorna_ultimo_dia_mes(12, 2019), QDate(2019, 12, 31));
    EXPECT_EQ(Retorna_ultimo_dia_mes(2, 2024), QDate(2024, 2, 29));
    // Month 0 rolls back to December of the year before, while month 13 stays in December of the
    // same year rather than moving on.
    EXPECT_EQ(Retorna_ultimo_dia_mes(0, 2019), QDate(2018, 12, 31));
    EXPECT_EQ(Retorna_ultimo_dia_mes(13, 2019), QDate(2019, 12, 31));
    // Out-of-range input raises ErroConversao instead of returning an invalid date; PegaDia and
    // DecPeri raise it too for an empty or non-numeric field.
    EXPECT_THROW(Retorna_ultimo_dia_mes(5, 0), ErroConversao);
    EXPECT_THROW(Retorna_ultimo_dia_mes(65535, 2019), ErroConversao);
    EXPECT_THROW(Retorna_ultimo_dia_mes(12, 9999), ErroConversao);
    EXPECT_THROW(PegaDia(QString(), QStringLiteral("2019")), ErroConversao);
    EXPECT_THROW(PegaDia(QStringLiteral("2"), QStringLiteral("dois mil")), ErroConversao);
    EXPECT_THROW(DecPeri(QStringLiteral("ab/2019"), 1), ErroConversao);
    EXPECT_DOUBLE_EQ(Arredonda_decimal(12.3456, 2), 12.35);
    EXPECT_DOUBLE_EQ(Arredonda_decimal(-0.004, 2), 0.0);
    // The expansion of the binary value: 2.675 is stored as 2.67499999999999982.
    EXPECT_DOUBLE_EQ(Arredonda_decimal(2.675, 2), 2.67);
}

// Hashing, copying, moving and wildcard deletion all work in a temporary folder that is removed
// along with dir when the test ends.
TEST(Funcoes, FilesMd5AndCopy)
{
    QTemporaryDir dir;
    const QString abc = dir.filePath(QStringLiteral("abc.txt"));
    port::writeFileAtomic(abc, "abc");
    // MtdMD5File returns the digest as 32 upper-case hex digits; a missing file raises
    // port::IoError rather than giving an empty hash.
    EXPECT_EQ(MtdMD5File(abc), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_THROW(MtdMD5File(dir.filePath(QStringLiteral("nada.txt"))), port::IoError);

    const QString destino = dir.filePath(QStringLiteral("copia.txt"));
    port::writeFileAtomic(destino, "antigo");
    // The destination is made read-only for its owner, yet the copy with false as the last
    // argument still replaces it, as the matching hashes show.
    QFile::setPermissions(destino, QFileDevice::ReadOwner);
    EXPECT_TRUE(CopiandoArquivo(abc, destino, false));
    EXPECT_EQ(MtdMD5File(destino), MtdMD5File(abc));
    // A missing source, or a destination folder that doesn't exist, makes the copy return false
    // rather than throw.
    EXPECT_FALSE(CopiandoArquivo(dir.filePath(QStringLiteral("nada.txt")), destino, false));
    EXPECT_FALSE(CopiandoArquivo(abc, dir.filePath(QStringLiteral("sem/pasta.txt")), false));
    // With true as the last argument the file is moved: it appears under the new name and the
    // source is gone.
    EXPECT_TRUE(CopiandoArquivo(destino, dir.filePath(QStringLiteral("movido.txt")), true));
    EXPECT_FALSE(QFile::exists(destino));

    port::writeFileAtomic(dir.filePath(QStringLiteral("A.XML")), "1");
    port::writeFileAtomic(dir.filePath(QStringLiteral("b.xml")), "2");
    port::writeFileAtomic(dir.filePath(QStringLiteral("c.txt")), "3");
    // The pattern matches the extension regardless of case, so both A.XML and b.xml are deleted
    // while c.txt stays.
    ApagaArquivos(dir.filePath(QStringLiteral("*.XML")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("A.XML"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b.xml"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("c.txt"))));
}

// A minimal PE32 image: headers, one ".rsrc" section holding a version resource.
QByteArray imagemPe(quint16 a, quint16 b, quint16 c, quint16 d)
{
    // The image is 0x300 bytes: headers in the first 0x200 and the resource section in the last
    // 0x100. The two lambdas write little-endian 16- and 32-bit values at a byte offset.
    QByteArray img(0x200 + 0x100, '\0');
    auto u16 = [&](int pos, quint16 v) {
        img[pos] = char(v & 0xFF);
        img[pos + 1] = char(v >> 8);
    };
    auto u32 = [&](int pos, quint32 v) {
        for (int i = 0; i < 4; ++i)
            img[pos + i] = char((v >> (8 * i)) & 0xFF);
    };
    u16(0, 0x5A4D);
    u32(0x3C, 0x40);
    u32(0x40, 0x00004550);
    const int coff = 0x44;
    u16(coff, 0x14C);
    u16(coff + 2, 1);
    u16(coff + 16, 224);
    const int opt = coff + 20;
    u16(opt, 0x10B);
    u32(opt + 92, 16);
    u32(opt + 96 + 16, 0x1000); // resource directory
    u32(opt + 96 + 20, 0x100);
    // The section header follows the 224-byte optional header. The section is 0x100 bytes at
    // virtual address 0x1000 and file offset 0x200, so an address of 0x1000 + x lies at file byte
    // 0x200 + x.
    const int sec = opt + 224;
    img.replace(sec, 5, ".rsrc");
    u32(sec + 8, 0x100);
    u32(sec + 12, 0x1000);
    u32(sec + 16, 0x100);
    u32(sec + 20, 0x200);
    // Three directory levels, at 0x200, 0x218 and 0x230, each hold one entry. The high bit set on
    // the first two offsets marks a further directory, and the last entry points at the data entry
    // at 0x248.
    const int r = 0x200;
    u16(r + 14, 1);
    u32(r + 16, 16);
    u32(r + 20, 0x80000000u | 0x18);
    u16(r + 0x18 + 14, 1);
    u32(r + 0x18 + 16, 1);
    u32(r + 0x18 + 20, 0x80000000u | 0x30);
    u16(r + 0x30 + 14, 1);
    u32(r + 0x30 + 16, 0x416);
    u32(r + 0x30 + 20, 0x48);
    // The data entry gives the version block's address, 0x1000 + 0x58, which the section mapping
    // puts at file byte 0x258, where v starts; it also gives the block's size, 92 bytes.
    u32(r + 0x48, 0x1000 + 0x58);
    u32(r + 0x48 + 4, 92);
    const int v = r + 0x58;
    u16(v, 92);
    u16(v + 2, 52);
    const QString chave = QStringLiteral("VS_VERSION_INFO");
    for (int i = 0; i < chave.size(); ++i)
        u16(v + 6 + 2 * i, chave[i].unicode());
    u32(v + 40, 0xFEEF04BD);
    u32(v + 44, 0x10000);
    // The four parts are packed two per 32-bit word, high part first, so 8, 0, 0, 349 are stored
    // as 0x00080000 and 0x0000015D.
    u32(v + 48, (quint32(a) << 16) | b);
    u32(v + 52, (quint32(c) << 16) | d);
    return img;
}

TEST(Funcoes, GetFileVersionReadsTheVersionResource)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath(QStringLiteral("TABDEF.EXE"));
    port::writeFileAtomic(exe, imagemPe(8, 0, 0, 349));
    EXPECT_EQ(GetFileVersion(exe), QStringLiteral("800349"));

    const QString texto = dir.filePath(QStringLiteral("leia.txt"));
    port::writeFileAtomic(texto, "MZ mas nao e executavel");
    EXPECT_EQ(GetFileVersion(texto), QStringLiteral("0"));
    EXPECT_EQ(GetFileVersion(dir.filePath(QStringLiteral("nada.exe"))), QStringLiteral("0"));

    // A truncated image must not be read past its end.
    const QString cortado = dir.filePath(QStringLiteral("cortado.exe"));
    // Keeping the first 0x260 bytes ends the file 8 bytes into the version block at 0x258, before
    // the version words at 0x288, so the reader must notice the short file and give "0".
    port::writeFileAtomic(cortado, imagemPe(8, 0, 0, 349).left(0x260));
    EXPECT_EQ(GetFileVersion(cortado), QStringLiteral("0"));
    // GetBuildInfo is checked only for its shape: four parts joined by dots.
    EXPECT_EQ(GetBuildInfo().count(u'.'), 3);
}

// The check digit of the 43 first digits, computed the textbook way.
QString comDigito(const QString& chave43)
{
    // The digits are read from the last one leftwards with weights 2 to 9, then 2 again. A
    // remainder of 0 or 1 gives digit 0, and any other gives 11 minus the remainder: a sum of 100
    // leaves 1 and gives 0, while 101 leaves 2 and gives 9.
    int soma = 0;
    int peso = 2;
    for (int i = chave43.size() - 1; i >= 0; --i) {
        soma += chave43[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return chave43 + QString::number(resto < 2 ? 0 : 11 - resto);
}

TEST(Funcoes, ValidarChaveNFe)
{
    const QDate hoje(2019, 6, 1);
    // The 43 digits are laid out as positions 0–1, then 2–5 (year and month, 1901), 6–19 (the
    // CNPJ), 20–21 (model 55), 22–33 and 34–42. The computed check digit goes at position 43.
    const QString boa =
        comDigito(QStringLiteral("51") + QStringLiteral("1901") + QStringLiteral("11222333000181") +
                  QStringLiteral("55") + QStringLiteral("001000000001") + QStringLiteral("112345678"));
    ASSERT_EQ(boa.size(), 44);
    // trocar copies the valid key and overwrites characters from pos without recomputing the check
    // digit, so a changed key keeps its old digit unless it is passed through comDigito again.
    auto trocar = [&](int pos, const QString& t) { return QString(boa).replace(pos, t.size(), t); };
    struct Caso {
        const char* nome;
        QString chave;
        QString mensagem; // "" = valid
    };
    const QString dvInvalido = QStringLiteral("O Digito Verificador da Chave NF-e é inválido.");
    // The reference date is June 2019: year 20 ("2001") is rejected, while month 12 of 2019 passes
    // once its digit is recomputed. Each invalid row expects exactly one message, so the length,
    // state, date, CNPJ and model checks report on their own before the check digit is compared. A
    // letter or a blank inside the number part is caught only by the digit check.
    const std::vector<Caso> casos{
        {"valid", boa, QString()},
        {"43 characters", boa.left(43),
         QStringLiteral("Chave da NF-e precisa conter 44 caracteres. \rEsta Contem: '43'")},
        {"state 99", trocar(0, QStringLiteral("99")),
         QStringLiteral("O Código UF informado na chave de acesso é inválido.\rCódigo: '99'")},
        {"later year", trocar(2, QStringLiteral("20")),
         QStringLiteral("A Data de Emissão informada na chave de acesso é inválida.\rCódigo: '2001'")},
        {"month 13", trocar(4, QStringLiteral("13")),
         QStringLiteral("A Data de Emissão informada na chave de acesso é inválida.\rCódigo: '1913'")},
        {"later month of this year", comDigito(trocar(4, QStringLiteral("12")).left(43)), QString()},
        {"bad CNPJ", trocar(18, QStringLiteral("80")),
         QStringLiteral("O CNPJ informado na chave de acesso é inválida.\rCNPJ: '11222333000180'")},
        {"model 65", trocar(20, QStringLiteral("65")),
         QStringLiteral("O Modelo da Nota Fiscal é inválida.\rCódigo: '65'")},
        {"check digit", trocar(43, QString::number((boa[43].digitValue() + 1) % 10)), dvInvalido},
        {"letter in the number", trocar(30, QStringLiteral("A")), dvInvalido},
        {"blank in the number", trocar(30, QStringLiteral(" ")), dvInvalido},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh recorder for each row, so each case sees only its own messages: none for a valid
        // key, and a single error with the caption Erro otherwise.
        port::RecordingMessageService mensagens;
        EXPECT_EQ(ValidarChaveNFe(c.chave, hoje), c.mensagem.isEmpty());
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(mensagens.messages().isEmpty());
        } else {
            ASSERT_EQ(mensagens.messages().size(), 1);
            EXPECT_EQ(mensagens.messages()[0].text, c.mensagem);
            EXPECT_EQ(mensagens.messages()[0].caption, QStringLiteral("Erro"));
            EXPECT_EQ(mensagens.messages()[0].icon, port::MsgIcon::Error);
        }
    }
}

TEST(Funcoes, ShowMessageEspecialUsesOwnCaptions)
{
    port::RecordingMessageService mensagens;
    // The queued No is what the recorded dialog answers, so r shows that ShowMessageEspecial
    // passes the chosen button back. With an empty caption, the caption comes from the dialog
    // kind, and the custom texts land on the Yes and No buttons.
    mensagens.queueAnswer(port::MsgButton::No);
    const auto r = ShowMessageEspecial(QStringLiteral("Continuar?"), TipoDialogo::Confirmacao,
                                       port::MsgButton::Yes | port::MsgButton::No, port::MsgButton::No, 0,
                                       {QStringLiteral("&Sim"), QStringLiteral("&Não")}, QString());
    EXPECT_EQ(r, port::MsgButton::No);
    ASSERT_EQ(mensagens.messages().size(), 1);
    const port::Message& m = mensagens.messages()[0];
    EXPECT_EQ(m.caption, QStringLiteral("Confirmação"));
    EXPECT_EQ(m.yesText, QStringLiteral("&Sim"));
    EXPECT_EQ(m.noText, QStringLiteral("&Não"));
    EXPECT_EQ(m.defaultButton, port::MsgButton::No);
    // An explicit caption replaces the one derived from the kind, while Aviso still sets the
    // warning icon.
    ShowMessageEspecial(QStringLiteral("x"), TipoDialogo::Aviso, port::MsgButton::Ok, port::MsgButton::Ok, 0,
                        {}, QStringLiteral("Atenção"));
    EXPECT_EQ(mensagens.messages()[1].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(mensagens.messages()[1].icon, port::MsgIcon::Warning);
}

} // namespace
