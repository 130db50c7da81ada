#include "CargaPpaLdo.h"

namespace {

using namespace ppaldo;
using engine::IndiceCarga;

class PpaLdoTest : public CargaPpaLdo {};

TEST_F(PpaLdoTest, PlanejamentoGolden)
{
    Rodada r;
    r.layouts = QStringList{QStringLiteral("PPA"), QStringLiteral("LDO")};
    const QString pasta = executar(r);
    conferirGolden(QStringLiteral("ppa_ldo_planejamento"), {"LDO.XML", "PPA.XML"});
    // The plan starts in 2018 and has no end: four years per action.
    EXPECT_EQ(valoresDoCampo(pasta + "PPA.XML", "PPA_Exercicio").mid(0, 4),
              QStringList({"2018", "2019", "2020", "2021"}));
    // Programme "12" is padded in the LDO file and kept in the plan file; function and
    // subfunction as stored.
    EXPECT_EQ(valoresDoCampo(pasta + "LDO.XML", "PRG_Codigo"), QStringList({"0012", "0010", "0010"}));
    EXPECT_EQ(valoresDoCampo(pasta + "LDO.XML", "FN_Codigo"), QStringList({"10", "12", "12"}));
    // The LDO year is the plan's second: the second goals; action 2016 has none there and is left out.
    EXPECT_EQ(valoresDoCampo(pasta + "LDO.XML", "LDO_ValorMetaFinanceira"),
              QStringList({"0.00", "200.00", "2000.00"}));
    const QString solucao = QStringLiteral("PPA > Programas do PPA > Programas, rever dados do Programa: 12 "
                                           "Função: 10 Subfunção: %1 Ação: %2");
    EXPECT_EQ(logDe("PPA"),
              std::vector<LinhaLog>(
                  {L("PPA..00001", "A", 0, "Valor da Meta Financeira ou Meta Fisica com Zero."),
                   L("PPA..00001", "A", 0, "Valor da Meta Financeira ou Meta Fisica com Zero.")}));
    QStringList solucoes;
    for (int i = 0; i < cdsLog.recordCount(); ++i)
        solucoes.append(cdsLog.recordAt(i).value("solucao").toString());
    EXPECT_EQ(solucoes, QStringList({solucao.arg("301", "1001"), solucao.arg("302", "2016")}));
    EXPECT_EQ(cdsLog.recordCount(), 2);
}

TEST_F(PpaLdoTest, PlanoComUmaAcaoDeQuatroMetas)
{
    // One action of goals 100..400 and 1..4: four rows 2018-2021; a zero financial goal in one
    // year drops that row with the warning.
    usarBanco(QStringLiteral("DELETE FROM PPA_ACOES WHERE CODACAO <> 1;\n"
                             "UPDATE PPA_ACOES SET ANO3 = 0 WHERE CODACAO = 1;\n"));
    Rodada r;
    r.layouts = QStringList{QStringLiteral("PPA")};
    const QString arquivo = executar(r) + "PPA.XML";
    EXPECT_EQ(valoresDoCampo(arquivo, "PPA_Exercicio"), QStringList({"2018", "2019", "2021"}));
    EXPECT_EQ(valoresDoCampo(arquivo, "PPA_ValorMetaFinanceira"),
              QStringList({"100.00", "200.00", "400.00"}));
    EXPECT_EQ(valoresDoCampo(arquivo, "PPA_ValorMetaFisica"), QStringList({"1.00", "2.00", "4.00"}));
    EXPECT_EQ(valoresDoCampo(arquivo, "LEI_Numero"), QStringList(3, "01400/2017"));
    EXPECT_EQ(logDe("PPA"), std::vector<LinhaLog>({L("PPA..00001", "A", 0,
                                                     "Valor da Meta Financeira ou Meta Fisica com Zero.")}));
}

TEST_F(PpaLdoTest, PlanoQueNaoTerminaEm2099NaoEntra)
{
    usarBanco(QStringLiteral("UPDATE PPA_CADASTRO SET ANOFIM = 2021 WHERE CODLEI = 1;\n"));
    Rodada r;
    r.layouts = QStringList{QStringLiteral("PPA")};
    EXPECT_TRUE(arquivosXml(executar(r)).isEmpty());
    EXPECT_EQ(cdsLog.recordCount(), 0);
}

TEST_F(PpaLdoTest, LdoZeroEscreveTodasAsAcoesComMetasZeradas)
{
    usarBanco(QStringLiteral("UPDATE PPA_PARAMETRO SET LDO_ZERO = 'S';\n"));
    Rodada r;
    r.layouts = QStringList{QStringLiteral("LDO")};
    const QString arquivo = executar(r) + "LDO.XML";
    EXPECT_EQ(valoresDoCampo(arquivo, "PRAT_Numero"), QStringList({"10001", "20015", "20016", "20017"}));
    EXPECT_EQ(valoresDoCampo(arquivo, "LDO_ValorMetaFinanceira"), QStringList(4, "0.00"));
    EXPECT_EQ(valoresDoCampo(arquivo, "LDO_ValorMetaFisica"), QStringList(4, "0.00"));
}

TEST_F(PpaLdoTest, LdoMensalComAsLeisEmVigorNoFimDoMes)
{
    // Law 1700 (from 10 March) includes 1002, alters 2015 by -500 in the LDO year and
    // excludes 2017; law 1800 includes 1003 from 1 June. Every month selects the plan's
    // actions once: the changes are not counted twice from February on.
    struct Caso {
        int mes;
        QStringList acoes;
        QStringList financeiras;
    };
    const std::vector<Caso> casos = {
        {1, {"10001", "20015", "20017"}, {"0.00", "200.00", "2000.00"}},
        {3, {"10001", "10002", "20015"}, {"0.00", "50.00", "-300.00"}},
        {5, {"10001", "10002", "20015"}, {"0.00", "50.00", "-300.00"}},
        {6, {"10001", "10002", "10003", "20015"}, {"0.00", "50.00", "80.50", "-300.00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mes);
        Rodada r;
        r.carga = IndiceCarga::Mensal;
        r.mes = c.mes;
        r.layouts = QStringList{QStringLiteral("LDO")};
        const QString arquivo = executar(r) + "LDO.XML";
        EXPECT_EQ(valoresDoCampo(arquivo, "PRAT_Numero"), c.acoes);
        EXPECT_EQ(valoresDoCampo(arquivo, "LDO_ValorMetaFinanceira"), c.financeiras);
        EXPECT_EQ(cdsLog.recordCount(), 0);
    }
}

TEST_F(PpaLdoTest, PpaMensalDasAcoesIncluidasNoMes)
{
    Rodada r;
    r.carga = IndiceCarga::Mensal;
    r.mes = 4;
    r.layouts = QStringList{QStringLiteral("PPA")};
    const QString pasta = executar(r);
    conferirGolden(QStringLiteral("ppa_ldo_mensal_04"), {"PPA.XML"});
    EXPECT_EQ(logDe("PPA"), std::vector<LinhaLog>({L("VERIF.LEI.00011", "A", 0,
                                                     "Lei Não Registrada: 1800 Ano: 2019 Tipo: 07")}));
}

TEST_F(PpaLdoTest, AnoDaLdoForaDoPlanoNaoParaAGeracao)
{
    usarBanco(QStringLiteral("UPDATE PPA_CADASTRO SET ANOINI = 2025 WHERE CODLEI = 2;\n"));
    Rodada r;
    r.layouts = QStringList{QStringLiteral("LDO"), QStringLiteral("PPA")};
    const QString pasta = executar(r);
    EXPECT_EQ(arquivosXml(pasta), QStringList({"PPA.XML"}));
    EXPECT_EQ(logDe("LDO"),
              std::vector<LinhaLog>({L("LDO.00001", "E", 0,
                                       "O ano da LDO não é um dos quatro anos do PPA (ou não há PPA "
                                       "cadastrado); as metas da LDO não foram geradas.")}));
}

TEST_F(PpaLdoTest, LdoSemLeiNemAcoes)
{
    // Without an LDO header the work set stays empty and the law check reports the missing law.
    usarBanco(QStringLiteral("DELETE FROM PPA_CADASTRO WHERE MODULO = 'LDO';\n"));
    Rodada r;
    r.layouts = QStringList{QStringLiteral("LDO")};
    EXPECT_TRUE(arquivosXml(executar(r)).isEmpty());
    EXPECT_EQ(logDe("LDO"),
              std::vector<LinhaLog>({L("VERIF.LEI.00003", "E", 0, "Lei/Ano não pode ser vazio")}));
}

} // namespace
