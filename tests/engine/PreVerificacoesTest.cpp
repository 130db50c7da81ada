/*
 * Exercises PreVerificacoes, the engine's checks and fixes on the database, each time on a fresh
 * fixture database seeded by tests/engine/dados_tela.sql. A test changes rows through executar,
 * builds a PreVerificacoes on the fixture's connection and reads its answer. The answer is an
 * optional message, where std::nullopt means the check passes, a pair of totals, or a
 * ResultadoDuplicidade with its count and error. DuplicidadeRecusada adds a trigger that refuses
 * one deletion, so the failure path of the duplicate removal can be seen.
 */
#include <gtest/gtest.h>

#include "support/PrintQt.h"

#include "data/ClientDataSet.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/PreVerificacoes.h"
#include "port/MessageService.h"
#include "support/FixtureDb.h"

namespace {

using namespace engine;

class PreVerificacoesTest : public ::testing::Test {
protected:
    // The lambda runs before banco is built and puts the screen's data script first, so extra
    // scripts such as triggers find their tables already there. The connection opens in the body,
    // once banco exists.
    explicit PreVerificacoesTest(QStringList extra = {})
        : banco([&] {
              extra.prepend(QStringLiteral("tests/engine/dados_tela.sql"));
              return extra;
          }())
    {
        conexao.open(banco.params());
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
    void executar(const char* sql) { conexao.executeImmediate(QString::fromUtf8(sql)); }

    testsupport::FixtureDb banco;
    db::Connection conexao;
    port::RecordingMessageService mensagens;
};

// The event's date decides. The August row leaves the check false, and the July row of the same
// event turns it true. The same object is asked after each insert, so it reads the table on every
// call.
TEST_F(PreVerificacoesTest, EventOfTheOldVersionInJulyStopsEveryRun)
{
    PreVerificacoes v(conexao);
    EXPECT_FALSE(v.eventosDesatualizados());
    executar("INSERT INTO CONDIA_TCE (SEQUENCIA, EVENTO, DATAE) VALUES (1, '02.R.99.03', '2019-08-01')");
    EXPECT_FALSE(v.eventosDesatualizados());
    executar("INSERT INTO CONDIA_TCE (SEQUENCIA, EVENTO, DATAE) VALUES (2, '02.R.99.03', '2019-07-15')");
    EXPECT_TRUE(v.eventosDesatualizados());
}

// The check goes in stages. With no RECORC_DEDUCOES row, the deductions are not configured. With a
// row whose COD_TCE is NULL, they are unlinked. Once every row has a COD_TCE, the check gives
// std::nullopt. "\r" breaks the lines of each message.
TEST_F(PreVerificacoesTest, DeductionRevenues)
{
    PreVerificacoes v(conexao);
    EXPECT_EQ(
        v.verificarDeducoes().value_or(QString()),
        "Receitas de Dedução não configurados no Orçamento.\rConfigurar em: Módulo Orçamento > Receita > "
        "Orçamento,\rLocalizar códigos de receita iniciados com 95 e alterar Receitas Deduzidas.");
    executar("INSERT INTO RECORC_DEDUCOES (CODRE_REF, CODRE, COD_TCE) VALUES ('9511', '1112', NULL)");
    EXPECT_EQ(v.verificarDeducoes().value_or(QString()), "Receitas de Dedução não relacionadas com o Código "
                                                         "do TCE.\rConfigurar em: T.Contas > Configurações > "
                                                         "Receita,\rCompletar informações na Aba Deduções.");
    executar("UPDATE RECORC_DEDUCOES SET COD_TCE = '951'");
    EXPECT_EQ(v.verificarDeducoes(), std::nullopt);
    // In the fixture data, entity 2 has type "1", and an unknown entity gives an empty string
    // rather than a failure.
    EXPECT_EQ(v.tipoEntidade(2), "1");
    EXPECT_EQ(v.tipoEntidade(99), "");
}

// Worked numbers: the 50.00 of ficha 2, marked EXTRA 'S', is left out, so the module side is
// 1234.56. The journal row gives 1300.00 - 65.45 = 1234.55. Being one cent apart makes iguais()
// false, and both totals appear in the message with Brazilian digit grouping.
TEST_F(PreVerificacoesTest, RevenueComparisonShowsBothTotals)
{
    executar("INSERT INTO RECEIT (FICHA, VAREC, DTLAN, EXTRA) VALUES (1, 1234.56, '2019-01-01', 'N')");
    executar("INSERT INTO RECEIT (FICHA, VAREC, DTLAN, EXTRA) VALUES (2, 50.00, '2019-01-01', 'S')");
    executar("INSERT INTO RECDIS (FICHA, EMPRESA) VALUES (1, 1)");
    executar("INSERT INTO RECDIS (FICHA, EMPRESA) VALUES (2, 1)");
    executar("INSERT INTO CONDIA_TCE (SEQUENCIA, EVENTO, DATAE, BALCO, CREDI, DEBIT, IE, UG) "
             "VALUES (1, '01', '2019-01-01', '4111', 1300.00, 65.45, '10', 1)");
    PreVerificacoes v(conexao);
    const TotaisConfronto receita = v.totaisReceita(1, QDate(2019, 1, 1), QDate(2019, 1, 1));
    EXPECT_FALSE(receita.iguais());
    EXPECT_EQ(PreVerificacoes::mensagemReceita(receita),
              "Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão.\r"
              "Efetue novamente no diário razão os lançamentos de rotina do periodo!\r\r"
              "-----------TOTAL ORÇAMENTÁRIO DE RECEITAS------------------\r"
              "MÓDULO CONTAS           = 1.234,56\rMÓDULO DIÁRIO-APLIC = 1.234,55\r" +
                  QString(75, u'-'));
    // Empty sums on both sides are equal.
    EXPECT_TRUE(v.totaisDespesa(1, QDate(2019, 1, 1), QDate(2019, 1, 1)).iguais());
}

// Commitment 15 lacks both the prior unit and the category, and 27 lacks the unit. Commitment 30,
// of type 'AN', is left out, so the list reads "15, 27". The unit is checked before the category:
// once every CODLO_ANT is filled, the missing CATEC_ANT of 15 brings the category message instead.
TEST_F(PreVerificacoesTest, CarriedOverCommitmentsWithoutPriorYearUnitAreListed)
{
    executar("INSERT INTO DESDIS (FICHA, EMPRESA, BALCO) VALUES (1, 1, '32110000')");
    executar(
        "INSERT INTO DESPES (FICHA, NEMPG, TPEM, CODLO_ANT, CATEC_ANT, CFPRO_ANT) VALUES (1, 15, 'OR', NULL, "
        "NULL, 'X')");
    executar(
        "INSERT INTO DESPES (FICHA, NEMPG, TPEM, CODLO_ANT, CATEC_ANT, CFPRO_ANT) VALUES (1, 27, 'OR', NULL, "
        "'X', 'X')");
    executar(
        "INSERT INTO DESPES (FICHA, NEMPG, TPEM, CODLO_ANT, CATEC_ANT, CFPRO_ANT) VALUES (1, 30, 'AN', NULL, "
        "NULL, NULL)");
    PreVerificacoes v(conexao);
    EXPECT_EQ(
        v.verificarRestosAPagar(1).value_or(QString()),
        "Existem Empenhos de Restos à Pagar sem a Unidade/Executora ou Orçamentária do Exercício Anterior!!!"
        "\r\rEmpenhos => 15, 27\r\rVerifique os Empenhos listados e verifique tambem em Configurações > "
        "Restos "
        "à Pagar, se esta parametrizado!!!");
    // Entity 2 gets no message, because the ficha's DESDIS row belongs to EMPRESA 1.
    EXPECT_EQ(v.verificarRestosAPagar(2), std::nullopt);
    executar("UPDATE DESPES SET CODLO_ANT = 'U'");
    EXPECT_TRUE(
        v.verificarRestosAPagar(1).value_or(QString()).startsWith("Existem Empenhos de Restos à Pagar sem a "
                                                                  "Categoria Econômica"));
}

// FazAjustes rewrites values in place. VUVAD_CONTA 'P' becomes 'C', and the three-character ORGAO
// '021' becomes '02' in both TABORGAO and TABUNIDADE. A pass that succeeds records no message.
TEST_F(PreVerificacoesTest, CorrectionsOfEveryRun)
{
    executar("UPDATE CADCLI SET VUVAD_CONTA = 'P'");
    executar("INSERT INTO TABORGAO (ORGAO, NOME) VALUES ('021', 'SECRETARIA')");
    executar("INSERT INTO TABUNIDADE (ORGAO, UNIDADE, NOME) VALUES ('021', '001', 'GABINETE')");
    PreVerificacoes v(conexao);
    EXPECT_TRUE(v.FazAjustes());
    EXPECT_EQ(valor("SELECT VUVAD_CONTA FROM CADCLI"), "C");
    EXPECT_EQ(valor("SELECT ORGAO FROM TABORGAO"), "02");
    EXPECT_EQ(valor("SELECT ORGAO FROM TABUNIDADE"), "02");
    EXPECT_TRUE(mensagens.messages().isEmpty());
}

TEST_F(PreVerificacoesTest, DuplicateDocumentsAreReducedToTheLastOfEachGroup)
{
    PreVerificacoes v(conexao);
    const ResultadoDuplicidade r = v.removerDocumentosDuplicados();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.removidos, 2);
    // The number with a quote is a value like any other; the last of its group stays.
    EXPECT_EQ(valor("SELECT LIST(CODIGO, ',') FROM (SELECT CODIGO FROM VUVAD_DOCDIVERSOS ORDER BY CODIGO)"),
              "3,4,5");
}

// The extra script makes the deletion of CODIGO 1 raise E_DOC_PRESO. SET TERM switches the
// statement terminator to '^', so the semicolon inside the trigger body does not end the statement
// early.
class DuplicidadeRecusada : public PreVerificacoesTest {
protected:
    DuplicidadeRecusada()
        : PreVerificacoesTest(
              {QStringLiteral("CREATE EXCEPTION E_DOC_PRESO 'documento preso';\n"
                              "SET TERM ^ ;\n"
                              "CREATE TRIGGER T_DOC_PRESO FOR VUVAD_DOCDIVERSOS BEFORE DELETE AS BEGIN\n"
                              "  IF (OLD.CODIGO = 1) THEN EXCEPTION E_DOC_PRESO;\n"
                              "END^\n"
                              "SET TERM ; ^\n")})
    {
    }
};

TEST_F(DuplicidadeRecusada, AFailedDeletionIsRolledBackAndReported)
{
    PreVerificacoes v(conexao);
    const ResultadoDuplicidade r = v.removerDocumentosDuplicados();
    EXPECT_FALSE(r.ok);
    // The trigger's exception text reaches r.erro, which is printed if the expectation fails.
    EXPECT_TRUE(r.erro.contains("documento preso")) << qPrintable(r.erro);
    // Row 2 went first (from the end of the group); row 1 could not go and stays.
    EXPECT_EQ(r.removidos, 1);
    EXPECT_EQ(valor("SELECT LIST(CODIGO, ',') FROM (SELECT CODIGO FROM VUVAD_DOCDIVERSOS ORDER BY CODIGO)"),
              "1,3,4,5");
}

// The function answers false both for the formatted number given and for an empty string.
TEST(InstalacaoDiferenciada, NoInstallationByDefault)
{
    EXPECT_FALSE(instalacaoDiferenciada(QStringLiteral("03.214.145/0001-83")));
    EXPECT_FALSE(instalacaoDiferenciada(QString()));
}

} // namespace
