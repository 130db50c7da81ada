/*
 * Tests for the trial-balance calculation CALCULA_BALANCETE and the two accounting layouts, the
 * balance (kSaldo) and the movement (kMovimento). BalanceteTest passes itself to CargaDeLayouts as
 * a template argument and supplies its SQL script and a database per test, since runs rewrite
 * CONPLA_TCE_MES. Tests either call CALCULA_BALANCETE for each period, or run layouts with
 * executar or executarRodada. They then read CONPLA_TCE_MES back through balancete and compare
 * rows, golden XML bytes, field values, log rows and the messages captured by mensagens. Fixture
 * rows holding 999/9/99/1089 (kRancoso) mark data a step must not touch. If such a row is gone or
 * replaced, the period was rebuilt.
 */
#include "CargaDeLayouts.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "engine/GeracaoSemTela.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/UCalculaBalanco.h"
#include "port/MessageService.h"
#include "support/FixtureDb.h"
#include "support/Golden.h"

namespace {

using namespace engine;
using namespace cargas;
using layouts::CALCULA_BALANCETE;
using layouts::ResultadoBalancete;

// Layout names, also used as the base names of their XML files.
const QString kMovimento = QStringLiteral("MOVIMENTO_CONTA_CONTABIL_VUVAD");
const QString kSaldo = QStringLiteral("SALDO_CONTA_CONTABIL_VUVAD");
// The exact text, trailing space included, shown when the chart of accounts is out of date.
// mensagensCom counts it.
const QString kMensagemPlano = QStringLiteral("É necessário atualizar o plano de contas! Entre no módulo de "
                                              "prestação de contas Audesp, no menu plano de "
                                              "contas, opção atualizar plano, e efetue a atualização! ");

// One row of the trial balance: opening, credits, debits, closing, with two decimals.
using LinhaBalancete = std::tuple<QString, QString, QString, QString>;

// Defaults: a monthly load for April and entity 1. Tests set only the members they change, using
// designated initializers.
struct Rodada {
    IndiceCarga carga = IndiceCarga::Mensal;
    int mes = 4;
    int entidade = 1;
    QStringList layouts;
};

// The base reads kScript and kBancoPorTeste from this class, given as its template argument.
class BalanceteTest : public CargaDeLayouts<BalanceteTest> {
public:
    // Each test works on a database of its own: the balance writer rebuilds the trial balance.
    static constexpr const char* kScript = "tests/layouts/dados_balancete.sql";
    static constexpr bool kBancoPorTeste = true;

protected:
    // Changes fixture data before a run or a calculation.
    void executarSql(const QString& texto) { conexao.executeImmediate(texto); }

    // executarRodada returns the ResultadoGeracao so a failed run can be inspected. executar
    // returns the output folder. Both convert the local Rodada with rodadaDe.
    ResultadoGeracao executarRodada(const Rodada& r) { return rodar(rodadaDe(r)); }
    QString executar(const Rodada& r) { return CargaDeLayouts::executar(rodadaDe(r)); }

    // Reads one period of one UG in a read-only transaction, keyed by BALCO so comparisons ignore
    // row order. Amounts are formatted with two decimals, so 1089 becomes "1089.00". If a BALCO
    // repeated, the last row read would overwrite the earlier one in the map.
    std::map<QString, LinhaBalancete> balancete(int mes, int ug)
    {
        db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
        data::ClientDataSet cds;
        cds.openFromQuery(
            t,
            QStringLiteral("SELECT BALCO, SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL FROM CONPLA_TCE_MES "
                           "WHERE MES = ? AND UG = ?"),
            {db::Value(mes), db::Value(ug)});
        std::map<QString, LinhaBalancete> linhas;
        const auto valor = [&](int i, const char* coluna) {
            return QString::number(cds.recordAt(i).value(QString::fromLatin1(coluna)).toDouble(), 'f', 2);
        };
        for (int i = 0; i < cds.recordCount(); ++i)
            linhas[cds.recordAt(i).value(QStringLiteral("BALCO")).toString()] = {
                valor(i, "SALDO_INICIAL"), valor(i, "CREDI"), valor(i, "DEBIT"), valor(i, "SALDO_FINAL")};
        return linhas;
    }

