/*
 * Tests how the core form functions classify controls, switch a form between browse look and edit
 * look, sort a grid's dataset, colour grid rows, move focus by key, and accept pasted dates in a
 * grid cell. A Formulario fixture builds one form holding every control kind through novo, which
 * also sets the Tag and DataField properties the functions read. Tests then call Desabilita or
 * Abilita on that form and check enabled state, the palette Base colour and text. The sorting
 * tests share a three-record table and read the resulting order through ordem. Every widget test
 * first needs the application from coretest::aplicacao.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "TestApp.h"
#include "controls/EDBDate.h"
#include "controls/EDateEd.h"
#include "core/Funcoes.h"
#include "core/uAppException.h"
#include "data/ClientDataSet.h"
#include "data/DataSetModel.h"
#include "port/MessageService.h"

using namespace core;

namespace {

// Creates a W parented to pai, named nome, and appends it to pai's layout, so pai must already
// have one. A zero Tag or a null campo leaves that property unset, so a Tag of 0 cannot be told
// apart from no Tag.
template <typename W> W* novo(QWidget& pai, const char* nome, int tag = 0, const char* campo = nullptr)
{
    auto* w = new W(&pai);
    w->setObjectName(QString::fromLatin1(nome));
    if (tag != 0)
        w->setProperty("Tag", tag);
    if (campo)
        w->setProperty("DataField", QString::fromLatin1(campo));
    pai.layout()->addWidget(w);
    return w;
}

// The Base role is the background the functions recolour, so the tests compare it against the
// grey, the grid colour or the application default.
QColor fundo(const QWidget& w)
{
    return w.palette().color(QPalette::Base);
}

// The read-only field colour the tests expect after Desabilita, and on Tag 99 data edits after
// Abilita.
const QColor kCinza = QColor::fromRgb(kCorCampoLeitura);

// The form of a data register: data edits, a read-only data edit, plain edits and combo,
// grids of each Tag, the confirm/cancel pair and the navigation buttons, inside a panel.
struct ComAplicacao {
    // A base class, so the application exists before any member of Formulario is built: bases are
    // constructed before members, and janela is a QWidget.
    ComAplicacao() { coretest::aplicacao(); }
};

// The Tags are 99 on EdCodigo, Memo2 and EdDataDb; 2 on DBGrid2, BtnOk and BtnConfirmar; and 77 on
// DBGrid3. The lowercase "btncancel" checks that the name match ignores case.
struct Formulario : ComAplicacao {
    QWidget janela;
    QWidget* painel;
    QLineEdit* dbEdit;
    QLineEdit* dbEditSomenteLeitura;
    QLineEdit* edit;
    QLineEdit* mascara;
    QComboBox* combo;
    QCheckBox* dbCheck;
    QPlainTextEdit* memo;
    QPlainTextEdit* memoIntocavel;
    QTableView* grade;
    QTableView* gradeEdicao;
    QTableView* gradeLivre;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* confirmar;
    QPushButton* alterar;
    QToolButton* rapido;
    controls::TEvDateEdit* dataPlana;
    controls::TEvDBDateEdit* dataDb;
    QComboBox* lookup;

    // The data controls sit in painel, inside janela, so the tests show the functions reach nested
    // children. Grids, buttons, date edits and the lookup sit directly in janela.
    Formulario()
    {
        janela.setLayout(new QVBoxLayout);
        painel = novo<QWidget>(janela, "Panel1");
        painel->setLayout(new QVBoxLayout);
        dbEdit = novo<QLineEdit>(*painel, "EdNome", 0, "NOME");
        dbEditSomenteLeitura = novo<QLineEdit>(*painel, "EdCodigo", 99, "CODIGO");
        edit = novo<QLineEdit>(*painel, "EdPesquisa");
        mascara = novo<QLineEdit>(*painel, "EdCpf");
        // With a mask set, text() keeps the literal separators even when no digits are left, hence
        // the stripping before the emptiness check below.
        mascara->setInputMask(QStringLiteral("999.999.999-99"));
        combo = novo<QComboBox>(*painel, "CbTipo");
        combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
        dbCheck = novo<QCheckBox>(*painel, "CkAtivo", 0, "ATIVO");
        memo = novo<QPlainTextEdit>(*painel, "Memo1");
        memoIntocavel = novo<QPlainTextEdit>(*painel, "Memo2", 99);
        grade = novo<QTableView>(janela, "DBGrid1");
        gradeEdicao = novo<QTableView>(janela, "DBGrid2", 2);
        gradeLivre = novo<QTableView>(janela, "DBGrid3", 77);
        btnOk = novo<QPushButton>(janela, "BtnOk", 2);
        btnCancel = novo<QPushButton>(janela, "btncancel");
        confirmar = novo<QPushButton>(janela, "BtnConfirmar", 2);
        alterar = novo<QPushButton>(janela, "BtnAlterar");
        rapido = novo<QToolButton>(janela, "SpeedButton1");
        dataPlana = novo<controls::TEvDateEdit>(janela, "EdData");
        dataDb = novo<controls::TEvDBDateEdit>(janela, "EdDataDb", 99);
        lookup = novo<QComboBox>(janela, "LkEntidade", 0, "EMPRESA");
        lookup->setProperty("Classe", QStringLiteral("TDBLookupComboBox"));
    }

    // Gives every control that can be cleared some content, so a test can see which ones a
    // function empties and which it leaves alone.
    void preencherTextos()
    {
        edit->setText(QStringLiteral("texto"));
        mascara->setText(QStringLiteral("12345678909"));
        memo->setPlainText(QStringLiteral("nota"));
        memoIntocavel->setPlainText(QStringLiteral("fica"));
        combo->setCurrentIndex(1);
    }
};

// The Qt class alone gives Edit, ComboBox, Memo, BitBtn or SpeedButton. A DataField turns a line
// edit into DBEdit and a check box into DBCheckBox. An input mask gives MaskEdit, and the Classe
// property turns the combo into a lookup. The plain TEvDateEdit and the panel map to Nenhuma.
TEST(Funcoes, ControlKindsFromQtClassDataFieldAndClasse)
{
    Formulario f;
    EXPECT_EQ(classeDoControle(*f.dbEdit), ClasseControle::DBEdit);
    EXPECT_EQ(classeDoControle(*f.edit), ClasseControle::Edit);
    EXPECT_EQ(classeDoControle(*f.mascara), ClasseControle::MaskEdit);
    EXPECT_EQ(classeDoControle(*f.combo), ClasseControle::ComboBox);
    EXPECT_EQ(classeDoControle(*f.dbCheck), ClasseControle::DBCheckBox);
    EXPECT_EQ(classeDoControle(*f.memo), ClasseControle::Memo);
    EXPECT_EQ(classeDoControle(*f.grade), ClasseControle::DBGrid);
    EXPECT_EQ(classeDoControle(*f.btnOk), ClasseControle::BitBtn);
    EXPECT_EQ(classeDoControle(*f.rapido), ClasseControle::SpeedButton);
    EXPECT_EQ(classeDoControle(*f.dataPlana), ClasseControle::Nenhuma);
    EXPECT_EQ(classeDoControle(*f.dataDb), ClasseControle::EvDBDateEdit);
    EXPECT_EQ(classeDoControle(*f.lookup), ClasseControle::DBLookupComboBox);
    EXPECT_EQ(classeDoControle(*f.painel), ClasseControle::Nenhuma);
}

TEST(Funcoes, DesabilitaGivesTheBrowseLook)
{
    Formulario f;
    f.preencherTextos();
    Desabilita(f.janela);

    // Data controls inside the panel too: off and grey.
    EXPECT_FALSE(f.dbEdit->isEnabled());
    EXPECT_EQ(fundo(*f.dbEdit), kCinza);
    EXPECT_FALSE(f.dbEditSomenteLeitura->isEnabled());
    EXPECT_FALSE(f.dbCheck->isEnabled());
    EXPECT_FALSE(f.lookup->isEnabled());
    EXPECT_EQ(fundo(*f.lookup), kCinza);
    EXPECT_FALSE(f.dataDb->isEnabled());
    // Plain edits and memos lose their text, the plain combo its selection; a memo with Tag 99 is untouched.
    EXPECT_TRUE(f.edit->text().isEmpty());
    // The masked edit counts as emptied once its separators are removed and nothing is left.
    EXPECT_TRUE(f.mascara->text().remove(u'.').remove(u'-').isEmpty());
    EXPECT_TRUE(f.memo->toPlainText().isEmpty());
    EXPECT_EQ(f.combo->currentIndex(), -1);
    EXPECT_EQ(f.memoIntocavel->toPlainText(), QStringLiteral("fica"));
    EXPECT_TRUE(f.memoIntocavel->isEnabled());
    // Grids: plain and Tag 77 usable; Tag 2 frozen.
    EXPECT_TRUE(f.grade->isEnabled());
    EXPECT_EQ(fundo(*f.grade), QColor::fromRgb(kCorGrade));
    EXPECT_FALSE(f.gradeEdicao->isEnabled());
    EXPECT_TRUE(f.gradeLivre->isEnabled());
    // Buttons: the edit-mode ones off, navigation on; BTNOK / BTNCANCEL (any case) the other way round.
    EXPECT_FALSE(f.confirmar->isEnabled());
    EXPECT_TRUE(f.alterar->isEnabled());
    EXPECT_TRUE(f.btnOk->isEnabled());
    EXPECT_FALSE(f.btnCancel->isEnabled());
    EXPECT_FALSE(f.rapido->isEnabled());
    // The own plain date edit is left as it was.
    EXPECT_TRUE(f.dataPlana->isEnabled());
}

// The texts are filled between the two calls, so the test shows Abilita also empties plain edits
// and memos. The combo selection and the Tag 99 memo are kept.
TEST(Funcoes, AbilitaGivesTheEditLook)
{
    Formulario f;
    Desabilita(f.janela);
    f.preencherTextos();
    Abilita(f.janela);

    // Abilita puts back the application's default Base colour in place of the grey.
    const QColor janela = QApplication::palette().color(QPalette::Base);
    EXPECT_TRUE(f.dbEdit->isEnabled());
    EXPECT_EQ(fundo(*f.dbEdit), janela);
    // Tag 99 keeps a data edit and an own data date edit read-only and grey.
    EXPECT_FALSE(f.dbEditSomenteLeitura->isEnabled());
    EXPECT_EQ(fundo(*f.dbEditSomenteLeitura), kCinza);
    EXPECT_FALSE(f.dataDb->isEnabled());
    EXPECT_TRUE(f.dbCheck->isEnabled());
    EXPECT_TRUE(f.lookup->isEnabled());
    EXPECT_TRUE(f.edit->text().isEmpty());
    EXPECT_TRUE(f.memo->toPlainText().isEmpty());
    EXPECT_TRUE(f.combo->isEnabled());
    EXPECT_EQ(f.combo->currentIndex(), 1); // the edit switch does not touch the selection
    EXPECT_EQ(f.memoIntocavel->toPlainText(), QStringLiteral("fica"));
    // Grids: plain frozen, Tag 2 usable, Tag 77 left as browse mode left it.
    EXPECT_FALSE(f.grade->isEnabled());
    EXPECT_TRUE(f.gradeEdicao->isEnabled());
    EXPECT_EQ(fundo(*f.gradeEdicao), QColor::fromRgb(kCorGrade));
    EXPECT_TRUE(f.gradeLivre->isEnabled());
    EXPECT_TRUE(f.confirmar->isEnabled());
    EXPECT_FALSE(f.alterar->isEnabled());
    EXPECT_FALSE(f.btnOk->isEnabled());
    EXPECT_TRUE(f.btnCancel->isEnabled());
    EXPECT_TRUE(f.rapido->isEnabled());
}

// The records are appended with codes 2, 1, 3 and names BETA, GAMA, ALFA. Ascending by CODIGO
// reads "123", while ascending by NOME reads "321", since ALFA has code 3. The insertion order
// "213" differs from both.
data::ClientDataSet tabela()
{
    data::ClientDataSet cds(
        {data::integerField(QStringLiteral("CODIGO")), data::stringField(QStringLiteral("NOME"), 20)});
    cds.createDataSet();
    cds.appendRecord({2, QStringLiteral("BETA")});
    cds.appendRecord({1, QStringLiteral("GAMA")});
    cds.appendRecord({3, QStringLiteral("ALFA")});
    return cds;
}

// Joins the codes from first to last record, then rewinds to the first, so the caller's cursor is
// moved.
QString ordem(data::ClientDataSet& cds)
{
    QString r;
    for (cds.first(); !cds.eof(); cds.next())
        r += cds.value(QStringLiteral("CODIGO")).toString();
    cds.first();
    return r;
}

// Clicks on the same column build idxCODIGOAsc, then idxCODIGODec, then ascending again.
// cds.last() puts the cursor on record 3, so the recNo check shows the second click returns to
// record 1. A click on NOME starts ascending and reads "321". The final asserts pin the number of
// index definitions the clicks leave and the direction of the second one.
TEST(Funcoes, OrdenaGridAlternatesAscendingAndDescending)
{
    data::ClientDataSet cds = tabela();
    data::DataSetModel fonte(cds);

    // ORDENA_GRID takes the DataSetModel here, and further down a ClientDataSet directly or a null
    // model.
    ORDENA_GRID(&fonte, QStringLiteral("CODIGO"));
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxCODIGOAsc"));
    EXPECT_EQ(ordem(cds), QStringLiteral("123"));
    cds.last();
    ORDENA_GRID(&fonte, QStringLiteral("CODIGO"));
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxCODIGODec"));
    EXPECT_EQ(cds.recNo(), 1); // back on the first record
    EXPECT_EQ(ordem(cds), QStringLiteral("321"));
    ORDENA_GRID(&fonte, QStringLiteral("CODIGO"));
    EXPECT_EQ(ordem(cds), QStringLiteral("123"));

    // Another column starts ascending on that one.
    ORDENA_GRID(&fonte, QStringLiteral("NOME"));
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxNOMEAsc"));
    EXPECT_EQ(ordem(cds), QStringLiteral("321"));
    ASSERT_EQ(cds.indexDefs().size(), 2u);
    EXPECT_TRUE(cds.indexDefs()[1].descending);
}

// When the dataset is already ordered by CODIGO through setIndexFieldNames, it counts as
// ascending, so the first click gives "321". When it is ordered by its own PorNome index, the
// click gives ascending "123". A closed dataset or an unknown field adds no index. A null model
// has no expectation beyond returning.
TEST(Funcoes, OrdenaGridOnASortedClosedOrMissingSource)
{
    // Opened sorted by the clicked field: the first click goes straight to descending.
    data::ClientDataSet ordenado = tabela();
    ordenado.setIndexFieldNames(QStringLiteral("CODIGO"));
    ORDENA_GRID(&ordenado, QStringLiteral("CODIGO"));
    EXPECT_EQ(ordem(ordenado), QStringLiteral("321"));

    // An index of the form's own on another field: the clicked column's pair, ascending.
    data::ClientDataSet proprio = tabela();
    proprio.addIndex(QStringLiteral("PorNome"), {QStringLiteral("NOME")});
    proprio.setIndexName(QStringLiteral("PorNome"));
    ORDENA_GRID(&proprio, QStringLiteral("CODIGO"));
    EXPECT_EQ(ordem(proprio), QStringLiteral("123"));

    data::ClientDataSet fechado = tabela();
    fechado.close();
    ORDENA_GRID(&fechado, QStringLiteral("CODIGO"));
    EXPECT_TRUE(fechado.indexDefs().empty());
    ORDENA_GRID(static_cast<data::DataSetModel*>(nullptr), QStringLiteral("CODIGO"));
    data::ClientDataSet semCampo = tabela();
    ORDENA_GRID(&semCampo, QStringLiteral("XYZ"));
    EXPECT_TRUE(semCampo.indexDefs().empty());
}

// The row number and the selected flag choose the cell colour, and the exact values are pinned.
// The window is shown, activated and its events processed so that focus is real. Return moves
// forward and Up moves back, both skipping the NoFocus button. Left is not a move key, so the call
// returns false.
TEST(Funcoes, GridRowColoursAndKeyboardMoves)
{
    EXPECT_EQ(corDaCelula(1, false), QColor(0xEF, 0xEF, 0xE6));
    EXPECT_EQ(corDaCelula(2, false), QColor(0xF7, 0xF7, 0xEF));
    EXPECT_EQ(corDaCelula(2, true), QColor(0xF7, 0xDE, 0x9C));

    coretest::aplicacao();
    QWidget janela;
    janela.setLayout(new QVBoxLayout);
    auto* a = novo<QLineEdit>(janela, "A");
    auto* rotulo = novo<QPushButton>(janela, "SemFoco");
    rotulo->setFocusPolicy(Qt::NoFocus);
    auto* b = novo<QLineEdit>(janela, "B");
    janela.show();
    janela.activateWindow();
    a->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(moverFocoPorTecla(*a, Qt::Key_Return));
    EXPECT_EQ(QApplication::focusWidget(), b);
    EXPECT_TRUE(moverFocoPorTecla(*b, Qt::Key_Up));
    EXPECT_EQ(QApplication::focusWidget(), a);
    EXPECT_FALSE(moverFocoPorTecla(*a, Qt::Key_Left));

    // Installed on the form: one move per key, also from the inner edit of a combo box.
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->addItems({QStringLiteral("X"), QStringLiteral("Y")});
    janela.layout()->addWidget(combo);
    QWidget::setTabOrder(a, combo);
    QWidget::setTabOrder(combo, b);
    combo->show();
    instalarMovimentoTeclado(janela);
    auto tecla = [](int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &e);
    };
    a->setFocus();
    tecla(Qt::Key_Down);
    EXPECT_TRUE(combo->hasFocus());
    tecla(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), b);
    tecla(Qt::Key_Up);
    EXPECT_TRUE(combo->hasFocus());
}

} // namespace

// The row starts with a null DATAREF. The grid is made active, because the Ctrl+V key click and
// the editor's focus need an active window.
TEST(Funcoes, AGridsDateCellTakesThePastedDateItNamesOrNothing)
{
    coretest::aplicacao();
    port::RecordingMessageService mensagens;
    data::ClientDataSet cds({data::integerField(QStringLiteral("CODIGO")),
                             data::typedField(QStringLiteral("DATAREF"), data::FieldType::Date)});
    cds.createDataSet();
    cds.appendRecord({1, db::Value()});
    data::DataSetModel modelo(cds);
    QTableView grade;
    grade.setItemDelegate(novoDelegadoLinhas(&grade));
    grade.setModel(&modelo);
    grade.show();
    QApplication::setActiveWindow(&grade);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grade));
    struct Caso {
        QString colado;
        QDate gravada; // null: refused with a beep, nothing stored
    };
    const Caso casos[] = {
        {QStringLiteral("2012-05-03\n"), QDate(2012, 5, 3)},
        {QStringLiteral("15/3/2019"), QDate(2019, 3, 15)},
        {QStringLiteral("15/03/19"), QDate(2019, 3, 15)},
        {QStringLiteral("2019-15-03"), QDate()},
    };
    // Each case resets the cell to null and clears the beep count, so a refused paste shows a null
    // date rather than the previous case's date. The beeps are checked after the paste and before
    // Return commits the editor. The cases cover an ISO date with a trailing newline, a day/month
    // date without a leading zero, and a two-digit year read as 2019. "2019-15-03" is refused
    // because its month is 15.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.colado.toStdString());
        modelo.setData(modelo.index(0, 1), QVariant());
        mensagens.clear();
        const QModelIndex celula = modelo.index(0, 1);
        grade.setCurrentIndex(celula);
        grade.edit(celula);
        // Opening the editor puts focus on it, so the focused widget must be the delegate's
        // QLineEdit.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QApplication::clipboard()->setText(c.colado);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(mensagens.beeps(), c.gravada.isValid() ? 0 : 1);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(cds.value(QStringLiteral("DATAREF")).toDate(), c.gravada);
    }
}
