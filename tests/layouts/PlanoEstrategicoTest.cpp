/*
 * Tests the strategic-plan layouts on the CargaPpaLdo fixture. Each test builds a Rodada with
 * plano(), sometimes changes the fixture database with usarBanco first, and runs it with executar.
 * It then reads single fields of the written XML files with valoresDoCampo, compares whole files
 * with golden copies, and checks the log through logDe or cdsLog. A test that edits the database
 * does so before executar, so that run sees the change.
 */
#include "CargaPpaLdo.h"

namespace {

using namespace ppaldo;

// The nine plan layouts. The golden test expects one ".XML" file for each name.
const QStringList kPlano = {
    "PLANO_ESTRATEGICO_PPA",        "PLANO_ESTRATEGICO_INICIATIVA", "PLANO_ESTRATEGICO_META",
    "PLANO_ESTRATEGICO_OBJETIVO",   "PLANO_ESTRAT_OBJET_ORGAO",     "INICIATIVA_PROJETO_ATIVIDADE",
    "PROGRAMA_CATEGORIA_ECONOMICA", "PLANO_ESTRATEGICO_INDICADOR",  "PLANO_ESTRAT_INDIC_INIC"};

class PlanoEstrategicoTest : public CargaPpaLdo {
protected:
    // Sets only the entity and the layouts. Load type, month and the other fields keep the values
    // Rodada starts with.
    static Rodada plano(int entidade = 1, const QStringList& layouts = kPlano)
    {
        Rodada r;
        r.entidade = entidade;
        r.layouts = layouts;
        return r;
    }
};

TEST_F(PlanoEstrategicoTest, PlanejamentoGolden)
{
    // The returned folder path is joined directly to file names below, so it already ends with a
    // separator.
    const QString pasta = executar(plano());
    QStringList arquivos;
    for (const QString& layout : kPlano)
        arquivos.append(layout + ".XML");
    // Sorted so the list handed to conferirGolden is in name order, whatever the order of kPlano.
    arquivos.sort();
    conferirGolden(QStringLiteral("plano_estrategico_planejamento"), arquivos);
    // Programme 0030 (objective 30, action 3, goal 4) is in no budget: in none of the files.
    EXPECT_EQ(valoresDoCampo(pasta + "PLANO_ESTRATEGICO_OBJETIVO.XML", "OBJ_Codigo"),
              QStringList({"10", "20", "40"}));
    // Initiative 3 belongs to programme 0030, which has no budget, so it must be absent rather
    // than written with empty values.
    EXPECT_FALSE(valoresDoCampo(pasta + "PLANO_ESTRATEGICO_INICIATIVA.XML", "INIC_Codigo").contains("3"));
    EXPECT_EQ(valoresDoCampo(pasta + "PLANO_ESTRATEGICO_META.XML", "META_Codigo"),
              QStringList({"1", "2", "3"}));
    EXPECT_EQ(valoresDoCampo(pasta + "PLANO_ESTRATEGICO_INDICADOR.XML", "IND_Codigo"),
              QStringList({"1", "2", "3"}));
    // The plan starts in 2018: every goal ends on 31/12/2021.
    EXPECT_EQ(valoresDoCampo(pasta + "PLANO_ESTRATEGICO_META.XML", "META_DataFinal"),
              QStringList(3, "31/12/2021"));
    // All three goals are written with an empty registration field.
    EXPECT_EQ(valoresDoCampo(pasta + "PLANO_ESTRATEGICO_META.XML", "PESS_Matricula"), QStringList(3, ""));
    // Budget counted once although two plan programme rows list 0010; programme 12 sums to zero.
    EXPECT_EQ(valoresDoCampo(pasta + "PROGRAMA_CATEGORIA_ECONOMICA.XML", "PRGCTEC_Valor"),
              QStringList({"150000.00", "50000.50"}));
    // A full run of the nine layouts on the default data logs nothing.
    EXPECT_EQ(cdsLog.recordCount(), 0);
}

TEST_F(PlanoEstrategicoTest, ProgramaNoOrcamentoDeOutraEntidade)
{
    // For entity 2 only objectives 10 and 40 remain, and both are linked to organ "01".
    const QString pasta = executar(plano(2));
    EXPECT_EQ(valoresDoCampo(pasta + "PLANO_ESTRATEGICO_OBJETIVO.XML", "OBJ_Codigo"),
              QStringList({"10", "40"}));
    EXPECT_EQ(valoresDoCampo(pasta + "PLANO_ESTRAT_OBJET_ORGAO.XML", "ORG_Codigo"),
              QStringList({"01", "01"}));
    EXPECT_EQ(valoresDoCampo(pasta + "PROGRAMA_CATEGORIA_ECONOMICA.XML", "PRGCTEC_Valor"),
              QStringList({"900.00"}));
    // Entity 2's action 7 under the plan's law gives its plan record; the law is registered
    // for entity 1 only.
    EXPECT_EQ(valoresDoCampo(pasta + "PLANO_ESTRATEGICO_PPA.XML", "LEI_Numero"), QStringList({"01400/2017"}));
    // The law check warns once in the PPA log with type 07. The file is still written with the law
    // number.
    EXPECT_EQ(
        logDe("PLANO_ESTRATEGICO_PPA"),
        std::vector<LinhaLog>({L("VERIF.LEI.00011", "A", 0, "Lei Não Registrada: 1400 Ano: 2017 Tipo: 07")}));
}

TEST_F(PlanoEstrategicoTest, IniciativasIncluidasNoMes)
{
    struct Caso {
        int mes;
        QStringList iniciativas;
    };
    // Month 3 brings initiative 4, month 4 none and month 6 initiative 5.
    for (const Caso& c : std::vector<Caso>{{3, {"4"}}, {4, {}}, {6, {"5"}}}) {
        // Tags each failure with the month of the case.
        SCOPED_TRACE(c.mes);
        Rodada r = plano(1, {"INICIATIVA_PROJETO_ATIVIDADE"});
        r.carga = engine::IndiceCarga::Mensal;
        r.mes = c.mes;
        const QString pasta = executar(r);
        if (c.iniciativas.isEmpty()) {
            // A month with no initiative leaves no XML file in the folder, not an empty one.
            EXPECT_TRUE(arquivosXml(pasta).isEmpty());
            continue;
        }
        EXPECT_EQ(valoresDoCampo(pasta + "INICIATIVA_PROJETO_ATIVIDADE.XML", "INIC_Codigo"), c.iniciativas);
    }
}

TEST_F(PlanoEstrategicoTest, DuasLeisDoPlanoNaoParamAGeracao)
{
    // Adds a second PPA header with launch type NV, so two NV laws exist for the goal layout.
    usarBanco(
        QStringLiteral("INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, MODULO, TIPO_LANC, ANOINI, ANOFIM) "
                       "VALUES (9, '1300', '2013-12-10', 'PPA', 'NV', 2014, 2017);\n"));
    const QString pasta = executar(plano(1, {"PLANO_ESTRATEGICO_META", "PLANO_ESTRATEGICO_OBJETIVO"}));
    // The error stops only the goal layout; the objective file is still written in the same run.
    EXPECT_EQ(arquivosXml(pasta), QStringList({"PLANO_ESTRATEGICO_OBJETIVO.XML"}));
    EXPECT_EQ(
        logDe("PLANO_ESTRATEGICO_META"),
        std::vector<LinhaLog>({L("PLANO_ESTRATEGICO_META.00001", "E", 0,
                                 "Existe mais de uma Lei do PPA (2 leis com lançamento NV); a data final das "
                                 "metas não pode ser definida.")}));
}

TEST_F(PlanoEstrategicoTest, SemLeiDoPlanoADataFicaVazia)
{
    // Removes every PPA header with type NV, so no plan law is left.
    usarBanco(QStringLiteral("DELETE FROM PPA_CADASTRO WHERE MODULO = 'PPA' AND TIPO_LANC = 'NV';\n"));
    const QString pasta = executar(plano(1, {"PLANO_ESTRATEGICO_META"}));
    // Without a law, each of the three goals gets the date "00/00/0000" and the run does not stop.
    EXPECT_EQ(valoresDoCampo(pasta + "PLANO_ESTRATEGICO_META.XML", "META_DataFinal"),
              QStringList(3, "00/00/0000"));
}

} // namespace