    // Counts recorded messages whose text is exactly equal to texto.
    int mensagensCom(const QString& texto) const
    {
        int n = 0;
        for (const port::Message& m : mensagens.messages())
            n += m.text == texto ? 1 : 0;
        return n;
    }

    // The messages the tests check. A test clears it when each case needs a fresh count.
    port::RecordingMessageService mensagens;
};

const LinhaBalancete kRancoso{"999.00", "9.00", "99.00", "1089.00"}; // the stale rows of the fixture

TEST_F(BalanceteTest, PeriodosDoBalancete)
{
    // nome labels the case in SCOPED_TRACE. periodo and balco select the row. linha is the
    // expected opening, credits, debits and closing.
    struct Caso {
        const char* nome;
        int periodo;
        const char* balco;
        LinhaBalancete linha;
    };
    // The closing equals opening plus debits minus credits. January 11100000000: 1000 + 200 − 0 =
    // 1200. Revenue in January: −400 + 0 − 200 = −600. The synthetic account in April: 1680 + 25 −
    // 230.25 = 1474.75.
    const std::vector<Caso> casos = {
        // The opening day is its own period: its lines are movement, nothing comes before.
        {"abertura", 0, "11100000000", {"0.00", "0.00", "1000.00", "1000.00"}},
        {"abertura do nível 2", 0, "11000000000", {"0.00", "0.00", "1400.00", "1400.00"}},
        {"abertura do passivo", 0, "20000000000", {"0.00", "1000.00", "0.00", "-1000.00"}},
        // January 1 is the opening balance of period 1, not its movement.
        {"janeiro", 1, "11100000000", {"1000.00", "0.00", "200.00", "1200.00"}},
        {"janeiro da receita", 1, "41100000000", {"-400.00", "200.00", "0.00", "-600.00"}},
        // An opening balance without movement in the period.
        {"março sem movimento", 3, "11100000000", {"1200.00", "0.00", "0.00", "1200.00"}},
        // A line on a synthetic account: the subtree sum of its level, not its own lines.
        {"conta sintética em março", 3, "11000000000", {"1670.00", "0.00", "10.00", "1680.00"}},
        {"conta sintética em abril", 4, "11000000000", {"1680.00", "230.25", "25.00", "1474.75"}},
        // Movement only: appended with an opening of 0.
        {"só movimento", 4, "12100000000", {"0.00", "0.00", "80.00", "80.00"}},
        {"só movimento no nível 2", 4, "12000000000", {"0.00", "0.00", "80.00", "80.00"}},
        // The closing entries of 31 December stay out of December.
        {"dezembro sem encerramento", 12, "11100000000", {"1049.75", "0.00", "15.00", "1064.75"}},
        {"dezembro da receita", 12, "41100000000", {"-665.00", "15.00", "0.00", "-680.00"}},
        {"dezembro da despesa", 12, "31100000000", {"130.25", "0.00", "0.00", "130.25"}},
        // Period 13: the closing entries (IE 32 and 33) of the closing day.
        {"encerramento", 13, "31100000000", {"130.25", "130.00", "0.00", "0.25"}},
        {"encerramento da receita", 13, "41100000000", {"-680.00", "0.00", "100.00", "-580.00"}},
        {"encerramento sem movimento", 13, "11100000000", {"1064.75", "0.00", "0.00", "1064.75"}},
        // Period 14: the final entries (IE 34), over an opening that includes the closing.
        {"finalização", 14, "11100000000", {"1064.75", "0.00", "1.00", "1065.75"}},
        {"finalização do passivo", 14, "21100000000", {"-1050.00", "1.00", "0.00", "-1051.00"}},
        {"finalização depois do encerramento", 14, "31100000000", {"0.25", "0.00", "0.00", "0.25"}},
    };
    // Every period the cases read is calculated for UG "1" first. ASSERT stops the test if any
    // calculation does not return Calculado.
    for (int periodo : {0, 1, 3, 4, 12, 13, 14})
        ASSERT_EQ(CALCULA_BALANCETE(dm, periodo, QStringLiteral("1")), ResultadoBalancete::Calculado);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::map<QString, LinhaBalancete> linhas = balancete(c.periodo, 1);
        // Each account must appear exactly once in its period.
        ASSERT_EQ(linhas.count(QString::fromLatin1(c.balco)), 1u);
        EXPECT_EQ(linhas.at(QString::fromLatin1(c.balco)), c.linha);
    }
    // Period 0 holds exactly the accounts of the lines of 1 January, at every level.
    QStringList contas;
    // The map iterates keys in ascending order, so the list comes out sorted.
    for (const auto& [balco, linha] : balancete(0, 1))
        contas.append(balco);
    EXPECT_EQ(contas,
              QStringList({"10000000000", "11000000000", "11100000000", "11200000000", "20000000000",
                           "21000000000", "21100000000", "40000000000", "41000000000", "41100000000"}));
    // The other entity's rows stay as they were.
    EXPECT_EQ(balancete(0, 2).at(QStringLiteral("11100000000")), kRancoso);
    // A normal calculation shows no message box.
    EXPECT_TRUE(mensagens.messages().isEmpty());
}

