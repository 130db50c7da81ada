/*
 * Tests for the monthly plan-change layouts ALTERACAO_LDO and ALTERACAO_PPA, the PPA_EXECUCAO load
 * and the three strategic-plan follow-up layouts, all run through the CargaPpaLdo fixture. Each
 * test builds a Rodada with mensal and hands it to executar, which returns the output folder. The
 * test then compares files with golden copies, reads field values in file order and checks the log
 * rows of each layout. PpaExecucaoTest also creates a program folder with its own KORV.INI and a
 * decoy register file, points VUVAD_PROGRAM_DIR at that folder in SetUp and restores the variable
 * in TearDown. The month passed to mensal decides which layouts write anything.
 */
#include "CargaPpaLdo.h"

namespace {

using namespace ppaldo;
using engine::IndiceCarga;

class AlteracoesPlanoTest : public CargaPpaLdo {
protected:
    // Builds a monthly run for one month and a list of layout names. Every other Rodada member
    // keeps its default.
    static Rodada mensal(int mes, const QStringList& layouts)
    {
        Rodada r;
        r.carga = IndiceCarga::Mensal;
        r.mes = mes;
        r.layouts = layouts;
        return r;
    }
};

TEST_F(AlteracoesPlanoTest, AlteracoesDeMarcoGolden)
{
    // Both layouts run in the same run, and the golden check covers both of their files.
    const QString pasta = executar(mensal(3, {"ALTERACAO_LDO", "ALTERACAO_PPA"}));
    conferirGolden(QStringLiteral("alteracoes_plano_mensal_03"), {"ALTERACAO_LDO.XML", "ALTERACAO_PPA.XML"});
    // Action 2015 loses 500.00 of its second-year goal: type 2 and the absolute value; its
    // physical goal is unchanged: type 0 and "0.00". The excluded action 2017 is in neither file.
    const QString ppa = pasta + "ALTERACAO_PPA.XML";
    // Rows are expected in this exact order: one row for 20015, then four rows for 10002 across
    // 2019 to 2021. A change in the layout's sort order fails here first.
    EXPECT_EQ(valoresDoCampo(ppa, "PRAT_Numero"), QStringList({"20015", "10002", "10002", "10002", "10002"}));
    EXPECT_EQ(valoresDoCampo(ppa, "PPA_Exercicio"), QStringList({"2019", "2019", "2020", "2020", "2021"}));
    // Types and values line up by position. For example, the third row pairs financial type 1 with
    // 10.00 and physical type 0 with "0.00".
    EXPECT_EQ(valoresDoCampo(ppa, "ALTPPA_TipoMetaFinanceira"), QStringList({"2", "4", "1", "4", "4"}));
    EXPECT_EQ(valoresDoCampo(ppa, "ALTPPA_ValorMetaFinanceira"),
              QStringList({"500.00", "50.00", "10.00", "60.00", "70.00"}));
    EXPECT_EQ(valoresDoCampo(ppa, "ALTPPA_TipoMetaFisica"), QStringList({"0", "4", "0", "4", "4"}));
    EXPECT_EQ(valoresDoCampo(ppa, "ALTPPA_ValorMetaFisica"),
              QStringList({"0.00", "5.00", "0.00", "6.00", "7.00"}));
    // In the LDO file a value without change is empty.
    const QByteArray ldo = lerArquivo(pasta + "ALTERACAO_LDO.XML");
    // Matching raw bytes fixes both the attribute order and the empty ALTLDO_ValorMetaFisica. On
    // failure the whole file is printed.
    EXPECT_TRUE(ldo.contains(R"(ALTLDO_TipoMetaFinanceira="1" ALTLDO_TipoMetaFisica="0" )"
                             R"(ALTLDO_ValorMetaFinanceira="10.00" ALTLDO_ValorMetaFisica="" )"))
        << ldo.constData();
    // For this month the PPA layout logs nothing at all.
    EXPECT_TRUE(logDe("ALTERACAO_PPA").empty());
    // The change law is registered as a plan change (14), not as an LDO change (13): one
    // warning per row of the LDO's source.
    EXPECT_EQ(logDe("ALTERACAO_LDO"),
              std::vector<LinhaLog>(
                  8, L("VERIF.LEI.00011", "A", 0, "Lei Não Registrada: 1700 Ano: 2019 Tipo: 13")));
}

TEST_F(AlteracoesPlanoTest, AlteracaoSemLeiDoPlanoUnica)
{
    // Adds a second law with TIPO_LANC 'NV', so the fixture then holds two NV laws.
    usarBanco(
        QStringLiteral("INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI, MODULO, TIPO_LANC, ANOINI, ANOFIM) "
                       "VALUES (9, '1300', '2013-12-10', 'PPA', 'NV', 2014, 2017);\n"));
    const QString pasta = executar(mensal(3, {"ALTERACAO_PPA", "ALTERACAO_LDO"}));
    // Only the LDO file is written. The PPA layout stops with error 00001 and leaves no file, yet
    // the LDO layout listed after it still runs.
    EXPECT_EQ(arquivosXml(pasta), QStringList({"ALTERACAO_LDO.XML"}));
    EXPECT_EQ(logDe("ALTERACAO_PPA"),
              std::vector<LinhaLog>({L("ALTERACAO_PPA.00001", "E", 0,
                                       "Existe mais de uma Lei do PPA (2 leis com lançamento NV); o ano das "
                                       "alterações não pode ser definido.")}));
}

TEST_F(AlteracoesPlanoTest, MesSemAlteracoes)
{
    // The fixture has no changes for May. Neither file is written and the log stays empty.
    const QString pasta = executar(mensal(5, {"ALTERACAO_LDO", "ALTERACAO_PPA"}));
    EXPECT_TRUE(arquivosXml(pasta).isEmpty());
    EXPECT_EQ(cdsLog.recordCount(), 0);
}

// The register file is read from the run's data folder. The program folder's KORV.INI names
// another year's folder holding a file of its own, which a run must never read.
class PpaExecucaoTest : public AlteracoesPlanoTest {
protected:
    // Saves the variable before overwriting it so TearDown can put it back. KORV.INI names year
    // 2019 and the installation folder as its data path. ARQ2019 then gets a file whose bytes are
    // not a packet, so a run that read it instead of the data folder would be caught.
    void SetUp() override
    {
        m_anterior = qgetenv("VUVAD_PROGRAM_DIR");
        QFile ini(instalacao.path() + "/KORV.INI");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[KORV]\r\nAno=2019\r\nCaminho_Base_Dados=" + instalacao.path() + "/\r\n").toUtf8());
        ini.close();
        qputenv("VUVAD_PROGRAM_DIR", instalacao.path().toUtf8());
        QDir().mkpath(instalacao.path() + "/ARQ2019");
        QFile outro(instalacao.path() + "/ARQ2019/PPAExecucao.XML");
        ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
        outro.write("não é o pacote desta rodada");
        outro.close();
    }
    // Restores the saved value so later tests see the program folder they had before.
    void TearDown() override { qputenv("VUVAD_PROGRAM_DIR", m_anterior); }

