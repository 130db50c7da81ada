#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

using namespace engine;
using namespace cargas;

struct Rodada {
    IndiceCarga carga = IndiceCarga::EnvioImediato;
    int mes = 5;
    int entidade = 1;
    QDate envio = QDate(2019, 5, 20);
    QStringList layouts;
};

class LicitacoesTest : public CargaDeLayouts<LicitacoesTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_licitacoes.sql";

protected:
    QString executarConcluida(const Rodada& r)
    {
        cargas::Rodada rodada = rodadaDe(r);
        rodada.envio = r.envio;
        return executar(rodada);
    }
    QStringList valores(const char* arquivo, const char* campo) const
    {
        return valoresDoCampo(pasta + QString::fromLatin1(arquivo), QString::fromLatin1(campo));
    }
};

const QStringList kProcessos = {"COMISSAO_PROC_LICIT", "PROCESSO_LICITATORIO",
                                "PROCESSO_LICITATORIO_SITUACAO", "MEMBRO_COMISSAO_PROC_LICIT"};

const char* const kPortariaInvalida = "Número da Portaria da Comissão de Licitação inválido: ";

TEST_F(LicitacoesTest, ProcessosDoDiaComSituacaoEComissao)
{
    executarConcluida({.layouts = kProcessos});
    conferirGolden(QStringLiteral("licitacoes"),
                   {"COMISSAO_PROC_LICIT.XML", "MEMBRO_COMISSAO_PROC_LICIT.XML", "PROCESSO_LICITATORIO.XML",
                    "PROCESSO_LICITATORIO_SITUACAO.XML"});
    conferirLog({
        {"COMISSAO_PROC_LICIT",
         {
             L("COMISSAO_PROC_LICIT.00001", "E", 3,
               QString::fromUtf8(kPortariaInvalida) + QStringLiteral("\"99999999999\" (Ano: 2019)")),
             L("COMISSAO_PROC_LICIT.00001", "E", 4,
               QString::fromUtf8(kPortariaInvalida) + QStringLiteral("\"s/n\" (Ano: 2019)")),
         }},
        {"PROCESSO_LICITATORIO_SITUACAO",
         {L("PROCESSO_LICITATORIO_SITUACAO.00001", "E", 3,
            "Data do Julgamento da Proposta não pode ser vazio")}},
        {"MEMBRO_COMISSAO_PROC_LICIT",
         {L("MEMBRO_COMISSAO_PROC_LICIT.00001", "E", 4,
            QString::fromUtf8(kPortariaInvalida) + QStringLiteral("\"s/n\" (Ano: 2019)"))}},
    });
    EXPECT_EQ(
        textosDe(QStringLiteral("PROCESSO_LICITATORIO_SITUACAO.00001")),
        Textos(QStringLiteral("Data do Julgamento"),
               QStringLiteral("Entre no Módulo Compras > Menu Licitações > Fases da Licitações e altere a "
                              "licitação: 000103")));

    // L104 repeats L101's number with another modality: the first process read keeps it. The
    // auction without court kind is "07"; 23 and 17 carry the adhesion fields, 31 its own.
    EXPECT_EQ(valores("PROCESSO_LICITATORIO.XML", "PLIC_Numero"),
              QStringList({"00000000101/2019", "00000000102/2019", "00000000103/2019", "00000000105/2019",
                           "00000000108/2019"}));
    EXPECT_EQ(valores("PROCESSO_LICITATORIO.XML", "MLIC_Codigo"),
              QStringList({"07", "23", "02", "31", "17"}));
    EXPECT_EQ(valores("PROCESSO_LICITATORIO.XML", "CG_Identificacao"),
              QStringList({"", "11.222.333/0001-81", "", "", ""}));
    EXPECT_EQ(valores("PROCESSO_LICITATORIO.XML", "PLIC_NUMATA"),
              QStringList({"", "00000000007/2019", "", "", "0000000000000000"}));
    EXPECT_EQ(valores("PROCESSO_LICITATORIO.XML", "PLIC_NUMPMIMPI"),
              QStringList({"", "", "", "0000000000000044", ""}));

    // Situations 6 (adjudicated: date and total), 3 (neither), 4 and, for the adhesion of
    // kind 17, always 12; the suspended "02" without judgement date writes "00/00/0000".
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_SITUACAO.XML", "PLIC_Numero"),
              QStringList({"00000000101/2019", "00000000102/2019", "00000000103/2019", "00000000108/2019"}));
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_SITUACAO.XML", "PLIC_Situacao"),
              QStringList({"6", "3", "4", "12"}));
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_SITUACAO.XML", "PLIC_DataSituacao"),
              QStringList({"16/05/2019", "11/05/2019", "13/05/2019", "15/05/2019"}));
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_SITUACAO.XML", "PLIC_DataJulgamentoProposta"),
              QStringList({"10/05/2019", "", "00/00/0000", ""}));
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_SITUACAO.XML", "PLIC_DataAdjudicacao"),
              QStringList({"15/05/2019", "", "", ""}));
    EXPECT_EQ(valores("PROCESSO_LICITATORIO_SITUACAO.XML", "PLIC_ValTotalHomologado"),
              QStringList({"12345.67", "", "", ""}));

    // One commission for L101 and L102; the ordinance "s/n" and the one too long for a number
    // are written as their digits, and the run goes on.
    EXPECT_EQ(valores("COMISSAO_PROC_LICIT.XML", "CMPLIC_NumPortaria"),
              QStringList({"00000122019/2019", "00000000045/2018", "99999999999/2019", "00000000000/2019"}));
    // The members of this year's commissions: presidente 2, secretária 3, apoio 1, pregoeiro 2.
    EXPECT_EQ(valores("MEMBRO_COMISSAO_PROC_LICIT.XML", "MCMPLIC_Funcao"), QStringList({"2", "3", "1", "2"}));
    EXPECT_EQ(valores("MEMBRO_COMISSAO_PROC_LICIT.XML", "CG_Identificacao"),
              QStringList({"529.982.247-25", "111.444.777-35", "390.533.447-05", "529.982.247-25"}));
    EXPECT_EQ(valores("MEMBRO_COMISSAO_PROC_LICIT.XML", "CMPLIC_NumPortaria"),
              QStringList({"00000122019/2019", "00000122019/2019", "00000122019/2019", "00000000000/2019"}));
}

