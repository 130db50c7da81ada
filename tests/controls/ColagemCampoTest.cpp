/*
 * Tests the paste and save rules of the controls layer. textoColavel decides what a clipboard text
 * keeps, and every paste path applies that decision: Ctrl+V, Shift+Insert, the context menu and a
 * drop, into line edits, number and date edits, memos and the toolkit's date edit; a refusal
 * leaves the field as it was and only beeps. At save time, texts are composed and then searched
 * for the first character that the code page or a one-line field cannot hold. That character is
 * named by its code and its place, and the field is named by its accessible name, its buddy or
 * neighbouring label, or its object name. Focus then moves to the field and brings forward the
 * tabs that hold it, while texts marked as read are judged only once they change.
 * RecordingMessageService captures beeps and message texts, so each test counts them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

#include "controls/ColagemCampo.h"
#include "controls/EDBNum.h"
#include "controls/EDateEd.h"
#include "controls/EntradaCampo.h"
#include "db/Connection.h"
#include "port/MessageService.h"
#include "support/MenuDeContexto.h"
#include "support/PrintQt.h"
#include "ValorDataDataSet.h"

using namespace controls;

namespace {

// A window's save to a WIN1252 database: a connection never attached keeps the code page's rule.
bool conferirCaracteres(QWidget& janela)
{
    // Default-constructed and never opened, so every call here judges text by the same code page
    // rule.
    const db::Connection win1252;
    return controls::conferirCaracteres(janela, win1252);
}

// A window with its edits shown and active.
class Janela {
public:
    // The layout is owned by m_janela, and add() reparents each widget to it, so they are all
    // deleted with the window.
    Janela() { m_layout = new QVBoxLayout(&m_janela); }
    template <typename T> T* add(T* w)
    {
        w->setParent(&m_janela);
        m_layout->addWidget(w);
        return w;
    }
    void mostrar()
    {
        m_janela.show();
        QApplication::setActiveWindow(&m_janela);
        // The window must be active because the simulated key clicks and focus changes only reach
        // widgets in an active window; the ASSERT ends only this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_janela));
    }
    QWidget& janela() { return m_janela; }

private:
    QWidget m_janela;
    QVBoxLayout* m_layout = nullptr;
};

} // namespace

TEST(ColagemCampo, ACopiedCellLosesItsLineEndAndSeveralCellsAreRefused)
{
    struct Caso {
        const char* nome;
        QString colado;
        bool memo;
        std::optional<QString> fica;
    };
    // Exactly one trailing line end (LF, CRLF or a lone CR) is dropped. A tab, a second line, an
    // empty line after the cell, or any other C0 or C1 control refuses the whole text (nullopt).
    // No-break space, soft hyphen, curly quotes, en dash and euro pass unchanged. With memo true,
    // every line end is kept, but a tab is still refused.
    const Caso casos[] = {
        {"a cell from Calc", QStringLiteral("ANA PASTE\n"), false, QStringLiteral("ANA PASTE")},
        {"a cell from Excel", QStringLiteral("1.234,56\r\n"), false, QStringLiteral("1.234,56")},
        {"a lone CR", QStringLiteral("78000-000\r"), false, QStringLiteral("78000-000")},
        {"no line end", QStringLiteral("MARIA"), false, QStringLiteral("MARIA")},
        {"two cells of a row", QStringLiteral("ANA\tBETA\n"), false, std::nullopt},
        {"three cells of a column", QStringLiteral("A\nB\nC\n"), false, std::nullopt},
        {"a cell and an empty line", QStringLiteral("ANA\n\n"), false, std::nullopt},
        {"another control character",
         QStringLiteral("AN\x01"
                        "A"),
         false, std::nullopt},
        {"a C1 control character", QStringLiteral("AN") + QChar(0x85) + QStringLiteral("A"), false,
         std::nullopt},
        {"characters the code page holds stay", QStringLiteral("A\u00A0B\u00AD\u201Cc\u201D \u2013 \u20AC\n"),
         false, QStringLiteral("A\u00A0B\u00AD\u201Cc\u201D \u2013 \u20AC")},
        {"a memo keeps its lines", QStringLiteral("LINHA 1\r\nLINHA 2\n"), true,
         QStringLiteral("LINHA 1\r\nLINHA 2\n")},
        {"a tab in a memo", QStringLiteral("A\tB"), true, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // textoColavel returns the text to insert, or nullopt when the paste is refused.
        EXPECT_EQ(textoColavel(c.colado, c.memo), c.fica);
    }
}

TEST(ColagemCampo, EveryWayOfPastingFollowsTheRuleAndARefusalBeeps)
{
    port::RecordingMessageService mensagens;
    QLineEdit valor;
    // A value edit with width 13 and 2 decimals; once the line end is dropped, "1.234,56"
    // satisfies its own validator, so no beep is recorded.
    limitarEntrada(valor, {.tipo = TipoEntrada::Valor, .largura = 13, .decimais = 2});
    valor.show();
    valor.setFocus();
    QApplication::clipboard()->setText(QStringLiteral("1.234,56\n"));
    QTest::keyClick(&valor, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(valor.text(), QStringLiteral("1.234,56"));
    EXPECT_EQ(mensagens.beeps(), 0);

    // The edit's own rule still refuses another magnitude: the field keeps its text and beeps.
    valor.selectAll();
    // Shift+Insert goes through the same rule as Ctrl+V. The text passes the paste rule, but the
    // edit's validator rejects it, so the selected text stays and the beep count reaches 1.
    QApplication::clipboard()->setText(QStringLiteral("1,234.56\n"));
    QTest::keyClick(&valor, Qt::Key_Insert, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(valor.text(), QStringLiteral("1.234,56"));
    EXPECT_EQ(mensagens.beeps(), 1);

    // Several cells are refused before the edit sees them.
    QLineEdit texto;
    // This edit has no input limit, only the paste rule, so the two cells are refused before
    // insertion and "ANTES" remains.
    regrarColagem(texto);
    texto.setText(QStringLiteral("ANTES"));
    QApplication::clipboard()->setText(QStringLiteral("ANA\tBETA\n"));
    QTest::keyClick(&texto, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(texto.text(), QStringLiteral("ANTES"));
    EXPECT_EQ(mensagens.beeps(), 2);

    // A memo keeps the lines and refuses a tab.
    QPlainTextEdit memo;
    regrarColagem(memo);
    QApplication::clipboard()->setText(QStringLiteral("LINHA 1\nLINHA 2"));
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("LINHA 1\nLINHA 2"));
    QApplication::clipboard()->setText(QStringLiteral("\tLINHA 3"));
    QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("LINHA 1\nLINHA 2"));
    // Beeps accumulate across the whole test, one per refusal, and no refusal produces a message
    // text.
    EXPECT_EQ(mensagens.beeps(), 3);
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

TEST(ColagemCampo, ACharacterTheDatabaseLacksIsNamedWithItsCodeAndPlace)
{
    struct Caso {
        QString texto;
        int posicao; // 0: none
        QString descrito{};
    };
    // Positions are 1-based characters, and a code point outside the basic plane counts as one
    // ("AB" plus an emoji gives 3). Zero-width and thin spaces are described by their code alone,
    // while visible characters are quoted before the code. The last row holds only characters the
    // code page stores, so nothing is found.
    const Caso casos[] = {
        {QStringLiteral("MARIA\u200BXAVIER"), 6, QStringLiteral("U+200B")},
        {QStringLiteral("-\u2212"), 2, QStringLiteral("\"\u2212\" (U+2212)")},
        {QStringLiteral("1\u20092"), 2, QStringLiteral("U+2009")},
        {QStringLiteral("AB\U0001F600"), 3, QStringLiteral("\"\U0001F600\" (U+1F600)")},
        {QStringLiteral("KAYA\u015F"), 5, QStringLiteral("\"\u015F\" (U+015F)")},
        {QStringLiteral("\u00E9\u0151"), 2, QStringLiteral("\"\u0151\" (U+0151)")},
        {QStringLiteral("JOS\u00C9\u00A0\u00AD\u201C\u201D\u2013\u2014\u20AC\u0160"), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        // false checks the text as a one-line field rather than a memo.
        const std::optional<port::CharNotInWin1252> achado = port::firstCharNotStorable(c.texto, false);
        if (c.posicao == 0) {
            EXPECT_FALSE(achado.has_value());
            continue;
        }
        ASSERT_TRUE(achado.has_value());
        EXPECT_EQ(achado->position, c.posicao);
        EXPECT_EQ(descreverCaractere(achado->codePoint), c.descrito);
    }
    // The message is built from the field name and the found character {code point, position};
    // "\r" joins its two sentences.
    EXPECT_EQ(recusaCaractere(QStringLiteral("Mãe"), {0x200B, 6}).text,
              QStringLiteral("O Campo \"Mãe\" contém o caractere U+200B na posição 6, que o banco de dados "
                             "não aceita!!\rApague-o ou troque-o e confirme novamente."));
}

TEST(ColagemCampo, TheContextMenusPasteFollowsTheRuleInEveryEditAndEitherLanguage)
{
    // Runs once in English and once with the toolkit's Brazilian Portuguese translations
    // installed, because the menu entry is found by its translated label.
    for (const bool portugues : {false, true}) {
        SCOPED_TRACE(portugues ? "pt_BR" : "en");
        QTranslator traducao;
        if (portugues) {
            ASSERT_TRUE(traducao.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                                      QStringLiteral("_"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
            QCoreApplication::installTranslator(&traducao);
        }
        const QString rotulo = portugues ? QStringLiteral("Colar") : QStringLiteral("Paste");
        port::RecordingMessageService mensagens;
        // The number edit is bound to VALOR of a data set put in edit state, as on a form being
        // edited.
        data::ClientDataSet ds = controlstest::valorDataDataSet(u"12.34", QDate(2019, 3, 1));
        ds.edit(); // the form is in its edit look
        Janela j;
        auto* texto = j.add(new QLineEdit);
        regrarColagem(*texto);
        auto* valor = j.add(new TEvDBNumEdit);
        valor->setDataSource(&ds);
        valor->setDataField(QStringLiteral("VALOR"));
        auto* data = j.add(new TEvDateEdit);
        auto* memo = j.add(new QPlainTextEdit);
        regrarColagem(*memo);
        j.mostrar();

        texto->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("PAI MENU\n"));
        // Opens the widget's context menu and triggers the entry whose label is rotulo.
        testsupport::clicarNoMenuDeContexto(texto, rotulo);
        EXPECT_EQ(texto->text(), QStringLiteral("PAI MENU"));
        texto->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("CONJ\tTAB"));
        // A tab in the clipboard is refused through the menu as well: the text stays "PAI MENU"
        // and one beep is recorded.
        testsupport::clicarNoMenuDeContexto(texto, rotulo);
        EXPECT_EQ(texto->text(), QStringLiteral("PAI MENU"));
        EXPECT_EQ(mensagens.beeps(), 1);

        // The number edit's menu pastes as its Ctrl+V does, never Qt's own paste.
        valor->setFocus();
        // For each clipboard text, the keyboard result is recorded first; the edit is then reset
        // to "1" and pasted through the menu, which must give the same text. The tabbed text is
        // refused both ways, so the menu paste leaves "1" and adds exactly one beep.
        for (const QString& numero : {QStringLiteral("1.234,56\r\n"), QStringLiteral("56\t78")}) {
            SCOPED_TRACE(numero.toStdString());
            QApplication::clipboard()->setText(numero);
            valor->selectAll();
            QTest::keyClick(valor, Qt::Key_V, Qt::ControlModifier);
            const QString teclado = valor->text();
            const int bipes = mensagens.beeps();
            EXPECT_FALSE(teclado.contains(u'\n') || teclado.contains(u'\t'));
            valor->setText(QStringLiteral("1"));
            valor->selectAll();
            testsupport::clicarNoMenuDeContexto(valor, rotulo);
            EXPECT_EQ(valor->text(), numero.contains(u'\t') ? QStringLiteral("1") : teclado);
            EXPECT_EQ(mensagens.beeps() - bipes, numero.contains(u'\t') ? 1 : 0);
        }
        // Resets the count so that the memo's tab refusal below is the only beep checked at the
        // end of the iteration.
        mensagens.clear();

        data->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("2012-05-03\n"));
        testsupport::clicarNoMenuDeContexto(data, rotulo);
        // The ISO text arrives through the menu and is shown as dd/MM/yyyy, and DateValue holds
        // the same date.
        EXPECT_EQ(data->text(), QStringLiteral("03/05/2012"));
        EXPECT_EQ(data->DateValue(), QDate(2012, 5, 3));

        memo->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("LINHA 1\nLINHA 2"));
        testsupport::clicarNoMenuDeContexto(memo, rotulo);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("LINHA 1\nLINHA 2"));
        QApplication::clipboard()->setText(QStringLiteral("A\tB"));
        testsupport::clicarNoMenuDeContexto(memo, rotulo);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("LINHA 1\nLINHA 2"));
        EXPECT_EQ(mensagens.beeps(), 1);
        EXPECT_TRUE(mensagens.texts().isEmpty());
        // Removed before traducao is destroyed at the end of the iteration, so the English pass is
        // never affected.
        if (portugues)
            QCoreApplication::removeTranslator(&traducao);
    }
}

TEST(ColagemCampo, APastedDateIsTheDateItNamesOrNothing)
{
    struct Caso {
        QString colado;
        QString fica; // empty: refused with a beep, the field as it was
    };
    // Accepted: day first with /, . or - and one- or two-digit parts, where "15/03/19" becomes
    // 2019; ISO with the year first; a trailing valid time; surrounding spaces and line end; and
    // eight bare digits read as day, month, year. Refused: month 15, 29 February 2019, a missing
    // year, hour 25, mixed separators, month and year alone, a number, and two cells.
    const Caso casos[] = {
        {QStringLiteral("2012-05-03"), QStringLiteral("03/05/2012")},
        {QStringLiteral("15/3/2019"), QStringLiteral("15/03/2019")},
        {QStringLiteral("15/03/19"), QStringLiteral("15/03/2019")},
        {QStringLiteral("2019-03-15"), QStringLiteral("15/03/2019")},
        {QStringLiteral("15.03.2019"), QStringLiteral("15/03/2019")},
        {QStringLiteral("15-03-2019"), QStringLiteral("15/03/2019")},
        {QStringLiteral("5/3/2019"), QStringLiteral("05/03/2019")},
        {QStringLiteral("15/03/2019 00:00:00"), QStringLiteral("15/03/2019")},
        {QStringLiteral("2019-03-15T14:30"), QStringLiteral("15/03/2019")},
        {QStringLiteral(" 15/03/2019\r\n"), QStringLiteral("15/03/2019")},
        {QStringLiteral("15032019"), QStringLiteral("15/03/2019")}, // digits alone: as typed
        {QStringLiteral("2019-15-03"), {}},
        {QStringLiteral("2019-02-29"), {}},
        {QStringLiteral("15/03"), {}},
        {QStringLiteral("15/03/2019 25:00"), {}},
        {QStringLiteral("15/03-2019"), {}},
        {QStringLiteral("03.2019"), {}},
        {QStringLiteral("1.234,56"), {}},
        {QStringLiteral("15/03/2019\t16/03/2019"), {}},
    };
    port::RecordingMessageService mensagens;
    Janela j;
    auto* mascarada = j.add(new QLineEdit);
    // A plain QLineEdit with a date mask gets the rule from regrarColagem, while TEvDateEdit
    // receives no such call here and applies it itself.
    mascarada->setInputMask(QStringLiteral("99/99/9999"));
    regrarColagem(*mascarada);
    auto* edicao = j.add(new TEvDateEdit);
    j.mostrar();
    const QDate antes(2001, 1, 1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.colado.toStdString());
        QApplication::clipboard()->setText(c.colado);
        for (QLineEdit* e : {mascarada, static_cast<QLineEdit*>(edicao)}) {
            SCOPED_TRACE(e == mascarada ? "masked edit" : "date edit");
            e->setFocus();
            // Each attempt starts from "01/01/2001" with the cursor at 0, and an accepted paste
            // must leave exactly the named date as the whole text.
            e->setText(QStringLiteral("01/01/2001"));
            e->setCursorPosition(0);
            mensagens.clear();
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            QApplication::processEvents();
            EXPECT_EQ(e->text(), c.fica.isEmpty() ? QStringLiteral("01/01/2001") : c.fica);
            EXPECT_EQ(mensagens.beeps(), c.fica.isEmpty() ? 1 : 0);
        }
        // The date edit's DateValue follows its text: the pasted date, or 2001-01-01 after a
        // refusal.
        EXPECT_EQ(edicao->DateValue(),
                  c.fica.isEmpty() ? antes : QDate::fromString(c.fica, QStringLiteral("dd/MM/yyyy")));
    }

    // A date dropped on a date edit is a date pasted.
    QMimeData arrastado;
    arrastado.setText(QStringLiteral("2012-05-03"));
    const QPointF ponto(edicao->rect().center());
    // The drop is simulated by a drag-enter followed by a drop at the edit's centre, and the
    // dropped ISO text is judged as a paste.
    QDragEnterEvent entrada(ponto.toPoint(), Qt::CopyAction, &arrastado, Qt::LeftButton, {});
    QApplication::sendEvent(edicao, &entrada);
    QDropEvent soltura(ponto, Qt::CopyAction, &arrastado, Qt::LeftButton, {});
    QApplication::sendEvent(edicao, &soltura);
    EXPECT_EQ(edicao->text(), QStringLiteral("03/05/2012"));
}

TEST(ColagemCampo, TextIsTakenInComposedAndARefusedCharacterIsPlacedWhereTheClerkLooks)
{
    port::RecordingMessageService mensagens;
    // Pasted: an accent copied as a letter and a combining mark is the one letter.
    QLineEdit nome;
    // The line end is dropped, and each letter followed by a combining mark becomes the single
    // precomposed letter, so "e" plus an acute becomes "é" and "a" plus a tilde becomes "ã".
    regrarColagem(nome);
    QApplication::clipboard()->setText(QStringLiteral("Jose\u0301 Sa\u0303o\n"));
    QTest::keyClick(&nome, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(nome.text(), QStringLiteral("Jos\u00E9 S\u00E3o"));
    EXPECT_EQ(mensagens.beeps(), 0);

    struct Caso {
        const char* nome;
        QString texto;
        bool memo;
        QString mensagem; // empty: stored
    };
    // The ending tells who refuses: the database for characters outside the code page, including
    // the C1 control 0x85, or a one-line field for line ends, tabs and other C0 controls.
    const QString banco =
        QStringLiteral(", que o banco de dados não aceita!!\rApague-o ou troque-o e confirme novamente.");
    const QString linha = QStringLiteral(
        ", que um campo de uma linha não aceita!!\rApague-o ou troque-o e confirme novamente.");
    const Caso casos[] = {
        {"a line end in a line edit", QStringLiteral("PAI\nMENU"), false,
         QStringLiteral("O Campo \"X\" contém o caractere U+000A (quebra de linha) na posição 4") + linha},
        {"a tab in a line edit", QStringLiteral("A\tB"), false,
         QStringLiteral("O Campo \"X\" contém o caractere U+0009 (tabulação) na posição 2") + linha},
        {"a bell in a line edit", QStringLiteral("AB\x07"), false,
         QStringLiteral("O Campo \"X\" contém o caractere U+0007 na posição 3") + linha},
        {"a C1 control the code page lacks", QStringLiteral("A") + QChar(0x85), false,
         QStringLiteral("O Campo \"X\" contém o caractere U+0085 na posição 2") + banco},
        {"a letter the code page lacks", QStringLiteral("KAYA\u015F"), false,
         QStringLiteral("O Campo \"X\" contém o caractere \"\u015F\" (U+015F) na posição 5") + banco},
        {"on a memo's second line", QStringLiteral("FALTOU O EXTRATO\nDE\u015F"), true,
         QStringLiteral("O Campo \"X\" contém o caractere \"\u015F\" (U+015F) na linha 2, posição 3") +
             banco},
        {"after a memo's CRLF", QStringLiteral("A\r\nB\r\nC\u200B"), true,
         QStringLiteral("O Campo \"X\" contém o caractere U+200B na linha 3, posição 2") + banco},
        {"after a character of two halves", QStringLiteral("\U0001F600\u200B"), true,
         QStringLiteral("O Campo \"X\" contém o caractere \"\U0001F600\" (U+1F600) na linha 1, posição 1") +
             banco},
        {"a memo keeps its lines and tabs", QStringLiteral("A\r\nB\tC\n"), true, {}},
        {"composed, the code page holds it", QStringLiteral("Jose\u0301"), false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Composed first, as a save does, so "Jose" plus an acute becomes "José", which the code
        // page holds.
        const QString texto = textoComposto(c.texto);
        // The second argument marks a memo, which allows line ends and tabs.
        const std::optional<port::CharNotInWin1252> achado = port::firstCharNotStorable(texto, c.memo);
        if (c.mensagem.isEmpty()) {
            EXPECT_FALSE(achado.has_value());
            continue;
        }
        ASSERT_TRUE(achado.has_value());
        EXPECT_EQ(recusaCaractere(QStringLiteral("X"), *achado).text, c.mensagem);
    }
}

TEST(ColagemCampo, AWindowsSaveComposesItsTextsAndNamesAFieldByItsOwnName)
{
    port::RecordingMessageService mensagens;
    Janela j;
    auto* rotulo = j.add(new QLabel(QStringLiteral("Nome:")));
    auto* nome = j.add(new QLineEdit);
    // Both fields carry the buddy label "Nome:". The second also has an accessible name, and the
    // message below shows that name rather than the label.
    rotulo->setBuddy(nome);
    auto* outro = j.add(new QLineEdit);
    auto* rotuloOutro = j.add(new QLabel(QStringLiteral("Nome:")));
    rotuloOutro->setBuddy(outro);
    outro->setAccessibleName(QStringLiteral("Nome da Assinatura da Direita"));
    auto* memo = j.add(new QPlainTextEdit);
    memo->setAccessibleName(QStringLiteral("Observação"));
    j.mostrar();

    // Decomposed texts are composed in place by the check, which then passes with no message.
    nome->setText(QStringLiteral("JOSE\u0301"));
    memo->setPlainText(QStringLiteral("SA\u0303O\nPAULO"));
    EXPECT_TRUE(conferirCaracteres(j.janela()));
    EXPECT_EQ(nome->text(), QStringLiteral("JOS\u00C9"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("S\u00C3O\nPAULO"));

    // The tab at position 4 of a one-line field fails the check; the message names the field and
    // focus moves to it.
    outro->setText(QStringLiteral("ANA\tKAYA"));
    EXPECT_FALSE(conferirCaracteres(j.janela()));
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral(
                                     "O Campo \"Nome da Assinatura da Direita\" contém o caractere U+0009 "
                                     "(tabulação) na posição 4, que um campo de uma linha não aceita!!\r"
                                     "Apague-o ou troque-o e confirme novamente.")});
    EXPECT_TRUE(outro->hasFocus());
}

TEST(ColagemCampo, AFieldIsNamedByTheLabelBesideItInEveryKindOfLayout)
{
    QWidget janela;
    auto* raiz = new QVBoxLayout(&janela);
    auto* form = new QFormLayout;
    raiz->addLayout(form);
    auto* doForm = new QLineEdit;
    // "&Bairro:" yields "Bairro", with the mnemonic ampersand and the trailing colon removed;
    // "Ficha Extra: " below loses its colon and space too.
    form->addRow(QStringLiteral("&Bairro:"), doForm);
    // A field first in a row of its own (with its lookup button) takes the row's label.
    auto* linha = new QHBoxLayout;
    auto* comBotao = new QLineEdit;
    linha->addWidget(comBotao);
    linha->addWidget(new QPushButton(QStringLiteral("...")));
    // In a row whose field is a layout, only that layout's first widget takes the row label.
    form->addRow(QStringLiteral("Mandato"), linha);
    // The second field of that row has no label of its own: its object name.
    auto* segundo = new QLineEdit;
    segundo->setObjectName(QStringLiteral("edtFIM"));
    linha->addWidget(segundo);
    auto* grade = new QGridLayout;
    raiz->addLayout(grade);
    grade->addWidget(new QLabel(QStringLiteral("Valor da Sequência:")), 0, 0);
    auto* daGrade = new QLineEdit;
    grade->addWidget(daGrade, 0, 1);
    // A checkbox in the cell left of a field names the field by its own text.
    grade->addWidget(new QCheckBox(QStringLiteral("Contrato.xml")), 1, 0);
    auto* daMarca = new QLineEdit;
    grade->addWidget(daMarca, 1, 1);
    auto* caixa = new QHBoxLayout;
    grade->addLayout(caixa, 2, 1);
    auto* naCaixaDaGrade = new QLineEdit;
    caixa->addWidget(naCaixaDaGrade);
    // Added after the box layout but placed at row 2, column 0, so the name comes from grid
    // position, not insertion order.
    grade->addWidget(new QLabel(QStringLiteral("Mês de Referência:")), 2, 0);
    auto* fila = new QHBoxLayout;
    raiz->addLayout(fila);
    // In a horizontal row, each field takes the label just before it.
    fila->addWidget(new QLabel(QStringLiteral("Entidade")));
    auto* daFila = new QLineEdit;
    fila->addWidget(daFila);
    fila->addWidget(new QLabel(QStringLiteral("Ficha Extra: ")));
    auto* segundaDaFila = new QLineEdit;
    fila->addWidget(segundaDaFila);
    auto* comAmigo = new QLineEdit;
    raiz->addWidget(comAmigo);
    auto* amigo = new QLabel(QStringLiteral("CRC:"));
    raiz->addWidget(amigo);
    // The buddy label sits after the field in the layout, yet the buddy link names it.
    amigo->setBuddy(comAmigo);
    auto* proprio = new QLineEdit;
    proprio->setAccessibleName(QStringLiteral("Início do Mandato"));
    // This field also has a "Mandato" form label, but its accessible name is used.
    form->addRow(QStringLiteral("Mandato"), proprio);

    const std::pair<QLineEdit*, QString> casos[] = {
        {doForm, QStringLiteral("Bairro")},
        {comBotao, QStringLiteral("Mandato")},
        {segundo, QStringLiteral("edtFIM")},
        {daGrade, QStringLiteral("Valor da Sequência")},
        {daMarca, QStringLiteral("Contrato.xml")},
        {naCaixaDaGrade, QStringLiteral("Mês de Referência")},
        {daFila, QStringLiteral("Entidade")},
        {segundaDaFila, QStringLiteral("Ficha Extra")},
        {comAmigo, QStringLiteral("CRC")},
        {proprio, QStringLiteral("Início do Mandato")},
    };
    for (const auto& [campo, nome] : casos)
        EXPECT_EQ(nomeNaTela(*campo), nome);
}

TEST(ColagemCampo, TheFocusOnAFieldBringsForwardTheTabsThatHoldIt)
{
    QWidget janela;
    auto* raiz = new QVBoxLayout(&janela);
    auto* fora = new QTabWidget;
    raiz->addWidget(fora);
    fora->addTab(new QLineEdit, QStringLiteral("Primeira"));
    auto* dentro = new QTabWidget;
    fora->addTab(dentro, QStringLiteral("Segunda"));
    dentro->addTab(new QLineEdit, QStringLiteral("A"));
    auto* pagina = new QWidget;
    auto* campo = new QLineEdit(QStringLiteral("CRC 1"), pagina);
    (new QVBoxLayout(pagina))->addWidget(campo);
    // The field lies on page B of the inner tabs, which is the second page of the outer tabs; both
    // start on their first page, so the field is hidden.
    dentro->addTab(pagina, QStringLiteral("B"));
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    ASSERT_EQ(fora->currentIndex(), 0);
    ASSERT_FALSE(campo->isVisible());

    // Every enclosing tab widget is switched to the page holding the field, then the field gets
    // focus and its whole text is selected.
    focarCampo(*campo);
    EXPECT_EQ(fora->currentWidget(), dentro);
    EXPECT_EQ(dentro->currentWidget(), pagina);
    EXPECT_TRUE(campo->isVisible());
    EXPECT_TRUE(campo->hasFocus());
    EXPECT_EQ(campo->selectedText(), QStringLiteral("CRC 1"));
}

TEST(ColagemCampo, AWindowsSaveLeavesATextAsItWasReadAndJudgesOnlyWhatChanged)
{
    port::RecordingMessageService mensagens;
    Janela j;
    auto* lido = j.add(new QLineEdit);
    lido->setAccessibleName(QStringLiteral("Nome"));
    auto* outro = j.add(new QLineEdit);
    outro->setAccessibleName(QStringLiteral("Cargo"));
    auto* memo = j.add(new QPlainTextEdit);
    memo->setAccessibleName(QStringLiteral("Observação"));
    j.mostrar();
    // As another program wrote them: a line end, a tab, a decomposed accent.
    lido->setText(QStringLiteral("JOAO\nSILVA"));
    outro->setText(QStringLiteral("PREFEITO\tMUNICIPAL"));
    memo->setPlainText(QStringLiteral("JOSE\u0301\tLIMA"));
    // Records each edit's current text as read; textoAlterado compares the edit's text against
    // that record.
    guardarTextosLidos(j.janela());
    EXPECT_FALSE(textoAlterado(*lido));

    // Unchanged texts are skipped entirely, so the line end, the tab and the decomposed accent all
    // pass, and nothing is rewritten.
    EXPECT_TRUE(conferirCaracteres(j.janela()));
    EXPECT_TRUE(mensagens.texts().isEmpty());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("JOSE\u0301\tLIMA")); // not even composed

    // Typed again, it is judged as any typed text.
    outro->setText(QStringLiteral("PREFEITA\tMUNICIPAL"));
    // The changed text is judged like typed text: the tab fails, the only message names "Cargo",
    // and focus moves there.
    EXPECT_TRUE(textoAlterado(*outro));
    EXPECT_FALSE(conferirCaracteres(j.janela()));
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.texts().front().startsWith(QStringLiteral("O Campo \"Cargo\" contém o caractere U+0009")));
    EXPECT_TRUE(outro->hasFocus());
    // Put back as it was read, it is left alone again.
    outro->setText(QStringLiteral("PREFEITO\tMUNICIPAL"));
    // Once the read text was set back above, the field counts as unchanged and the check passes
    // again.
    mensagens.clear();
    EXPECT_TRUE(conferirCaracteres(j.janela()));
    // An edit never marked is judged whole, as before.
    auto* novo = j.add(new QLineEdit(QStringLiteral("A\nB")));
    novo->show();
    EXPECT_FALSE(conferirCaracteres(j.janela()));
    EXPECT_TRUE(novo->hasFocus());
}

TEST(ColagemCampo, ADatePastedIntoTheToolkitsDateEditIsTheDateItNamesOrNothing)
{
    port::RecordingMessageService mensagens;
    Janela j;
    auto* data = j.add(new QDateEdit);
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // regrarColagem also applies the date rule to the toolkit's QDateEdit.
    regrarColagem(*data);
    j.mostrar();
    enum class Via { Teclas, Menu };
    struct Caso {
        QString colado;
        QDate fica; // null: refused with a beep, the date kept
        Via via = Via::Teclas;
    };
    // Eight digits are read as day, month, year and must form a real date, so 31022019 is refused;
    // six digits are refused. Keyboard and menu give the same outcome for the same text.
    const Caso casos[] = {
        {QStringLiteral("2019-03-15"), QDate(2019, 3, 15)},
        {QStringLiteral("15.03.2019\n"), QDate(2019, 3, 15)},
        {QStringLiteral("2019-03-15T10:30:00"), QDate(2019, 3, 15)},
        {QStringLiteral("15/3/19"), QDate(2019, 3, 15)},
        {QStringLiteral("2019-03-15"), QDate(2019, 3, 15), Via::Menu},
        {QStringLiteral("15032019"), QDate(2019, 3, 15)},
        {QStringLiteral("31022019"), QDate()},
        {QStringLiteral("150319"), QDate()},
        {QStringLiteral("31/02/2019"), QDate()},
        {QStringLiteral("2019-02-30"), QDate()},
        {QStringLiteral("31/02/2019"), QDate(), Via::Menu},
        {QStringLiteral("15/03/2019\t16/03/2019"), QDate()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.colado.toStdString() + (c.via == Via::Menu ? " (menu)" : ""));
        // Each case starts from 10 January 2019 with everything selected, so an accepted paste
        // replaces the whole date and a refusal must keep it.
        data->setDate(QDate(2019, 1, 10));
        data->setFocus();
        data->selectAll();
        mensagens.clear();
        QApplication::clipboard()->setText(c.colado);
        if (c.via == Via::Teclas) {
            QTest::keyClick(data, Qt::Key_V, Qt::ControlModifier);
        } else {
            // The menu path opens the context menu through clicarNoMenuModal, with acaoDeColar
            // choosing the paste entry.
            testsupport::clicarNoMenuModal(data, &acaoDeColar);
        }
        QApplication::processEvents();
        EXPECT_EQ(mensagens.beeps(), c.fica.isValid() ? 0 : 1);
        EXPECT_EQ(data->date(), c.fica.isValid() ? c.fica : QDate(2019, 1, 10));
    }
}

// A list shows each row's value read; one it lacks is added for that row only, so that another
// row's list never offers it.
TEST(ColagemCampo, AValueTheListLacksIsShownForItsRowOnly)
{
    QComboBox lista;
    // Only these two items belong to the list; anything else comes from mostrarValorLido.
    lista.addItems({QStringLiteral("AC"), QStringLiteral("MT")});
    int avisos = 0;
    QObject::connect(&lista, &QComboBox::currentIndexChanged, [&] { ++avisos; });
    struct Caso {
        QString lido;
        QString mostra;
        QStringList itens;
    };
    // The match is case-sensitive, so "mt" is added after the items. The next row's "MT" exists,
    // and the "mt" added for the previous row is removed. A repeated "yy" keeps its single added
    // item. An empty value removes any added item and shows empty text.
    const QList<Caso> casos{
        {QStringLiteral("mt"), QStringLiteral("mt"), {"AC", "MT", "mt"}},
        {QStringLiteral("MT"), QStringLiteral("MT"), {"AC", "MT"}},
        {QStringLiteral("xx"), QStringLiteral("xx"), {"AC", "MT", "xx"}},
        {QStringLiteral("yy"), QStringLiteral("yy"), {"AC", "MT", "yy"}},
        {QStringLiteral("yy"), QStringLiteral("yy"), {"AC", "MT", "yy"}},
        {QString(), QString(), {"AC", "MT"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lido.toStdString());
        const QString antes = lista.currentText();
        avisos = 0;
        // Shows the value read for the current row, adding it as an item when the list lacks it.
        mostrarValorLido(lista, c.lido);
        EXPECT_EQ(lista.currentText(), c.mostra);
        QStringList itens;
        for (int i = 0; i < lista.count(); ++i)
            itens << lista.itemText(i);
        EXPECT_EQ(itens, c.itens);
        // Those who follow the list are told once of a change, never of an item that left.
        EXPECT_EQ(avisos, antes == c.mostra ? 0 : 1);
    }
    // The clerk's own choice leaves the added item where it is until another row is shown.
    mostrarValorLido(lista, QStringLiteral("zz"));
    // Choosing the first item by hand leaves "zz" in the list (3 items); only retirarValoresLidos
    // removes it.
    lista.setCurrentIndex(0);
    EXPECT_EQ(lista.count(), 3);
    retirarValoresLidos(lista);
    EXPECT_EQ(lista.count(), 2);
}
