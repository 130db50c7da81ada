// The stored layouts of one report as the manager reads and writes them.

#include <gtest/gtest.h>

#include "annexes/ItensRelatorio.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/DateText.h"
#include "annexes/LinhasDoBanco.h"
#include "support/FixtureDb.h"

using annexes::ItemRelatorio;
using annexes::ItensRelatorio;

namespace {

// Tests ItensRelatorio, which lists and edits the stored layouts of one form and report pair in
// RB_RELATORIOS, keyed by CODIGO. Each test gets a new fixture database and connection. The
// manager writes through that connection, sends database errors to a handler that collects them in
// m_erros, and reads its time from a fixed clock. insere writes rows directly, including rows of
// another component, so tests can check that the manager touches only its own pair and only the
// row it is given.
class ItensRelatorioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = std::make_unique<testsupport::FixtureDb>();
        m_conexao.open(m_db->params());
        m_itens = std::make_unique<ItensRelatorio>(m_conexao, QStringLiteral("FrmAnexos"),
                                                   QStringLiteral("RelAnexoXX"));
        m_itens->setTratarErro([this](const QString& m) { m_erros << m; });
        // The fixed time sets MODIFICADO on new rows: 14:25 is 865 of 1440 minutes, the
        // .6006944444 fraction checked below.
        m_itens->setAgora([] { return QDateTime(QDate(2019, 3, 31), QTime(14, 25)); });
    }
    void TearDown() override
    {
        // The manager is dropped before the connection it writes through is closed.
        m_itens.reset();
        m_conexao.close();
    }

    // A row as the accounting product (or another report) left it; returns its CODIGO.
    int insere(const QString& nome, const QString& padrao, const QByteArray& layout,
               const QString& componente = QStringLiteral("RELANEXOXX"), bool protegido = false)
    {
        // The default component RELANEXOXX puts the row in the managed pair; passing another
        // component makes a row the manager must ignore.
        return annexestest::insereLayout(m_conexao, nome, padrao, layout, componente, protegido);
    }
    QStringList linhas(const QString& sql) { return annexestest::linhasDe(m_conexao, sql); }
    QStringList tabela()
    {
        // Every row in CODIGO order, as NOME|PADRAO|COMPONENTE|LAYOUT, including rows of other
        // components.
        return linhas(
            QStringLiteral("SELECT NOME, PADRAO, COMPONENTE, LAYOUT FROM RB_RELATORIOS ORDER BY CODIGO"));
    }

    std::unique_ptr<testsupport::FixtureDb> m_db;
    db::Connection m_conexao;
    std::unique_ptr<ItensRelatorio> m_itens;
    QStringList m_erros;
};

TEST_F(ItensRelatorioTest, ListsOnlyThePairByNameWithDateDefaultAndProtection)
{
    insere(QStringLiteral("Zeta"), QStringLiteral("N"), "z");
    const int protegido =
        insere(QStringLiteral("Alfa"), QStringLiteral("S"), "a", QStringLiteral("RELANEXOXX"), true);
    insere(QStringLiteral("Outro"), QStringLiteral("S"), "o", QStringLiteral("RELANEXOXXI"));

    // Only the two RELANEXOXX rows are listed, sorted by name, so Alfa comes before Zeta although
    // it was inserted after it.
    const std::vector<ItemRelatorio> itens = m_itens->listar();
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0].nome, QStringLiteral("Alfa"));
    EXPECT_EQ(itens[0].codigo, protegido);
    EXPECT_EQ(itens[0].padrao, QStringLiteral("S"));
    EXPECT_TRUE(itens[0].protegido);
    EXPECT_EQ(itens[0].modificado, port::wallClock(QDate(2019, 3, 31), QTime(12, 0)));
    EXPECT_EQ(itens[1].nome, QStringLiteral("Zeta"));
    EXPECT_FALSE(itens[1].protegido);
    EXPECT_EQ(m_itens->layout(protegido).value(), QByteArray("a"));
    // An unknown code gives an empty optional from both layout and item.
    EXPECT_FALSE(m_itens->layout(protegido + 100).has_value());
    EXPECT_FALSE(m_itens->item(protegido + 100).has_value());
}

TEST_F(ItensRelatorioTest, NamesakesAreWrittenByTheirKeyOnly)
{
    const int primeiro = insere(QStringLiteral("Anexo XX"), QStringLiteral("N"), "um");
    const int segundo = insere(QStringLiteral("Anexo XX"), QStringLiteral("N"), "dois");

    // Both rows are named Anexo XX; writes by code reach only the second, leaving the first's
    // layout and PADRAO as inserted.
    EXPECT_TRUE(m_itens->gravarLayout(segundo, "novo"));
    EXPECT_TRUE(m_itens->tornarPadrao(segundo));
    EXPECT_EQ(tabela(), QStringList({"Anexo XX|N|RELANEXOXX|um", "Anexo XX|S|RELANEXOXX|novo"}));
    EXPECT_TRUE(m_itens->renomear(segundo, QStringLiteral("  Anexo XX novo  ")));
    EXPECT_TRUE(m_itens->excluir(segundo));
    EXPECT_EQ(tabela(), QStringList({"Anexo XX|N|RELANEXOXX|um"}));
    EXPECT_EQ(m_itens->item(primeiro)->nome, QStringLiteral("Anexo XX"));
    EXPECT_TRUE(m_erros.isEmpty());
}

