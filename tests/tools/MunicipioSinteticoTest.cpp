#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/GeracaoSemTela.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "MunicipioSintetico.h"
#include "TabelasTribunal.h"
#include "layouts/GruposDeLayouts.h"
#include "MunicipioDeTeste.h"
#include "support/FixtureDb.h"

namespace {

using sinteticotest::Municipio;
using sinteticotest::rodar;

// One digest per table the generator fills, over its rows in a sorted order.
std::map<QString, QByteArray> resumoDasTabelas(db::Connection& c)
{
    std::map<QString, QByteArray> resumos;
    db::Transaction t(c, db::Transaction::Mode::ReadOnly);
    for (const auto& [tabela, linhas] : sintetico::contarLinhas(c)) {
        db::Query q(t, QStringLiteral("SELECT * FROM %1").arg(tabela));
        q.execute();
        QStringList textos;
        while (q.next()) {
            QString texto;
            for (int i = 0; i < int(q.columns().size()); ++i) {
                const db::Value v = q.value(i);
                texto += v.isNull() ? QStringLiteral("<null>") : v.toString();
                texto += u'|';
            }
            textos.append(texto);
        }
        textos.sort();
        resumos[tabela] = QCryptographicHash::hash(textos.join(u'\n').toUtf8(), QCryptographicHash::Sha1);
    }
    t.commit();
    return resumos;
}

// Runs a load over the court tables in `tabelas`, which must end without errors or warnings;
// the rows written per layout.
std::map<QString, int> rodarSemFalhas(db::Connection& conexao, const QString& tabelas,
                                      engine::IndiceCarga carga, int mes, int entidade,
                                      const QStringList& layouts, const QDate& envio = {})
{
    data::ClientDataSet cdsLog;
    data::ClientDataSet cdsHash;
    engine::ProgressoGeracao progresso;
    engine::TdmArqs dm(conexao, cdsLog, cdsHash, progresso, tabelas);
    const engine::ResultadoGeracao r = rodar(dm, carga, mes, entidade, layouts, envio);
    EXPECT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
    EXPECT_EQ(r.erros, 0);
    EXPECT_EQ(r.advertencias, 0);
    std::map<QString, int> registros;
    for (const engine::ArquivoGerado& f : dm.arquivosGerados())
        registros[f.layout] = f.registros;
    return registros;
}

TEST(MunicipioSinteticoTest, TheSameSeedGivesTheSameRowsAndAnotherSeedOtherRows)
{
    // One filled here against the one the other tests copy, so the cache cannot hide a
    // generator that draws differently from one run to the next.
    Municipio a(2019);
    Municipio b(2019, true);
    Municipio c(8, true);
    const auto resumoA = resumoDasTabelas(a.conexao);
    EXPECT_EQ(resumoA, resumoDasTabelas(b.conexao));
    const auto resumoC = resumoDasTabelas(c.conexao);
    // The drawn tables differ; the fixed lists do not.
    for (const char* tabela :
         {"DESORC", "DESDIS", "DESALD", "TABPROJATIV", "VUVAD_LEI", "RECORC", "CONPLA_TCE", "CONDIA_TCE"}) {
        SCOPED_TRACE(tabela);
        EXPECT_NE(resumoA.at(QString::fromLatin1(tabela)), resumoC.at(QString::fromLatin1(tabela)));
    }
    EXPECT_EQ(resumoA.at(QStringLiteral("FONRO")), resumoC.at(QStringLiteral("FONRO")));
}

TEST(MunicipioSinteticoTest, RowCountsFollowTheScale)
{
    Municipio m(2019);
    const sintetico::Tamanho t = sintetico::tamanhoDaEscala(1);
    std::map<QString, long> linhas;
    for (const auto& [tabela, n] : sintetico::contarLinhas(m.conexao))
        linhas[tabela] = n;
    struct Caso {
        const char* tabela;
        long esperadas;
    };
    const Caso casos[] = {
        {"TABEMPRESA", t.entidades},
        {"TABORGAO", t.orgaos + t.orgaosNovos},
        {"TABPROGRAMA", t.programas + t.programasNovos},
        {"PPA_CADASTRO", 2 + t.revisoesPpa}, // the plan, its revisions and the LDO
        {"TABPROJATIV", t.acoes + t.acoesNovas},
        {"DESORC", t.dotacoes},
        // and the two allocations of each entity's carried-over commitments
        {"DESDIS", t.dotacoes + t.dotacoesNovas + 2L * t.entidades},
        {"RECORC", t.receitas},
        {"PARAMORC", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        EXPECT_EQ(linhas.at(QString::fromLatin1(c.tabela)), c.esperadas);
    }
    // The statements' commitments, and March's budget execution (one per allocation, with
    // their annulments).
    EXPECT_GE(linhas.at(QStringLiteral("DESPES")), t.empenhos + t.dotacoes);
    // One journal, each part in its own range of entry numbers and no number twice: the
    // accounting lines, the asset register's opening balances (one per entity and class at
    // most), the statements' lines and the treasury's cash lines of 13 months.
    const auto contar = [&](const char* consulta) {
        db::Transaction tr(m.conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(tr, QString::fromLatin1(consulta));
        q.execute();
        const long n = q.next() ? long(q.value(0).toInt()) : -1L;
        tr.commit();
        return n;
    };
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CONDIA_TCE WHERE SEQUENCIA < 9000001"), t.linhasDiario);
    const long bens = contar("SELECT COUNT(*) FROM CONDIA_TCE WHERE SEQUENCIA BETWEEN 9000001 AND 500000000");
    EXPECT_GT(bens, 0);
    EXPECT_LE(bens, 2L * t.entidades);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CONDIA_TCE WHERE SEQUENCIA BETWEEN 500000001 AND 600000000"),
              t.lancamentos);
    // The cash flow's expenditure and transfer lines, with their categories, and the two lines
    // (the giver's and the receiver's) of each transfer between the entities.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CONDIA_TCE WHERE SEQUENCIA BETWEEN 600000001 AND 900000000"),
              t.lancamentos / 10 + 2 * contar("SELECT COUNT(*) FROM TRANSFENTIDADE"));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CONDIA_TCE WHERE SEQUENCIA BETWEEN 900000001 AND 950000000"),
              13L * 10 * t.entidades);
    // The stock and consignment lines: the opening balances and two of each a month.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CONDIA_TCE WHERE SEQUENCIA > 950000000"),
              (4L + 12 * 2 * 2) * t.entidades);
    EXPECT_EQ(contar("SELECT COUNT(DISTINCT SEQUENCIA) FROM CONDIA_TCE"),
              linhas.at(QStringLiteral("CONDIA_TCE")));
    // Every commitment of the year that the commitment file reads carries the kind of social
    // assistance the file asks of an allocation of function 08, whichever part of the town
    // wrote it (the budget execution, the statements, the advances).
    EXPECT_EQ(contar("SELECT COUNT(*) FROM DESPES D JOIN DESDIS B ON B.FICHA = D.FICHA "
                     "JOIN DESFOR C ON C.CODIF = D.CODIF "
                     "WHERE B.EXTRA = 'N' AND D.TPEM NOT IN ('RD', 'AN') AND D.VADEM > 0 "
                     "AND D.DATAE >= '2019-01-01' AND D.ASSIST_TIPO IS NULL"),
              0);
    // Every journal line is on an account of the one chart, and every account of the chart has
    // its levels.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CONDIA_TCE J WHERE NOT EXISTS(SELECT 1 FROM CONPLA_TCE C "
                     "WHERE C.BALCO = J.BALCO)"),
              0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CONPLA_TCE WHERE N1 IS NULL OR N8 IS NULL"), 0);
    // The statements' collections beside the revenue module's entries (numbered past them).
    EXPECT_EQ(contar("SELECT COUNT(*) FROM RECEIT WHERE NLANC > 50000000"), t.arrecadacoes);
    EXPECT_GT(linhas.at(QStringLiteral("RECEIT")), t.arrecadacoes);
    // The chart reaches its size with the last leaf and the accounts above it, beside the stock
    // and consignment accounts and the cash flow's seven accounts with the levels above them
    // it lacked.
    const long plano =
        contar("SELECT COUNT(*) FROM CONPLA_TCE WHERE NOT (BALCO LIKE '1156%' OR BALCO LIKE '2188%')");
    EXPECT_EQ(linhas.at(QStringLiteral("CONPLA_TCE")), plano + 4);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM CONPLA_TCE WHERE BALCO IN ('62213040101', '63141010101', "
                     "'63221010101', '35112010101', '35122010101', '45112010101', '45132010101')"),
              7);
    EXPECT_GE(plano, t.contasContabeis + 7);
    EXPECT_LT(plano, t.contasContabeis + 8 + 7 * 7);
    // Every allocation opened in the year is opened by a change, and some budget lines change.
    EXPECT_GT(linhas.at(QStringLiteral("DESALD")), t.dotacoesNovas);
    // The sizes named for a small town and a large city.
    EXPECT_EQ(t.dotacoes, 2000);
    const sintetico::Tamanho cidade = sintetico::tamanhoDaEscala(10);
    EXPECT_EQ(cidade.dotacoes, 20000);
    EXPECT_EQ(cidade.dotacoesNovas, 2000);
    EXPECT_EQ(cidade.programas, 200);
    EXPECT_EQ(cidade.acoes, 1000);
    EXPECT_EQ(cidade.orgaos * cidade.unidadesPorOrgao, 100);
    EXPECT_EQ(cidade.entidades, 3);
    EXPECT_EQ(cidade.contasContabeis, 3000);
    EXPECT_EQ(cidade.linhasDiario, 200000);
    EXPECT_EQ(cidade.lancamentos, 300000);
    EXPECT_EQ(cidade.empenhos, 40000);
    EXPECT_EQ(cidade.arrecadacoes, 20000);
}

