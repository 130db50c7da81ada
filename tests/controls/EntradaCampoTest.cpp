#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTest>

#include "controls/EntradaCampo.h"

using namespace controls;

namespace {

// Keys typed one by one into a fresh edit with the rule; the text the edit keeps.
QString digitar(const LimiteEntrada& limite, const QString& teclas)
{
    QLineEdit e;
    limitarEntrada(e, limite);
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
    QApplication::clipboard()->setText(QStringLiteral("x5"));
    e.paste();
    EXPECT_EQ(e.text(), QStringLiteral("10"));
    QApplication::clipboard()->setText(QStringLiteral(",25"));
    e.paste();
    EXPECT_EQ(e.text(), QStringLiteral("10,25"));
}

TEST(EntradaCampo, TheWidthRefusesAPasteThatDoesNotFitAndNeverCutsTheProgramsText)
{
    QLineEdit e;
    limitarEntrada(e, {.tipo = TipoEntrada::Texto, .largura = 5});
    QTest::keyClicks(&e, QStringLiteral("AB"));
    QApplication::clipboard()->setText(QStringLiteral("CDEFG"));
    e.paste();
    EXPECT_EQ(e.text(), QStringLiteral("AB"));
    QApplication::clipboard()->setText(QStringLiteral("CDE"));
    e.paste();
    EXPECT_EQ(e.text(), QStringLiteral("ABCDE"));
    e.setText(QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(e.text(), QStringLiteral("ABCDEFGH"));
}

TEST(EntradaCampo, DigitMaskTakesDigitsAndItsLiteralsUpToItsLength)
{
    struct Caso {
        const char* mascara;
        const char* teclas;
        const char* fica;
    };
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
    QTest::keyClicks(&m, QStringLiteral("Z"));
    EXPECT_EQ(m.toPlainText(), QStringLiteral("ABCDE"));
}

TEST(EntradaCampo, AMemoAskedAgainKeepsItsFirstWidth)
{
    // A register's dataset is opened again and again: its memos keep the one rule they got.
    QPlainTextEdit m;
    limitarEntrada(m, 5);
    limitarEntrada(m, 3);
    QTest::keyClicks(&m, QStringLiteral("ABCDEFG"));
    EXPECT_EQ(m.toPlainText(), QStringLiteral("ABCDE"));
}

TEST(EntradaCampo, AClickBeyondWhatIsTypedTypesAtTheFirstEmptyPosition)
{
    QWidget janela;
    auto* e = new QLineEdit(&janela);
    e->setInputMask(QStringLiteral("99/99/9999"));
    e->resize(200, 24);
    cursorNaPrimeiraVaga(*e);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));

    EXPECT_EQ(primeiraPosicaoVazia(*e), 0);
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
    EXPECT_EQ(e->cursorPosition(), 0);
    QTest::keyClicks(e, QStringLiteral("1503"));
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