TEST_F(LicitacoesTest, OutraEntidadeSoOsSeusProcessosMasTodasAsComissoes)
{
    executarConcluida({.entidade = 2, .layouts = {"COMISSAO_PROC_LICIT", "PROCESSO_LICITATORIO"}});
    EXPECT_EQ(valores("PROCESSO_LICITATORIO.XML", "PLIC_Numero"), QStringList({"00000000106/2019"}));
    EXPECT_EQ(valores("PROCESSO_LICITATORIO.XML", "MLIC_Codigo"), QStringList({"08"}));
    EXPECT_EQ(valores("COMISSAO_PROC_LICIT.XML", "CMPLIC_NumPortaria").size(), 4);
}

TEST_F(LicitacoesTest, SituacaoSemOArquivoDoProcesso)
{
    executarConcluida({.layouts = {"PROCESSO_LICITATORIO_SITUACAO"}});
    const std::vector<LinhaLog> log = logDe(QStringLiteral("PROCESSO_LICITATORIO_SITUACAO"));
    ASSERT_EQ(log.size(), 5U);
    EXPECT_EQ(std::get<0>(log.front()), "VALIDA_CHAVE.00001");
}

TEST_F(LicitacoesTest, LimitesDaLeiMaisNovaDaEntidade)
{
    struct Caso {
        const char* nome;
        int entidade;
        QStringList valores; // Lei_Numero, then the six limits
    };
    const Caso casos[] = {
        {"entidade 1",
         1,
         {"00120/2019", "330000.00", "3300000.00", "3300001.00", "176000.00", "1430000.00", "1430001.50"}},
        {"entidade 2", 2, {"00200/2019", "10.00", "20.00", "30.00", "40.00", "50.00", "60.00"}},
    };
    const char* const campos[] = {"Lei_Numero",
                                  "PLICLIM_ObraConvite",
                                  "PLICLIM_ObraTomadaPreco",
                                  "PLICLIM_ObraConcorrencia",
                                  "PLICLIM_ComprasConvite",
                                  "PLICLIM_ComprasTomadaPreco",
                                  "PLICLIM_ComprasConcorrencia"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executarConcluida({.carga = IndiceCarga::Mensal,
                           .entidade = c.entidade,
                           .envio = {},
                           .layouts = {"PROCESSO_LICITATORIO_LIMITES"}});
        QStringList lidos;
        for (const char* campo : campos)
            lidos.append(valores("PROCESSO_LICITATORIO_LIMITES.XML", campo));
        EXPECT_EQ(lidos, c.valores);
        EXPECT_TRUE(logDe(QStringLiteral("PROCESSO_LICITATORIO_LIMITES")).empty());
    }
}

} // namespace
