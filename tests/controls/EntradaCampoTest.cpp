/*
 * Drives real Qt edits with simulated keys, clipboard pastes, mouse clicks and focus changes to
 * pin down how the input rules behave. limitarEntrada takes a kind, width, decimals and label for
 * a line edit, or a width and label for a plain-text memo, and the tests check which text
 * survives. port::RecordingMessageService collects the warning shown when a paste is cut.
 * limitarPorMascara is checked on digit masks, cursorNaPrimeiraVaga with primeiraPosicaoVazia on
 * where a click puts the cursor, and focarCampo on how a refocused field takes retyped text.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTest>

#include "controls/EntradaCampo.h"
#include "port/MessageService.h"

using namespace controls;

namespace {

// Keys typed one by one into a fresh edit with the rule; the text the edit keeps.
QString digitar(const LimiteEntrada& limite, const QString& teclas)
{
    // A new edit for each call, since a rule already on an edit is kept rather than replaced, as
    // the tests below show.
    QLineEdit e;
    limitarEntrada(e, limite);
    // Each character arrives as its own key event, so a refused key is dropped and typing goes on:
    // "1a2" keeps "12".
    QTest::keyClicks(&e, teclas);
    return e.text();
}

} // namespace

TEST(EntradaCampo, EachKindKeepsOnlyWhatItsColumnHolds)
{
    struct Caso {
        const char* nome;
        LimiteEntrada limite;
        const char* teclas;
        const char* fica;
    };
    // For numbers the width counts integer digits: width 3 keeps "123" of "12345", and "12345,5"
    // keeps "123,5" because the comma and the last 5 come after the refused 4 and 5. In "1,2,3"
    // the second comma is refused and the 3 fills the second decimal, giving "1,23"; "1,999" stops
    // at two decimals.
    const Caso casos[] = {
        {"whole number: letters refused", {.tipo = TipoEntrada::Inteiro, .largura = 10}, "1a2", "12"},
        {"whole number: no sign", {.tipo = TipoEntrada::Inteiro, .largura = 10}, "-7", "7"},
        {"whole number: its digits", {.tipo = TipoEntrada::Inteiro, .largura = 3}, "12345", "123"},
        {"amount: Brazilian form", {.tipo = TipoEntrada::Valor, .largura = 13, .decimais = 2}, "-1.500,75",
         "-1.500,75"},
        {"amount: a letter refused", {.tipo = TipoEntrada::Valor, .largura = 13, .decimais = 2}, "12a,5", "12,5"},
        {"amount: the column's decimals", {.tipo = TipoEntrada::Valor, .largura = 13, .decimais = 2}, "1,999",
         "1,99"},
        {"amount: one comma", {.tipo = TipoEntrada::Valor, .largura = 13, .decimais = 2}, "1,2,3", "1,23"},
        {"amount: its integer digits", {.tipo = TipoEntrada::Valor, .largura = 3, .decimais = 2}, "12345,5",
         "123,5"},
        {"amount: its integer digits typed without points",
         {.tipo = TipoEntrada::Valor, .largura = 13, .decimais = 2}, "99999999999999999,5", "9999999999999,5"},
        {"amount: no minus where none", {.tipo = TipoEntrada::Valor, .decimais = 2, .negativo = false}, "-3",
         "3"},
        {"text: the width", {.tipo = TipoEntrada::Texto, .largura = 5}, "ABCDEFG", "ABCDE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(digitar(c.limite, QString::fromUtf8(c.teclas)), QString::fromUtf8(c.fica));
    }
}

TEST(EntradaCampo, AFormsOwnRuleStays)
{
    QLineEdit e;
    e.setMaxLength(2);
    // Parented to the edit so it is deleted with it; the later calls must leave this very object,
    // and the maxLength of 2, in place.
    auto* proprio = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Z]*")), &e);
    e.setValidator(proprio);
    limitarEntrada(e, {.tipo = TipoEntrada::Inteiro, .largura = 10});
    EXPECT_EQ(e.validator(), proprio);
    limitarEntrada(e, {.tipo = TipoEntrada::Texto, .largura = 60});
    EXPECT_EQ(e.maxLength(), 2);
}

TEST(EntradaCampo, APasteThatIsNoNumberIsRefusedWhole)
{
    QLineEdit e;
    limitarEntrada(e, {.tipo = TipoEntrada::Valor, .largura = 13, .decimais = 2});
    QTest::keyClicks(&e, QStringLiteral("10"));
    // A paste is judged as a whole: "x5" leaves "10" untouched instead of keeping its digit, while
    // ",25" completes a valid amount.
    QApplication::clipboard()->setText(QStringLiteral("x5"));
    e.paste();
    EXPECT_EQ(e.text(), QStringLiteral("10"));
    QApplication::clipboard()->setText(QStringLiteral(",25"));
    e.paste();
    EXPECT_EQ(e.text(), QStringLiteral("10,25"));
}

TEST(EntradaCampo, APasteKeepsWhatFitsTheWidthAndSaysSoButTheProgramsTextIsNeverCut)
{
    const QString aviso = QStringLiteral("O Campo \"Nome do Conselho\" aceita no máximo 5 caracteres!!");
    struct Caso {
        const char* nome;
        const char* antes; // typed first
        int inicio;        // the selection (or the cursor) when the text comes
        int selecionados;
        const char* colado; // pasted; empty: "teclas" typed
        const char* teclas;
        const char* fica;
        bool avisa;
    };
    // A paste keeps text up to the width and drops the rest with a warning: "AB" plus "CDEFG"
    // keeps "ABCDE". Over the selection "BC" of "ABCDE" two places free up, so "XYZW" gives
    // "AXYDE"; in the middle of "AB" three fit, giving "AXYZB". A paste into a full field changes
    // nothing but still warns, while keys beyond the width are refused silently.
    const Caso casos[] = {
        {"a paste that fits", "AB", 2, 0, "CDE", "", "ABCDE", false},
        {"a paste cut at the width", "AB", 2, 0, "CDEFG", "", "ABCDE", true},
        {"a paste into a full field", "ABCDE", 1, 0, "XY", "", "ABCDE", true},
        {"a paste over a selection", "ABCDE", 1, 2, "XYZW", "", "AXYDE", true},
        {"a paste in the middle", "AB", 1, 0, "XYZW", "", "AXYZB", true},
        {"keys beyond the width", "ABCD", 4, 0, "", "EF", "ABCDE", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh recorder for each case, so texts() holds only that case's warning.
        port::RecordingMessageService mensagens;
        QLineEdit e;
        limitarEntrada(
            e, {.tipo = TipoEntrada::Texto, .largura = 5, .rotulo = QStringLiteral("Nome do Conselho")});
        QTest::keyClicks(&e, QString::fromUtf8(c.antes));
        e.setSelection(c.inicio, c.selecionados);
        if (c.selecionados == 0)
            e.setCursorPosition(c.inicio);
        if (*c.colado) {
            QApplication::clipboard()->setText(QString::fromUtf8(c.colado));
            // Ctrl+V goes through the key path, while the checks further down call paste()
            // directly, so both routes are covered.
            QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(&e, QString::fromUtf8(c.teclas));
        }
        // Lets any work the paste queued finish before the text and messages are read.
        QApplication::processEvents();
        EXPECT_EQ(e.text(), QString::fromUtf8(c.fica));
        EXPECT_EQ(mensagens.texts(), c.avisa ? QStringList{aviso} : QStringList{});
    }
    // A text the program puts there stays whole and says nothing: the save judges it.
    port::RecordingMessageService mensagens;
    QLineEdit e;
    limitarEntrada(e, {.tipo = TipoEntrada::Texto, .largura = 5});
    e.setText(QStringLiteral("ABCDEFGH"));
    QApplication::processEvents();
    EXPECT_EQ(e.text(), QStringLiteral("ABCDEFGH"));
    EXPECT_TRUE(mensagens.texts().isEmpty());
    // Without a label the field is named by the edit.
    e.setObjectName(QStringLiteral("edtNome"));
    // Emptied so the whole six-character paste meets a blank field and only its first five stay.
    e.clear();
    QApplication::clipboard()->setText(QStringLiteral("123456"));
    e.paste();
    QApplication::processEvents();
    EXPECT_EQ(e.text(), QStringLiteral("12345"));
    EXPECT_EQ(mensagens.texts(),
              QStringList{QStringLiteral("O Campo \"edtNome\" aceita no máximo 5 caracteres!!")});
}

TEST(EntradaCampo, DigitMaskTakesDigitsAndItsLiteralsUpToItsLength)
{
    struct Caso {
        const char* mascara;
        const char* teclas;
        const char* fica;
    };
    // Keys beyond the mask's length are refused, so "78000-0001" stops at "78000-000", and a
    // letter is dropped while later digits go on. A typed "-" or "." stands where the mask has
    // that literal. In "!99999999999/9999" the slash is taken after only two digits. The kept text
    // holds no blanks, only what was typed.
    const Caso casos[] = {
        {"99999-999", "78000-0001", "78000-000"},
        {"99999-999", "7800a0", "78000"},
        {"999.999.999-99;1;_", "529.982.247-25", "529.982.247-25"},
        {"99;1;_", "1x23", "12"},
        {"!99999999999/9999;1;_", "12/2019", "12/2019"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mascara);
        QLineEdit e;
        limitarPorMascara(e, QString::fromUtf8(c.mascara));
        QTest::keyClicks(&e, QString::fromUtf8(c.teclas));
        EXPECT_EQ(e.text(), QString::fromUtf8(c.fica));
    }
    QLineEdit letras;
    limitarPorMascara(letras, QStringLiteral(">LL"));
    EXPECT_EQ(letras.validator(), nullptr); // not a digit mask: left alone
}

TEST(EntradaCampo, MemoRefusesWhatGoesBeyondItsWidth)
{
    QPlainTextEdit m;
    limitarEntrada(m, 5);
    QTest::keyClicks(&m, QStringLiteral("ABCDEFG"));
    EXPECT_EQ(m.toPlainText(), QStringLiteral("ABCDE"));
    m.moveCursor(QTextCursor::Start);
    // Refused at the start too: the width holds wherever the cursor stands.
    QTest::keyClicks(&m, QStringLiteral("Z"));
    EXPECT_EQ(m.toPlainText(), QStringLiteral("ABCDE"));
}

TEST(EntradaCampo, AMemoKeepsWhatFitsOfAPasteAndSaysSo)
{
    port::RecordingMessageService mensagens;
    QPlainTextEdit m;
    limitarEntrada(m, 5, QStringLiteral("Observação"));
    QTest::keyClicks(&m, QStringLiteral("AB"));
    QApplication::clipboard()->setText(QStringLiteral("CDEFG"));
    // Only "CDE" of "CDEFG" fits next to "AB", and the warning names the field by the label given.
    m.paste();
    QApplication::processEvents();
    EXPECT_EQ(m.toPlainText(), QStringLiteral("ABCDE"));
    EXPECT_EQ(mensagens.texts(),
              QStringList{QStringLiteral("O Campo \"Observação\" aceita no máximo 5 caracteres!!")});
    // A key beyond the width is only refused.
    mensagens.clear();
    QTest::keyClicks(&m, QStringLiteral("Z"));
    QApplication::processEvents();
    EXPECT_EQ(m.toPlainText(), QStringLiteral("ABCDE"));
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

TEST(EntradaCampo, AMemoAskedAgainKeepsItsFirstWidth)
{
    // A register's dataset is opened again and again: its memos keep the one rule they got.
    QPlainTextEdit m;
    limitarEntrada(m, 5);
    // The second call with width 3 has no effect; five characters still fit.
    limitarEntrada(m, 3);
    QTest::keyClicks(&m, QStringLiteral("ABCDEFG"));
    EXPECT_EQ(m.toPlainText(), QStringLiteral("ABCDE"));
}

TEST(EntradaCampo, AClickBeyondWhatIsTypedTypesAtTheFirstEmptyPosition)
{
    QWidget janela;
    auto* e = new QLineEdit(&janela);
    e->setInputMask(QStringLiteral("99/99/9999"));
    // Wide enough that a click four pixels from the right edge falls past any typed text.
    e->resize(200, 24);
    cursorNaPrimeiraVaga(*e);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));

    EXPECT_EQ(primeiraPosicaoVazia(*e), 0);
    // Nothing is typed yet, so a click at the far right lands at position 0.
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
    EXPECT_EQ(e->cursorPosition(), 0);
    QTest::keyClicks(e, QStringLiteral("1503"));
    // "15/03/" is six characters, so the first empty place is 6. Once the field is full it is 10,
    // the text's length, and an edit without a mask reports -1.
    EXPECT_EQ(primeiraPosicaoVazia(*e), 6);
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
    EXPECT_EQ(e->cursorPosition(), 6);
    QTest::keyClicks(e, QStringLiteral("2019"));
    EXPECT_EQ(e->text(), QStringLiteral("15/03/2019"));
    EXPECT_EQ(primeiraPosicaoVazia(*e), 10);

    // A click inside what is typed stays where it lands.
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(2, e->height() / 2));
    EXPECT_EQ(e->cursorPosition(), 0);

    QLineEdit semMascara;
    EXPECT_EQ(primeiraPosicaoVazia(semMascara), -1);
}

TEST(EntradaCampo, AFieldTheProgramFocusesTakesWhatIsTypedAgainWhole)
{
    // A message refused the field's value and the program put the focus back on it: the clerk
    // types the value again, as the message asks, and that is what the field then holds.
    // Tab keeps Qt's way: a mask types from its start, a plain edit is selected whole.
    struct Caso {
        const char* nome;
        const char* mascara;
        const char* antes;
        Qt::FocusReason motivo;
        const char* digitado;
        const char* depois;
    };
    // With focarCampo, "12/05/    " followed by "28022019" gives "28/02/2019", and "123456" is
    // replaced entirely by "52998224725", so the old value never mixes with the new. With Tab, the
    // masked date is typed over from its start and the plain edit's whole text gives way to "789".
    const Caso casos[] = {
        {"half a date", "99/99/9999", "12/05/    ", Qt::OtherFocusReason, "28022019", "28/02/2019"},
        {"an impossible date", "99/99/9999", "31/02/2019", Qt::OtherFocusReason, "28022019", "28/02/2019"},
        {"an empty date", "99/99/9999", "", Qt::OtherFocusReason, "10122018", "10/12/2018"},
        {"month and year", "99/9999", "03/2  ", Qt::OtherFocusReason, "032019", "03/2019"},
        {"a code without a mask", "", "123456", Qt::OtherFocusReason, "52998224725", "52998224725"},
        {"Tab into half a date", "99/99/9999", "15/03/    ", Qt::TabFocusReason, "10122018", "10/12/2018"},
        {"Tab into a plain edit", "", "123456", Qt::TabFocusReason, "789", "789"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QWidget janela;
        // A second edit takes the focus first, so focusing e below is a real focus change.
        auto* outra = new QLineEdit(&janela);
        auto* e = new QLineEdit(&janela);
        e->move(0, 30);
        if (*c.mascara)
            e->setInputMask(QString::fromLatin1(c.mascara));
        cursorNaPrimeiraVaga(*e);
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        QApplication::setActiveWindow(&janela);
        outra->setFocus();
        // The value is set while the other edit holds the focus.
        e->setText(QString::fromLatin1(c.antes));
        if (c.motivo == Qt::OtherFocusReason)
            focarCampo(*e);
        else
            e->setFocus(c.motivo);
        ASSERT_TRUE(e->hasFocus());
        QTest::keyClicks(e, QString::fromLatin1(c.digitado));
        EXPECT_EQ(e->text(), QString::fromLatin1(c.depois));
    }
}

TEST(EntradaCampo, TheWindowsOrAPopupsReturnLeavesTheCursorWhereItWas)
{
    // A digit of "12/05/2019" deleted and the cursor left in the year: whatever takes the focus
    // away for a while, the next key lands where the clerk left the cursor.
    enum class Volta { Janela, Menu };
    for (const Volta volta : {Volta::Janela, Volta::Menu}) {
        SCOPED_TRACE(volta == Volta::Janela ? "window" : "popup");
        QWidget janela;
        auto* e = new QLineEdit(&janela);
        e->setInputMask(QStringLiteral("99/99/9999"));
        cursorNaPrimeiraVaga(*e);
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        QApplication::setActiveWindow(&janela);
        focarCampo(*e);
        QTest::keyClicks(e, QStringLiteral("12052019"));
        // Position 5 is just after "12/05"; Backspace blanks that 5, leaving the single space the
        // mask shows as its blank.
        e->setCursorPosition(5);
        QTest::keyClick(e, Qt::Key_Backspace);
        ASSERT_EQ(e->displayText().count(u' '), 1);
        // The cursor goes into the year, away from the blank at position 4, so the check below
        // tells the two places apart.
        e->setCursorPosition(8);

        if (volta == Volta::Janela) {
            QWidget outraJanela;
            outraJanela.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&outraJanela));
            // Activating another window takes the focus from e; reactivating the first must give
            // it back with the cursor untouched.
            QApplication::setActiveWindow(&outraJanela);
            ASSERT_FALSE(e->hasFocus());
            outraJanela.hide();
            QApplication::setActiveWindow(&janela);
        } else {
            QMenu menu;
            menu.addAction(QStringLiteral("Copiar"));
            menu.popup(e->mapToGlobal(QPoint(2, 2)));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
            menu.close();
        }
        QApplication::processEvents();
        ASSERT_TRUE(e->hasFocus());
        EXPECT_EQ(e->cursorPosition(), 8);
        EXPECT_FALSE(e->hasSelectedText());
        // And a selection the clerk made stays the same way.
        e->setSelection(6, 4);
        // With no active window the edit loses focus without any other window in between.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&janela);
        QApplication::processEvents();
        EXPECT_EQ(e->selectedText(), QStringLiteral("2019"));
    }
}