TEST_F(BalanceteTest, EncerramentoAusenteNaoApagaOPeriodo)
{
    // Removes the entries with IE 34 from the journal.
    executarSql(QStringLiteral("DELETE FROM CONDIA_TCE WHERE IE = 34"));
    // Plants stale rows for periods 13 and 14. Each case expects them unchanged after the failed
    // calculation.
    executarSql(QStringLiteral("INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, CREDI, DEBIT, "
                               "SALDO_FINAL) VALUES (13, 1, '11100000000', 999, 9, 99, 1089)"));
    executarSql(QStringLiteral("INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, CREDI, DEBIT, "
                               "SALDO_FINAL) VALUES (14, 1, '11100000000', 999, 9, 99, 1089)"));
    struct Caso {
        int periodo;
        const char* texto;
    };
    const std::vector<Caso> casos = {
        {13, "Não foi encontrado nenhum lançamento de encerramento! Portanto não será possível calcular o "
             "balancete!"},
        {14, "Não foi encontrado nenhum lançamento de finalização! Portanto não será possível calcular o "
             "balancete!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.periodo);
        // Cleared so each case sees only its own single message.
        mensagens.clear();
        EXPECT_EQ(CALCULA_BALANCETE(dm, c.periodo, QStringLiteral("1")), ResultadoBalancete::SemEncerramento);
        ASSERT_EQ(mensagens.messages().size(), 1);
        EXPECT_EQ(mensagens.messages().at(0).caption, "Atenção");
        EXPECT_EQ(mensagens.messages().at(0).text, QString::fromUtf8(c.texto));
        EXPECT_EQ(mensagens.messages().at(0).icon, port::MsgIcon::Warning);
        // The period keeps exactly its stale row: nothing was deleted before the missing entries
        // were detected.
        EXPECT_EQ(balancete(c.periodo, 1),
                  (std::map<QString, LinhaBalancete>{{QStringLiteral("11100000000"), kRancoso}}));
    }
}

TEST_F(BalanceteTest, SaldoDeAbrilReconstroiSoOsPeriodosAnteriores)
{
    // At detail level E the balance layout rebuilds the trial balance before writing.
    executarSql(QStringLiteral("UPDATE CADCLI SET VUVAD_NIVELDETALHA = 'E'"));
    // April snapshot before the run, compared after it.
    const std::map<QString, LinhaBalancete> abrilAntes = balancete(4, 1);
    const QString pasta = executar({.layouts = {kSaldo}});
    testsupport::expectGoldenBytes(lerArquivo(pasta + kSaldo + QStringLiteral(".XML")),
                                   QStringLiteral("tests/golden/layouts/contabil_abril_e/") + kSaldo +
                                       QStringLiteral(".XML"));
    // Periods 0 to 3 of entity 1 rebuilt: the stale account of period 2 is gone.
    EXPECT_EQ(balancete(3, 1).at(QStringLiteral("11100000000")),
              LinhaBalancete("1200.00", "0.00", "0.00", "1200.00"));
    // The stale account planted in period 2 is gone after the rebuild.
    EXPECT_EQ(balancete(2, 1).count(QStringLiteral("19999999999")), 0u);
    // Period 0 is back to the ten accounts of 1 January.
    EXPECT_EQ(balancete(0, 1).size(), 10u);
    // April and May of entity 1, and every period of entity 2, untouched.
    EXPECT_EQ(balancete(4, 1), abrilAntes);
    EXPECT_EQ(balancete(5, 1).at(QStringLiteral("11100000000")), kRancoso);
    // Entity 2 keeps its stale row in every period from 0 to 5.
    for (int periodo = 0; periodo <= 5; ++periodo)
        EXPECT_EQ(balancete(periodo, 2),
                  (std::map<QString, LinhaBalancete>{{QStringLiteral("11100000000"), kRancoso}}));
    EXPECT_TRUE(logDe(kSaldo).empty());
    EXPECT_TRUE(mensagens.messages().isEmpty());
}

TEST_F(BalanceteTest, SaldoDeAbrilNoNivelM)
{
    // No UPDATE of the detail level: the run uses the fixture's own level, which the
    // contabil_abril_m golden folder covers.
    const QString pasta = executar({.layouts = {kSaldo}});
    testsupport::expectGoldenBytes(lerArquivo(pasta + kSaldo + QStringLiteral(".XML")),
                                   QStringLiteral("tests/golden/layouts/contabil_abril_m/") + kSaldo +
                                       QStringLiteral(".XML"));
    // The synthetic account with a line of its own is written once, with its subtree's sum.
    const QString arquivo = pasta + kSaldo + QStringLiteral(".XML");
    const QStringList contas = valoresDoCampo(arquivo, QStringLiteral("ECTCE_CODIGO"));
    EXPECT_EQ(contas.count(QStringLiteral("11000000000")), 1);
    // indexOf returns a size type, so it is cast to int for at().
    EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("SCC_VALORDEBITO"))
                  .at(int(contas.indexOf(QStringLiteral("11000000000")))),
              "1610.00");
    // The journal is read directly: the trial balance is not touched.
    EXPECT_EQ(balancete(2, 1).count(QStringLiteral("19999999999")), 1u);
}