// The planning load and the monthly load of March (the month of the first revision of the
// plan, of the first organ opened in the year and of new allocations) find rows for every
// writer, and the data passes every check; so do the account movements and balances of
// December, with the year's closing.
TEST(MunicipioSinteticoTest, EveryWriterFindsRowsAndNoCheckFails)
{
    Municipio m(2019);
    struct Caso {
        const char* nome;
        engine::IndiceCarga carga;
        int mes;
        QStringList layouts;
    };
    const QStringList registroDeBens = grupos::bensDoRegistro();
    const QStringList bensDoMes = grupos::bensDoMes();
    // The statements of the government accounts built so far.
    const QStringList demonstracoes = {QStringLiteral("DEM_BAL_ORCAMENT_DESPESA"),
                                       QStringLiteral("DEM_BAL_ORCAMENT_EXECRPLIQUID"),
                                       QStringLiteral("DEM_BAL_ORCAMENT_EXECUCAORPNP"),
                                       QStringLiteral("DEM_BAL_ORCAMENT_RECEITA"),
                                       QStringLiteral("DEM_BAL_ORCAMENT_SALDOEXERCANT"),
                                       QStringLiteral("DEM_VP_AUMENTATIVAS"),
                                       QStringLiteral("DEM_VP_DIMINUTIVAS"),
                                       QStringLiteral("DEM_VP_RESULTADO_PATRIMONIAL"),
                                       QStringLiteral("DEM_FLUXO_CXA_DESEMBATIVFINANC"),
                                       QStringLiteral("DEM_FLUXO_CXA_DESEMBATIVINVEST"),
                                       QStringLiteral("DEM_FLUXO_CXA_DESEMBOLSO"),
                                       QStringLiteral("DEM_FLUXO_CXA_GERLIQCXAEQCXA"),
                                       QStringLiteral("DEM_FLUXO_CXA_INGRATIVFINANC"),
                                       QStringLiteral("DEM_FLUXO_CXA_INGRATIVINVEST"),
                                       QStringLiteral("DEM_FLUXO_CXA_INGRESSOS"),
                                       QStringLiteral("DEM_FLUXO_CXA_LIQATIVFINANC"),
                                       QStringLiteral("DEM_FLUXO_CXA_LIQATIVINVEST"),
                                       QStringLiteral("DEM_FLUXO_CXA_LIQATIVOPER"),
                                       QStringLiteral("DEM_FLUXO_CXA_SALDOCXAEQCXA")};
    // Responsibles, councils, consortia and internal control.
    const QStringList registrosComplementares = {QStringLiteral("RESPONSAVEL"),
                                                 QStringLiteral("RESPONSAVEL_PERIODO_ATIVIDADE"),
                                                 QStringLiteral("RESPONSAVEL_SALDO_DIVIDA"),
                                                 QStringLiteral("REMUNERACAO_RESPONSAVEL"),
                                                 QStringLiteral("CONSELHO_MUNICIPAL"),
                                                 QStringLiteral("MEMBRO_CONSELHO_MUNICIPAL"),
                                                 QStringLiteral("REUNIAO_CONSELHO_MUNICIPAL"),
                                                 QStringLiteral("CONSORCIO_MUNICIPIOS_INICIO"),
                                                 QStringLiteral("CONSORCIO_MUNICIPIOS_FIM"),
                                                 QStringLiteral("CONTROLE_INTERNO_NORMAS"),
                                                 QStringLiteral("CONTROLE_INTERNO_PLANO"),
                                                 QStringLiteral("CONTROLE_INTERNO_SCI")};

    // Asset loans, commissions and their members, the inventory and the stock.
    const QStringList comodatosEEstoque = {
        QStringLiteral("COMODATO_BENS"), QStringLiteral("ITEM_COMODATO_BENS_IMOVEIS"),
        QStringLiteral("ITEM_COMODATO_BENS_MOVEIS"), QStringLiteral("MOVIMENTO_MATERIAL")};
    const QStringList comissoesEEstoqueDoMes = {
        QStringLiteral("INVENTARIO_BENS_MOVEIS"),         QStringLiteral("COMISSAO_INV_BENS_MOVEIS"),
        QStringLiteral("COMISSAO_REAVALIACAO_BENS"),      QStringLiteral("MEMBRO_COM_INV_BENS_MOVEIS"),
        QStringLiteral("MEMBRO_COMISSAO_REAVALIAC_BENS"), QStringLiteral("MEMBRO_INVENTARIO_BENS_MOVEIS"),
        QStringLiteral("MOVIMENTO_MATERIAL_REQUISICAO")};
    const Caso casos[] = {
        {"planejamento", engine::IndiceCarga::Planejamento, 1, layouts::layoutsPlanejamento()},
        {"mensal de marco", engine::IndiceCarga::Mensal, 3, layouts::layoutsPlanejamento()},
        {"contas de dezembro",
         engine::IndiceCarga::Mensal,
         12,
         {QStringLiteral("MOVIMENTO_CONTA_CONTABIL_VUVAD"), QStringLiteral("SALDO_CONTA_CONTABIL_VUVAD"),
          // the month's transfers between the entities agree with the movement of their accounts
          QStringLiteral("TRANSFERENCIA_FINANCEIRA_RLZD")}},
        // The asset registers reconcile with the opening balances: no warning.
        {"bens na carga inicial", engine::IndiceCarga::Inicial, 1, registroDeBens},
        {"bens no mensal de marco", engine::IndiceCarga::Mensal, 3, bensDoMes},
        {"contas de governo", engine::IndiceCarga::ContasDeGoverno, 1, demonstracoes},
        {"registros complementares de marco", engine::IndiceCarga::Mensal, 3, registrosComplementares},
        // The advances and per diems of February (the per-diem file reads the court's positions,
        // which these runs do not have), and the fleet.
        {"adiantamentos de fevereiro",
         engine::IndiceCarga::Mensal,
         2,
         {QStringLiteral("ADIANTAMENTO"), QStringLiteral("DEVOLUCAO_ADIANTAMENTO"),
          QStringLiteral("BILHETE_PASSAGEM"), QStringLiteral("ANULACAO_ESTORNO_DIARIA"),
          QStringLiteral("PRESTACAO_CONTAS_ADIANTAMENTO"), QStringLiteral("PRESTACAO_CONTAS_ADIANT_DOC"),
          QStringLiteral("PRESTACAO_CONTAS_DIARIA"), QStringLiteral("SOLICITACAO")}},
        {"veiculos no mensal de marco",
         engine::IndiceCarga::Mensal,
         3,
         {QStringLiteral("VEICULO"), QStringLiteral("USO_MENSAL_VEICULO"),
          QStringLiteral("SEGURO_OBRIGATORIO_VEICULO")}},
        {"veiculos na carga inicial", engine::IndiceCarga::Inicial, 1, {QStringLiteral("VEICULO")}},
        // The commitments carried over and the withholdings: the initial and the year-end
        // registrations, March's movements, items and withholdings.
        {"restos a pagar na carga inicial", engine::IndiceCarga::Inicial, 1, {"INSCRICAO_RESTO_PAGAR"}},
        {"restos a pagar e descontos de marco",
         engine::IndiceCarga::Mensal,
         3,
         {"MOVIMENTO_RESTO_PAGAR", "ITEM_RESTO_PAGAR_NAO_PROCESSAD", "DESCONTO_LIQUIDADO",
          "DESCONTO_LIQUIDADO_PAGO", "ANULACAO_ESTORNO_DESC_LIQUIDAD", "ANULACAO_ESTORNO_DESC_LIQ_PAGO"}},
        {"restos a pagar de dezembro", engine::IndiceCarga::Mensal, 12, {"INSCRICAO_RESTO_PAGAR"}},
        {"comodatos e estoque inicial", engine::IndiceCarga::Inicial, 1, comodatosEEstoque},
        {"comodatos, comissoes e estoque de marco", engine::IndiceCarga::Mensal, 3,
         comodatosEEstoque + comissoesEEstoqueDoMes},
        // The pension regime's registers: the initial load and January's benefits with their laws.
        {"previdencia na carga inicial",
         engine::IndiceCarga::Inicial,
         1,
         {"RPPS_INVESTIMENTO_DOCUMENTO", "RPPS_INVESTIMENTO_RENTABILIDAD", "RPPS_INVESTIMENTO_RENTABTOTAL",
          "RPPS_TITULOS_PUBLICOS", "RPPS_POLITICA_ANUAL_INVEST", "RPPS_DESPESAS_ADMINISTRATIVAS"}},
        {"previdencia de janeiro",
         engine::IndiceCarga::Mensal,
         1,
         {"RPPS_INVESTIMENTO", "RPPS_INVESTIMENTO_MOVIMENTACAO", "RPPS_TITULOS_PUBL_MOVIMENTACAO",
          "RPPS_TITULOS_PUBL_CUSTODIANTE", "RPPS_REL_AVALIACAO_INVEST", "RPPS_RESPONSAVEL_INVESTIMENTO",
          "RPPS_RESERVAS_CONSTITUIDAS", "RPPS_RESULTADO_ATUARIAL", "RPPS_PLANO_AMORTIZACAO",
          "PREVIDENCIA_BENEFICIO", "PREVIDENCIA_CONTRIBUICAO", "PREVIDENCIA_FOLHA_SEGURADO",
          "PREVIDENCIA_ORIGEM_RECURSO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        data::ClientDataSet cdsLog;
        data::ClientDataSet cdsHash;
        engine::ProgressoGeracao progresso;
        engine::TdmArqs dm(m.conexao, cdsLog, cdsHash, progresso, QString());
        const engine::ResultadoGeracao r = rodar(dm, c.carga, c.mes, 1, c.layouts);
        ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
        EXPECT_EQ(r.erros, 0);
        EXPECT_EQ(r.advertencias, 0);
        ASSERT_FALSE(dm.arquivosGerados().empty());
        for (const engine::ArquivoGerado& f : dm.arquivosGerados()) {
            SCOPED_TRACE(qPrintable(f.layout));
            EXPECT_GT(f.registros, 0);
        }
    }
}

// The treasury writers over every entity, with the court's bank table the generator's banks
// come from: bank and cash movements in the initial load and in a month, and no check fails.
TEST(MunicipioSinteticoTest, TreasuryWritersFindRowsAndNoCheckFails)
{
    Municipio m(2019);
    QTemporaryDir tabelas;
    sintetico::gravarTabelasTribunal(m.conexao, tabelas.path());
    struct Caso {
        const char* nome;
        engine::IndiceCarga carga;
        int mes;
    };
    const Caso casos[] = {{"inicial", engine::IndiceCarga::Inicial, 1},
                          {"mensal de junho", engine::IndiceCarga::Mensal, 6}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::map<QString, int> registros =
            rodarSemFalhas(m.conexao, tabelas.path(), c.carga, c.mes, 0, grupos::tesourariaDoMes());
        EXPECT_GT(registros[QStringLiteral("MOVIMENTO_BANCO")], 0);
        EXPECT_GT(registros[QStringLiteral("MOVIMENTO_CAIXA")], 0);
    }
}

// The data folder holds the plan execution registered for April, August and December: the
// file of each of those months has a row per action of the plan, and no check fails.
TEST(MunicipioSinteticoTest, PlanExecutionOfTheDataFolder)
{
    Municipio m(2019);
    QTemporaryDir dados;
    sintetico::gravarPastaDados(m.conexao, dados.path());
    long acoes = 0;
    {
        db::Transaction t(m.conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(t, QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT A.FUNCAO, A.SUBFUNCAO, B.PROGRAMA, "
                                      "A.PROJATIV FROM PPA_ACOES A JOIN PPA_PROGRAMA B ON B.CODPROG = A.CODPROG "
                                      "WHERE A.EMPRESA = 1 AND B.PPA = 'S' AND A.TIPO_LANC IN ('IN', 'NV'))"));
        q.execute();
        ASSERT_TRUE(q.next());
        acoes = long(q.value(0).toInt());
        t.commit();
    }
    ASSERT_GT(acoes, 0);
    for (const int mes : {4, 8, 12}) {
        SCOPED_TRACE(mes);
        data::ClientDataSet cdsLog;
        data::ClientDataSet cdsHash;
        engine::ProgressoGeracao progresso;
        engine::TdmArqs dm(m.conexao, cdsLog, cdsHash, progresso, QString());
        const engine::ResultadoGeracao r =
            rodar(dm, engine::IndiceCarga::Mensal, mes, 1, QStringList{QStringLiteral("PPA_EXECUCAO")}, {},
                  dados.path());
        ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
        EXPECT_EQ(r.erros, 0);
        EXPECT_EQ(r.advertencias, 0);
        ASSERT_EQ(dm.arquivosGerados().size(), std::size_t(1));
        EXPECT_EQ(dm.arquivosGerados().front().registros, acoes);
    }
}

// A load of `layouts` over the municipality and its court tables: it ends, passes every check
// and writes a file with rows for each layout.
void conferirSemErros(engine::IndiceCarga carga, int mes, const QDate& envio, const QStringList& layouts)
{
    Municipio m(2019);
    QTemporaryDir tabelas;
    sintetico::gravarTabelasTribunal(m.conexao, tabelas.path());
    const std::map<QString, int> registros =
        rodarSemFalhas(m.conexao, tabelas.path(), carga, mes, 1, layouts, envio);
    ASSERT_EQ(registros.size(), std::size_t(layouts.size()));
    for (const auto& [layout, linhas] : registros) {
        SCOPED_TRACE(qPrintable(layout));
        EXPECT_GT(linhas, 0);
    }
}

void conferirMensalSemErros(int mes, const QStringList& layouts)
{
    conferirSemErros(engine::IndiceCarga::Mensal, mes, {}, layouts);
}

// The budget execution of March: every commitment, liquidation and invoice writer finds rows
// and the data passes their checks.
TEST(MunicipioSinteticoTest, EmpenhosDeMarcoSemErros)
{
    conferirMensalSemErros(3, {"EMPENHO", "ANULACAO_EMPENHO", "LIQUIDACAO_EMPENHO", "ITEM_LIQUIDACAO_EMPENHO",
                               "ITEM_LIQUIDACAO_PROC_LICIT", "ANULACAO_LIQUIDACAO_EMPENHO", "NOTA_FISCAL",
                               "RECIBO_PAGTO_EVENTUAL", "PAGAMENTO_EMPENHO", "PAGAMENTO_EMPENHO_DOCUMENTO"});
}

// The debts of March: the public debts inscribed in the month and the service of every debt
// (liquidations and their annulments, instalments paid and reversed), the active debt of both
// kinds; each writer finds rows and the data passes their checks.
TEST(MunicipioSinteticoTest, DividasDeMarcoSemErros)
{
    conferirMensalSemErros(3, {"DIVIDA_PUBLICA", "MOVIMENTO_DIVIDA_PUBLICA", "INSCRICAO_DIV_ATIVA_NAO_TRIBUT",
                               "INSCRICAO_DIV_ATIVA_TRIBUT", "EXECUCAO_DIV_ATIVA_NAO_TRIBUT",
                               "EXECUCAO_DIV_ATIVA_TRIBUTARIA", "BAIXA_DIV_ATIVA_NAO_TRIBUT",
                               "BAIXA_DIV_ATIVA_TRIBUT"});
}

// The contractor and agreement writers of June: each finds rows and the data passes their
// checks (certificates and publications are exported beside the files).
TEST(MunicipioSinteticoTest, ContratadosEConveniosSemErros)
{
    conferirMensalSemErros(6, {"CONTRATADO", "CONTRATADO_CERTIDAO", "PUBLICACAO_CONTRATO", "CONVENIO",
                               "PARTICIPANTE_CONVENIO", "PARTICIPANTE_CONVENIO_CERTIDAO",
                               "PRESTACAO_CONTAS_CONVENIO", "PUBLICACAO_CONVENIO"});
}

// The daily accounting entries over the journal, whose chart carries the current-account
// types: each load repairs and writes its lines, and no check fails, with the details' paths
// (banks and transfers, persons, commitments of the year and of the previous one,
// classifications, revenue codes, acts) on the lines of every month.
TEST(MunicipioSinteticoTest, DailyEntriesWithTheirDetailsAndNoCheckFails)
{
    Municipio m(2019);
    QTemporaryDir tabelas;
    sintetico::gravarTabelasTribunal(m.conexao, tabelas.path());
    {
        db::Transaction t(m.conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(t, QStringLiteral("SELECT COUNT(DISTINCT C.TAG), COUNT(*) FROM CONDIA_TCE J "
                                      "JOIN CONPLA_TCE C ON C.BALCO = J.BALCO "
                                      "WHERE C.TAG IS NOT NULL AND J.UG = 1 AND J.DATAE BETWEEN "
                                      "'2019-03-01' AND '2019-03-31'"));
        q.execute();
        ASSERT_TRUE(q.next());
        EXPECT_GE(q.value(0).toInt(), 10);
        EXPECT_GT(q.value(1).toInt(), 100);
        t.commit();
    }
    struct Caso {
        const char* nome;
        engine::IndiceCarga carga;
        int mes;
    };
    const Caso casos[] = {{"planejamento", engine::IndiceCarga::Planejamento, 1},
                          {"inicial", engine::IndiceCarga::Inicial, 1},
                          {"mensal de marco", engine::IndiceCarga::Mensal, 3},
                          {"mensal de dezembro", engine::IndiceCarga::Mensal, 12}};
    const QString lancamentos = QStringLiteral("LANCAMENTO_CONTABIL_DIARIO_TCE");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::map<QString, int> registros =
            rodarSemFalhas(m.conexao, tabelas.path(), c.carga, c.mes, 1, {lancamentos});
        ASSERT_EQ(registros.size(), 1U);
        EXPECT_GT(registros.at(lancamentos), 0);
    }
}

// The bidding processes sent on 16/12: each writer of the family finds rows and the data passes
// their checks (the notices and letters are exported beside the files).
TEST(MunicipioSinteticoTest, LicitacoesDoEnvioSemErros)
{
    conferirSemErros(
        engine::IndiceCarga::EnvioImediato, 12, QDate(2019, 12, 16),
        {"CADASTRO_GERAL", "COMISSAO_PROC_LICIT", "PROCESSO_LICITATORIO", "PROCESSO_LICITATORIO_DOTACAO",
         "PROCESSO_LICITATORIO_SITUACAO", "PROC_LICIT_ABERTURA_RETIFIC", "PROC_LICIT_ORGAO_DEMANDANTE",
         "PROCESSO_LICITATORIO_DOCUMENTO", "CONVIDADO_PROC_LICIT", "MEMBRO_COMISSAO_PROC_LICIT"});
}

// The processes with bids sent on 20/12 (40 items and 8 bidders each): every bid, award and
// price-record writer finds rows and logs nothing. Their parents run before them; what the
// parents log of their own parents (not part of this run) is not looked at.
TEST(MunicipioSinteticoTest, LancesDoEnvioSemErros)
{
    Municipio m(2019);
    QTemporaryDir tabelas;
    sintetico::gravarTabelasTribunal(m.conexao, tabelas.path());
    const QStringList pais = {"CADASTRO_GERAL", "PARTICIPANTE_PROC_LICIT", "PROC_LICIT_LOTE"};
    const QStringList lances = {"PROC_LICIT_ATA_REGISTRO_PRECO", "PROC_LICIT_ATA_REG_PRECO_ITEM",
                                "PARTICIP_ATA_REG_PRECO_ITEM",   "PARTICIPACAO_PROC_LICIT_ITEM",
                                "PARTICIPACAO_PROC_LICIT_LOTE",  "PROC_LICIT_LOTE_ITEM_HOMOLOG",
                                "SUBCONTRATACAO_PROC_LICIT"};
    data::ClientDataSet cdsLog;
    data::ClientDataSet cdsHash;
    engine::ProgressoGeracao progresso;
    engine::TdmArqs dm(m.conexao, cdsLog, cdsHash, progresso, tabelas.path());
    const engine::ResultadoGeracao r =
        rodar(dm, engine::IndiceCarga::EnvioImediato, 12, 1, pais + lances, QDate(2019, 12, 20));
    EXPECT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
    for (int i = 0; i < cdsLog.recordCount(); ++i) {
        const data::RecordView l = cdsLog.recordAt(i);
        if (lances.contains(l.value(QStringLiteral("Arquivo")).toString()))
            ADD_FAILURE() << qPrintable(l.value(QStringLiteral("Arquivo")).toString()) << ": "
                          << qPrintable(l.value(QStringLiteral("erro")).toString()) << " "
                          << qPrintable(l.value(QStringLiteral("problema")).toString());
    }
    std::map<QString, int> registros;
    for (const engine::ArquivoGerado& f : dm.arquivosGerados())
        registros[f.layout] = f.registros;
    for (const QString& layout : lances) {
        SCOPED_TRACE(qPrintable(layout));
        EXPECT_GT(registros[layout], 0);
    }
}

// Every writer of the planning and monthly loads, over the municipality and the court tables
// written beside it: the folder holds every table the loads ask for, and no check fails.
// (CONTRATO, which pauses a second after each document, has a test of its own.)
TEST(MunicipioSinteticoTest, TheCourtTablesServeEveryWriterOfTheLoads)
{
    Municipio m(2019);
    QTemporaryDir tabelas;
    sintetico::gravarTabelasTribunal(m.conexao, tabelas.path());
    QStringList escritores;
    for (const auto& [nome, escritor] : layouts::registroEscritores())
        if (nome != u"CONTRATO")
            escritores.append(nome);
    struct Caso {
        const char* nome;
        engine::IndiceCarga carga;
        int mes;
    };
    const Caso casos[] = {{"planejamento", engine::IndiceCarga::Planejamento, 1},
                          {"mensal de marco", engine::IndiceCarga::Mensal, 3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        data::ClientDataSet cdsLog;
        data::ClientDataSet cdsHash;
        engine::ProgressoGeracao progresso;
        engine::TdmArqs dm(m.conexao, cdsLog, cdsHash, progresso, tabelas.path());
        const engine::ResultadoGeracao r = rodar(dm, c.carga, c.mes, 1, escritores);
        ASSERT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
        EXPECT_EQ(r.erros, 0);
        EXPECT_FALSE(dm.arquivosGerados().empty());
    }
}

// The bytes of the files of March's monthly load of entity 1 over the court tables in
// `tabelas`, by file name.
std::map<QString, QByteArray> arquivosDeMarco(db::Connection& conexao, const QString& tabelas,
                                              const QStringList& layouts)
{
    data::ClientDataSet cdsLog;
    data::ClientDataSet cdsHash;
    engine::ProgressoGeracao progresso;
    engine::TdmArqs dm(conexao, cdsLog, cdsHash, progresso, tabelas);
    QTemporaryDir saida;
    engine::EscolhaGeracao escolha;
    escolha.carga = engine::IndiceCarga::Mensal;
    escolha.mes = 3;
    escolha.entidade = 1;
    escolha.pastaSaida = saida.path() + u'/';
    escolha.layoutsMarcados = layouts;
    escolha.gerarAssinatura = false;
    const engine::OpcoesGeracao opcoes = engine::montarOpcoes(escolha);
    QDir().mkpath(opcoes.PATHXML);
    const engine::ResultadoGeracao r = engine::executarGeracao(dm, opcoes, layouts::registroEscritores());
    EXPECT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
    std::map<QString, QByteArray> arquivos;
    for (const QString& nome : QDir(opcoes.PATHXML).entryList({QStringLiteral("*.XML")}, QDir::Files)) {
        QFile f(QDir(opcoes.PATHXML).filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(nome);
        arquivos[nome] = f.readAll();
    }
    return arquivos;
}

// The same town made in UTF8 (as other programs make a city's database) writes the bytes it
// writes made in WIN1252. The rows of a commitment matching two bidding registers, and those
// of one revenue code and day from several sources, tie on the keys the engine sorted them by;
// the engine's order of such rows changed with the character sets of the database and of the
// attachment (the sort's records are wider in UTF8).
TEST(MunicipioSinteticoTest, ATownMadeInUtf8WritesTheBytesOfOneMadeInWin1252)
{
    // A UTF8 text memo refuses the laws' copies, a PDF's bytes: the database keeps them in a
    // memo of octets, as make_synthetic_db makes it.
    const QString octetos = QStringLiteral("ALTER TABLE VUVAD_LEI DROP ARQDIGITAL;\n"
                                           "ALTER TABLE VUVAD_LEI ADD ARQDIGITAL BLOB SUB_TYPE TEXT "
                                           "CHARACTER SET OCTETS;\n");
    testsupport::FixtureDb bancoUtf8({octetos}, sinteticotest::povoamento(2019), QStringLiteral("UTF8"));
    db::Connection utf8;
    utf8.open(bancoUtf8.params());
    Municipio win1252(2019);
    QTemporaryDir tabelas;
    sintetico::gravarTabelasTribunal(win1252.conexao, tabelas.path());

    const QStringList layouts{QStringLiteral("EMPENHO"), QStringLiteral("RECEITA_ARRECADADA_OUTROS")};
    const std::map<QString, QByteArray> esperados = arquivosDeMarco(win1252.conexao, tabelas.path(), layouts);
    const std::map<QString, QByteArray> escritos = arquivosDeMarco(utf8, tabelas.path(), layouts);
    ASSERT_EQ(esperados.size(), std::size_t(2));
    for (const auto& [nome, bytes] : esperados) {
        SCOPED_TRACE(qPrintable(nome));
        EXPECT_GT(bytes.size(), 1000);
        ASSERT_TRUE(escritos.count(nome));
        EXPECT_TRUE(escritos.at(nome) == bytes);
    }
}

} // namespace
