/*
 * Checks the asset rules of the layouts namespace: asset and ordinance numbers padded with zeros,
 * the movable-asset number rebuilt from the installation type, the reconciliation totals compared
 * as formatted text, and the SQL acquisition-type expression for each asset class.
 */
#include <gtest/gtest.h>

#include <vector>

#include "layouts/RegrasPatrimonio.h"

namespace {

using namespace layouts;

TEST(RegrasPatrimonio, NumeroDoBemPreenchidoA20SemCortar)
{
    // Asset numbers pad on the left to twenty characters, and a longer one is kept whole.
    EXPECT_EQ(numeroBem(QStringLiteral("001000001")), QStringLiteral("00000000000001000001"));
    EXPECT_EQ(numeroBem(QStringLiteral("123456789012345678901")), QStringLiteral("123456789012345678901"));
}

TEST(RegrasPatrimonio, NumeroDoBemMovelPelaRegraDaInstalacao)
{
    struct Caso {
        const char* numero;
        const char* tipo;
        bool diferenciado;
        const char* esperado;
    };
    // Without the differentiated flag, the number is only padded. With it, the padded number's
    // characters 15 to 20 follow a fixed fourteen-character head whose code is 103, 104, 101 or
    // 102 for types 1 to 4. Any other type, or none, gives an empty text.
    const std::vector<Caso> casos = {
        {"002000123", "1", false, "00000000000002000123"},
        {"002000123", "7", false, "00000000000002000123"},
        {"002000123", "1", true, "00000000001030000123"},
        {"002000123", "2", true, "00000000001040000123"},
        {"002000123", "3", true, "00000000001010000123"},
        {"002000456", "4", true, "00000000001020000456"},
        {"002000456", "7", true, ""},
        {"002000456", "", true, ""},
        // A number longer than 20 is not cut: its characters 15 to 20 are taken as they stand.
        {"1234567890123456789012", "1", true, "00000000001030567890"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.numero) + " tipo " + c.tipo + (c.diferenciado ? " S" : " N"));
        EXPECT_EQ(numeroBemMovel(QString::fromUtf8(c.numero), QString::fromUtf8(c.tipo), c.diferenciado),
                  QString::fromUtf8(c.esperado));
    }
}

TEST(RegrasPatrimonio, NumeroDaPortaria)
{
    EXPECT_EQ(numeroPortaria(QStringLiteral("12"), QStringLiteral("2019")),
              QStringLiteral("00000000012/2019"));
}

// The reconciliation compares the totals as the user reads them: what differs only past the
// second decimal is equal, a cent is not.
TEST(RegrasPatrimonio, TotaisDaConciliacaoComoTextos)
{
    struct Caso {
        port::Decimal patrimonial;
        port::Decimal contabil;
        bool iguais;
        const char* texto;
    };
    // d dereferences the parse result, so every literal in the table must be a valid decimal.
    const auto d = [](const char* t) { return *port::Decimal::parse(QString::fromLatin1(t)); };
    // Totals print with dot thousands and comma decimals at two places. So 1234.565 prints as
    // 1.234,57 and matches 1234.57, while 1234.56 and 1234.57 stay one cent apart.
    const std::vector<Caso> casos = {
        {d("1234.561"), d("1234.564"), true, "1.234,56"},
        {d("1234.56"), d("1234.57"), false, "1.234,56"},
        {d("1234.565"), d("1234.57"), true, "1.234,57"},
        {d("-1500.5"), d("-1500.50"), true, "-1.500,50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(textoTotalConciliacao(c.patrimonial), QString::fromLatin1(c.texto));
        EXPECT_EQ(textoTotalConciliacao(c.patrimonial) == textoTotalConciliacao(c.contabil), c.iguais);
    }
}

TEST(RegrasPatrimonio, TipoDeAquisicaoDosMoveisLevaAOrigemO)
{
    // For movable assets the CASE maps origin 'O' to acquisition type 4, while the expression for
    // real estate has no 'O' branch.
    EXPECT_TRUE(
        sqlTipoAquisicao(ClasseBens::Moveis, QStringLiteral("A.ORIG_PAT")).contains(u"WHEN 'O' THEN '4'"));
    EXPECT_FALSE(sqlTipoAquisicao(ClasseBens::Imoveis, QStringLiteral("A.ORIG_PAT")).contains(u"'O'"));
}

} // namespace
