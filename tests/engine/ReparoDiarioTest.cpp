/*
 * Exercises ReparoDiario against a fixture database built from dados_ajustes.sql. Each test
 * inserts CONDIA_TCE lines through inserir, runs one or more PassoReparo steps for an entity,
 * month and period through reparar, and reads the results back through valor and its wrappers.
 * Every helper opens its own short transaction on the one connection, so each read sees what the
 * repair committed. The checks cover which lines end up sharing a new SEQ_SAGRES, which keep
 * theirs, whether the generator moved and whether the entity's TRAVADIARIO still reads 31/12/2019
 * after the run.
 */
#include <gtest/gtest.h>

#include <optional>

#include "support/PrintQt.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/ReparoDiario.h"
#include "support/FixtureDb.h"

namespace {

using namespace engine;

// One journal line of a test.
struct Linha {
    // Key of the line, and the value the seq and coluna helpers look lines up by.
    int sequencia{};
    // Entity of the line. reparar defaults to entity 1, so lines with ug 2 are the ones a run for
    // entity 1 must leave alone.
    int ug = 1;
    // ISO text that inserir parses with Qt::ISODate. The default falls in March 2019, the month
    // reparar repairs unless told otherwise.
    const char* data = "2019-03-05";
    int ie = 10;
    const char* evento = "01";
    const char* balco = "11111019901";
    // Amounts are text, bound as given. Tests balance groups by these, e.g. debit 100 against
    // credits 60 and 40.
    const char* debito = "0";
    const char* credito = "0";
    // An empty optional stores NULL, so the line is unnumbered; the unnumbered-lines test expects
    // such lines, and one stored with 0, to receive a number.
    std::optional<int> seqSagres{};
    // Both pointers bind SQL NULL when left null.
    const char* fonGrupo = nullptr;
    const char* automa = nullptr;
    const char* fonte = nullptr; // FONCODIGO||FONRO, after FONGRUPO
};

// The constructor body opens conexao once banco exists, which the declaration order guarantees. In
// reverse order, the connection is destroyed before the fixture database it points at.
class ReparoDiarioTest : public ::testing::Test {
protected:
    ReparoDiarioTest() : banco({QStringLiteral("tests/engine/dados_ajustes.sql")})
    {
        conexao.open(banco.params());
    }

    // Inserts all given lines through one transaction, committed after the last insert. The
    // thirteen parameters are bound in the column order of the INSERT.
    void inserir(std::initializer_list<Linha> linhas)
    {
        db::Transaction t(conexao);
        for (const Linha& l : linhas) {
            db::Query q(
                t, QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, BALCO, DEBIT, "
                                  "CREDI, SEQ_SAGRES, FONGRUPO, AUTOMA, FONCODIGO, FONRO) VALUES "
                                  "(?,?,?,?,?,?,?,?,?,?,?,?,?)"));
            q.bind(0, l.sequencia);
            q.bind(1, l.ug);
            q.bind(2, QDate::fromString(QString::fromLatin1(l.data), Qt::ISODate));
            q.bind(3, l.ie);
            q.bind(4, l.evento);
            q.bind(5, l.balco);
            q.bind(6, l.debito);
            q.bind(7, l.credito);
            // An absent optional or null pointer stores SQL NULL rather than 0 or an empty string.
            l.seqSagres ? q.bind(8, *l.seqSagres) : q.bindNull(8);
            l.fonGrupo ? q.bind(9, l.fonGrupo) : q.bindNull(9);
            l.automa ? q.bind(10, l.automa) : q.bindNull(10);
            // fonte is split at its third character: the first two go to FONCODIGO and the rest to
            // FONRO, so "00001" becomes "00" and "001".
            l.fonte ? q.bind(11, QString::fromLatin1(l.fonte).left(2)) : q.bindNull(11);
            l.fonte ? q.bind(12, QString::fromLatin1(l.fonte).mid(2)) : q.bindNull(12);
            q.execute();
        }
        t.commit();
    }