TEST_F(BalanceteTest, RemanejamentoNoNivelM)
{
    // Month 03: January and February count. Account 11200000000 has 400.00 of opening entries,
    // 30.00 of remanejamento in January and 40.00 in February.
    struct Caso {
        const char* remanejamento;
        const char* debito;
    };
    // The setting decides how many months of remanejamento are added to the 400.00 of opening
    // entries. NULL and 1 give 400.00. 2 adds January, 400 + 30 = 430.00. 3 adds February too, 430
    // + 40 = 470.00.
    const std::vector<Caso> casos = {{"NULL", "400.00"}, {"2", "430.00"}, {"3", "470.00"}, {"1", "400.00"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.remanejamento);
        // The setting changes on the same database for each case, and each run writes the file
        // again.
        executarSql(QStringLiteral("UPDATE CADCLI SET VUVAD_REMANEJAMENTO = ") +
                    QString::fromLatin1(c.remanejamento));
        const QString arquivo = executar({.mes = 3, .layouts = {kSaldo}}) + kSaldo + QStringLiteral(".XML");
        const QStringList contas = valoresDoCampo(arquivo, QStringLiteral("ECTCE_CODIGO"));
        const int i = int(contas.indexOf(QStringLiteral("11200000000")));
        ASSERT_GE(i, 0);
        EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("SCC_VALORDEBITO")).at(i), c.debito);
        // The competence month is written as two digits.
        EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("SCC_MESCOMPETENCIA")).at(i), "03");
    }
}

TEST_F(BalanceteTest, PlanoDesatualizadoAvisaUmaVezEDeixaErroNoLog)
{
    executarSql(QStringLiteral("UPDATE CADCLI SET VUVAD_NIVELDETALHA = 'E'"));
    // A chart account without level columns makes the chart out of date for the June run.
    executarSql(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, TAG) VALUES ('99900000000', "
                               "'CONTA SEM NÍVEL', 'A', 0)"));
    const QString pasta = executar({.mes = 6, .layouts = {kSaldo}});
    // Exactly one warning for the run, with the caption checked below.
    EXPECT_EQ(mensagensCom(kMensagemPlano), 1);
    ASSERT_EQ(mensagens.messages().size(), 1);
    EXPECT_EQ(mensagens.messages().at(0).caption, "Calculo cancelado! Plano de contas desatualizado!");
    EXPECT_EQ(logDe(kSaldo),
              std::vector<LinhaLog>({{"SALDO_CONTA_CONTABIL_VUVAD.00001", "E", 0,
                                      "O balancete não foi recalculado porque o plano de contas está "
                                      "desatualizado: os saldos do arquivo vêm do último cálculo."}}));
    // Nothing rebuilt: the file comes from the stale rows.
    EXPECT_EQ(balancete(2, 1).count(QStringLiteral("19999999999")), 1u);
    EXPECT_EQ(valoresDoCampo(pasta + kSaldo + QStringLiteral(".XML"), QStringLiteral("ECTCE_CODIGO")),
              QStringList({"11100000000", "19999999999"}));
}

