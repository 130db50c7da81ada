/*
 * GUI tests for the TFrmEntidade window, which shows and edits the TABEMPRESA row of company 1.
 * The FormEntidade fixture loads the test database, opens the form over the fixture's data module
 * and captures the messages it raises in RecordingMessageService. Tests click Alterar, Confirmar
 * and Fechar to move between browse and edit modes, then compare widget states, the messages
 * raised and the stored row read back with SQL.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "InstalacaoTeste.h"
#include "ModuloComBanco.h"
#include "TestApp.h"
#include "controls/EntradaCampo.h"
#include "core/BaseDados.h"
#include "core/Funcoes.h"
#include "core/TrataErros.h"
#include "core/UEntidade.h"
#include "db/Query.h"
#include "port/MessageService.h"
#include "support/FixtureDb.h"

using namespace core;

namespace {

class FormEntidade : public coretest::ModuloComBanco<FormEntidade> {
public:
    static constexpr const char* kScript = "tests/core/core_data.sql";

protected:
    void SetUp() override
    {
        ModuloComBanco::SetUp();
        m_form = new TFrmEntidade(*m_dm);
        // Closing the window must not delete it, since TearDown owns and deletes the form.
        m_form->setAttribute(Qt::WA_DeleteOnClose, false);
        m_form->show();
        m_form->activateWindow();
        // Showing and activating the form, then processing events, lets it settle before a test
        // checks focus or clicks.
        QCoreApplication::processEvents();
    }
    void TearDown() override { delete m_form; }

    // Looks a child up by object name and records a failure when it is missing, so a renamed
    // widget is reported by name before the null pointer is used.
    template <typename T = QWidget> T* w(const char* nome)
    {
        T* achado = m_form->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(achado, nullptr) << nome;
        return achado;
    }
    QLineEdit* campo(const char* nome) { return w<QLineEdit>(nome); }

    port::RecordingMessageService m_mensagens;
    TFrmEntidade* m_form = nullptr;
};

TEST_F(FormEntidade, BrowseAndEditLooks)
{
    // Browse: fields off and grey, grid usable, only "Alterar" and "Fechar" work.
    EXPECT_FALSE(campo("edtCGC")->isEnabled());
    // While browsing, a field's read-only look is the kCorCampoLeitura base colour.
    EXPECT_EQ(campo("edtCGC")->palette().color(QPalette::Base), QColor(kCorCampoLeitura));
    EXPECT_TRUE(w("grdEntidades")->isEnabled());
    EXPECT_TRUE(w("btnAlterar")->isEnabled());
    EXPECT_TRUE(w("btnFechar")->isEnabled());
    EXPECT_FALSE(w("btnConfirmar")->isEnabled());
    EXPECT_EQ(campo("edtEMPRESA")->text(), QStringLiteral("1"));
    EXPECT_EQ(w<QTableView>("grdEntidades")->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Nome da Entidade"));

    w<QPushButton>("btnAlterar")->click();
    EXPECT_TRUE(campo("edtCGC")->isEnabled());
    EXPECT_FALSE(campo("edtEMPRESA")->isEnabled()); // shown, not editable
    EXPECT_FALSE(campo("edtNOME")->isEnabled());
    EXPECT_TRUE(w("btnConfirmar")->isEnabled());
    EXPECT_FALSE(w("btnAlterar")->isEnabled());
    EXPECT_FALSE(w("grdEntidades")->isEnabled());
    // In edit mode the Fechar button becomes Cancelar, which discards the edit instead of closing
    // the window.
    EXPECT_EQ(w<QPushButton>("btnFechar")->text(), QStringLiteral("Cancelar"));
    EXPECT_TRUE(w("btnFechar")->isEnabled());
    EXPECT_EQ(campo("edtEMPRESA")->text(), QStringLiteral("1"));
}

TEST_F(FormEntidade, ConfirmWritesTheEntityAndCancelRestoresIt)
{
    w<QPushButton>("btnAlterar")->click();
    campo("edtFONE")->setText(QStringLiteral("(65)3333-4444"));
    w<QComboBox>("cmbUF_CRC_CONT")->setCurrentText(QStringLiteral("MT"));
    w<QPushButton>("btnConfirmar")->click();
    // No message means the write succeeded; the SQL reads the stored phone and state together.
    EXPECT_TRUE(m_mensagens.messages().isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT FONE || '/' || UF_CRC_CONT FROM TABEMPRESA WHERE EMPRESA = 1")),
              QStringLiteral("(65)3333-4444/MT"));
    EXPECT_EQ(w<QPushButton>("btnFechar")->text(), QStringLiteral("Fechar"));
    EXPECT_FALSE(campo("edtFONE")->isEnabled());

    w<QPushButton>("btnAlterar")->click();
    campo("edtFONE")->setText(QStringLiteral("0000"));
    // Cancelar restores the field from the stored value, leaves no pending changes and keeps the
    // window open.
    w<QPushButton>("btnFechar")->click();
    EXPECT_EQ(campo("edtFONE")->text(), QStringLiteral("(65)3333-4444"));
    EXPECT_EQ(m_dm->CdsEntidade.changeCount(), 0);
    EXPECT_TRUE(m_form->isVisible());
}

TEST_F(FormEntidade, ConfirmWithoutChangesReturnsToBrowse)
{
    const QString antes = valor(QStringLiteral("SELECT FONE FROM TABEMPRESA WHERE EMPRESA = 1"));
    w<QPushButton>("btnAlterar")->click();
    // confirmar() returns true even with nothing changed, and writes nothing.
    EXPECT_TRUE(m_form->confirmar());
    EXPECT_TRUE(m_mensagens.messages().isEmpty());
    EXPECT_EQ(m_dm->CdsEntidade.changeCount(), 0);
    EXPECT_TRUE(w("btnAlterar")->isEnabled());
    EXPECT_EQ(w<QPushButton>("btnFechar")->text(), QStringLiteral("Fechar"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FONE FROM TABEMPRESA WHERE EMPRESA = 1")), antes);
}

TEST_F(FormEntidade, AnInvalidCpfWarnsAndKeepsTheFocus)
{
    // An empty aviso means the value must pass: a valid CPF or only blanks.
    struct Caso {
        const char* campo;
        const char* digitado;
        const char* aviso; // "" for none
    } const casos[] = {
        {"edtCPF_CONT", "111.222.333-44", "Campo CPF DO CONTADOR Inválido!"},
        {"edtCPF_FINAN", "123", "Campo CPF DO SECRETÁRIO DE FINANÇAS Inválido!"},
        {"edtCPF_AUTORID", "529.982.247-25", ""},
        {"edtCPF_TESOU", "   ", ""},
    };
    w<QPushButton>("btnAlterar")->click();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        m_mensagens.clear();
        QLineEdit* cpf = campo(c.campo);
        // Leaving the field is what triggers the check, so focus goes in, then moves to edtCGC,
        // with events processed after each move.
        cpf->setFocus();
        QCoreApplication::processEvents();
        cpf->setText(QString::fromLatin1(c.digitado));
        campo("edtCGC")->setFocus();
        QCoreApplication::processEvents();
        if (*c.aviso) {
            ASSERT_EQ(m_mensagens.messages().size(), 1);
            EXPECT_EQ(m_mensagens.messages()[0].caption, QStringLiteral("Atenção"));
            EXPECT_EQ(m_mensagens.messages()[0].icon, port::MsgIcon::Warning);
            EXPECT_EQ(m_mensagens.messages()[0].text, QString::fromUtf8(c.aviso));
            // A refused CPF keeps the focus and the typed text so the user can correct it.
            EXPECT_EQ(QApplication::focusWidget(), cpf);
            EXPECT_EQ(cpf->text(), QString::fromLatin1(c.digitado));
            cpf->clear(); // so that leaving it for the next case does not warn again
        } else {
            EXPECT_TRUE(m_mensagens.messages().isEmpty());
        }
    }
}

TEST_F(FormEntidade, ARejectedApplyStaysInEditAndCancelShowsTheDatabase)
{
    // Another user changes the entity: the write-back finds no row as it was read.
    {
        // Changing FAX behind the form's back means its write-back finds no row matching what it
        // read, so the apply is refused.
        db::Transaction t(m_dm->Conexao());
        db::Query q(t, QStringLiteral("UPDATE TABEMPRESA SET FAX = '999' WHERE EMPRESA = 1"));
        q.execute();
        t.commit();
    }
    w<QPushButton>("btnAlterar")->click();
    campo("edtFONE")->setText(QStringLiteral("1234"));
    w<QPushButton>("btnConfirmar")->click();
    ASSERT_EQ(m_mensagens.messages().size(), 1);
    EXPECT_EQ(m_mensagens.messages()[0].caption, QStringLiteral("Erro"));
    // The cause: another user changed the row since the window read it.
    EXPECT_EQ(m_mensagens.messages()[0].text,
              QStringLiteral("Erro ao Gravar o Registro!\r\r") + core::registroAlterado());
    EXPECT_EQ(m_mensagens.messages()[0].icon, port::MsgIcon::Error);
    // After the refusal the form stays in edit mode with the typed value kept.
    EXPECT_TRUE(campo("edtFONE")->isEnabled());
    EXPECT_EQ(campo("edtFONE")->text(), QStringLiteral("1234"));
    EXPECT_EQ(w<QPushButton>("btnFechar")->text(), QStringLiteral("Cancelar"));

    // Cancelar then discards the edit and shows the stored row, with the other user's FAX of 999.
    w<QPushButton>("btnFechar")->click();
    EXPECT_EQ(m_dm->CdsEntidade.changeCount(), 0);
    EXPECT_EQ(campo("edtFAX")->text(), QStringLiteral("999"));
    EXPECT_NE(campo("edtFONE")->text(), QStringLiteral("1234"));
}

} // namespace

namespace {

// Keys typed as the keyboard sends them, each with its character (a letter no key of the test
// tool spells, "Ş", included).
void digitar(QWidget* campo, const QString& texto)
{
    // Each character gets a press and a release sent straight to the widget, with key code 0 and
    // only the text set.
    for (const QChar c : texto) {
        QKeyEvent aperta(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent solta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(campo, &aperta);
        QApplication::sendEvent(campo, &solta);
    }
}

} // namespace

TEST_F(FormEntidade, FieldsLeftAsAnotherProgramWroteThemAreSavedAsTheyWere)
{
    // A line end in the authority's name, a tab in the accountant's CRC (tabs the clerk does not
    // open), a trailing carriage return on the first tab, lower case in the treasurer's RG and in
    // the accountant's state, which the list of states lacks.
    executarSql("UPDATE TABEMPRESA SET NOME_AUTORID = 'JOAO' || ASCII_CHAR(10) || 'SILVA',"
                " CRC_CONT = 'MT' || ASCII_CHAR(9) || '123', BAIRRO = 'centro' || ASCII_CHAR(13),"
                " RG_TESOU = 'mt 12a', UF_CRC_CONT = 'mt' WHERE EMPRESA = 1");
    // mostrar() is called after the update so the form shows the row as it now stands.
    m_form->mostrar();
    const QString sql = QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = 1");
    const QStringList antes = linhaGravada(sql);
    // linhaGravada writes control characters as <U+nnnn>; this checks that the tab really reached
    // the database before the form saves.
    ASSERT_TRUE(antes.contains(QStringLiteral("CRC_CONT=MT<U+0009>123")));

    w<QPushButton>("btnAlterar")->click();
    QLineEdit* endereco = campo("edtENDERECO");
    QTest::mouseClick(endereco, Qt::LeftButton);
    // Ctrl+A selects the old address so the typed text replaces it.
    QTest::keyClick(endereco, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(endereco, QStringLiteral("RUA NOVA 10"));
    w<QPushButton>("btnConfirmar")->click();
    EXPECT_TRUE(m_mensagens.texts().isEmpty()) << m_mensagens.texts().join(u'|').toStdString();
    EXPECT_TRUE(w("btnAlterar")->isEnabled());
    // Only the ENDERECO column may change; every other one, with its line end, tab, carriage
    // return and lower case, must be stored exactly as before.
    QStringList esperada = antes;
    esperada.replaceInStrings(QRegularExpression(QStringLiteral("^ENDERECO=.*")),
                              QStringLiteral("ENDERECO=RUA NOVA 10"));
    EXPECT_EQ(linhaGravada(sql), esperada);
}

TEST_F(FormEntidade, ATypedFieldRefusedOnAHiddenTabIsNamedByItsLabelShownAndFocused)
{
    const QString sql = QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = 1");
    const QStringList antes = linhaGravada(sql);
    auto* abas = w<QTabWidget>("pgcEntidade");
    w<QPushButton>("btnAlterar")->click();
    // The treasurer's RG typed on its tab, a letter the database lacks among the keys.
    QLineEdit* rg = campo("edtRG_TESOU");
    abas->setCurrentWidget(w("tabTesoureiro"));
    QTest::mouseClick(rg, Qt::LeftButton);
    QTest::keyClick(rg, Qt::Key_A, Qt::ControlModifier);
    // "Ş" goes in through digitar because no QTest key spells it.
    digitar(rg, QStringLiteral("KAYA\u015E"));
    ASSERT_EQ(rg->text(), QStringLiteral("KAYA\u015E"));
    // Back on the first tab, Confirmar.
    abas->setCurrentIndex(0);
    QTest::mouseClick(w("btnConfirmar"), Qt::LeftButton);
    // The message names the field by its label "RG" and gives the character with its code point
    // and 1-based position: in K, A, Y, A, Ş it is fifth.
    EXPECT_EQ(m_mensagens.texts(),
              QStringList{QStringLiteral("O Campo \"RG\" contém o caractere \"\u015E\" (U+015E) na posição 5, que o "
                                         "banco de dados não aceita!!\rApague-o ou troque-o e confirme novamente.")});
    // The refused field's tab is shown again, the field focused with its whole text selected, the
    // form stays in edit mode and the row is untouched.
    EXPECT_EQ(abas->tabText(abas->currentIndex()), QStringLiteral("Dados Tesoureiro"));
    EXPECT_TRUE(rg->isVisible());
    EXPECT_TRUE(rg->hasFocus());
    EXPECT_EQ(rg->selectedText(), rg->text());
    EXPECT_FALSE(w("btnAlterar")->isEnabled());
    EXPECT_EQ(linhaGravada(sql), antes);
}

TEST_F(FormEntidade, EveryFieldOpenToTypingIsNamedByTheLabelBesideIt)
{
    w<QPushButton>("btnAlterar")->click();
    int campos = 0;
    for (QLineEdit* e : m_form->findChildren<QLineEdit*>()) {
        // Only fields a user can type into are counted: enabled, writable and named, skipping Qt's
        // internal children whose names start with qt_.
        if (!e->isEnabled() || e->isReadOnly() || e->objectName().isEmpty() ||
            e->objectName().startsWith(QStringLiteral("qt_")))
            continue;
        ++campos;
        // Each such field must get a name other than its object name, taken from the label beside
        // it.
        EXPECT_NE(controls::nomeNaTela(*e), e->objectName());
    }
    // More than 40 counted fields keeps the loop from passing merely because it found almost none.
    EXPECT_GT(campos, 40);
    EXPECT_EQ(controls::nomeNaTela(*campo("edtCRC_CONT")), QStringLiteral("CRC"));
    EXPECT_EQ(controls::nomeNaTela(*campo("edtNOME_AUTORID")), QStringLiteral("Nome"));
    EXPECT_EQ(controls::nomeNaTela(*campo("edtFIMMANDATO_CONT")), QStringLiteral("Fim do Mandato"));
}
