/*
 * Calls the formatting helpers of layouts/ContaCorrenteDiario directly with QString arguments and
 * compares each result with its exact text. No database or fixture is used. Tables of cases run in
 * loops under SCOPED_TRACE, so a failure names the input that produced it.
 */
#include <gtest/gtest.h>

#include "layouts/ContaCorrenteDiario.h"

namespace {

using namespace layouts;

// Reads the literals as UTF-8, which the accented inputs such as "10-Redução" need.
QString q(const char* texto)
{
    return QString::fromUtf8(texto);
}

TEST(ContaCorrenteDiario, FonteEEmpenho)
{
    // The last part is zero-padded to six digits ("1" becomes "000001"), but a longer value stays
    // whole. An empty first part still leaves its separator in place.
    EXPECT_EQ(fonteDoLancamento(q("1"), q("1"), q("00"), q("1")), q("1|1|00|000001"));
    EXPECT_EQ(fonteDoLancamento(q(""), q("2"), q("10"), q("1234567")), q("|2|10|1234567"));

    struct Caso {
        const char* documento;
        const char* ano;
        const char* empenho;
        const char* numero;
    };
    // A bare number is padded to six digits and joined with the year ("12" gives "000012/2019"). A
    // text already in number/year form is kept, and its number is the part before the "/". Empty
    // input still yields "000000/".
    const Caso casos[] = {
        {"12", "2019", "000012/2019", "12"},
        {"000034/2018", "2018", "000034/2018", "000034"},
        // A "/" elsewhere is part of the number, which is padded and kept whole.
        {"34/2018", "2018", "34/2018/2018", "34/2018"},
        {"1234567", "2019", "1234567/2019", "1234567"},
        {"", "", "000000/", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documento);
        EXPECT_EQ(empenhoDoLancamento(q(c.documento), q(c.ano)), q(c.empenho));
        EXPECT_EQ(numeroEmpenhoDoLancamento(q(c.documento)), q(c.numero));
    }
}

TEST(ContaCorrenteDiario, BancoPelaChave)
{
    // Off: the court-form branch, the account as stored, "-" and the digit when there is one.
    EXPECT_EQ(bancoDoLancamento(q("001"), q("1234"), q("01234"), q("98765"), q("6"), q("1"), false),
              q("001|01234|98765-6|1"));
    // With no court-form branch the stored branch "1234" is used, and with no digit the account
    // gets no "-".
    EXPECT_EQ(bancoDoLancamento(q("001"), q("1234"), q(""), q("98765"), q(""), q("3"), false),
              q("001|1234|98765|3"));
    // On: the branch padded to ten, the account in its sixteen-character form, no digit.
    EXPECT_EQ(bancoDoLancamento(q("104"), q("3310-2"), q("9"), q("98765-4"), q("7"), q("1"), true),
              q("104|0000033102|00000000098765-4|1"));
}

TEST(ContaCorrenteDiario, Receitas)
{
    // Ten digits leave later groups empty between the dots, while fifteen and sixteen digits give
    // the same full text.
    EXPECT_EQ(receitaFormatada(q("1112500100")), q("1112.50.0.1.00...00"));
    EXPECT_EQ(receitaFormatada(q("1112500100000001")), q("1112.50.0.1.00.00.00.01"));
    EXPECT_EQ(receitaFormatada(q("111250010000001")), q("1112.50.0.1.00.00.00.01"));

    // receitaCurta regroups the dotted code into a shorter form, and receitaCompleta keeps it
    // whole. On empty input they still return their separators: one dot and four dots.
    EXPECT_EQ(receitaCurta(q("1.1.1.2.50.0.1.00.00.00")), q("1.1.1.2.50.01.00"));
    EXPECT_EQ(receitaCompleta(q("1.1.1.2.50.0.1.00.00.00")), q("1.1.1.2.50.0.1.00.00.00"));
    EXPECT_EQ(receitaCurta(q("")), q("."));
    EXPECT_EQ(receitaCompleta(q("")), q("...."));
}

TEST(ContaCorrenteDiario, BimestreETipoDeAlteracao)
{
    // Months pair into bimesters, zero-padded: 1 and 2 give "01", and 11 and 12 give "06". Zero,
    // 13, empty and signed input all give an empty text.
    const std::pair<const char*, const char*> bimestres[] = {
        {"1", "01"},  {"02", "01"}, {"3", "02"}, {"06", "03"}, {"07", "04"}, {"10", "05"},
        {"11", "06"}, {"12", "06"}, {"0", ""},   {"13", ""},   {"", ""},     {"+1", ""},
    };
    for (const auto& [mes, bimestre] : bimestres) {
        SCOPED_TRACE(mes);
        EXPECT_EQ(bimestreDoMes(q(mes)), q(bimestre));
    }
    // The number before "-" is kept. Empty or non-numeric input gives "0", and "11" gives "1".
    const std::pair<const char*, const char*> tipos[] = {
        {"10-Redução", "10"}, {"7-Superávit", "7"}, {"1", "1"}, {"0", "0"}, {"", "0"},
        {"A", "0"},           {"11", "1"},
    };
    for (const auto& [tipoMs, tipo] : tipos) {
        SCOPED_TRACE(tipoMs);
        EXPECT_EQ(tipoAlteracao(q(tipoMs)), q(tipo));
    }
}

TEST(ContaCorrenteDiario, ContratoEConvenio)
{
    struct Caso {
        bool formaDoTribunal;
        const char* xml;
        const char* numero;
        const char* ano;
        const char* aditivo;
        const char* tipo;
        const char* esperado;
    };
    // Numbers are padded to eleven digits with their year. A missing amendment takes zeros and the
    // contract's year, and a missing type becomes "00". In the court's form the number comes from
    // the xml value ("123/2019") instead of numero.
    const Caso casos[] = {
        {false, "", "0012", "2019", "", "", "00000000012/2019|00000000000/2019|00"},
        {false, "", "", "0000", "", "", "00000000000/0000|00000000000/0000|00"},
        {false, "", "0012", "2019", "00000003/2019", "02", "00000000012/2019|00000000003/2019|02"},
        {true, "123/2019", "0012", "2019", "", "01", "00000000123/2019|00000000000/2019|01"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(
            contratoDoLancamento(c.formaDoTribunal, q(c.xml), q(c.numero), q(c.ano), q(c.aditivo), q(c.tipo)),
            q(c.esperado));
    }
    // An empty amendment becomes zeros with the agreement's year, while a given one keeps its own
    // year.
    EXPECT_EQ(convenioDoLancamento(q("45"), q("2018"), q(""), q("")), q("00000000045/2018|00000000000/2018"));
    EXPECT_EQ(convenioDoLancamento(q("45"), q("2018"), q("2"), q("2019")),
              q("00000000045/2018|00000000002/2019"));
}

TEST(ContaCorrenteDiario, CnpjDaInstalacao)
{
    // Fourteen bare digits are punctuated, and partly punctuated input is normalized to the same
    // text. Input too short to be a CNPJ, such as "123", is returned unchanged.
    EXPECT_EQ(cnpjDaInstalacao(q("12345678000190")), q("12.345.678/0001-90"));
    EXPECT_EQ(cnpjDaInstalacao(q("12.345.678/0001-90")), q("12.345.678/0001-90"));
    EXPECT_EQ(cnpjDaInstalacao(q("12345678/0001-90")), q("12.345.678/0001-90"));
    EXPECT_EQ(cnpjDaInstalacao(q("123")), q("123"));
}

} // namespace