    QString valor(const QString& sql)
    {
        db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(t, sql);
        q.execute();
        if (!q.next())
            return QStringLiteral("<none>");
        return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
    }
    QString seq(int sequencia)
    {
        return valor(QStringLiteral("SELECT SEQ_SAGRES FROM CONDIA_TCE WHERE SEQUENCIA = %1").arg(sequencia));
    }
    // The tests compare this lock column against the text 31/12/2019.
    QString trava(int empresa)
    {
        return valor(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = %1").arg(empresa));
    }
    // GEN_ID with an increment of 0 reads the generator's current value without advancing it, so a
    // test can compare the value before and after a run.
    QString gerador()
    {
        return valor(QStringLiteral("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM RDB$DATABASE"));
    }

    // Builds the repair for year 2019 with the given steps and runs it at once. Defaults are
    // entity 1, March and the monthly period. Any exception from executar reaches the test.
    void reparar(std::set<PassoReparo> passos, int entidade = 1, int mes = 3,
                 PeriodoReparo periodo = PeriodoReparo::Mensal)
    {
        ReparoDiario(conexao,
                     {.periodo = periodo, .mes = mes, .ano = 2019, .entidade = entidade, .passos = passos})
            .executar();
    }

    testsupport::FixtureDb banco;
    db::Connection conexao;
};

// On 5 March, numbers 10, 11 and 12 are each unbalanced alone (debit 100, credits 60 and 40) but
// balance together. On 6 March, 20 and 21 do the same with 50 each way.
TEST_F(ReparoDiarioTest, UnbalancedGroupsOfADayBecomeOneNewEntryAndAnotherDayAnother)
{
    inserir({
        {.sequencia = 1, .debito = "100", .seqSagres = 10},
        {.sequencia = 2, .credito = "60", .seqSagres = 11},
        {.sequencia = 3, .credito = "40", .seqSagres = 12},
        {.sequencia = 4, .data = "2019-03-06", .debito = "50", .seqSagres = 20},
        {.sequencia = 5, .data = "2019-03-06", .credito = "50", .seqSagres = 21},
        {.sequencia = 6, .data = "2019-03-07", .debito = "5", .credito = "5", .seqSagres = 30}, // balanced
        {.sequencia = 7, .ug = 2, .debito = "7", .seqSagres = 10},              // other entity
        {.sequencia = 8, .data = "2019-04-05", .debito = "8", .seqSagres = 10}, // other month
        {.sequencia = 9, .ie = 30, .debito = "9", .seqSagres = 11},             // closing entry, not in March
    });
    const QString antes = gerador();
    reparar({PassoReparo::Fontes});

    // Both days' groups must merge, each under its own number.
    EXPECT_EQ(seq(1), seq(2));
    EXPECT_EQ(seq(1), seq(3));
    EXPECT_EQ(seq(4), seq(5));
    EXPECT_NE(seq(1), seq(4));
    // New numbers come from the generator, so both must exceed its value from before the run.
    EXPECT_GT(seq(1).toInt(), antes.toInt());
    EXPECT_GT(seq(4).toInt(), antes.toInt());
    // Lines that are balanced, of another entity, of another month or of IE 30 keep the numbers
    // they had.
    for (const auto& [sequencia, esperado] : {std::pair{6, "30"}, {7, "10"}, {8, "10"}, {9, "11"}}) {
        SCOPED_TRACE(sequencia);
        EXPECT_EQ(seq(sequencia), QString::fromLatin1(esperado));
    }
    EXPECT_EQ(trava(1), "31/12/2019");
}

// With month 12, the IE 30 lines of 31 December are repaired: debit 100 under 10 and credit 100
// under 11 must end up sharing a number other than 10.
TEST_F(ReparoDiarioTest, DecemberTakesTheClosingEntries)
{
    inserir({
        {.sequencia = 1, .data = "2019-12-31", .ie = 30, .debito = "100", .seqSagres = 10},
        {.sequencia = 2, .data = "2019-12-31", .ie = 30, .credito = "100", .seqSagres = 11},
    });
    reparar({PassoReparo::Fontes}, 1, 12);
    EXPECT_EQ(seq(1), seq(2));
    EXPECT_NE(seq(1), "10");
}

// SEQUENCIA 1 (NULL) and 2 (0) of 5 March share a number, and SEQUENCIA 3 of 6 March gets another.
// The 72111000000 lines are split by FONGRUPO, with group 1 together and group 2 apart.
TEST_F(ReparoDiarioTest, UnnumberedLinesGetANumberPerDayAndSourceGroup)
{
    inserir({
        {.sequencia = 1, .debito = "10"},
        {.sequencia = 2, .credito = "10", .seqSagres = 0},
        {.sequencia = 3, .data = "2019-03-06", .debito = "10"},
        {.sequencia = 4, .balco = "72111000000", .debito = "10", .fonGrupo = "1"},
        {.sequencia = 5, .balco = "72111000000", .credito = "10", .fonGrupo = "2"},
        {.sequencia = 6, .balco = "72111000000", .credito = "10", .fonGrupo = "1"},
    });
    reparar({PassoReparo::Fontes});
    EXPECT_EQ(seq(1), seq(2));
    EXPECT_NE(seq(1), seq(3));
    EXPECT_EQ(seq(4), seq(6));
    EXPECT_NE(seq(4), seq(5));
    // SEQUENCIA 2 and 6 are left out here because the equalities above already tie them to
    // numbered lines.
    for (int s : {1, 3, 4, 5})
        EXPECT_NE(seq(s), "<null>") << s;
}

// The trigger refuses a change of SEQ_SAGRES only on a line whose EVENTO is FALHA. The 5 March
// writes therefore succeed and the 6 March write fails.
TEST_F(ReparoDiarioTest, AFailingWriteKeepsTheEarlierOnesRestoresTheLockAndReportsIt)
{
    conexao.executeImmediate(QStringLiteral("CREATE EXCEPTION E_FALHA_TESTE 'falha forçada'"));
    conexao.executeImmediate(
        QStringLiteral("CREATE TRIGGER CONDIA_TCE_FALHA FOR CONDIA_TCE BEFORE UPDATE POSITION 5 AS BEGIN "
                       "IF (NEW.EVENTO = 'FALHA' AND NEW.SEQ_SAGRES IS DISTINCT FROM OLD.SEQ_SAGRES) THEN "
                       "EXCEPTION E_FALHA_TESTE; END"));
    inserir({
        {.sequencia = 1, .debito = "100", .seqSagres = 10},
        {.sequencia = 2, .credito = "40", .seqSagres = 11},
        {.sequencia = 3, .data = "2019-03-06", .evento = "FALHA", .debito = "50", .seqSagres = 20},
    });
    // FAIL is reached only if reparar returns normally. Only ErroReparo is caught; any other
    // exception fails the test.
    try {
        reparar({PassoReparo::Fontes});
        FAIL() << "no error";
    } catch (const ErroReparo& erro) {
        EXPECT_EQ(erro.codigo(), 1);
        EXPECT_TRUE(erro.mensagem().startsWith(
            "Erro(1) durante a geração do LANCAMENTO_CONTABIL_DIARIO_TCE ! Verifique!"))
            << erro.mensagem().toStdString();
        // The database's exception name must be carried into the message.
        EXPECT_TRUE(erro.mensagem().contains("E_FALHA_TESTE")) << erro.mensagem().toStdString();
    }
    // The first day's writes were applied before the failing one, each by itself: they stay.
    EXPECT_EQ(seq(1), seq(2));
    EXPECT_NE(seq(1), "10");
    EXPECT_NE(seq(1), "<null>");
    // The refused update leaves SEQUENCIA 3 on its old number.
    EXPECT_EQ(seq(3), "20");
    // The lock must read as before even after the failure.
    EXPECT_EQ(trava(1), "31/12/2019");
}

// All four lines carry 30. Only the 5.R.006 line of entity 1 on 7 March and its same-entity,
// same-date partner get a new number; entity 2's line and the 8 March line keep 30.
TEST_F(ReparoDiarioTest, Event5R006MovesOnlyTheEntitysLinesOfTheOldNumberAndDate)
{
    inserir({
        {.sequencia = 1, .data = "2019-03-07", .evento = "5.R.006", .debito = "100", .seqSagres = 30},
        {.sequencia = 2, .data = "2019-03-07", .evento = "02", .credito = "10", .seqSagres = 30},
        {.sequencia = 3, .ug = 2, .data = "2019-03-07", .evento = "02", .credito = "90", .seqSagres = 30},
        {.sequencia = 4, .data = "2019-03-08", .evento = "02", .credito = "90", .seqSagres = 30},
    });
    reparar({PassoReparo::Evento5R006});
    EXPECT_NE(seq(1), "30");
    EXPECT_EQ(seq(1), seq(2));
    EXPECT_EQ(seq(3), "30");
    EXPECT_EQ(seq(4), "30");
    EXPECT_EQ(trava(1), "31/12/2019");
}

// All seven lines carry 40. The four of entity 1, March and IE 10 are renumbered by AUTOMA: the
// three A1 lines together and the A2 line apart. Another entity, April and IE 11 keep 40.
TEST_F(ReparoDiarioTest, IndependentEntriesRenumberOnlyTheWalkedEntries)
{
    inserir({
        {.sequencia = 1, .seqSagres = 40, .automa = "A1"},
        {.sequencia = 2, .seqSagres = 40, .automa = "A1"},
        {.sequencia = 3, .seqSagres = 40, .automa = "A1"},
        {.sequencia = 4, .seqSagres = 40, .automa = "A2"},
        {.sequencia = 5, .ug = 2, .seqSagres = 40, .automa = "A2"},
        {.sequencia = 6, .data = "2019-04-02", .seqSagres = 40, .automa = "A2"},
        {.sequencia = 7, .ie = 11, .seqSagres = 40, .automa = "A2"},
    });
    reparar({PassoReparo::Independentes});
    EXPECT_EQ(seq(1), seq(2));
    EXPECT_EQ(seq(1), seq(3));
    EXPECT_NE(seq(1), "40");
    EXPECT_NE(seq(4), "40");
    EXPECT_NE(seq(4), seq(1));
    for (int s : {5, 6, 7})
        EXPECT_EQ(seq(s), "40") << s;
}

// Two lines under 40 with different AUTOMA values stay as they are, and no value is drawn from the
// generator.
TEST_F(ReparoDiarioTest, IndependentEntriesStayWhenNoEntryHasMoreThanTwoLines)
{
    inserir({
        {.sequencia = 1, .seqSagres = 40, .automa = "A1"},
        {.sequencia = 2, .seqSagres = 40, .automa = "A2"},
    });
    const QString antes = gerador();
    reparar({PassoReparo::Independentes});
    EXPECT_EQ(seq(1), "40");
    EXPECT_EQ(seq(2), "40");
    EXPECT_EQ(gerador(), antes);
}

// Number 50 (debit 100 on 5 March) and 51 (credit on 20 March) must share a number with a credit
// of 100, and keep their own numbers with 90. Entity 2's line under 50 stays either way.
TEST_F(ReparoDiarioTest, DivergentGroupsMergeOnlyWhenTheyBalanceTogether)
{
    struct Caso {
        const char* nome;
        const char* credito;
        bool juntam;
    };
    for (const Caso& c : {Caso{"balance", "100", true}, Caso{"do not balance", "90", false}}) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own database, so the second case does not see the first case's lines.
        // conexao is closed at the end of the pass, before outro is destroyed.
        testsupport::FixtureDb outro({QStringLiteral("tests/engine/dados_ajustes.sql")});
        conexao.close();
        conexao.open(outro.params());
        inserir({
            {.sequencia = 1, .debito = "100", .seqSagres = 50},
            {.sequencia = 2, .data = "2019-03-20", .credito = c.credito, .seqSagres = 51},
            {.sequencia = 3, .ug = 2, .credito = "3", .seqSagres = 50},
        });
        reparar({PassoReparo::Divergentes});
        EXPECT_EQ(seq(1) == seq(2), c.juntam);
        EXPECT_EQ(seq(1) == "50", !c.juntam);
        EXPECT_EQ(seq(3), "50");
        EXPECT_EQ(trava(1), "31/12/2019");
        conexao.close();
    }
    // Reopens the fixture's own database, so conexao points at banco again when the test ends.
    conexao.open(banco.params());
}

