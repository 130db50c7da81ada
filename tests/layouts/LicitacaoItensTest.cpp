/*
 * Checks the XML files generated for tender lots, items, item situations, adhesion items, lot and
 * item cancellations and participants against the data in this fixture's SQL script. Each test
 * runs one generation day for a chosen set of layouts through executarDia. It then reads field
 * values from the output folder with valores, compares whole files to golden copies, or compares
 * log rows. proprias keeps only the layout's own log rows by dropping those whose first element
 * starts with VALIDA_CHAVE. Tests that change the database with usarBanco do so before
 * executarDia, so the run sees the change.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

namespace {

using namespace engine;
using namespace cargas;

// The six layouts executarDia runs by default; LotesEItensDoDia compares the file of each one
// against the golden set.
const QStringList kLotesItens = {"ITEM_PROC_LICIT_ADESAO",       "PROC_LICIT_LOTE",
                                 "CANCELAMENTO_PROC_LICIT_LOTE", "ITEM_PROC_LICIT",
                                 "ITEM_PROC_LICIT_SITUACAO",     "CANCELAMENTO_ITEM_PROC_LICIT"};

class LicitacaoItensTest : public CargaDeLayouts<LicitacaoItensTest> {
public:
    // SQL data file this fixture names for its CRTP base.
    static constexpr const char* kScript = "tests/layouts/dados_licitacao_itens.sql";

protected:
    // Every run uses the same load, month, entity and sending date, so only the layouts vary
    // between tests; the returned string is never read by the tests here.
    QString executarDia(const QStringList& layouts = kLotesItens)
    {
        cargas::Rodada rodada{
            .carga = IndiceCarga::EnvioImediato, .mes = 5, .entidade = 1, .layouts = layouts};
        rodada.envio = QDate(2019, 5, 20);
        return executar(rodada);
    }
    QStringList valores(const char* arquivo, const char* campo) const
    {
        // Reads from the run's output folder; the tests read the list as one entry per record, in
        // file order, which is why expected lists repeat values such as process numbers.
        return valoresDoCampo(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(campo));
    }
    // The file's log rows but the parent checks (the parents are not part of these runs).
    std::vector<LinhaLog> proprias(const char* arquivo) const
    {
        std::vector<LinhaLog> linhas;
        // chopped(4) strips ".XML", so "PROC_LICIT_LOTE.XML" becomes "PROC_LICIT_LOTE", the same
        // name SemLicitacaoPorLote passes to logDe directly.
        for (const LinhaLog& l : logDe(QString::fromLatin1(arquivo).chopped(4)))
            if (!std::get<0>(l).startsWith(u"VALIDA_CHAVE"))
                linhas.push_back(l);
        return linhas;
    }
};

TEST_F(LicitacaoItensTest, LotesEItensDoDia)
{
    executarDia();
    // Six files are compared against the "licitacao_itens" golden set, in alphabetical order
    // rather than the run order of kLotesItens.
    conferirGolden(QStringLiteral("licitacao_itens"),
                   {"CANCELAMENTO_ITEM_PROC_LICIT.XML", "CANCELAMENTO_PROC_LICIT_LOTE.XML",
                    "ITEM_PROC_LICIT.XML", "ITEM_PROC_LICIT_ADESAO.XML", "ITEM_PROC_LICIT_SITUACAO.XML",
                    "PROC_LICIT_LOTE.XML"});
}

// The items do not follow the run's lot answer: grouping by item in the purchases settings
// writes the same file.
TEST_F(LicitacaoItensTest, ItensComAgrupamentoPorItem)
{
    // Setting AGRUPACAO to '2' for ID 1 before the run must still yield the same
    // ITEM_PROC_LICIT.XML as the golden copy from LotesEItensDoDia.
    usarBanco(QStringLiteral("INSERT INTO PARAMCOPRAS (ID, AGRUPACAO) VALUES (1, '2');"));
    executarDia({"ITEM_PROC_LICIT"});
    conferirGolden(QStringLiteral("licitacao_itens"), {"ITEM_PROC_LICIT.XML"});
}

TEST_F(LicitacaoItensTest, LotesComSeusItens)
{
    executarDia({"PROC_LICIT_LOTE"});
    // A lot without items counts one item of value 0; the other entity's lot is left out.
    EXPECT_EQ(valores("PROC_LICIT_LOTE.XML", "PLICLOTE_NumeroLote"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(valores("PROC_LICIT_LOTE.XML", "PLICLOTE_QuantidadeItem"),
              (QStringList{"1.00", "1.00", "1.00"}));
    EXPECT_EQ(valores("PROC_LICIT_LOTE.XML", "PLICLOTE_ValEstimado"), (QStringList{"7.00", "0.00", "1.00"}));
    // Only one row of its own is expected: the error "E" for process 000201/19, whose lot has no
    // description.
    EXPECT_EQ(proprias("PROC_LICIT_LOTE.XML"),
              (std::vector<LinhaLog>{L("PROC_LICIT_LOTE.00002", "E", 0,
                                       "Descrição do Lote da Licitação Nº.: 000201/19 não Informado e é "
                                       "necessário.")}));
}

TEST_F(LicitacaoItensTest, SemLicitacaoPorLote)
{
    // Rewriting DISCR7 on every CADLIC row leaves no lot tenders, so no file is written and the
    // log holds only the 00001 alert.
    usarBanco(QStringLiteral("UPDATE CADLIC SET DISCR7 = 'Menor Preco por Item';"));
    executarDia({"PROC_LICIT_LOTE"});
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("PROC_LICIT_LOTE.XML")));
    EXPECT_EQ(logDe(QStringLiteral("PROC_LICIT_LOTE")),
              (std::vector<LinhaLog>{L("PROC_LICIT_LOTE.00001", "A", 0, "Não há Licitações por Lote.")}));
}

TEST_F(LicitacaoItensTest, CancelamentosDoProcessoRevogado)
{
    // Both cancellation layouts run together; the loop checks that they agree on process 203/2019
    // and lot 3.
    executarDia({"CANCELAMENTO_PROC_LICIT_LOTE", "CANCELAMENTO_ITEM_PROC_LICIT"});
    for (const char* arquivo : {"CANCELAMENTO_PROC_LICIT_LOTE.XML", "CANCELAMENTO_ITEM_PROC_LICIT.XML"}) {
        EXPECT_EQ(valores(arquivo, "PLIC_Numero"), QStringList{"00000000203/2019"}) << arquivo;
        EXPECT_EQ(valores(arquivo, "PLICLOTE_NumeroLote"), QStringList{"3"}) << arquivo;
    }
    EXPECT_EQ(valores("CANCELAMENTO_PROC_LICIT_LOTE.XML", "CLLIC_Data"), QStringList{"04/05/2019"});
    EXPECT_EQ(valores("CANCELAMENTO_PROC_LICIT_LOTE.XML", "CLLIC_Motivo"), QStringList{"REVOGADA"});
    EXPECT_EQ(valores("CANCELAMENTO_ITEM_PROC_LICIT.XML", "CILIC_Data"), QStringList{"04/05/2019"});
    EXPECT_EQ(valores("CANCELAMENTO_ITEM_PROC_LICIT.XML", "CILIC_Motivo"), QStringList{"REVOGADA"});
}

TEST_F(LicitacaoItensTest, ValoresDosItens)
{
    executarDia({"ITEM_PROC_LICIT"});
    // G1 lot 1, C7 lot 3, F1 items 1 and 2, I1 items 1 and 2 (by process number).
    struct Caso {
        const char* campo;
        QStringList esperados;
    };
    // Each list has six entries in the record order given above; empty strings are fields written
    // blank for that kind of item.
    const Caso casos[] = {
        {"PLIC_Numero",
         {"00000000201/2019", "00000000202/2019", "00000000202/2019", "00000000203/2019", "00000000204/2019",
          "00000000204/2019"}},
        {"PLICLOTE_NumeroLote", {"1", "0", "0", "3", "0", "0"}},
        {"IPLIC_Quantidade", {"2.50", "7.00", "0.00", "1.00", "1.00", "2.00"}},
        {"IPLIC_ValorUnitarioEstimado", {"2.8000", "1.0000", "0.0000", "1.0000", "1.0000", "1.0000"}},
        {"IPLIC_ValEstimado", {"7.00", "7.00", "0.00", "1.00", "1.00", "2.00"}},
        {"IPLIC_UnidadeMedida", {"99", "05", "09", "99", "05", "09"}},
        // Works (04, 06) have the expense classification, purchases (12, 13) the product.
        {"ELDE_Codigo", {"30", "", "", "44", "", ""}},
        {"DELDE_Codigo", {"00", "", "", "00", "", ""}},
        {"TIPL_CODIGO", {"", "T2", "T3", "", "T2", "T3"}},
        {"UNDFRN_CODIGO", {"", "12", "7", "", "12", "7"}},
        // Price registration with at most 3 adhesions.
        {"IPLIC_QtdeCarona", {"", "21", "0", "", "", ""}},
        {"IPLIC_QtdeGerenciadorParticip", {"", "22", "1", "", "", ""}},
        {"IPLIC_ItemMicroEmpresa", {"", "S", "N", "", "N", "N"}},
    };
    // The field name is streamed into the failure message, so a mismatch shows which row of the
    // table failed.
    for (const Caso& c : casos)
        EXPECT_EQ(valores("ITEM_PROC_LICIT.XML", c.campo), c.esperados) << c.campo;
    const QString semNumero =
        QStringLiteral("Unidade de Medida do TCE deve ser somente numérico para o produto P2");
    const QString semUnidade = QStringLiteral("Unidade de Medida do TCE não informado para o item Borracha "
                                              "(Será colocado a Unidade 09-Unidade no campo)");
    // The two alerts appear twice each, alternating, which matches the two pairs of records that
    // lack a numeric or any TCE unit.
    EXPECT_EQ(proprias("ITEM_PROC_LICIT.XML"),
              (std::vector<LinhaLog>{L("ITEM_PROC_LICIT.00002", "A", 0, semNumero),
                                     L("ITEM_PROC_LICIT.00001", "A", 0, semUnidade),
                                     L("ITEM_PROC_LICIT.00002", "A", 0, semNumero),
                                     L("ITEM_PROC_LICIT.00001", "A", 0, semUnidade)}));
}

TEST_F(LicitacaoItensTest, ItensDesertosEFracassados)
{
    executarDia({"ITEM_PROC_LICIT_SITUACAO"});
    // I1's item 2 is deserted; F1 failed as a whole: each of its items.
    EXPECT_EQ(valores("ITEM_PROC_LICIT_SITUACAO.XML", "PLIC_Numero"),
              (QStringList{"00000000202/2019", "00000000204/2019", "00000000204/2019"}));
    // Three records: item 2 of process 202 and items 1 and 2 of process 204; MFRAC_Codigo
    // separates the single record (1) from the two of the other process (2).
    EXPECT_EQ(valores("ITEM_PROC_LICIT_SITUACAO.XML", "IPLIC_NumeroItem"), (QStringList{"2", "1", "2"}));
    EXPECT_EQ(valores("ITEM_PROC_LICIT_SITUACAO.XML", "MFRAC_Codigo"), (QStringList{"1", "2", "2"}));
    EXPECT_EQ(valores("ITEM_PROC_LICIT_SITUACAO.XML", "PLIC_Situacao"), (QStringList{"1", "1", "1"}));
}

TEST_F(LicitacaoItensTest, ItensDeAdesao)
{
    executarDia({"ITEM_PROC_LICIT_ADESAO"});
    // Only the judged adhesion (kind 17, written in situation 12); its purchases are summed.
    const char* arquivo = "ITEM_PROC_LICIT_ADESAO.XML";
    EXPECT_EQ(valores(arquivo, "PLIC_Numero"), QStringList{"00000000205/2019"});
    EXPECT_EQ(valores(arquivo, "PLIC_Situacao"), QStringList{"12"});
    EXPECT_EQ(valores(arquivo, "UNDFRN_Codigo"), QStringList{"12"});
    EXPECT_EQ(valores(arquivo, "IPLA_Quantidade"), QStringList{"5.00"});
    EXPECT_EQ(valores(arquivo, "IPLA_ValorUnitario"), QStringList{"3.5000"});
    // The expected total is not the expected quantity times the unit value (5.00 × 3.5000 =
    // 17.50), so each of the three fields is pinned on its own.
    EXPECT_EQ(valores(arquivo, "IPLA_ValorTotal"), QStringList{"9.00"});
    EXPECT_EQ(valores(arquivo, "CG_Identificacao"), QStringList{"11.222.333/0001-81"});
}

TEST_F(LicitacaoItensTest, ParticipantesDaUltimaSessao)
{
    // Neither participant layout is in kLotesItens, so they are named explicitly.
    executarDia({"PARTICIPANTE_PROC_LICIT", "PARTICIPANTE_PROC_LICIT_CERTID"});
    EXPECT_EQ(valores("PARTICIPANTE_PROC_LICIT.XML", "CG_Identificacao"), QStringList{"11.222.333/0001-81"});
    EXPECT_EQ(valores("PARTICIPANTE_PROC_LICIT.XML", "PTPLIC_Tipo"), QStringList{"2"});
    const char* certidoes = "PARTICIPANTE_PROC_LICIT_CERTID.XML";
    // The second certificate has a blank number and type and the date 00/00/0000; the two alerts
    // checked below come from those missing fields.
    EXPECT_EQ(valores(certidoes, "CERTP_Numero"), (QStringList{"0000000000000000000004567", ""}));
    EXPECT_EQ(valores(certidoes, "TCERT_Codigo"), (QStringList{"01", ""}));
    EXPECT_EQ(valores(certidoes, "CERTP_DataValidade"), (QStringList{"31/12/2019", "00/00/0000"}));
    const QString sufixo = QStringLiteral("do Participante com CNPJ \"11.222.333/0001-81\" da Licitação Nº.: "
                                          "00000000202/2019 não Informado e é "
                                          "obrigatório conforme Layout do APLIC.");
    // Both alerts share the participant and process suffix and differ only in the leading field
    // name.
    EXPECT_EQ(proprias(certidoes),
              (std::vector<LinhaLog>{L("PARTICIPANTE_PROC_LICIT_CERTID.00001", "A", 0,
                                       QStringLiteral("Número da Certidão ") + sufixo),
                                     L("PARTICIPANTE_PROC_LICIT_CERTID.00002", "A", 0,
                                       QStringLiteral("Tipo CRC da Certidão ") + sufixo)}));
    // The participant is in the file of the run; the general register is not.
    EXPECT_EQ(logDe(QStringLiteral("PARTICIPANTE_PROC_LICIT_CERTID")).size(), 2u);
}

} // namespace