TEST_F(BalanceteTest, LinhaRecusadaPeloBancoEPuladaComAviso)
{
    executarSql(QStringLiteral("UPDATE CADCLI SET VUVAD_NIVELDETALHA = 'E'"));
    // Turns on the fixture's trigger that rejects a trial-balance row during the May run.
    executarSql(QStringLiteral("ALTER TRIGGER CONPLA_TCE_MES_RECUSA ACTIVE"));
    (void)executar({.mes = 5, .layouts = {kSaldo}});
    ASSERT_EQ(mensagens.messages().size(), 1);
    const QString texto = mensagens.messages().at(0).text;
    // The warning wraps the database error between a fixed prefix and a fixed suffix, separated by
    // double carriage returns.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Atenção: O seguinte erro ocorreu: \r\r")))
        << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("Conta bloqueada para o balancete"))) << qPrintable(texto);
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\rOperação Cancelada !!!"))) << qPrintable(texto);
    // Only the rejected account, 12100000000, is missing from April. Its level-2 parent still gets
    // the 80.00 and 11100000000 closes at 1200 + 20 − 230.25 = 989.75.
    const std::map<QString, LinhaBalancete> abril = balancete(4, 1);
    EXPECT_EQ(abril.count(QStringLiteral("12100000000")), 0u);
    EXPECT_EQ(abril.at(QStringLiteral("12000000000")), LinhaBalancete("0.00", "0.00", "80.00", "80.00"));
    EXPECT_EQ(abril.at(QStringLiteral("11100000000")),
              LinhaBalancete("1200.00", "230.25", "20.00", "989.75"));
}

TEST_F(BalanceteTest, FalhaNoMeioDoPeriodoODeixaComoEstava)
{
    executarSql(QStringLiteral("UPDATE CADCLI SET VUVAD_NIVELDETALHA = 'E'"));
    // The second row of period 2 fails the way a lost connection would.
    int linhasDoPeriodo = 0;
    // Counts inserts into CONPLA_TCE_MES whose first bound value is 2 and throws on the second
    // one, partway through period 2.
    conexao.setStatementHook([&](const QString& sql, const std::vector<db::Value>& valores) {
        if (sql.contains(QStringLiteral("INSERT INTO CONPLA_TCE_MES")) && valores.at(0) == db::Value(2) &&
            ++linhasDoPeriodo == 2)
            throw std::runtime_error("conexão perdida");
    });
    // Period 2 as it was, two rows as checked below, so the equality test has rows to compare.
    const std::map<QString, LinhaBalancete> fevereiroAntes = balancete(2, 1);
    const ResultadoGeracao resultado = executarRodada({.mes = 4, .layouts = {kSaldo}});
    // The hook is removed before the checks so later statements in the test run without it.
    conexao.setStatementHook({});
    EXPECT_FALSE(resultado.concluida);
    // The run reports failure instead of finishing.
    EXPECT_TRUE(resultado.mensagem.text.startsWith(QStringLiteral("Erro na Geração dos Arquivos!")));
    EXPECT_EQ(balancete(2, 1), fevereiroAntes);
    EXPECT_EQ(fevereiroAntes.size(), 2u);
    // The periods before it were rebuilt and kept.
    EXPECT_EQ(balancete(1, 1).at(QStringLiteral("11100000000")),
              LinhaBalancete("1000.00", "0.00", "200.00", "1200.00"));
    EXPECT_EQ(balancete(3, 1).at(QStringLiteral("11100000000")), kRancoso);
}

TEST_F(BalanceteTest, MovimentoDeAbril)
{
    const QString pasta = executar({.layouts = {kMovimento}});
    testsupport::expectGoldenBytes(lerArquivo(pasta + kMovimento + QStringLiteral(".XML")),
                                   QStringLiteral("tests/golden/layouts/contabil_abril_m/") + kMovimento +
                                       QStringLiteral(".XML"));
    EXPECT_TRUE(logDe(kMovimento).empty());
}