    // The trailing slash lets file names be appended directly.
    QString pastaDados() const { return dados.path() + u'/'; }
    // The monthly load of PPA_EXECUCAO with the data folder the screen passes.
    Rodada execucao(int mes) const
    {
        // The lambda copies the folder path when the run is built and sets it as PASTADADOS on the
        // generation options.
        Rodada r = mensal(mes, {"PPA_EXECUCAO"});
        r.ajustar = [pasta = pastaDados()](engine::OpcoesGeracao& opcoes) { opcoes.PASTADADOS = pasta; };
        return r;
    }

    // The register file as its form keeps it: entity, codes, plan year, month, goals, percentages.
    void gravarExecucao()
    {
        using data::FieldType;
        data::ClientDataSet cds({{.name = "Empresa", .type = FieldType::Integer},
                                 {.name = "FN_Codigo", .type = FieldType::String, .size = 2},
                                 {.name = "SFN_Codigo", .type = FieldType::String, .size = 3},
                                 {.name = "PRG_Codigo", .type = FieldType::String, .size = 4},
                                 {.name = "PRAT_Numero", .type = FieldType::String, .size = 5},
                                 {.name = "PPA_Exercicio", .type = FieldType::String, .size = 4},
                                 {.name = "PPA_Competencia", .type = FieldType::String, .size = 2},
                                 {.name = "PPA_VALOR", .type = FieldType::Float},
                                 {.name = "PPA_META", .type = FieldType::Float},
                                 {.name = "PPAEX_PercMetaFinanceira", .type = FieldType::Float},
                                 {.name = "PPAEX_PercMetaFisica", .type = FieldType::Float}});
        cds.createDataSet();
        // Four rows: action 2015 of entity 1 for months 04 and 08, an entity 2 row and a row with
        // zero value. The April test expects only two rows, 33.333 rounded to "33.33" and 0.0
        // written as "0.00". The month 08 row and the entity 2 row are not in the output.
        cds.appendRecord({1, "12", "361", "0010", "2015", "2019", "04", 200.0, 2.0, 33.333, 50.0});
        cds.appendRecord({2, "01", "031", "0010", "2002", "2019", "04", 22.0, 2.0, 10.0, 10.0});
        cds.appendRecord({1, "12", "361", "0010", "2015", "2019", "08", 200.0, 2.0, 66.5, 100.0});
        cds.appendRecord({1, "10", "301", "12", "1001", "2019", "04", 0.0, 6.0, 0.0, 12.5});
        data::savePacket(cds, pastaDados() + "ppaexecucao.xml");
    }