// Two inscriptions share CODRE and entity 1, one dated 2017 and one dated 2018. The test expects
// ANO_DOC 2018 for the matching line.
TEST_F(ReparoDiarioTest, ContractKindAndDocumentYearOfTheEntityAndMonthOnly)
{
    conexao.executeImmediate(QStringLiteral("INSERT INTO VUVAD_INSCDIVNTRIB (DATAINSCRICAO, CODRE, EMPRESA) "
                                            "VALUES ('2017-05-02', '1.2.3.4.5.6.7.8.9', 1)"));
    conexao.executeImmediate(QStringLiteral("INSERT INTO VUVAD_INSCDIVNTRIB (DATAINSCRICAO, CODRE, EMPRESA) "
                                            "VALUES ('2018-05-02', '1.2.3.4.5.6.7.8.9', 1)"));
    inserir({{.sequencia = 1}, {.sequencia = 2, .ug = 2}, {.sequencia = 3, .data = "2019-04-01"}});
    // One inserir call per line, each in its own transaction. SEQUENCIA 5 is of entity 2 and 6 of
    // April, and both must stay untouched.
    for (int s : {4, 5, 6})
        inserir({{.sequencia = s,
                  .ug = s == 5 ? 2 : 1,
                  .data = s == 6 ? "2019-04-01" : "2019-03-05",
                  .balco = "45111019901"}});
    // The lines are completed with the lock lifted, as the accounting product would.
    conexao.executeImmediate(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = NULL WHERE EMPRESA = 1"));
    conexao.executeImmediate(
        QStringLiteral("UPDATE CONDIA_TCE SET CONTRATO = '0007/19' WHERE SEQUENCIA <= 3"));
    conexao.executeImmediate(
        QStringLiteral("UPDATE CONDIA_TCE SET CODRE = '12345678999' WHERE SEQUENCIA >= 4"));
    // The lock is put back before the run, so the final check sees the value the run must leave.
    conexao.executeImmediate(
        QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = '2019-12-31' WHERE EMPRESA = 1"));
    reparar({PassoReparo::TipoContrato, PassoReparo::Inscricao});
    // Reads one named column of one line through valor, so a NULL shows as "<null>".
    const auto coluna = [this](const char* c, int s) {
        return valor(QStringLiteral("SELECT %1 FROM CONDIA_TCE WHERE SEQUENCIA = %2")
                         .arg(QString::fromLatin1(c))
                         .arg(s));
    };
    // Only the entity 1 March line with a contract gets its kind. Entity 2 and April stay NULL.
    EXPECT_EQ(coluna("CONTRATO_TIPO", 1), "02");
    EXPECT_EQ(coluna("CONTRATO_TIPO", 2), "<null>");
    EXPECT_EQ(coluna("CONTRATO_TIPO", 3), "<null>");
    EXPECT_EQ(coluna("ANO_DOC", 4), "2018");
    EXPECT_EQ(coluna("ANO_DOC", 5), "<null>");
    EXPECT_EQ(coluna("ANO_DOC", 6), "<null>");
    EXPECT_EQ(trava(1), "31/12/2019");
}

// Entity 2's TRAVADIARIO is NULL in the fixture. The hook records every SQL text the connection
// runs, so the test can check that no tabEmpresa update was sent and that the lock is still NULL.
TEST_F(ReparoDiarioTest, AnEntityWithoutLockLeavesTabempresaAlone)
{
    inserir({{.sequencia = 1, .ug = 2, .debito = "10"}});
    QStringList comandos;
    conexao.setStatementHook([&](const QString& sql, const std::vector<db::Value>&) { comandos << sql; });
    reparar({PassoReparo::Fontes}, 2);
    // The hook is cleared before the reads, so the helpers' own queries are not recorded.
    conexao.setStatementHook({});
    EXPECT_NE(seq(1), "<null>");
    EXPECT_TRUE(comandos.filter(QStringLiteral("update tabEmpresa"), Qt::CaseInsensitive).isEmpty())
        << comandos.join(u'\n').toStdString();
    EXPECT_EQ(trava(2), "<null>");
}

// validar is static and returns the refusal text for a monthly period with month 0. reparar with
// month 0 must throw std::invalid_argument before any statement reaches the connection, so the
// number, generator and lock stay unchanged.
TEST_F(ReparoDiarioTest, APeriodWithoutMonthIsRefusedBeforeAnyWrite)
{
    inserir({{.sequencia = 1, .debito = "10"}});
    const QString antes = gerador();
    EXPECT_EQ(ReparoDiario::validar({.periodo = PeriodoReparo::Mensal, .mes = 0, .ano = 2019, .entidade = 1}),
              "Tipo de Geração sem Mês de Referência! Nenhum lançamento foi alterado.");
    QStringList comandos;
    conexao.setStatementHook([&](const QString& sql, const std::vector<db::Value>&) { comandos << sql; });
    EXPECT_THROW(reparar({PassoReparo::Fontes, PassoReparo::TipoContrato}, 1, 0), std::invalid_argument);
    conexao.setStatementHook({});
    EXPECT_TRUE(comandos.isEmpty()) << comandos.join(u'\n').toStdString();
    EXPECT_EQ(seq(1), "<null>");
    EXPECT_EQ(gerador(), antes);
    EXPECT_EQ(trava(1), "31/12/2019");
}

// The Planejamento period numbers IE 2 lines whatever their date, including the May one, and
// leaves the IE 1 line NULL. A later Inicial run numbers the IE 1 line and leaves the first line's
// number as it was.
TEST_F(ReparoDiarioTest, PlanningAndInitialLoadsTakeTheirKindsWhateverTheDate)
{
    inserir({
        {.sequencia = 1, .data = "2019-01-01", .ie = 2, .debito = "10"},
        {.sequencia = 2, .data = "2019-01-01", .ie = 1, .debito = "10"},
        {.sequencia = 3, .data = "2019-05-01", .ie = 2, .evento = "0.I.0001", .debito = "10"},
    });
    reparar({PassoReparo::Fontes}, 1, 0, PeriodoReparo::Planejamento);
    EXPECT_NE(seq(1), "<null>");
    EXPECT_EQ(seq(2), "<null>");
    EXPECT_NE(seq(3), "<null>");
    const QString primeira = seq(1);
    reparar({PassoReparo::Fontes}, 1, 0, PeriodoReparo::Inicial);
    EXPECT_NE(seq(2), "<null>");
    EXPECT_EQ(seq(1), primeira);
}

TEST_F(ReparoDiarioTest, OpeningSourcesMergeTheLastUnbalancedNumberIntoTheFirstOfTheEntity)
{
    // Opening lines of source group 1. Each call to linha copies this base and overrides sequence,
    // entity, amounts, number and source.
    const Linha base{.sequencia = 0, .ie = 1, .balco = "72111000000", .fonGrupo = "1", .fonte = "00001"};
    const auto linha = [&](int sequencia, int ug, const char* debito, const char* credito, int seqSagres,
                           const char* fonte = "00001") {
        Linha l = base;
        l.sequencia = sequencia;
        l.ug = ug;
        l.debito = debito;
        l.credito = credito;
        l.seqSagres = seqSagres;
        l.fonte = fonte;
        return l;
    };
    // Entity 1, source 00001: 60 (debit 100), 61 (credit 40), 62 (credit 60). Source 00002 has 70,
    // and entity 2 also has a 62.
    inserir({linha(1, 1, "100", "0", 60), linha(2, 1, "0", "40", 61), linha(3, 1, "0", "60", 62),
             linha(4, 1, "5", "0", 70, "00002"), linha(5, 2, "0", "1", 62)});
    reparar({PassoReparo::FontesIniciais}, 1, 0, PeriodoReparo::Inicial);
    // Only 62 of entity 1 joins 60. 61, source 00002's line and entity 2's 62 keep their numbers.
    for (const auto& [sequencia, esperado] :
         {std::pair{1, "60"}, {2, "61"}, {3, "60"}, {4, "70"}, {5, "62"}}) {
        SCOPED_TRACE(sequencia);
        EXPECT_EQ(seq(sequencia), QString::fromLatin1(esperado));
    }
    EXPECT_EQ(trava(1), "31/12/2019");
}

} // namespace
