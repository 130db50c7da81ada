#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTest>

#include "controls/ColagemCampo.h"
#include "controls/EntradaCampo.h"
#include "port/MessageService.h"
#include "support/PrintQt.h"

using namespace controls;

TEST(ColagemCampo, ACopiedCellLosesItsLineEndAndSeveralCellsAreRefused)
{
    struct Caso {
        const char* nome;
        QString colado;
        bool memo;
        std::optional<QString> fica;
    };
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
        EXPECT_EQ(textoColavel(c.colado, c.memo), c.fica);
    }
}

TEST(ColagemCampo, EveryWayOfPastingFollowsTheRuleAndARefusalBeeps)
{
    port::RecordingMessageService mensagens;
    QLineEdit valor;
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
    QApplication::clipboard()->setText(QStringLiteral("1,234.56\n"));
    QTest::keyClick(&valor, Qt::Key_Insert, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(valor.text(), QStringLiteral("1.234,56"));
    EXPECT_EQ(mensagens.beeps(), 1);

    // Several cells are refused before the edit sees them.
    QLineEdit texto;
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
        const std::optional<port::CharNotInWin1252> achado = port::firstCharNotInWin1252(c.texto);
        if (c.posicao == 0) {
            EXPECT_FALSE(achado.has_value());
            continue;
        }
        ASSERT_TRUE(achado.has_value());
        EXPECT_EQ(achado->position, c.posicao);
        EXPECT_EQ(descreverCaractere(achado->codePoint), c.descrito);
    }
    EXPECT_EQ(recusaCaractere(QStringLiteral("Mãe"), {0x200B, 6}).text,
              QStringLiteral("O Campo \"Mãe\" contém o caractere U+200B na posição 6, que o banco de dados "
                             "não aceita!!\rApague-o ou troque-o e confirme novamente."));
}
