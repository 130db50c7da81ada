/*
 * Runs the planning, initial and monthly loads of the budget-planning layouts against a Firebird
 * database seeded from the suite's script. It checks the written XML files against golden copies,
 * the law PDF copies exported beside them, and the rows of the run's log. A Rodada describes one
 * run, and PlanejamentoTest::executar turns it into the fixture's cargas::Rodada before the base
 * class writes the files and returns their folder. Some tests first replace the database, through
 * usarBanco or usarBancoEm, and later read it back with blobDaLei. Each test reads cdsLog and the
 * folder right after the run it checks.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "engine/GeracaoSemTela.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "support/FixtureDb.h"
#include "support/Golden.h"

namespace {

using namespace engine;
using namespace cargas;

// The defaults describe the planning load of entity 1, month 1, with both switches true and every
// planning layout; each test changes only the fields it varies.
struct Rodada {
    IndiceCarga carga = IndiceCarga::Planejamento;
    int mes = 1;
    int entidade = 1;
    // This is not an OpcoesGeracao field: executar copies it to the run's instalacaoDiferenciada.
    bool unidadeDireita = true;
    // Reaches the generation as ZeroADireitaNoProjetoAtividade, through simNao in the options
    // callback.
    bool acaoDireita = true;
    // Taken from the layout registry whenever a Rodada is built, so a layout added there joins
    // every default run and the golden list of PlanejamentoComAsChavesLigadas.
    QStringList layouts = ::layouts::layoutsPlanejamento();
};

// kScript names the suite's seed script; usarBancoEm replays the same script when it builds a
// database of its own.
class PlanejamentoTest : public CargaDeLayouts<PlanejamentoTest> {
public:
    static constexpr const char* kScript = "tests/layouts/dados_planejamento.sql";

protected:
    // Hides the base's executar, so calls here with a Rodada or with {} go through this adapter.
    // The folder it returns is joined directly with file names such as ORGAO.XML, so it ends in a
    // separator.
    QString executar(const Rodada& r)
    {
        // The callback sets the one generation option this suite varies; the rest of the run comes
        // from rodadaDe and r.
        cargas::Rodada rodada = rodadaDe(r, [direita = r.acaoDireita](OpcoesGeracao& opcoes) {
            opcoes.ZeroADireitaNoProjetoAtividade = simNao(direita);
        });
        // The unit switch is set on the run itself rather than through the options callback.
        rodada.instalacaoDiferenciada = r.unidadeDireita;
        return CargaDeLayouts::executar(rodada);
    }

    // The suite's data, then `extra` when given, in a database made in `conjunto` as its default
    // character set. The laws' copies are a PDF's bytes, which a memo of UTF8 refuses: such a
    // database keeps them in a memo of octets.
    void usarBancoEm(const QString& conjunto, const QString& extra = {})
    {
        // The ALTER statements come before the suite's script, so ARQDIGITAL is already a memo of
        // octets when that script inserts the PDF bytes.
        QStringList scripts{
            QStringLiteral("ALTER TABLE VUVAD_LEI DROP ARQDIGITAL;\n"
                           "ALTER TABLE VUVAD_LEI ADD ARQDIGITAL BLOB SUB_TYPE TEXT CHARACTER SET OCTETS;"),
            QString::fromLatin1(kScript)};
        // An empty extra adds no script, so most callers pass only the character set.
        if (!extra.isEmpty())
            scripts.append(extra);
        // The new database takes the place of any earlier one held in m_proprio. The connection is
        // then closed and reopened on its parameters, so every later executar and blobDaLei uses
        // this database.
        m_proprio = std::make_unique<testsupport::FixtureDb>(scripts, std::nullopt, conjunto);
        conexao.close();
        conexao.open(m_proprio->params());
    }

    // Reads a law's stored copy straight from the database in a read-only transaction, so tests
    // can compare it byte for byte with the exported file. The CODIGO must exist in VUVAD_LEI for
    // the value to be a copy.
    QByteArray blobDaLei(int codigo)
    {
        db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
        data::ClientDataSet cds;
        cds.openFromQuery(t, QStringLiteral("SELECT ARQDIGITAL FROM VUVAD_LEI WHERE CODIGO = ?"),
                          {db::Value(codigo)});
        cds.first();
        return cds.value(QStringLiteral("ARQDIGITAL")).toBytes();
    }
};

TEST_F(PlanejamentoTest, PlanejamentoComAsChavesLigadas)
{
    // {} takes every Rodada default: the planning load of entity 1 with both switches on and all
    // planning layouts.
    const QString pasta = executar({});
    QStringList esperados;
    for (const QString& layout : layouts::layoutsPlanejamento())
        esperados.append(layout + QStringLiteral(".XML"));
    esperados.sort();
    conferirGolden(QStringLiteral("planejamento"), esperados);
    // The laws' copies: the stored name as it is, a generated one by record number, nothing
    // for a law without copy, and nothing anywhere for a name that would leave the folder.
    EXPECT_EQ(
        QDir(pasta).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.PDF")}, QDir::Files, QDir::Name),
        QStringList({QStringLiteral("LEI_201900_00004.PDF"), QStringLiteral("Lei 1450-2018 LDO.pdf")}));
    // The copy of law record 1 is exported under the generated name LEI_201900_00004.PDF,
    // unchanged.
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("LEI_201900_00004.PDF")), blobDaLei(1));
    // The rejected name from the LEI log, ../fora.pdf, would resolve to the root of saida, one
    // level above the load folder; this proves nothing was written there.
    EXPECT_FALSE(QFile::exists(saida.path() + QStringLiteral("/fora.pdf")));
}

TEST_F(PlanejamentoTest, PlanejamentoComAsChavesDesligadas)
{
    // With both switches off the unit and action codes change, so only these three layouts are run
    // and compared with a golden set of their own.
    Rodada r;
    r.unidadeDireita = false;
    r.acaoDireita = false;
    r.layouts = QStringList{QStringLiteral("UNIDADE_ORCAMENTARIA"), QStringLiteral("PROJETO_ATIVIDADE"),
                            QStringLiteral("DOTACAO")};
    const QString pasta = executar(r);
    // Exactly three XML files: one for each requested layout.
    ASSERT_EQ(arquivosXml(pasta).size(), 3);
    compararComGolden(QStringLiteral("planejamento_chaves_n"), comXml(r.layouts));
}

TEST_F(PlanejamentoTest, OrgaosDosTipos24e27SoParaEntidadeQueNaoEDoTipo1)
{
    struct Caso {
        int entidade;
        QStringList orgaos;
        QStringList tipos;
    };
    // Entity 1 gains organs 05 and 06, which entity 2 does not get. Types 04 and 11 appear only in
    // ORGAO_TIPO for both entities, and organ 01 appears twice in both files.
    const std::vector<Caso> casos = {
        // Entity 2 is of TIPO 1; entity 1 of TIPO 2.
        // Organ 11 has budget rows of power 99 only: it is a type but no organ.
        {2, {"01", "01", "02", "03", "07", "08"}, {"01", "01", "02", "03", "04", "07", "08", "11"}},
        {1,
         {"01", "01", "02", "03", "05", "06", "07", "08"},
         {"01", "01", "02", "03", "04", "05", "06", "07", "08", "11"}},
    };
    // Each case is a separate run; SCOPED_TRACE labels any failure with the entity.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entidade);
        Rodada r;
        r.entidade = c.entidade;
        r.layouts = QStringList{QStringLiteral("ORGAO"), QStringLiteral("ORGAO_TIPO")};
        const QString pasta = executar(r);
        EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("ORGAO.XML"), QStringLiteral("ORG_Codigo")),
                  c.orgaos);
        EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("ORGAO_TIPO.XML"), QStringLiteral("ORG_Codigo")),
                  c.tipos);
    }
}

TEST_F(PlanejamentoTest, MensalDeNovembro)
{
    Rodada r;
    r.carga = IndiceCarga::Mensal;
    r.mes = 11;
    // This is the November monthly load of entity 1 with all planning layouts, and the expected
    // list has ten files.
    const QString pasta = executar(r);
    // Without changes of new allocations, the transfer schedule (planning only) and the unit
    // budget detail (planning only) write nothing in the monthly load.
    const QStringList esperados = {"DOTACAO.XML",
                                   "LEI.XML",
                                   "LEI_ALTERADA.XML",
                                   "LOA.XML",
                                   "ORGAO.XML",
                                   "ORGAO_TIPO.XML",
                                   "PRODUTO_UNIDADE_MEDIDA.XML",
                                   "PROGRAMA.XML",
                                   "PROJETO_ATIVIDADE.XML",
                                   "UNIDADE_ORCAMENTARIA.XML"};
    conferirGolden(QStringLiteral("mensal_11"), esperados);
    // The third law of the month has no stored name: its copy gets the generated one, byte for
    // byte, and the record names it.
    const QByteArray copia = lerArquivo(pasta + QStringLiteral("LEI_201911_00003.PDF"));
    // Law record 9 holds the copy that the third law's generated name receives.
    EXPECT_EQ(copia, blobDaLei(9));
    // The copy is also compared with a fixed byte sequence, so the check does not rest on the
    // value blobDaLei reads alone.
    EXPECT_EQ(copia, QByteArray::fromHex("255044460D0A00010203090A0D1B7F80818D8F909DA0C3A7E3FF"));
    // value(2) is the third LEI row, matching the 00003 in the file name. QStringList::value gives
    // an empty string when there are fewer than three rows, which fails the comparison.
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("LEI.XML"), QStringLiteral("LEI_NomeArqPDF")).value(2),
              "LEI_201911_00003.PDF");
    // The approved budget (100.00) counts once beside the month's three changes (30.00).
    EXPECT_EQ(valoresDoCampo(pasta + QStringLiteral("PROGRAMA.XML"), QStringLiteral("PRG_ValorFinanceiro")),
              QStringList{QStringLiteral("130.00")});
}

TEST_F(PlanejamentoTest, LogDosEscritoresNoPlanejamento)
{
    (void)executar({});
    // Each entry pairs a layout with the rows its writer should log, as code, type, line and text.
    // The VERIF.LEI rows are listed under the layout whose check raised them.
    conferirLog({
        {"ORGAO",
         {L("ORGAO.00002", "E", 2, "Código do Orgão não pode ser maior que 2 Digitos (Orgão:010)"),
          L("ORGAO.00003", "E", 2, "Código do Orgão em Duplicidade (Orgão: 010)"),
          L("ORGAO.00001", "E", 8, "Nome do Orgão não pode ser vazio (Orgão:08)")}},
        {"ORGAO_TIPO", {L("ORGAO_TIPO.00001", "E", 8, "Tipo do Orgão não pode ser vazio (Orgao:07)")}},
        {"UNIDADE_ORCAMENTARIA",
         {L("UNIDADE_ORCAMENTARIA.00002", "E", 2,
            "Ano da Lei 9999 da Unidade Orçamentária do Orgão não pode ser vazio (Orgão:02.123)"),
          L("VERIF.LEI.00011", "A", 0, "Lei Não Registrada: 200 Ano: 2019 Tipo: "),
          L("UNIDADE_ORCAMENTARIA.00003", "E", 4, "Nome do Orgão não pode ser vazio (Orgão:05.001)"),
          L("UNIDADE_ORCAMENTARIA.00001", "E", 5,
            "Lei da Unidade Orçamentária do Orgão não pode ser vazio (Orgão:06.001 - Unidade do "
            "Consórcio)")}},
        {"LOA", {}},
        {"LOA_UG_DETALHE", {}},
        {"PROGRAMA",
         {L("PROGRAMA.00001", "E", 2, "Objetivo do Programa não pode ser vazio"),
          L("PROGRAMA.00002", "E", 3, "Nome do Programa não pode ser vazio"),
          L("VERIF.LEI.00002", "E", 3, "Lei/Ano não pode ser vazio"),
          L("VERIF.LEI.00011", "A", 0, "Lei Não Registrada: 1600 Ano: 2019 Tipo: ")}},
        {"PROJETO_ATIVIDADE", {}},
        {"PRODUTO_UNIDADE_MEDIDA",
         {L("PRODUTO_UNIDADE_MEDIDA.00002", "E", 1, "Indicador da Ação n.º 1001 não Informado"),
          L("PRODUTO_UNIDADE_MEDIDA.00003", "E", 2,
            "Unidade de Medida KG cadastrada com mais de um código do VUV/AD (Ação n.º 201). Foi usado o "
            "código 07."),
          L("PRODUTO_UNIDADE_MEDIDA.00001", "E", 4,
            "Unidade de Medida do VUV/AD do Indicador da Ação n.º 2099 não Informado")}},
        {"DOTACAO", {}},
        {"TRANSFERENCIA_FINANCEIRA_PRVST",
         {L("TRANSFERENCIA_FINANCEIRA_PRVST.00002", "E", 4,
            "Necessário parametrizar o Código de Entidade de Acordo com o APLIC.")}},
        {"LEI",
         {L("LEI.00001", "E", 0,
            "Existe mais de uma Lei com essa natureza ('05') em seus Registros. '3' Registros Duplicados, "
            "verifique!"),
          L("ANEXO.00001", "E", 1,
            "Nome do Arquivo Digital \"../fora.pdf\" inválido: o arquivo ficaria fora da pasta da carga e "
            "não foi "
            "exportado."),
          L("LEI.00004", "E", 2, "Data da Publicação da Lei n.º 1400 não informado"),
          L("LEI.00005", "E", 2, "Veiculo de Comunicação n.º 1400 não informado"),
          L("LEI.00003", "E", 3, "Data da Aprovação da Lei n.º 1450 não informado")}},
        {"LEI_ALTERADA", {}},
    });
}

TEST_F(PlanejamentoTest, LogDosEscritoresNoMensal)
{
    Rodada r;
    r.carga = IndiceCarga::Mensal;
    r.mes = 11;
    (void)executar(r);
    EXPECT_EQ(logDe(QStringLiteral("LEI")),
              std::vector<LinhaLog>({{"LEI.00005", "E", 3, "Veiculo de Comunicação n.º 32 não informado"}}));
    EXPECT_EQ(logDe(QStringLiteral("UNIDADE_ORCAMENTARIA")),
              std::vector<LinhaLog>({{"UNIDADE_ORCAMENTARIA.00002", "E", 1,
                                      "Ano da Lei 1600 da Unidade Orçamentária do Orgão não pode ser vazio "
                                      "(Orgão:09.001)"}}));
    // Two rows are checked above, and the count leaves room for exactly one more.
    EXPECT_EQ(cdsLog.recordCount(), 3); // and the plan law of PROGRAMA, not registered
}

TEST_F(PlanejamentoTest, SemLeisEmJaneiroNemAcoesNoPlano)
{
    // A planning load of entity 3, which has no laws and no plan actions.
    Rodada r;
    // The defaults keep this a planning load; only the entity and the two layouts change.
    r.entidade = 3;
    r.layouts = QStringList{QStringLiteral("LEI"), QStringLiteral("PROJETO_ATIVIDADE")};
    const QString pasta = executar(r);
    // Neither layout writes a file when it has no rows, even an empty one.
    EXPECT_TRUE(arquivosXml(pasta).isEmpty());
    EXPECT_EQ(logDe(QStringLiteral("PROJETO_ATIVIDADE")),
              std::vector<LinhaLog>({{"PROJETO_ATIVIDADE.00001", "E", 0,
                                      "Projeto Atividade esta sem lançamento e é necessário."}}));
    const std::vector<LinhaLog> lei = logDe(QStringLiteral("LEI"));
    // Of the two LEI rows only the second is checked, by its code (element 0) and its text
    // (element 3).
    ASSERT_EQ(lei.size(), 2u);
    EXPECT_EQ(std::get<0>(lei[1]), "LEI.00002");
    EXPECT_EQ(std::get<3>(lei[1]), "Não existe nenhum cadastro de LEI com natureza \"05\", \"06\" ou \"07\" "
                                   "em seus Registros, verifique!");
}

TEST_F(PlanejamentoTest, TituloESolucaoDeCadaCodigo)
{
    // Every check of these writers, with the title and the fix location the user reads.
    struct Texto {
        const char* descricao;
        const char* solucao;
    };
    // Keyed by log code, each with the title and the location the user is sent to. A code missing
    // here is skipped below, not failed.
    const std::map<QString, Texto> esperados = {
        {"ORGAO.00001", {"Nome do Orgão", "Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa"}},
        {"ORGAO.00002", {"Código do Orgão", "Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa"}},
        {"ORGAO.00003",
         {"Código do Orgão",
          "Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa. (Só pode haver um "
          "orgão para cada entidade. Tente cadastrar um orgão diferente para cada entidade)"}},
        {"ORGAO_TIPO.00001", {"Tipo do Orgão", "Módulo Aplic > Configurações > Tipo de Orgão"}},
        {"UNIDADE_ORCAMENTARIA.00001", {"Número da Lei", "Menu Lanç. Manual > 07 - Unidade Orçamentária"}},
        {"UNIDADE_ORCAMENTARIA.00002",
         {"Ano da Lei", "Menu Lanç. Manual > 07 - Unidade Orçamentária e > 01 - Cad. Leis"}},
        {"UNIDADE_ORCAMENTARIA.00003",
         {"Nome do Orgão", "Módulo Contas > Cadastros Auxiliares > 1 - Tabela da Despesa"}},
        {"PROGRAMA.00001", {"Objetivo do Programa", "Módulo Orçamento > Despesa > Metas e Indicadores "}},
        {"PROGRAMA.00002", {"Nome do Programa", "Módulo Orçamento > Despesa > Tabela da Despesa"}},
        {"PROJETO_ATIVIDADE.00001", {"Projeto Atividade", "PPA > Programas > Programas - Metas - Ações"}},
        {"PRODUTO_UNIDADE_MEDIDA.00001",
         {"Unidade de Medida",
          "Módulo PPA/LDO > Tabelas Auxiliares > 06 - Projeto/Atividade/Operação Especial.\r"
          "Acionar pesquisa da Unidade de Medida TCE > Novo > Completar relacionamento TCE-MT."}},
        {"PRODUTO_UNIDADE_MEDIDA.00002",
         {"Indicador da Ação",
          "Módulo PPA/LDO > Tabelas Auxiliares > 06 - Projeto/Atividade/Operação Especial"}},
        {"TRANSFERENCIA_FINANCEIRA_PRVST.00002",
         {"Transferência Financeira",
          "Menu Configurações > Entidade > Aba Dados Entidade > Campo Código VUV/AD (Verifique se todas as "
          "entidades tem o código informado neste campo)."}},
        {"LEI.00001", {"Lei", "Configurações > 01.00 LEI > Natureza da Lei "}},
        {"LEI.00002",
         {"Lei", "Configurações > 01.00 LEI > Campo data de Cadastro. Precisa estar no exercicio atual."}},
        {"LEI.00003", {"Lei", "Configurações > 01.00 LEI > Data da LEI"}},
        {"LEI.00004", {"Lei", "Configurações > 01.00 LEI > Data da Publicação"}},
        {"LEI.00005", {"Lei", "Configurações > 01.00 LEI > Local da Publicação"}},
    };
    // The planning load of entity 1 raises most of them; entity 3 has no laws and no plan.
    Rodada semPlano;
    semPlano.entidade = 3;
    semPlano.layouts = QStringList{QStringLiteral("LEI"), QStringLiteral("PROJETO_ATIVIDADE")};
    std::map<QString, std::pair<QString, QString>> vistos;
    // LEI.00002 and PROJETO_ATIVIDADE.00001 come only from entity 3's run; the other codes come
    // from the default run.
    for (const Rodada& r : {Rodada{}, semPlano}) {
        (void)executar(r);
        for (int i = 0; i < cdsLog.recordCount(); ++i) {
            const data::RecordView l = cdsLog.recordAt(i);
            const QString erro = l.value(QStringLiteral("erro")).toString();
            // Rows whose code is not in the map are ignored, so other checks may log freely.
            if (esperados.count(erro) == 0)
                continue; // the shared checks' and the attachment export's own rows
            EXPECT_EQ(l.value(QStringLiteral("tipo")).toString(), "E") << qPrintable(erro);
            // vistos keeps the last texts seen for a code, so a code raised in both runs is judged
            // by the later run.
            vistos[erro] = {l.value(QStringLiteral("descricao")).toString(),
                            l.value(QStringLiteral("solucao")).toString()};
        }
    }
    for (const auto& [erro, texto] : esperados) {
        SCOPED_TRACE(qPrintable(erro));
        // std::map::count is 0 or 1, so this asserts that at least one of the two runs raised the
        // code.
        ASSERT_EQ(vistos.count(erro), 1u);
        // fromUtf8 because the expected texts hold accented letters.
        EXPECT_EQ(vistos[erro].first, QString::fromUtf8(texto.descricao));
        EXPECT_EQ(vistos[erro].second, QString::fromUtf8(texto.solucao));
    }
}

TEST_F(PlanejamentoTest, TransferenciasPrevistasPorEntidadeDaCarga)
{
    // Entity 1 (court code 1111111) leaves out its own transfers to pass on; entity 3 has no
    // court code (read as "0"), and entity 0 none at all: every positive transfer is written.
    struct Caso {
        int entidade;
        QStringList tipos;
        QStringList valores;
    };
    // Against entity 3's full list, entity 1 lacks the first transfer (type 1, 1000.00) and entity
    // 2 lacks the third (type 1, 300.00).
    const std::vector<Caso> casos = {
        {1, {"2", "1", "2"}, {"500.00", "300.00", "200.00"}},
        {2, {"1", "2", "2"}, {"1000.00", "500.00", "200.00"}},
        {3, {"1", "2", "1", "2"}, {"1000.00", "500.00", "300.00", "200.00"}},
        {0, {"1", "2", "1", "2"}, {"1000.00", "500.00", "300.00", "200.00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entidade);
        Rodada r;
        r.entidade = c.entidade;
        r.layouts = QStringList{QStringLiteral("TRANSFERENCIA_FINANCEIRA_PRVST")};
        // The returned folder is joined with the file name to read the one XML this run writes.
        const QString arquivo = executar(r) + QStringLiteral("TRANSFERENCIA_FINANCEIRA_PRVST.XML");
        EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("TTRF_Tipo")), c.tipos);
        EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("TRFPREV_Valor")), c.valores);
    }
}

TEST_F(PlanejamentoTest, CronogramaSemTransferenciasPositivas)
{
    // Every TOTAL of CROTRAN becomes 0, so the schedule has no positive transfer.
    usarBanco(QStringLiteral("UPDATE CROTRAN SET TOTAL = 0;\n"));
    Rodada r;
    r.layouts = QStringList{QStringLiteral("TRANSFERENCIA_FINANCEIRA_PRVST")};
    const QString pasta = executar(r);
    // The layout writes no file when nothing is positive; it reports the fact in the log instead.
    EXPECT_TRUE(arquivosXml(pasta).isEmpty());
    ASSERT_EQ(cdsLog.recordCount(), 1);
    const data::RecordView l = cdsLog.recordAt(0);
    EXPECT_EQ(l.value(QStringLiteral("erro")).toString(), "TRANSFERENCIA_FINANCEIRA_PRVST.00001");
    EXPECT_EQ(l.value(QStringLiteral("descricao")).toString(), "Transferencia Financeira");
    EXPECT_EQ(l.value(QStringLiteral("tipo")).toString(), "E");
    EXPECT_EQ(l.value(QStringLiteral("linha")).toInt(), 0);
    EXPECT_EQ(l.value(QStringLiteral("problema")).toString(),
              "Transferencia Financeira Prevista esta sem lançamento e é necessário.");
    EXPECT_EQ(l.value(QStringLiteral("solucao")).toString(),
              "Orçamento > Cronograma > Cronograma de Transferencia Financeiras");
    conexao.close();
}

TEST_F(PlanejamentoTest, CargaInicialComoOPlanejamento)
{
    // The initial load writes organs and units from the approved budget, as the planning load.
    Rodada r;
    r.carga = IndiceCarga::Inicial;
    r.layouts = QStringList{QStringLiteral("ORGAO"), QStringLiteral("UNIDADE_ORCAMENTARIA")};
    const QString pasta = executar(r);
    // The golden set is the planning load's own, so these two files must match the planning output
    // byte for byte.
    conferirGolden(QStringLiteral("planejamento"), {"ORGAO.XML", "UNIDADE_ORCAMENTARIA.XML"});
}

TEST_F(PlanejamentoTest, LeiSemAnoEscritaSemCopia)
{
    // Entity 3's state law of November has no year: it is written, and its copy stays in the
    // database, since the copy is looked up by entity, year and number.
    Rodada r;
    r.carga = IndiceCarga::Mensal;
    r.mes = 11;
    r.entidade = 3;
    r.layouts = QStringList{QStringLiteral("LEI")};
    const QString pasta = executar(r);
    const QByteArray lei = lerArquivo(pasta + QStringLiteral("LEI.XML"));
    // The number keeps the slash with an empty year, and the record still names the generated
    // copy.
    EXPECT_TRUE(lei.contains(R"(<ROWDATA><ROW LEI_Numero="00040/" LEI_EsferaOrigem="2" LEI_Altera="N" )"
                             R"(LEI_NomeArqPDF="LEI_201911_00001.PDF"/></ROWDATA>)"))
        << lei.constData();
    // No PDF is exported, since the copy lookup needs the missing year.
    EXPECT_TRUE(QDir(pasta).entryList({QStringLiteral("*.PDF")}, QDir::Files).isEmpty());
    // The missing year and the unexported copy raise no log row.
    EXPECT_EQ(cdsLog.recordCount(), 0);
}

TEST_F(PlanejamentoTest, DotacaoNoNivelDoElemento)
{
    // Below the modality level each element is its own allocation: sheets 1 and 2 stay apart,
    // with their elements in the field and in the code, at level 2.
    usarBanco(QStringLiteral("UPDATE CADCLI SET VUVAD_NIVELDETALHA = 'E';\n"));
    Rodada r;
    r.layouts = QStringList{QStringLiteral("DOTACAO")};
    const QString pasta = executar(r);
    testsupport::expectGoldenBytes(lerArquivo(pasta + QStringLiteral("DOTACAO.XML")),
                                   QStringLiteral("tests/golden/layouts/planejamento_nivel_e/DOTACAO.XML"));
    const QStringList niveis =
        valoresDoCampo(pasta + QStringLiteral("DOTACAO.XML"), QStringLiteral("DOT_NivelDetalhamento"));
    // Thirteen allocations at element level.
    EXPECT_EQ(niveis.size(), 13);
    // QStringList(n, "2") builds n copies of "2", so every row must be at level 2.
    EXPECT_EQ(niveis, QStringList(niveis.size(), QStringLiteral("2")));
    conexao.close();
}

TEST_F(PlanejamentoTest, DadosRuinsNaoParamAGeracao)
{
    // A blank power, a control character in an organ's name and allocations whose sum passes
    // the numeric range: the run ends, each problem is a log row, and every file written is
    // well-formed XML.
    usarBanco(QStringLiteral(R"(
UPDATE TABORGAO SET PODER = '' WHERE ORGAO = '02';
UPDATE TABORGAO SET NOME = 'Secretaria' || ASCII_CHAR(7) || 'de Obras' WHERE ORGAO = '03';
SET TERM ^;
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < 9300) DO BEGIN
    INSERT INTO DESORC (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV,
                        CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO,
                        FONRO, DOTAC, EXTRA)
    VALUES (1000 + :I, 1, '02', '02', '01', '12', '361', '0010', '2015', '3', '3', '90', '39', '00', '1',
            '1', '00', '100000', 9999999999999.99, 'N');
    I = I + 1;
  END
END^
SET TERM ;^
)"));
    const QString pasta = executar(Rodada{});

    // Keyed by the log's Arquivo column.
    std::map<QString, QStringList> codigos; // layout -> codes of its log rows
    for (int i = 0; i < cdsLog.recordCount(); ++i) {
        const data::RecordView l = cdsLog.recordAt(i);
        codigos[l.value(QStringLiteral("Arquivo")).toString()].append(
            l.value(QStringLiteral("erro")).toString());
    }
    // The four layouts that sum allocations each log FONTE.00001 and write no file.
    for (const char* somado : {"DOTACAO", "LOA", "LOA_UG_DETALHE", "PROGRAMA"}) {
        SCOPED_TRACE(somado);
        EXPECT_TRUE(codigos[QString::fromLatin1(somado)].contains(QStringLiteral("FONTE.00001")));
        EXPECT_FALSE(QFile::exists(pasta + QString::fromLatin1(somado) + QStringLiteral(".XML")));
    }
    // The control character in organ 03's name is reported as CARACTERE.00001 rather than stopping
    // the run.
    EXPECT_TRUE(codigos[QStringLiteral("ORGAO")].contains(QStringLiteral("CARACTERE.00001")));
    // Only the eight layouts not stopped by the large sums are written.
    EXPECT_EQ(arquivosXml(pasta),
              QStringList({"LEI.XML", "LEI_ALTERADA.XML", "ORGAO.XML", "ORGAO_TIPO.XML",
                           "PRODUTO_UNIDADE_MEDIDA.XML", "PROJETO_ATIVIDADE.XML",
                           "TRANSFERENCIA_FINANCEIRA_PRVST.XML", "UNIDADE_ORCAMENTARIA.XML"}));
    for (const QString& arquivo : arquivosXml(pasta)) {
        SCOPED_TRACE(qPrintable(arquivo));
        // Each file must load as a data packet without throwing.
        EXPECT_NO_THROW((void)data::loadPacket(pasta + arquivo));
        QProcess xmllint;
        // xmllint --noout prints nothing for a well-formed file and exits non-zero otherwise.
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), pasta + arquivo});
        // waitForFinished returns false when xmllint could not be started.
        ASSERT_TRUE(xmllint.waitForFinished()) << "xmllint (libxml2-utils) is needed";
        EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().constData();
    }
    const QStringList nomes = valoresDoCampo(pasta + QStringLiteral("ORGAO.XML"), QStringLiteral("ORG_Nome"));
    // The name is written in upper case, with a space where the control character was.
    EXPECT_TRUE(nomes.contains(QStringLiteral("SECRETARIA DE OBRAS"))) << qPrintable(nomes.join(u'|'));
    conexao.close();
}

// A city's database that another program made in another default character set. Its texts that
// Windows-1252 holds are written byte for byte as from the program's own database, with the same
// log. A text Windows-1252 lacks leaves out the layout that reads it: the log says so in
// Portuguese, naming the table, the row and the field, and every other file is written as before.
TEST_F(PlanejamentoTest, BancoFeitoEmOutroConjuntoDeCaracteres)
{
    QStringList esperados = comXml(layouts::layoutsPlanejamento());
    esperados.sort();
    // Collects the Arquivo, erro, linha, problema and solucao columns of every row, so whole logs
    // can be compared across runs.
    auto linhasDoLog = [this] {
        std::vector<std::tuple<QString, QString, int, QString, QString>> linhas;
        for (int i = 0; i < cdsLog.recordCount(); ++i) {
            const data::RecordView l = cdsLog.recordAt(i);
            linhas.emplace_back(
                l.value(QStringLiteral("Arquivo")).toString(), l.value(QStringLiteral("erro")).toString(),
                int(l.value(QStringLiteral("linha")).toInt()), l.value(QStringLiteral("problema")).toString(),
                l.value(QStringLiteral("solucao")).toString());
        }
        return linhas;
    };
    executar({});
    // The run on the suite's own database gives the reference log.
    const auto logDoProprio = linhasDoLog();
    // An empty reference would make the equality checks below pass trivially.
    ASSERT_FALSE(logDoProprio.empty());

    // Each character set gets a freshly built database, which must give the same files and the
    // same log as the reference.
    for (const char* conjunto : {"UTF8", "ISO8859_1", "NONE"}) {
        SCOPED_TRACE(conjunto);
        usarBancoEm(QString::fromLatin1(conjunto));
        executar({});
        conferirGolden(QStringLiteral("planejamento"), esperados);
        EXPECT_EQ(linhasDoLog(), logDoProprio);
    }

    // "Meta ő ≥ ✓ 😀", as another program wrote it.
    usarBancoEm(
        QStringLiteral("UTF8"),
        QStringLiteral("UPDATE TABPROGRAMA SET OBJETIVO = CAST(x'4D65746120C59120E289A520E29C9320F09F9880' "
                       "AS VARCHAR(20) CHARACTER SET UTF8) WHERE PROGRAMA = '0010';"));
    executar({});
    // Only PROGRAMA.XML, whose source holds the text, may be missing; every other file must still
    // match.
    esperados.removeOne(QStringLiteral("PROGRAMA.XML"));
    conferirGolden(QStringLiteral("planejamento"), esperados);
    std::vector<std::tuple<QString, QString, int, QString, QString>> fonte;
    for (const auto& linha : linhasDoLog()) {
        const QString& problema = std::get<3>(linha);
        // No raw database message about transliteration or arithmetic may reach a row's text.
        EXPECT_FALSE(problema.contains(QStringLiteral("transliterate")) ||
                     problema.contains(QStringLiteral("arithmetic")))
            << qPrintable(problema);
        if (std::get<1>(linha) == u"FONTE.00002") {
            fonte.push_back(linha);
        } else if (std::get<0>(linha) != u"PROGRAMA") {
            // Every other row, except PROGRAMA's own, must be one of the reference log's rows;
            // PROGRAMA's layout stops on the unreadable text.
            EXPECT_NE(std::find(logDoProprio.begin(), logDoProprio.end(), linha), logDoProprio.end())
                << qPrintable(problema);
        }
    }
    // The unreadable text gives exactly one FONTE.00002 row.
    ASSERT_EQ(fonte.size(), 1u);
    EXPECT_EQ(std::get<0>(fonte[0]), "PROGRAMA");
    EXPECT_EQ(
        std::get<3>(fonte[0]),
        "Os dados de origem do arquivo PROGRAMA.XML não puderam ser lidos e o arquivo não foi gerado: há "
        "textos de origem com caracteres que os arquivos do Tribunal (Windows-1252) não comportam. Tabela "
        "TABPROGRAMA, registro PROGRAMA = 0010, campo OBJETIVO: \"Meta ? ? ? ?\" (caracteres U+0151 U+2265 "
        "U+2713 U+1F600, mostrados como \"?\").");
    EXPECT_EQ(
        std::get<4>(fonte[0]),
        "Corrija no cadastro de origem os textos indicados, trocando os caracteres que o Windows-1252 não "
        "tem "
        "(símbolos, emojis, letras de outros alfabetos) por letras e sinais que ele tenha, e gere o arquivo "
        "de novo.");
    conexao.close();
}

// A text Windows-1252 lacks in a row of entity 2 (a law's newspaper, as another program wrote
// it): a run for entity 1 never reads that row and writes every file as from the program's own
// database; a run for entity 2 leaves its laws' file out and names the row by its key and entity.
TEST_F(PlanejamentoTest, TextoForaDoWin1252SoAfetaOArquivoDaEntidadeQueOTem)
{
    QStringList esperados = comXml(layouts::layoutsPlanejamento());
    esperados.sort();
    // "Mural da Câmara 😀"
    usarBancoEm(
        QStringLiteral("UTF8"),
        QStringLiteral(
            "UPDATE VUVAD_LEI SET LEI_VEICCOMUNICACAO = CAST(x'4D7572616C2064612043C3A26D61726120F09F9880' "
            "AS VARCHAR(30) CHARACTER SET UTF8) WHERE CODIGO = 6;"));
    // The run for entity 1 does not read entity 2's law row, so every file matches the golden set.
    executar({});
    conferirGolden(QStringLiteral("planejamento"), esperados);
    // No FONTE.00002 row appears in entity 1's log.
    for (int i = 0; i < cdsLog.recordCount(); ++i)
        EXPECT_NE(cdsLog.recordAt(i).value(QStringLiteral("erro")).toString(), u"FONTE.00002");

    Rodada daEntidade2;
    // Only LEI runs for entity 2, the entity whose row holds the text.
    daEntidade2.entidade = 2;
    daEntidade2.layouts = QStringList{QStringLiteral("LEI")};
    const QString pasta = executar(daEntidade2);
    // The laws' file is left out rather than written with the text altered.
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("LEI.XML")));
    QStringList fonte;
    for (int i = 0; i < cdsLog.recordCount(); ++i) {
        const data::RecordView l = cdsLog.recordAt(i);
        if (l.value(QStringLiteral("erro")).toString() == u"FONTE.00002")
            fonte.append(l.value(QStringLiteral("problema")).toString());
    }
    // Exactly one FONTE.00002 row, which names the row by its key and entity.
    ASSERT_EQ(fonte.size(), 1);
    EXPECT_EQ(
        fonte[0],
        "Os dados de origem do arquivo LEI.XML não puderam ser lidos e o arquivo não foi gerado: há textos "
        "de "
        "origem com caracteres que os arquivos do Tribunal (Windows-1252) não comportam. Tabela VUVAD_LEI, "
        "registro CODIGO = 6 da entidade 2, campo LEI_VEICCOMUNICACAO: \"Mural da Câmara ?\" (caracteres "
        "U+1F600, mostrados como \"?\").");
    conexao.close();
}

} // namespace
