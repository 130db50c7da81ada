/*
 * Tests the two stock-movement layouts, MOVIMENTO_MATERIAL and MOVIMENTO_MATERIAL_REQUISICAO,
 * which are always run together. The fixture's executar hides the base's, passing load kind,
 * month, entity and the unit-padding switch, while campo reads one field's values from a generated
 * file. Tests check the monthly and initial loads against golden files, field values and the
 * expected log lines.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/PrintQt.h"

namespace {

using namespace engine;
using namespace cargas;

const QStringList kEstoque = {QStringLiteral("MOVIMENTO_MATERIAL"),
                              QStringLiteral("MOVIMENTO_MATERIAL_REQUISICAO")};

class MovimentosEstoqueTest : public CargaDeLayouts<MovimentosEstoqueTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_estoque.sql";

protected:
    // Calls the base version by qualified name, because this overload hides it.
    QString executar(IndiceCarga carga, int mes, bool zeroADireita = false, int entidade = 1)
    {
        return CargaDeLayouts::executar({.carga = carga,
                                         .mes = mes,
                                         .entidade = entidade,
                                         .layouts = kEstoque,
                                         .ajustar = [zeroADireita](OpcoesGeracao& opcoes) {
                                             // simNao turns the bool into the form the option
                                             // expects.
                                             opcoes.ZeroADireitaNaUnidade = simNao(zeroADireita);
                                         }});
    }
    // Concatenates pasta and the file name with no separator, like the other fixture's valores.
    QStringList campo(const char* arquivo, const char* nome) const
    {
        return valoresDoCampo(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(nome));
    }
};

// The month's entries and exits per allocation, day and direction: two entries of one
// allocation on one day are one summed row; rows without allocation are still written, those
// without detail with unit "99" and no quantity.
TEST_F(MovimentosEstoqueTest, CargaMensal)
{
    (void)executar(IndiceCarga::Mensal, 3);
    compararComGolden(
        QStringLiteral("estoque_mensal"),
        {QStringLiteral("MOVIMENTO_MATERIAL.XML"), QStringLiteral("MOVIMENTO_MATERIAL_REQUISICAO.XML")});
    // Six rows, where two entries of one allocation on one day are already summed into one row.
    EXPECT_EQ(
        campo("MOVIMENTO_MATERIAL.XML", "MVMAT_Data"),
        QStringList({"11/03/2019", "12/03/2019", "12/03/2019", "20/03/2019", "10/03/2019", "15/03/2019"}));
    EXPECT_EQ(campo("MOVIMENTO_MATERIAL.XML", "MVMAT_Tipo"),
              QStringList({"03", "03", "06", "03", "03", "06"}));
    // The first three rows have no organ and unit "0", and they are the rows the log warns about.
    EXPECT_EQ(campo("MOVIMENTO_MATERIAL.XML", "ORG_Codigo"), QStringList({"", "", "", "03", "02", "02"}));
    EXPECT_EQ(campo("MOVIMENTO_MATERIAL.XML", "UNOR_Codigo"),
              QStringList({"0", "0", "0", "002", "001", "001"}));
    EXPECT_EQ(campo("MOVIMENTO_MATERIAL.XML", "MVMAT_Quantidade"),
              QStringList({"", "", "", "", "15.50", "4.00"}));
    EXPECT_EQ(campo("MOVIMENTO_MATERIAL.XML", "MVMAT_UnidadeMedida"),
              QStringList({"99", "99", "99", "99", "09", "09"}));
    // Values keep two decimal places, so a tenth is written as "0.10".
    EXPECT_EQ(campo("MOVIMENTO_MATERIAL.XML", "MVMAT_ValorTotal"),
              QStringList({"20.00", "5.00", "5.00", "0.10", "150.55", "40.00"}));
    // Only requisition S0002 is written, with its vehicle and value.
    EXPECT_EQ(campo("MOVIMENTO_MATERIAL_REQUISICAO.XML", "MVMAT_NumRequisicao"), QStringList({"S0002"}));
    EXPECT_EQ(campo("MOVIMENTO_MATERIAL_REQUISICAO.XML", "VEIC_Identificacao"), QStringList({"QAB1C23"}));
    EXPECT_EQ(campo("MOVIMENTO_MATERIAL_REQUISICAO.XML", "MVMAT_Valor"), QStringList({"40.00"}));
}

// The check pass names each requisition without allocation once, a requisition of entry and
// exit only through its entry; the write pass warns of each row without organ.
TEST_F(MovimentosEstoqueTest, LogDaCargaMensal)
{
    (void)executar(IndiceCarga::Mensal, 3);
    const auto semOrgao = [](int linha, const char* tipo, const char* data) {
        return L("MOVIMENTO_MATERIAL.00002", "A", linha,
                 QStringLiteral("Órgão e Unidade não foi informada e é obrigatória. \rTipo de Movimento "
                                "(03-Ent/06-Sai): ") +
                     QString::fromLatin1(tipo) + QStringLiteral("\rData: ") + QString::fromLatin1(data));
    };
    // The requisition layout is expected to log nothing.
    conferirLog({
        {"MOVIMENTO_MATERIAL",
         {L("MOVIMENTO_MATERIAL.00001", "A", 3,
            "Necessário informar pedido ou empenho envolvido na requisição de ENTRADA: E0003"),
          L("MOVIMENTO_MATERIAL.00001", "A", 5,
            "Necessário informar pedido ou empenho envolvido na requisição de ENTRADA: S0001"),
          semOrgao(1, "03", "11/03/2019"), semOrgao(2, "03", "12/03/2019"), semOrgao(3, "06", "12/03/2019")}},
        {"MOVIMENTO_MATERIAL_REQUISICAO", {}},
    });
}

// The initial load writes the opening stock of every entity, entries less exits, under each
// entity's first organ and unit; the unit is padded by the installation's switch.
TEST_F(MovimentosEstoqueTest, CargaInicial)
{
    struct Caso {
        bool zeroADireita;
        QStringList unidades;
    };
    // The switch moves the zero padding: unit 1 is "001" without it and "010" with it, and 7 gives
    // "007" or "070".
    const Caso casos[] = {{false, {"001", "007", "001"}}, {true, {"010", "070", "010"}}};
    for (const Caso& c : casos) {
        // Each case reruns the initial load for month 1, which overwrites the previous case's
        // file.
        SCOPED_TRACE(c.zeroADireita);
        (void)executar(IndiceCarga::Inicial, 1, c.zeroADireita);
        EXPECT_EQ(campo("MOVIMENTO_MATERIAL.XML", "UNOR_Codigo"), c.unidades);
        EXPECT_EQ(logDe(QStringLiteral("MOVIMENTO_MATERIAL")), std::vector<LinhaLog>{});
    }
    // After the loop the last run used the switch on, which changes only the unit codes; the
    // organs, type 05, totals and quantities hold for either setting.
    EXPECT_EQ(campo("MOVIMENTO_MATERIAL.XML", "ORG_Codigo"), QStringList({"02", "05", "02"}));
    EXPECT_EQ(campo("MOVIMENTO_MATERIAL.XML", "MVMAT_Tipo"), QStringList({"05", "05", "05"}));
    EXPECT_EQ(campo("MOVIMENTO_MATERIAL.XML", "MVMAT_ValorTotal"),
              QStringList({"505.05", "30.00", "900.00"}));
    // Only the third entity's opening stock carries a quantity.
    EXPECT_EQ(campo("MOVIMENTO_MATERIAL.XML", "MVMAT_Quantidade"), QStringList({"", "", "90.00"}));
    (void)executar(IndiceCarga::Inicial, 1, false);
    compararComGolden(QStringLiteral("estoque_inicial"), {QStringLiteral("MOVIMENTO_MATERIAL.XML")});
}

} // namespace
