/*
 * Checks the treasury rules of the layouts namespace: bank branch and account texts under the
 * leading-zero switch, and the account type from a class-and-ledger text along with the SQL that
 * builds it. It also checks the lookup of a bank code in an in-memory dataset of the court's
 * banks, which respects the dataset's active filter.
 */
#include <gtest/gtest.h>

#include "data/ClientDataSet.h"
#include "layouts/RegrasTesouraria.h"

namespace {

using namespace layouts;

TEST(RegrasTesouraria, AgenciaEContaPelaChave)
{
    struct Caso {
        const char* agencia;
        const char* agenciaXml;
        const char* conta;
        bool zeroAEsquerda;
        const char* agenciaEsperada;
        const char* contaEsperada;
    };
    // With the switch on, the branch keeps letters, digits and blanks, drops other characters and
    // pads to ten. The account keeps the last fourteen digits before the dash, padded with zeros,
    // and then its check digit, with 0 when none is given. With the switch off, both stay as
    // given.
    const Caso casos[] = {
        {"3310-2", "", "98765-4", true, "0000033102", "00000000098765-4"},
        {"3310-2", "", "98765-4", false, "3310-2", "98765-4"},
        // The court-form branch counts only with the switch off, and only when it holds more
        // than blanks.
        {"0450", "0000000450", "11111-1", false, "0000000450", "11111-1"},
        {"0450", "0000000450", "11111-1", true, "0000000450", "00000000011111-1"},
        {"0450", "   ", "11111-1", false, "0450", "11111-1"},
        // Letters and blanks stay, other characters go; a longer text keeps its last digits.
        {"12A 4.5", "", "1.234.567.890.123.456-7", true, "000012A 45", "34567890123456-7"},
        {"", "", "", true, "0000000000", "00000000000000-0"},
        {"", "", "", false, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.agencia) + " / " + c.conta + (c.zeroAEsquerda ? " S" : " N"));
        EXPECT_EQ(
            agenciaBancaria(QString::fromUtf8(c.agencia), QString::fromUtf8(c.agenciaXml), c.zeroAEsquerda),
            QString::fromUtf8(c.agenciaEsperada));
        EXPECT_EQ(contaBancaria(QString::fromUtf8(c.conta), c.zeroAEsquerda),
                  QString::fromUtf8(c.contaEsperada));
    }
}

TEST(RegrasTesouraria, TipoDaContaPelaClasseEPeloRazao)
{
    struct Caso {
        const char* classeEContabil; // as the source query gives it
        const char* tipo;
    };
    // The input is the class, a dash and the first four ledger characters. With class 0 the ledger
    // decides: 3121 gives 4, 3150 and 3112 give 3, 3114 gives 1. Classes 5, 2 and 12 give 5, 2 and
    // 1.
    const Caso casos[] = {
        {"0-3121", "4"}, // a null class reads as 0
        {"0-3150", "3"}, {"0-3114", "1"},  {"0-3112", "3"}, {"5-3121", "5"},
        {"2-3114", "2"}, {"12-3121", "1"}, {"", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.classeEContabil);
        EXPECT_EQ(tipoContaBancaria(QString::fromLatin1(c.classeEContabil)), QString::fromLatin1(c.tipo));
    }
    EXPECT_EQ(sqlTipoContaBancaria(QStringLiteral("A")),
              "Coalesce(A.classpi, 0)||'-'||SUBSTRING(A.BALCO FROM 1 FOR 4)");
}

TEST(RegrasTesouraria, BancoNaTabelaDoTribunal)
{
    // Both fields are strings, so codes match as text: '1' does not find '001', and an empty code
    // finds nothing.
    data::ClientDataSet bancos({data::stringField(QStringLiteral("BCO_CODIGO"), 3),
                                data::stringField(QStringLiteral("BCO_OFICIAL"), 1)});
    bancos.createDataSet();
    bancos.appendRecord({db::Value(QStringLiteral("001")), db::Value(QStringLiteral("S"))});
    bancos.appendRecord({db::Value(QStringLiteral("237")), db::Value(QStringLiteral("N"))});
    EXPECT_TRUE(bancoNoTribunal(bancos, QStringLiteral("001")));
    EXPECT_TRUE(bancoNoTribunal(bancos, QStringLiteral("237")));
    EXPECT_FALSE(bancoNoTribunal(bancos, QStringLiteral("1")));
    EXPECT_FALSE(bancoNoTribunal(bancos, QStringLiteral("999")));
    EXPECT_FALSE(bancoNoTribunal(bancos, QString()));
    // The non-official filter hides the official banks.
    bancos.setFilterText(QStringLiteral("BCO_OFICIAL = 'N'"));
    bancos.setFiltered(true);
    EXPECT_FALSE(bancoNoTribunal(bancos, QStringLiteral("001")));
    EXPECT_TRUE(bancoNoTribunal(bancos, QStringLiteral("237")));
}

} // namespace
