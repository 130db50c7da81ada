/*
 * Checks the proposal, lot proposal, homologated lot item, subcontracting and price-registration
 * minute files generated from its SQL script. executarDia runs one generation day for the given
 * layouts and, through the run's ajustar callback, sets chkItensLote on OpcoesGeracao. conferir
 * checks a list of field and expected-values pairs in one file, naming the file and field on
 * failure. Unlike the items test, proprias here takes the layout name without the ".XML"
 * extension. Most tests assert field values and that no layout-specific log rows exist;
 * ItensHomologadosDoLote runs twice in one test to compare both flag values.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include "engine/OpcoesGeracao.h"

namespace {

using namespace engine;
using namespace cargas;

class LicitacaoPropostasTest : public CargaDeLayouts<LicitacaoPropostasTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_licitacao_propostas.sql";

protected:
    // The flag defaults to true; only ItensHomologadosDoLote passes false, for its merged case.
    QString executarDia(const QStringList& layouts, bool todosOsItensDoLote = true)
    {
        cargas::Rodada rodada{
            .carga = IndiceCarga::EnvioImediato, .mes = 5, .entidade = 1, .layouts = layouts};
        rodada.envio = QDate(2019, 5, 20);
        // The flag is captured by value, and the callback receives the generation options and sets
        // chkItensLote to it.
        rodada.ajustar = [todosOsItensDoLote](OpcoesGeracao& opcoes) {
            opcoes.chkItensLote = todosOsItensDoLote;
        };
        return executar(rodada);
    }
    QStringList valores(const char* arquivo, const char* campo) const
    {
        return valoresDoCampo(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(campo));
    }
    // A field name and its expected values, one per record in file order.
    struct Caso {
        const char* campo;
        QStringList esperados;
    };
    // Checks every field in the list even if an earlier one fails; EXPECT_EQ does not stop the
    // loop.
    void conferir(const char* arquivo, std::initializer_list<Caso> casos) const
    {
        for (const Caso& c : casos)
            EXPECT_EQ(valores(arquivo, c.campo), c.esperados) << arquivo << " " << c.campo;
    }
    // The file's log rows but the parent checks.
    std::vector<LinhaLog> proprias(const char* layout) const
    {
        std::vector<LinhaLog> linhas;
        // The name is used as given, so callers pass "PARTICIPACAO_PROC_LICIT_ITEM", not the XML
        // file name.
        for (const LinhaLog& l : logDe(QString::fromLatin1(layout)))
            if (!std::get<0>(l).startsWith(u"VALIDA_CHAVE"))
                linhas.push_back(l);
        return linhas;
    }
};

TEST_F(LicitacaoPropostasTest, PropostasPorItem)
{
    executarDia({"PARTICIPACAO_PROC_LICIT_ITEM"});
    // The golden comparison covers the whole file; the per-field table below documents which
    // record carries which value.
    conferirGolden(QStringLiteral("licitacao_propostas"), {"PARTICIPACAO_PROC_LICIT_ITEM.XML"});
    // B1 item 1: winner, qualified loser that quoted 0; B1 item 2: disqualified; B2 by
    // percentage: winner, qualified loser, disqualified; B3 public call: accepted proposal.
    conferir("PARTICIPACAO_PROC_LICIT_ITEM.XML",
             {
                 {"PLIC_Numero",
                  {"00000000301/2019", "00000000301/2019", "00000000301/2019", "00000000302/2019",
                   "00000000302/2019", "00000000302/2019", "00000000303/2019"}},
                 {"IPLIC_NumeroItem", {"1", "1", "2", "1", "1", "1", "1"}},
                 {"CG_Identificacao",
                  {"11.222.333/0001-81", "22.333.444/0001-72", "33.444.555/0001-63", "11.222.333/0001-81",
                   "22.333.444/0001-72", "33.444.555/0001-63", "11.222.333/0001-81"}},
                 {"PCPLIC_Vencedor", {"S", "N", "N", "S", "N", "N", "S"}},
                 {"PCPLIC_Habilitado", {"S", "N", "N", "S", "S", "N", "S"}},
                 {"PCPLIC_TipoValor", {"1", "1", "1", "2", "2", "2", "1"}},
                 {"PCPLIC_QuantidadeCotada", {"4.00", "4.00", "", "", "", "", "3.00"}},
                 {"PCPLIC_ValorCotado", {"100.00", "", "", "", "", "", "30.00"}},
                 {"PCPLIC_ValorPropostaOriginal", {"120.00", "", "", "", "", "", "0.00"}},
                 {"PCPLIC_ValorUnitarioCotado", {"25.0000", "", "", "", "", "", "10.0000"}},
                 {"PCPLIC_Percentual", {"", "", "", "12.50", "10.00", "", ""}},
                 {"PCPLIC_PercentualPropostaOrig", {"", "", "", "12.50", "15.00", "", ""}},
                 {"PCPLIC_PrefereMicroempresa", {"N", "", "", "N", "", "", "N"}},
                 {"PCPLIC_SaneamMicroempresa", {"A", "A", "A", "N", "N", "N", "S"}},
                 {"PCPLIC_TipoParticipacao", {"2", "2", "1", "1", "1", "1", "2"}},
                 {"PLIC_SituacaoPLS", {"5", "5", "5", "6", "6", "6", "5"}},
                 {"PLIC_DataSituacaoPLS",
                  {"12/05/2019", "12/05/2019", "12/05/2019", "13/05/2019", "13/05/2019", "13/05/2019",
                   "14/05/2019"}},
                 {"PLICLOTE_NumeroLote", {"0", "0", "0", "0", "0", "0", "0"}},
             });
    // Only VALIDA_CHAVE rows may appear in this layout's log.
    EXPECT_TRUE(proprias("PARTICIPACAO_PROC_LICIT_ITEM").empty());
}

TEST_F(LicitacaoPropostasTest, PropostasPorLote)
{
    executarDia({"PARTICIPACAO_PROC_LICIT_LOTE"});
    // G2 by value: the winner without percentage stays qualified, the bidder that offered 0 does
    // not; G3 by percentage: the bidder at 0% is not qualified.
    conferir(
        "PARTICIPACAO_PROC_LICIT_LOTE.XML",
        {
            {"PLIC_Numero", {"00000000304/2019", "00000000304/2019", "00000000305/2019", "00000000305/2019"}},
            {"PLICLOTE_NumeroLote", {"1", "1", "1", "1"}},
            {"CG_Identificacao",
             {"11.222.333/0001-81", "22.333.444/0001-72", "11.222.333/0001-81", "33.444.555/0001-63"}},
            {"PCPLICLOTE_Vencedor", {"S", "N", "S", "N"}},
            {"PCPLICLOTE_Habilitado", {"S", "N", "S", "N"}},
            {"PCPLICLOTE_ValorCotado", {"100.00", "", "", ""}},
            {"PCPLICLOTE_ValorPropostaOrig", {"100.00", "", "", ""}},
            {"PCPLICLOTE_Percentual", {"", "", "5.00", ""}},
            {"PCPLICLOTE_PercPropostaOrig", {"", "", "5.00", ""}},
            {"PCPLICLOTE_PrefereMicroEmpresa", {"N", "", "N", ""}},
            {"PCPLICLOTE_TipoParticipacao", {"2", "2", "1", "1"}},
            {"PCPLICLOTE_DataProposta", {"12/05/2019", "12/05/2019", "13/05/2019", "13/05/2019"}},
        });
    EXPECT_TRUE(proprias("PARTICIPACAO_PROC_LICIT_LOTE").empty());
}

TEST_F(LicitacaoPropostasTest, ItensHomologadosDoLote)
{
    struct Caso {
        bool todos;
        QStringList quantidades, unitarios, totais;
    };
    // G2's two awarded rows of item 1 to the same winner: merged, or one record each.
    const Caso casos[] = {
        {false, {"3.00"}, {"5.0000"}, {"15.00"}},
        {true, {"1.00", "2.00"}, {"7.0000", "4.0000"}, {"7.00", "8.00"}},
    };
    for (const Caso& c : casos) {
        // Each case runs a fresh generation in the same test, and the file is read right after its
        // own run.
        executarDia({"PROC_LICIT_LOTE_ITEM_HOMOLOG"}, c.todos);
        const char* arquivo = "PROC_LICIT_LOTE_ITEM_HOMOLOG.XML";
        EXPECT_EQ(valores(arquivo, "PLICLOTEIH_Quantidade"), c.quantidades) << c.todos;
        EXPECT_EQ(valores(arquivo, "PLICLOTEIH_ValorUnitario"), c.unitarios) << c.todos;
        EXPECT_EQ(valores(arquivo, "PLICLOTEIH_ValorTotal"), c.totais) << c.todos;
        // The record count of the case (1 or 2) sizes the lists of fields that repeat the same
        // value in every record.
        const qsizetype n = c.totais.size();
        EXPECT_EQ(valores(arquivo, "PLIC_Numero"), QStringList(n, QStringLiteral("00000000304/2019")));
        EXPECT_EQ(valores(arquivo, "MLIC_Codigo"), QStringList(n, QStringLiteral("12")));
        EXPECT_EQ(valores(arquivo, "PLICLOTE_NumeroLote"), QStringList(n, QStringLiteral("1")));
        EXPECT_EQ(valores(arquivo, "IPLIC_NumeroItem"), QStringList(n, QStringLiteral("1")));
        EXPECT_EQ(valores(arquivo, "CG_Identificacao"), QStringList(n, QStringLiteral("11.222.333/0001-81")));
        EXPECT_EQ(valores(arquivo, "PCPLICLOTE_Vencedor"), QStringList(n, QStringLiteral("S")));
    }
}

TEST_F(LicitacaoPropostasTest, SubcontratacaoDosVencedores)
{
    // The 0.004 value is expected as 0.01, and every record has percentage 0.00.
    executarDia({"SUBCONTRATACAO_PROC_LICIT"});
    // B1 items 1 and 3, B2's value of 0.004 raised to a cent, G2's lot items; G3's winner has no
    // value and is left out.
    conferir("SUBCONTRATACAO_PROC_LICIT.XML",
             {
                 {"PLIC_Numero",
                  {"00000000301/2019", "00000000301/2019", "00000000302/2019", "00000000304/2019",
                   "00000000304/2019"}},
                 {"IPLIC_NumeroItem", {"1", "3", "1", "1", "2"}},
                 {"PLICLOTE_NumeroLote", {"0", "0", "0", "1", "1"}},
                 {"PLIC_Situacao", {"5", "5", "0", "5", "5"}},
                 {"SPLI_IdentifSubcontratado",
                  {"11222333000181", "11222333000181", "11222333000181", "11222333000181", "11222333000181"}},
                 {"SPLI_ValorSubcontratacao", {"100.00", "30.00", "0.01", "60.00", "40.00"}},
                 {"SPLI_PercentualSubcontratacao", {"0.00", "0.00", "0.00", "0.00", "0.00"}},
             });
}

TEST_F(LicitacaoPropostasTest, AtasDeRegistroDePreco)
{
    executarDia({"PROC_LICIT_ATA_REGISTRO_PRECO"});
    // The golden set "licitacao_atas" is separate from the file "licitacao_propostas" checked in
    // PropostasPorItem.
    conferirGolden(QStringLiteral("licitacao_atas"), {"PROC_LICIT_ATA_REGISTRO_PRECO.XML"});
    // R4 is not homologated; R3's number comes from its document.
    conferir(
        "PROC_LICIT_ATA_REGISTRO_PRECO.XML",
        {
            {"PLIC_Numero", {"00000000311/2019", "00000000312/2019", "00000000313/2019", "00000000315/2019"}},
            {"PLICATA_NumAta", {"00000000045/2019", "45/2019", "00000000077/2019", "00000000046/2019"}},
            {"PLICATA_NomeArqPDF",
             {"PLICATA_201905_00045.PDF", "PLICATA_201905_00000.PDF", "PLICATA_201905_00077.pdf",
              "PLICATA_201905_00046.PDF"}},
            {"PLICATA_DataAssinatura", {"29/02/2016", "15/03/2019", "01/04/2019", "00/00/0000"}},
            {"PLICATA_DataInicialVigencia", {"29/02/2016", "15/03/2019", "01/04/2019", "00/00/0000"}},
            {"PLICATA_DataFimVigencia", {"28/02/2017", "15/03/2020", "01/04/2020", "00/00/0000"}},
            {"PLIC_Situacao", {"5", "0", "0", "0"}},
        });
    // The attachments are written as their stored type names them.
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("PLICATA_201905_00045.PDF")));
    // The lower-case extension of the 00077 attachment is kept, so this check depends on file-name
    // case.
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("PLICATA_201905_00077.pdf")));
    // Builds the 00003 alert for one process number; the message has a "\r" between its two
    // sentences.
    const auto semFim = [](const char* numero) {
        return L(
            "PROC_LICIT_ATA_REGISTRO_PRECO.00003", "A", 0,
            QStringLiteral(
                "Data Final da Vigência não identificado no registro de preco, na Licitação Nº.: ") +
                QString::fromLatin1(numero) +
                QStringLiteral("\rPara essa geração será implementado uma vigência de 12 meses a partir da "
                               "data da Assinatura."));
    };
    // Process 315 has both the 00003 alert and the 00004 error, as its signing date is missing and
    // its dates come out as 00/00/0000.
    EXPECT_EQ(
        logDe(QStringLiteral("PROC_LICIT_ATA_REGISTRO_PRECO")),
        (std::vector<LinhaLog>{
            semFim("00000000311/2019"),
            L("PROC_LICIT_ATA_REGISTRO_PRECO.00002", "A", 0,
              "Número da Ata do Registro de Preco não informado na formatação correta, na Licitação Nº.: "
              "00000000312/2019"),
            semFim("00000000313/2019"),
            semFim("00000000315/2019"),
            L("PROC_LICIT_ATA_REGISTRO_PRECO.00004", "E", 0,
              "Data da Assinatura da Ata do Registro de Preco não informada na Licitação Nº.: "
              "00000000315/2019, sem ela a Data Final da Vigência não é calculada."),
        }));
}

TEST_F(LicitacaoPropostasTest, ItensDasAtas)
{
    // Both minute item layouts run together because the loop below expects the same records in
    // each file.
    executarDia({"PROC_LICIT_ATA_REG_PRECO_ITEM", "PARTICIP_ATA_REG_PRECO_ITEM"});
    // R1's items 1 and 2 (item 3 deserted), R2's and R3's items; R5 has none.
    const QStringList numeros = {"00000000311/2019", "00000000311/2019", "00000000312/2019",
                                 "00000000313/2019"};
    const QStringList quantidades = {"12.50", "0.00", "100.00", "3.00"};
    const QStringList atas = {"00000000045/2019", "00000000045/2019", "45/2019", "00000000077/2019"};
    // Common key fields must match record for record in both files.
    for (const char* arquivo : {"PROC_LICIT_ATA_REG_PRECO_ITEM.XML", "PARTICIP_ATA_REG_PRECO_ITEM.XML"})
        conferir(arquivo, {
                              {"PLIC_Numero", numeros},
                              {"IPLIC_NumeroItem", {"1", "2", "1", "1"}},
                              {"PLICATA_NumAta", atas},
                              {"PLIC_SituacaoItem", {"1", "1", "1", "1"}},
                              {"PLICLOTE_NumeroLote", {"0", "0", "0", "0"}},
                          });
    // The same quantities list is the managing-participant quantity here and the participation
    // quantity in the other file.
    conferir("PROC_LICIT_ATA_REG_PRECO_ITEM.XML",
             {
                 {"PLICATAI_QtdeGerencParticip", quantidades},
                 {"PLICATAI_QtdeMaxAdesoes", {"25.00", "0.00", "500.00", "15.00"}},
             });
    conferir("PARTICIP_ATA_REG_PRECO_ITEM.XML", {
                                                    {"PLICATAI_Quantidade", quantidades},
                                                    {"PLICATAI_TipoParticipacao", {"1", "1", "1", "1"}},
                                                });
    // The participant CNPJ is not fixed by the test; it only has to be non-empty and identical in
    // all four records.
    const QStringList cnpj = valores("PARTICIP_ATA_REG_PRECO_ITEM.XML", "PLICATAI_CNPJParticipante");
    // ASSERT stops the test on a wrong count, so front() is never called on an empty list.
    ASSERT_EQ(cnpj.size(), 4);
    EXPECT_FALSE(cnpj.front().isEmpty());
    EXPECT_EQ(cnpj.count(cnpj.front()), 4);
    // This layout logs only the minute-number format alert for 312/2019, the same text the minutes
    // layout logs.
    EXPECT_EQ(logDe(QStringLiteral("PROC_LICIT_ATA_REG_PRECO_ITEM")),
              (std::vector<LinhaLog>{L(
                  "PROC_LICIT_ATA_REG_PRECO_ITEM.00002", "A", 0,
                  "Número da Ata do Registro de Preco não informado na formatação correta, na Licitação Nº.: "
                  "00000000312/2019")}));
    // The participation layout writes no log rows at all, including VALIDA_CHAVE ones.
    EXPECT_TRUE(logDe(QStringLiteral("PARTICIP_ATA_REG_PRECO_ITEM")).empty());
}

} // namespace
