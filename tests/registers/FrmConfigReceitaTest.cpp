/*
 * Tests the revenue-configuration form and its two search dialogs against a database that kScript
 * seeds. SetUp also writes a court revenue table into the installation's tables folder. aberto()
 * builds a form pointed at that folder. Each test swaps the form's search callbacks for lambdas,
 * so that F3 and F4 fill values without opening dialogs, and a RecordingMessageService collects
 * every message for the expectations. FormShow must return true before keys or saves are used. One
 * confirmar writes what was changed on all four tabs.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include "ModuloComBanco.h"
#include "core/TabelaTribunal.h"
#include "data/Packet.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/MessageService.h"
#include "registers/FrmConfigReceita.h"
#include "registers/FrmPesqArrecadacao.h"
#include "registers/FrmPesqReceitasTCE.h"

using namespace registers;

namespace {

// Fixture that adds a court revenue table as an XML packet on top of the database base fixture.
class ConfigReceita : public coretest::ModuloComBanco<ConfigReceita> {
public:
    static constexpr const char* kScript = "tests/registers/config_receita_data.sql";

protected:
    void SetUp() override
    {
        // The base setup runs first because the packet below goes into the folder that
        // m_instalacao provides.
        ModuloComBanco::SetUp();
        // The court's revenue table, its name in capitals in the folder.
        data::ClientDataSet t({data::stringField(QStringLiteral("ESPRC_CODIGO"), 20),
                               data::stringField(QStringLiteral("ESPRC_DESCRICAO"), 100),
                               data::stringField(QStringLiteral("ESPRC_TIPO_CONTA"), 1)});
        t.createDataSet();
        // Row marked "A", which the court search accepts as analytic; the key tests store its code
        // in formatted form.
        t.appendRecord(
            {QStringLiteral("1321001101"), QStringLiteral("Remuneração de Depósitos"), QStringLiteral("A")});
        // Row with no account type: the search lists it but transferir refuses it.
        t.appendRecord({QStringLiteral("1321000000"), QStringLiteral("Valores Mobiliários"), QString()});
        // The apostrophe and the accented letter make this row the one that tests case folding in
        // the search.
        t.appendRecord({QStringLiteral("1112500100"), QStringLiteral("Taxa d'água"), QStringLiteral("A")});
        data::savePacket(t, m_instalacao->pastaTabelas() + QStringLiteral("ESPECIFICACAO_RECEITA_2019.XML"));
    }
    // The form is only built, not shown; each test calls FormShow itself. The folder is set so
    // that the court table is found.
    std::unique_ptr<TFrmConfigReceita> aberto()
    {
        auto f = std::make_unique<TFrmConfigReceita>(*m_dm);
        f->pastaTribunal = m_instalacao->pastaTabelas();
        return f;
    }
};

TEST_F(ConfigReceita, WithoutDeductionLinesTheFormSaysSoAndDoesNotOpen)
{
    // With no deduction lines, FormShow has nothing to configure and must return false after its
    // single message.
    executarSql(QStringLiteral("DELETE FROM RECORC_DEDUCOES"));
    // Messages shown while msgs is alive are recorded here instead of being displayed.
    port::RecordingMessageService msgs;
    auto f = aberto();
    EXPECT_FALSE(f->FormShow());
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Receitas de Dedução não configurada no Orçamento.")});
}

// The first tab's title carries the deduction prefix from the seeded budget. Tab 2 lists only the
// annulment entry 501, out of the seeded entries, and the help label follows the current page.
TEST_F(ConfigReceita, ShowNamesTheDeductionPrefixAndOpensTheFourTabs)
{
    port::RecordingMessageService msgs;
    auto f = aberto();
    ASSERT_TRUE(f->FormShow());
    EXPECT_EQ(f->Paginas()->tabText(0),
              QStringLiteral("  Configurar Rúbricas de Receitas de Dedução (95xx)"));
    EXPECT_EQ(f->CdsConfigRec().recordCount(), 1);
    EXPECT_EQ(f->CdsConfigRec().value(QStringLiteral("NOMRE")).toString(),
              QStringLiteral("COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS"));
    // Only the discount on a budget line is an annulment.
    EXPECT_EQ(f->CdsRecAnu().recordCount(), 1);
    EXPECT_EQ(f->CdsRecAnu().value(QStringLiteral("NLANC")).toString(), QStringLiteral("501"));
    EXPECT_EQ(f->CdsTip().recordCount(), 2);
    EXPECT_TRUE(
        f->LblAjuda()->text().startsWith(QStringLiteral("F3 - Pesquisa uma Conta de Receita do TCE.")));
    // Switching pages alone replaces the help text; no key is pressed.
    f->Paginas()->setCurrentIndex(2);
    EXPECT_EQ(f->LblAjuda()->text(), QStringLiteral("F4 - Pesquisa uma Receita Realizada."));
    EXPECT_TRUE(msgs.messages().isEmpty());
}

// One save writes four tables, one per tab: the court code of a deduction line, the origin code of
// a revenue, the annulled entry and the discount type.
TEST_F(ConfigReceita, KeysWriteTheCourtCodeTheAnnulledEntryAndTheDiscountType)
{
    port::RecordingMessageService msgs;
    auto f = aberto();
    ASSERT_TRUE(f->FormShow());
    QStringList prefixos;
    // Records each prefix the form passes to the search and always answers with the analytic code
    // from the fixture table.
    f->pesquisarReceitaTCE = [&](const QString& p) -> std::optional<QString> {
        prefixos << p;
        return QStringLiteral("1321001101");
    };
    // Stands in for the collection search and always picks collection 500.
    f->pesquisarArrecadacao = [] { return std::optional<db::Value>(db::Value(500)); };

    // Page 0 is current after FormShow, so this fills the deduction line.
    f->teclaF3(); // deductions tab
    f->Paginas()->setCurrentIndex(1);
    f->teclaF3(); // all revenues: the current (first) code
    f->Paginas()->setCurrentIndex(2);
    // Stores 500 as the annulled entry of the current row on page 2, entry 501.
    f->teclaF4();
    f->Paginas()->setCurrentIndex(3);
    f->CdsTip().first();
    // The item text is stored by its code only: "05-Desconto INSS" becomes "05".
    f->escolherTipoDesconto(QStringLiteral("05-Desconto INSS"));
    // Both F3 searches were given the same prefix "1", one per revenue tab.
    EXPECT_EQ(prefixos, (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    // A single confirmar saves all four tabs and shows one success message with no caption.
    f->confirmar();
    ASSERT_EQ(msgs.messages().size(), 1);
    EXPECT_EQ(msgs.messages()[0].text, QStringLiteral("Salvo com sucesso!"));
    EXPECT_TRUE(msgs.messages()[0].caption.isEmpty());

    // The raw ten-digit code is written in dotted form: 1321001101 splits as 1321.00.1.1.01,
    // padded with .00.00.00.
    EXPECT_EQ(valor(QStringLiteral("SELECT COD_TCE FROM RECORC_DEDUCOES WHERE FICHA = 30")),
              QStringLiteral("1321.00.1.1.01.00.00.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CODRE_ORIGEM FROM RECTAB WHERE CODRE = '1112.04.31.00.00'")),
              QStringLiteral("1321.00.1.1.01.00.00.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NLANC_ANULA FROM RECEIT WHERE NLANC = 501")),
              QStringLiteral("500"));
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPO_DESC_MT FROM RECDIS WHERE FICHA = 20")),
              QStringLiteral("05"));

    // Delete clears the court codes; nothing pending afterwards says so.
    msgs.clear();
    f->Paginas()->setCurrentIndex(0);
    f->teclaDelete();
    f->Paginas()->setCurrentIndex(1);
    f->teclaDelete();
    f->confirmar();
    f->confirmar();
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Salvo com sucesso!"),
                                         QStringLiteral("Nenhum registro a ser salvo!")}));
    // The deduction line's code is cleared to an empty value, while the revenue's origin code
    // becomes NULL, which valor shows as "<null>".
    EXPECT_EQ(valor(QStringLiteral("SELECT COD_TCE FROM RECORC_DEDUCOES WHERE FICHA = 30")), QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT CODRE_ORIGEM FROM RECTAB WHERE CODRE = '1112.04.31.00.00'")),
              QStringLiteral("<null>"));
}

// The discount type "99" is refused by the TRAVA_TIPO_DESCONTO trigger. The court code that was
// set in the same save is rolled back with it, and every edit stays pending for the next
// confirmar.
TEST_F(ConfigReceita, ARefusedChangeRollsBackAllFourAndKeepsThemPending)
{
    port::RecordingMessageService msgs;
    auto f = aberto();
    ASSERT_TRUE(f->FormShow());
    f->pesquisarReceitaTCE = [](const QString&) {
        return std::optional<QString>(QStringLiteral("1321001101"));
    };
    f->teclaF3();
    f->CdsTip().first();
    f->escolherTipoDesconto(QStringLiteral("99-Outras Gratificações"));
    f->confirmar();
    ASSERT_EQ(msgs.messages().size(), 1);
    EXPECT_EQ(msgs.messages()[0].caption, QStringLiteral("Erro"));
    EXPECT_EQ(msgs.messages()[0].text,
              QStringLiteral("Erro ao Gravar o Registro!\r\rObs.: Verifique a trava do "
                             "Diário. Pode ser ela o bloqueio da gravação!"));
    // Still NULL although this table's own change was acceptable: the refusal covers the whole
    // save.
    EXPECT_EQ(valor(QStringLiteral("SELECT COD_TCE FROM RECORC_DEDUCOES WHERE FICHA = 30")),
              QStringLiteral("<null>"));

    // The lock lifted, the same save writes both.
    executarSql(QStringLiteral("ALTER TRIGGER TRAVA_TIPO_DESCONTO INACTIVE"));
    msgs.clear();
    // No value is entered again; the pending changes from before the refusal are what get saved.
    f->confirmar();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Salvo com sucesso!")});
    EXPECT_EQ(valor(QStringLiteral("SELECT COD_TCE FROM RECORC_DEDUCOES WHERE FICHA = 30")),
              QStringLiteral("1321.00.1.1.01.00.00.00"));
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPO_DESC_MT FROM RECDIS WHERE FICHA = 20")),
              QStringLiteral("99"));
}

// The folder must end in a slash because the file name is appended to it directly. The message
// names the expected file with a lowercase extension.
TEST_F(ConfigReceita, CourtSearchWithoutItsTableNamesTheFileAndTheFolder)
{
    QTemporaryDir vazia;
    const QString pasta = vazia.path() + u'/';
    port::RecordingMessageService msgs;
    TFrmPesqReceitasTCE p(pasta);
    EXPECT_FALSE(p.FormShow());
    EXPECT_EQ(msgs.texts(), QStringList{core::mensagemTabelaAusente(
                                pasta, QStringLiteral("ESPECIFICACAO_RECEITA_2019.xml"))});
}

// The search opens with the given prefix in its box and lists the matching rows sorted by code. It
// matches the typed text against both code and description, ignoring ASCII case only.
TEST_F(ConfigReceita, CourtSearchTakesAnalyticAccountsAndSearchesTheTextAsTyped)
{
    port::RecordingMessageService msgs;
    TFrmPesqReceitasTCE p(m_instalacao->pastaTabelas());
    // Every fixture code starts with "1", so all three rows match on opening.
    p.prefixo = QStringLiteral("1");
    ASSERT_TRUE(p.FormShow());
    EXPECT_EQ(p.EdLocalizar()->text(), QStringLiteral("1"));
    EXPECT_EQ(p.CdsReceitas().recordCount(), 3);
    EXPECT_EQ(p.CdsReceitas().value(QStringLiteral("ESPRC_CODIGO")).toString(), QStringLiteral("1112500100"));

    struct Caso {
        const char* texto;
        QStringList codigos;
    };
    const std::vector<Caso> casos{
        {"D'ÁGUA", {}}, // capitals are ASCII only: "á" is not "Á"
        {"d'água", {QStringLiteral("1112500100")}},
        {"mobili", {QStringLiteral("1321000000")}},
        {"13210", {QStringLiteral("1321000000"), QStringLiteral("1321001101")}},
        {"", {QStringLiteral("1112500100"), QStringLiteral("1321000000"), QStringLiteral("1321001101")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        p.EdLocalizar()->setText(QString::fromUtf8(c.texto));
        p.pesquisar();
        QStringList achados;
        for (int i = 0; i < p.CdsReceitas().recordCount(); ++i)
            achados << p.CdsReceitas().recordAt(i).value(QStringLiteral("ESPRC_CODIGO")).toString();
        EXPECT_EQ(achados, c.codigos);
    }

    p.EdLocalizar()->setText(QStringLiteral("13210"));
    p.pesquisar();
    // Only analytic accounts may be transferred; the current row is the one with no type, which is
    // refused with a message.
    EXPECT_FALSE(p.transferir()); // 1321000000: synthetic
    EXPECT_EQ(msgs.texts(),
              QStringList{QStringLiteral("Somente Selecione Contas Analíticas. Processo Cancelado!")});
    // The next row is the one marked "A", so the transfer succeeds and the dialog is accepted.
    p.CdsReceitas().next();
    EXPECT_TRUE(p.transferir());
    EXPECT_EQ(p.result(), QDialog::Accepted);
}

// The seeded data leaves one positive collection to list; escolher returns its number and accepts
// the dialog.
TEST_F(ConfigReceita, CollectionSearchListsThePositiveCollectionsAndChoosesOne)
{
    TFrmPesqArrecadacao p(*m_dm);
    p.FormShow();
    ASSERT_EQ(p.CdsArrecadacao().recordCount(), 1);
    p.escolher();
    EXPECT_EQ(p.escolhido().toString(), QStringLiteral("500"));
    EXPECT_EQ(p.result(), QDialog::Accepted);
}

} // namespace