TEST_F(ItensRelatorioTest, NewRowsTakeTheDatabasesKeyAndAreNotDefault)
{
    insere(QStringLiteral("Existente"), QStringLiteral("S"), "e");
    // A new row gets a positive key, PADRAO N even though another row is default, FRMANEXOS
    // upper-cased, PASTA 0 and TIPO 1, and keeps the colon and slash in its name.
    const int codigo = m_itens->incluir(QStringLiteral("Anexo XX: convênios/2019"), "layout");
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT PASTA, NOME, TIPO, MODIFICADO, FORMULARIO, PADRAO, COMPONENTE, "
                                    "CHAVE_QUORVANE FROM RB_RELATORIOS WHERE CODIGO = ") +
                     QString::number(codigo)),
              QStringList({"0|Anexo XX: convênios/2019|1|43555.6006944444|FRMANEXOS|N|RELANEXOXX|"}));
    // A name longer than the column is cut to its width, not refused.
    const int longo = m_itens->incluir(QString(70, QLatin1Char('x')), "l");
    // A 70-character name is stored as 60 characters.
    EXPECT_EQ(m_itens->item(longo)->nome.size(), 60);
}

TEST_F(ItensRelatorioTest, DefaultAndOriginalLeaveOneOrNoDefaultRow)
{
    const int a = insere(QStringLiteral("A"), QStringLiteral("S"), "a");
    const int b = insere(QStringLiteral("B"), QStringLiteral("S"), "b");
    const int outro = insere(QStringLiteral("C"), QStringLiteral("S"), "c", QStringLiteral("RELANEXOXXI"));
    (void)a;
    (void)outro;
    // Making B default clears A, the pair's other default, but leaves C of another component.
    EXPECT_TRUE(m_itens->tornarPadrao(b));
    EXPECT_EQ(linhas(QStringLiteral("SELECT NOME FROM RB_RELATORIOS WHERE PADRAO = 'S' ORDER BY NOME")),
              QStringList({"B", "C"}));
    // Restoring the original clears the pair's default entirely, leaving only C as default.
    EXPECT_TRUE(m_itens->restaurarOriginal());
    EXPECT_EQ(linhas(QStringLiteral("SELECT NOME FROM RB_RELATORIOS WHERE PADRAO = 'S'")),
              QStringList({"C"}));
}

TEST_F(ItensRelatorioTest, WritesToAGoneRowReportFailureAndChangeNothing)
{
    const int b = insere(QStringLiteral("B"), QStringLiteral("S"), "b");
    const int sumido = b + 50;
    EXPECT_FALSE(m_itens->gravarLayout(sumido, "x"));
    EXPECT_FALSE(m_itens->renomear(sumido, QStringLiteral("x")));
    EXPECT_FALSE(m_itens->excluir(sumido));
    // An unknown code makes every write return false; for tornarPadrao this also means the
    // existing default B is not cleared.
    EXPECT_FALSE(m_itens->tornarPadrao(sumido)) << "the pair keeps its default";
    EXPECT_EQ(tabela(), QStringList({"B|S|RELANEXOXX|b"}));
}

TEST_F(ItensRelatorioTest, ADatabaseErrorRollsBackAndGoesToTheHandler)
{
    m_conexao.executeImmediate(QStringLiteral("CREATE EXCEPTION E_RB_TESTE 'gravacao recusada'"));
    // The trigger raises on any update that sets PADRAO to 'S', so clearing A passes and setting B
    // fails within the same write.
    m_conexao.executeImmediate(
        QStringLiteral("CREATE TRIGGER RB_TESTE FOR RB_RELATORIOS ACTIVE BEFORE UPDATE POSITION 5 AS "
                       "BEGIN IF (NEW.PADRAO = 'S') THEN EXCEPTION E_RB_TESTE; END"));
    const int a = insere(QStringLiteral("A"), QStringLiteral("S"), "a");
    const int b = insere(QStringLiteral("B"), QStringLiteral("N"), "b");
    (void)a;
    EXPECT_FALSE(m_itens->tornarPadrao(b));
    // The handler is called once, with text carrying the database's exception message.
    ASSERT_EQ(m_erros.size(), 1);
    EXPECT_TRUE(m_erros[0].contains(QStringLiteral("gravacao recusada"))) << m_erros[0].toStdString();
    // A is still default, so its clearing before the failure was rolled back.
    EXPECT_EQ(tabela(), QStringList({"A|S|RELANEXOXX|a", "B|N|RELANEXOXX|b"}))
        << "clearing A was rolled back";
}

} // namespace
