/*
 * Drives the NF-e access-key window through its line edit and checks three things: what validar()
 * returns, the single "Erro" message it raises, and the result label's text and colour. The hoje
 * hook pins the clock, so the emission-date check does not depend on the day the test runs. A
 * second test covers the 44-character cap and how any edit clears the result. A third shows the
 * window and checks that the edit's text area is wide enough for a whole key.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include "TestApp.h"
#include "port/MessageService.h"
#include "registers/FrmValidaChaveNFe.h"

using registers::TFrmValidaChaveNFe;

namespace {

// A key that passes every check while the clock reads 30/09/2019. Each failing case is built from
// it by cutting or overwriting characters, so each one should raise exactly one message.
const QString kBoa = QStringLiteral("35190704599769000129550010000045671876543213");

TEST(ValidaChaveNFe, LabelTellsTheResultAndTheCheckItsReason)
{
    coretest::aplicacao();
    struct Caso {
        const char* nome;
        QString chave;
        QString erro; // "" = valid
    };
    // The "model 65" case overwrites characters 20–21. The year case overwrites characters 2–3
    // with "20", and the message quotes those two together with the next two as '2007', a date
    // after the pinned 2019-09-30 clock.
    const std::vector<Caso> casos{
        {"valid", kBoa, {}},
        {"43 digits", kBoa.left(43),
         QStringLiteral("Chave da NF-e precisa conter 44 caracteres. \rEsta Contem: '43'")},
        {"model 65", QString(kBoa).replace(20, 2, QStringLiteral("65")),
         QStringLiteral("O Modelo da Nota Fiscal é inválida.\rCódigo: '65'")},
        {"emission year after the clock", QString(kBoa).replace(2, 2, QStringLiteral("20")),
         QStringLiteral("A Data de Emissão informada na chave de acesso é inválida.\rCódigo: '2007'")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        port::RecordingMessageService msgs;
        TFrmValidaChaveNFe f;
        // Set before the key is typed and validated, so the date check compares against 30/09/2019
        // in every case.
        f.hoje = [] { return QDate(2019, 9, 30); };
        f.EdChave()->setText(c.chave);
        EXPECT_EQ(f.validar(), c.erro.isEmpty());
        if (c.erro.isEmpty()) {
            EXPECT_TRUE(msgs.messages().isEmpty());
            EXPECT_EQ(f.LblResultado()->text(), QStringLiteral("Chave Validada com Sucesso!"));
            EXPECT_EQ(f.LblResultado()->styleSheet(), QStringLiteral("color: blue"));
        } else {
            ASSERT_EQ(msgs.messages().size(), 1);
            EXPECT_EQ(msgs.messages()[0].caption, QStringLiteral("Erro"));
            EXPECT_EQ(msgs.messages()[0].text, c.erro);
            EXPECT_EQ(f.LblResultado()->text(), QStringLiteral("Chave Inválida!"));
            EXPECT_EQ(f.LblResultado()->styleSheet(), QStringLiteral("color: red"));
        }
    }
}

TEST(ValidaChaveNFe, KeyKeepsAtMost44CharactersAndAnyChangeClearsTheResult)
{
    coretest::aplicacao();
    port::RecordingMessageService msgs;
    TFrmValidaChaveNFe f;
    f.hoje = [] { return QDate(2019, 9, 30); };
    // Before any validation the label holds "...". After a change it becomes empty, not "...", as
    // the last check shows.
    EXPECT_EQ(f.LblResultado()->text(), QStringLiteral("..."));
    f.EdChave()->setText(kBoa + QStringLiteral("9"));
    EXPECT_EQ(f.EdChave()->text(), kBoa);
    ASSERT_TRUE(f.validar());
    f.EdChave()->backspace();
    EXPECT_TRUE(f.LblResultado()->text().isEmpty());
}

TEST(ValidaChaveNFe, TheKeyFieldShowsAll44Digits)
{
    coretest::aplicacao();
    TFrmValidaChaveNFe f;
    f.show();
    f.EdChave()->setText(kBoa);
    // The text area of the edit: its width less its frame and the two pixels on either side.
    const int texto =
        f.EdChave()->width() - 2 * f.EdChave()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4;
    EXPECT_GE(texto, f.EdChave()->fontMetrics().horizontalAdvance(kBoa));
    f.close();
}

} // namespace