    // Holds KORV.INI and the decoy ARQ2019 folder, never the data the run should read.
    QTemporaryDir instalacao;
    // The data folder the screen passes through PASTADADOS.
    QTemporaryDir dados;
    // Value of VUVAD_PROGRAM_DIR before SetUp.
    QByteArray m_anterior;
};

TEST_F(PpaExecucaoTest, SoEmAbrilAgostoEDezembro)
{
    // May: nothing at all, even without the register file.
    EXPECT_TRUE(arquivosXml(executar(execucao(5))).isEmpty());
    EXPECT_EQ(cdsLog.recordCount(), 0);
    // April without the register file: the error, and an older file stays.
    QFile antigo(pastaDaCarga() + "PPA_EXECUCAO.XML");
    // Plants an older output file. The April run below must leave its bytes as they are.
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("anterior");
    antigo.close();
    // The planted file is still the only XML in the folder. A missing register is logged as error
    // 00001 and nothing overwrites the file.
    EXPECT_EQ(arquivosXml(executar(execucao(4))), QStringList({"PPA_EXECUCAO.XML"}));
    EXPECT_EQ(lerArquivo(pastaDaCarga() + "PPA_EXECUCAO.XML"), "anterior");
    EXPECT_EQ(logDe("PPA_EXECUCAO"),
              std::vector<LinhaLog>({L("PPA_EXECUCAO.00001", "E", 0,
                                       "Não foi encontrado o PPA Execução cadastrado neste Periodo.")}));
    // The two help texts tied to error 00001.
    EXPECT_EQ(textosDe("PPA_EXECUCAO.00001"),
              Textos("ARQUIVO NÃO ENCONTRADO",
                     "Menu Aplic > Lançamento Manual > 17 - PPA > Percentual Atualizado"));
}

TEST_F(PpaExecucaoTest, AbrilComORegistro)
{
    // The register must exist before the run, since the run reads it from the data folder.
    gravarExecucao();
    const QString pasta = executar(execucao(4));
    conferirGolden(QStringLiteral("alteracoes_plano_mensal_04"), {"PPA_EXECUCAO.XML"});
    // Two April rows, both with competence 4. The month 08 row is left out.
    EXPECT_EQ(valoresDoCampo(pasta + "PPA_EXECUCAO.XML", "PPAEX_Competencia"), QStringList({"4", "4"}));
    EXPECT_EQ(valoresDoCampo(pasta + "PPA_EXECUCAO.XML", "PPAEX_PercMetaFinanceira"),
              QStringList({"33.33", "0.00"}));
    EXPECT_EQ(cdsLog.recordCount(), 0);
}

TEST_F(PpaExecucaoTest, RegistroIlegivel)
{
    // Writes a non-packet file under the name the error message cites.
    QFile arquivo(pastaDados() + "PPAExecucao.XML");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("corrompido");
    arquivo.close();
    // In August the unreadable register gives no file and a single error 00002.
    EXPECT_TRUE(arquivosXml(executar(execucao(8))).isEmpty());
    EXPECT_EQ(logDe("PPA_EXECUCAO"),
              std::vector<LinhaLog>(
                  {L("PPA_EXECUCAO.00002", "E", 0,
                     "O arquivo PPAExecucao.XML não é um pacote de dados válido e não foi lido; o "
                     "PPA Execução não foi gerado.")}));
}

TEST_F(AlteracoesPlanoTest, AcompanhamentosSoEmDezembro)
{
    const QStringList acompanhamentos = {"PLANO_ESTRAT_META_ACOMPANHAM", "PLANO_ESTRAT_OBJET_ACOMPANHAM",
                                         "PLANO_ESTRAT_INDIC_ACOMPANHAM"};
    // In November none of the three layouts writes a file.
    EXPECT_TRUE(arquivosXml(executar(mensal(11, acompanhamentos))).isEmpty());
    const QString pasta = executar(mensal(12, acompanhamentos));
    conferirGolden(QStringLiteral("alteracoes_plano_mensal_12"),
                   {"PLANO_ESTRAT_INDIC_ACOMPANHAM.XML", "PLANO_ESTRAT_META_ACOMPANHAM.XML",
                    "PLANO_ESTRAT_OBJET_ACOMPANHAM.XML"});
    // PDF names combine the prefix, the year and month 201912, and a five-digit sequence per row.
    EXPECT_EQ(valoresDoCampo(pasta + "PLANO_ESTRAT_OBJET_ACOMPANHAM.XML", "PEOA_NomeArqPDF"),
              QStringList({"PEOA_201912_00001.PDF", "PEOA_201912_00002.PDF", "PEOA_201912_00003.PDF"}));
    // Goal 2 has neither a current quantity nor a current index.
    EXPECT_EQ(valoresDoCampo(pasta + "PLANO_ESTRAT_META_ACOMPANHAM.XML", "META_Codigo"),
              QStringList({"1", "3"}));
    // The indicator file skips code 2 as well, for the same reason as the goals.
    EXPECT_EQ(valoresDoCampo(pasta + "PLANO_ESTRAT_INDIC_ACOMPANHAM.XML", "IND_Codigo"),
              QStringList({"1", "3"}));
    EXPECT_EQ(cdsLog.recordCount(), 0);
}

} // namespace