TEST_F(BalanceteTest, MovimentoDoPlanejamentoEDaCargaInicial)
{
    struct Caso {
        IndiceCarga carga;
        const char* pastaGolden;
        const char* data;
    };
    // The planning load dates every row 01/01/2019 and the initial load dates every row
    // 31/12/2018. Each row is expected with TMC_Codigo 1.
    const std::vector<Caso> casos = {
        {IndiceCarga::Planejamento, "contabil_planejamento", "01/01/2019"},
        {IndiceCarga::Inicial, "contabil_inicial", "31/12/2018"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pastaGolden);
        const QString arquivo =
            executar({.carga = c.carga, .layouts = {kMovimento}}) + kMovimento + QStringLiteral(".XML");
        testsupport::expectGoldenBytes(lerArquivo(arquivo), QStringLiteral("tests/golden/layouts/") +
                                                                QString::fromLatin1(c.pastaGolden) + u'/' +
                                                                kMovimento + QStringLiteral(".XML"));
        const QStringList datas = valoresDoCampo(arquivo, QStringLiteral("MCC_Data"));
        ASSERT_FALSE(datas.isEmpty());
        // Every date value must contain the case's date.
        EXPECT_EQ(datas.filter(QString::fromLatin1(c.data)).size(), datas.size());
        EXPECT_EQ(valoresDoCampo(arquivo, QStringLiteral("TMC_Codigo")).filter(QStringLiteral("1")).size(),
                  datas.size());
    }
}

TEST_F(BalanceteTest, MovimentoDeDezembroExigeEncerramento)
{
    struct Caso {
        int entidade;
        bool temEncerramento;
    };
    // Entity 1 has closing entries and entity 2 has none.
    for (const Caso& c : {Caso{1, true}, Caso{2, false}}) {
        SCOPED_TRACE(c.entidade);
        const QString arquivo = executar({.mes = 12, .entidade = c.entidade, .layouts = {kMovimento}}) +
                                kMovimento + QStringLiteral(".XML");
        const QStringList tipos = valoresDoCampo(arquivo, QStringLiteral("TMC_Codigo"));
        ASSERT_FALSE(tipos.isEmpty());
        // The walk ends after the entity's 16 source rows (two lines at eight levels).
        EXPECT_EQ(tipos.contains(QStringLiteral("3")), c.temEncerramento);
        if (c.temEncerramento) {
            EXPECT_TRUE(logDe(kMovimento).empty());
        } else {
            // Without closing entries there are no type 3 rows, and a single error is logged with
            // 16 as its row number.
            EXPECT_EQ(logDe(kMovimento),
                      std::vector<LinhaLog>({{"MOVIMENTO_CONTA_CONTABIL_VUVAD.00001", "E", 16,
                                              "É obrigatório enviar o tipo \"2-Movimento Mensal\" e "
                                              "\"3-Encerramento do Exercício\" para esta carga"}}));
        }
    }
}

} // namespace

TEST_F(BalanceteTest, ContaSemNivelELinhaSemEventoNoMovimento)
{
    // An account the chart gives only two levels, with a line without event (detail level M).
    executarSql(
        QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, TAG, N1, N2) VALUES ('13000000000', "
                       "'INVESTIMENTOS', 'A', 0, '10000000000', '13000000000')"));
    // A journal line with a NULL event on 15 April, debit 12.00.
    executarSql(
        QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, CREDI) "
                       "VALUES (100, 1, '2019-04-15', 5, NULL, '13000000000', 12.00, 0)"));
    const QString arquivo = executar({.layouts = {kMovimento}}) + kMovimento + QStringLiteral(".XML");
    const QStringList contas = valoresDoCampo(arquivo, QStringLiteral("ECTCE_Codigo"));
    const QStringList datas = valoresDoCampo(arquivo, QStringLiteral("MCC_Data"));
    QStringList doDia;
    // Collects the accounts of the rows dated 15/04/2019, in file order.
    for (int i = 0; i < datas.size(); ++i) {
        if (datas.at(i) == u"15/04/2019")
            doDia.append(contas.at(i));
    }
    // Levels 3 to 8 group the line under an empty account: one record for the day and type.
    EXPECT_EQ(doDia, QStringList({"", "10000000000", "13000000000"}));
}
