/*
 * Pins down, through GoogleTest cases, the text rules of the layouts namespace for spending
 * records: zero-padded number/year pairs, a servant's registration, the modality code read from a
 * whole bidding text, the process number chosen from process or modality fields, and which
 * grounds, engineering elements and daily allowances are accepted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "layouts/RegrasExecucao.h"

namespace {

using namespace layouts;

TEST(RegrasExecucaoTest, NumerosDeEmpenhoLiquidacaoEPagamento)
{
    // Empenho and liquidação numbers pad on the left to six digits; payment and process numbers
    // pad to eleven.
    EXPECT_EQ(numeroEmpenho("15", "2019"), "000015/2019");
    EXPECT_EQ(numeroEmpenho("1234567", "2019"), "1234567/2019"); // never cut here
    EXPECT_EQ(numeroLiquidacao("3", "2018"), "000003/2018");
    EXPECT_EQ(numeroPagamento("42", "2019"), "00000000042/2019");
    // Unlike numeroEmpenho, this form cuts a longer number to its first six characters.
    EXPECT_EQ(numeroSeisDigitos("1234567", "2019"), "123456/2019");
    EXPECT_EQ(numeroSeisDigitos("24", "2019"), "000024/2019");
    EXPECT_EQ(numeroProcesso("52", "2019"), "00000000052/2019");
    EXPECT_EQ(numeroProcesso("810001", "2019"), "00000810001/2019");
    // An empty number pads to all zeros and an empty year leaves the slash last. A leading blank
    // counts toward the width, so ' 7' gets four zeros.
    EXPECT_EQ(numeroEmpenho("", "2019"), "000000/2019");
    EXPECT_EQ(numeroEmpenho("123456", ""), "123456/");
    EXPECT_EQ(numeroEmpenho(" 7", "19"), "0000 7/19");
    // A twelve-character payment number is longer than the eleven of the padding and is kept
    // whole.
    EXPECT_EQ(numeroPagamento("123456789012", "2019"), "123456789012/2019");
}

// A servant's registration is padded to ten; an empty one (or blanks) stays empty.
TEST(RegrasExecucaoTest, MatriculaDoServidor)
{
    EXPECT_EQ(matriculaServidor("1234"), "0000001234");
    EXPECT_EQ(matriculaServidor(""), "");
    EXPECT_EQ(matriculaServidor("   "), "");
    EXPECT_EQ(matriculaServidor("12345678901"), "12345678901"); // the field's width cuts it
}

TEST(RegrasExecucaoTest, ModalidadePeloTextoDaLicitacao)
{
    struct Caso {
        const char* licit;
        const char* codigo;
    };
    // Only exact matches count. Lower case, a trailing blank or an empty text fall back to 08,
    // while the accented and unaccented pregão texts both map.
    const std::vector<Caso> casos = {
        {"MAT / SERV - CONVITE", "01"},
        {"OBRA CONVITE", "02"},
        {"MAT / SERV - TOMADA", "03"},
        {"OBRA TOMADA", "04"},
        {"MAT / SERV - CONCORRENCIA", "05"},
        {"OBRA CONCORRENCIA", "06"},
        {"LEILÃO 3", "07"},
        {"DISPENSA POR VALOR", "08"},
        {"INEXIGIBILIDADE", "09"},
        {"PREGÃO PRESENCIAL", "12"},
        {"PREGAO PRESENCIAL", "12"},
        {"PREGÃO ELETRÔNICO", "13"},
        {"PREGAO ELETRONICO", "13"},
        {"pregao eletronico", "08"}, // the whole texts are compared case included
        {"OBRA TOMADA ", "08"},      // and whole
        {"", "08"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.licit);
        EXPECT_EQ(modalidadePeloTexto(QString::fromUtf8(c.licit)), QString::fromLatin1(c.codigo));
    }
}

TEST(RegrasExecucaoTest, NumeroDoProcesso)
{
    struct Caso {
        const char* nome;
        bool item; // the liquidated items' form
        const char* numeracao;
        const char* procLic; // nullptr: no value
        const char* numLicMod;
        const char* especie;
        const char* plic; // PLIC_Numero
    };
    // With numeração N, the process field gives number and year (18 widens to 2018), and a blank
    // or null field gives zeros with year 0000. With M, the modality number is used, replaced by a
    // non-null species, and takes the modality's year or else the process year. The item form
    // gives 0020 for a blank process and for a modality without a year, where the empenho form
    // gives 0000 and 2018.
    const std::vector<Caso> casos = {
        {"processo", false, "N", "000012/18", nullptr, nullptr, "00000000012/2018"},
        {"sem processo", false, "N", nullptr, "0007/2019", "9", "00000000000/0000"},
        {"processo em branco", false, "N", "  ", nullptr, nullptr, "00000000000/0000"},
        {"modalidade", false, "M", "000012/18", "0007/19", nullptr, "00000000007/2019"},
        {"número do TCE", false, "M", "000012/18", "0007/19", "45", "00000000045/2019"},
        {"modalidade sem ano", false, "M", "000012/18", "0007", nullptr, "00000000007/2018"},
        {"sem modalidade", false, "M", "000012/18", nullptr, nullptr, "00000000000/2018"},
        {"item: processo em branco", true, "N", "", nullptr, nullptr, "00000000000/0020"},
        {"item: sem processo", true, "N", nullptr, nullptr, nullptr, "00000000000/0000"},
        {"item: modalidade sem ano", true, "M", "000012/18", "0007", nullptr, "00000000007/0020"},
        {"item: sem modalidade", true, "M", "000012/18", nullptr, "45", "00000000045/0000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto texto = [](const char* t) { return t ? QString::fromLatin1(t) : QString(); };
        // The three flags come from the null pointers and tell each function which fields are
        // null, so a blank text and a missing one can give different results.
        const NumeroProcesso n =
            c.item ? numeroProcessoItem(texto(c.numeracao), texto(c.procLic), texto(c.numLicMod),
                                        texto(c.especie), !c.procLic, !c.numLicMod, !c.especie)
                   : numeroProcessoEmpenho(texto(c.numeracao), texto(c.procLic), texto(c.numLicMod),
                                           texto(c.especie), !c.procLic, !c.numLicMod, !c.especie);
        EXPECT_EQ(numeroProcessoLicitatorio(n), QString::fromLatin1(c.plic));
    }
}

TEST(RegrasExecucaoTest, FundamentosQueLevamProcesso)
{
    // Grounds are compared as text after trimming: ' 7 ' is accepted, and '03' is rejected
    // although '3' is accepted.
    for (const char* f : {"3", "12", "23", "30", "31", "40", "45", "50", " 7 "})
        EXPECT_TRUE(fundamentoComProcesso(QString::fromLatin1(f))) << f;
    for (const char* f : {"", "0", "1", "2", "03", "24", "29", "32", "39", "51", "A"})
        EXPECT_FALSE(fundamentoComProcesso(QString::fromLatin1(f))) << f;
}

TEST(RegrasExecucaoTest, ElementosDeEngenhariaEDiarias)
{
    // Element 51 is accepted with both subelements shown. The loops pass the first two characters
    // and the whole code, and the extra character of 3916X makes an otherwise accepted code fail.
    EXPECT_TRUE(elementoDeEngenharia("51", "5100"));
    EXPECT_TRUE(elementoDeEngenharia("51", "5199"));
    for (const char* par : {"3606", "3622", "3905", "3916", "3921"})
        EXPECT_TRUE(elementoDeEngenharia(QString::fromLatin1(par).left(2), QString::fromLatin1(par))) << par;
    for (const char* par : {"3390", "3916X", "3923", "3005"})
        EXPECT_FALSE(elementoDeEngenharia(QString::fromLatin1(par).left(2), QString::fromLatin1(par))) << par;

    // A daily allowance is element 14 with any subelement shown, or 36 only with subelement 46.
    // The SQL form applies the same test to the columns of the alias it is given.
    EXPECT_TRUE(elementoDeDiaria("14", "01"));
    EXPECT_TRUE(elementoDeDiaria("36", "46"));
    EXPECT_FALSE(elementoDeDiaria("36", "45"));
    EXPECT_FALSE(elementoDeDiaria("39", "46"));
    EXPECT_EQ(sqlElementoDeDiaria("C"),
              "((C.ELEMENTO = '14') or ((C.ELEMENTO = '36') AND (C.DESDOBRO = '46')))");
}

} // namespace
