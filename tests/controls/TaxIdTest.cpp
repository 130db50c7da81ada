/*
 * Tests the CPF and CNPJ number checks in three forms: the static IsValid tables, the
 * stored-number object and the free functions cpfValid and cnpjValid. Blank input, and input made
 * only of mask characters, counts as valid for both. Repeated digits, wrong lengths, foreign
 * separators and text prefixes are rejected. One test attaches a checker to an edit and checks
 * that leaving the edit with a bad number beeps once and keeps the focus there.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "controls/EChkCNPJ.h"
#include "controls/EChkCPF.h"
#include "controls/TaxIdRules.h"
#include "port/MessageService.h"

using namespace controls;

TEST(TaxId, CpfTable)
{
    // Spaces between the digits are accepted, but commas in place of the mask's dots are not. A
    // 14-digit number never passes as a CPF.
    const std::vector<std::pair<const char*, bool>> rows = {
        {"", true},
        {"   ", true},
        {"___.___.___-__", true},
        {"123.456.789-09", true},
        {"12345678909", true},
        {"1 2 3 4 5 6 7 8 9 0 9", true},
        {"123.456.789-00", false},
        {"111.111.111-11", false},
        {"000.000.000-00", false},
        {"1234567890", false},
        {"123,456,789-09", false},
        {"CPF 123.456.789-09", false},
        {"11222333000181", false},
        {"529.982.247-25", true},
    };
    for (const auto& [text, valid] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TEvCheckCPF::IsValid(QString::fromUtf8(text)), valid);
    }
}

TEST(TaxId, CnpjTable)
{
    const std::vector<std::pair<const char*, bool>> rows = {
        {"", true},
        {"__.___.___/____-__", true},
        {"11.222.333/0001-81", true},
        {"11222333000181", true},
        {"11.222.333/0001-80", false},
        {"00.000.000/0000-00", false},
        {"12345678909", false},
        {"11.222.333/0001-8a", false},
    };
    for (const auto& [text, valid] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TEvCheckCNPJ::IsValid(QString::fromUtf8(text)), valid);
    }
}

TEST(TaxId, StoredNumberAndValidity)
{
    // A new object holds no number and reports invalid, even though IsValid("") returns true.
    TEvCheckCPF cpf;
    EXPECT_FALSE(cpf.valid());
    cpf.setCPF(QStringLiteral("123.456.789-09"));
    EXPECT_TRUE(cpf.valid());
    cpf.setValid(false); // ignored: recomputed from the number
    EXPECT_TRUE(cpf.valid());
    cpf.setCPF(QStringLiteral("123.456.789-00"));
    EXPECT_FALSE(cpf.valid());
}

TEST(TaxId, LeavingTheWatchedEditWithABadNumberKeepsTheFocus)
{
    // Declared first so its beep count covers the whole test.
    port::RecordingMessageService messages;
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    auto* other = new QLineEdit(&form);
    layout->addWidget(edit);
    layout->addWidget(other);
    TEvCheckCPF check;
    check.setAssociate(edit);
    int exits = 0;
    // The exit signal is expected only when the edit is left with a valid number.
    QObject::connect(&check, &EvCheckBase::associateExit, [&] { ++exits; });
    int finished = 0; // the edit's own exit handling
    QObject::connect(edit, &QLineEdit::editingFinished, [&] { ++finished; });
    form.show();
    // The window must be active so that the focus changes below produce real focus-out events.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    edit->setFocus();
    edit->setText(QStringLiteral("123.456.789-00"));
    // Leaving with a bad number must beep once, emit neither signal, put the focus back and select
    // the whole text.
    other->setFocus();
    // The short wait lets the queued focus handling run before the checks.
    QTest::qWait(20);
    EXPECT_EQ(messages.beeps(), 1);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), edit->text());

    // Another window taking the focus is not leaving the edit: no second error.
    {
        // Switching to another window and back must not count as leaving the edit, so the beep
        // count stays at 1.
        QWidget dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QTest::qWait(20);
        QApplication::setActiveWindow(&form);
        QTest::qWait(20);
    }
    EXPECT_EQ(messages.beeps(), 1);
    const int finishedBefore = finished; // Qt's own editingFinished on a window switch

    // With a valid number the focus move goes through: one exit signal and one more
    // editingFinished.
    edit->setText(QStringLiteral("123.456.789-09"));
    other->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(finished, finishedBefore + 1);
    EXPECT_TRUE(other->hasFocus());

    // Deleting the edit must clear the association so that the checker no longer points at it.
    delete edit;
    EXPECT_EQ(check.associate(), nullptr);
}

namespace {

struct MaskedCase {
    const char* texto;
    bool cpf;
    bool cnpj;
};

// Masked and bare numbers through the same pure rules the engine's checks call.
TEST(TaxId, MaskedAndBareNumbersAgainstBothRules)
{
    // An 11-digit number never passes the CNPJ rule and a 14-digit number never passes the CPF
    // rule. Blank and mask-only inputs pass both rules.
    const MaskedCase casos[] = {
        {"", true, true},
        {"   ", true, true},
        {"___.___.___-__", true, true},
        {"123.456.789-09", true, false},
        {"12345678909", true, false},
        {"1 2 3 4 5 6 7 8 9 0 9", true, false},
        {"123.456.789-00", false, false},
        {"111.111.111-11", false, false},
        {"00000000000", false, false},
        {"1234567890", false, false},
        {"123,456,789-09", false, false},
        {"CPF12345678909", false, false},
        {"11.222.333/0001-81", false, true},
        {"11222333000181", false, true},
        {"11.222.333/0001-80", false, false},
        {"00000000000000", false, false},
    };
    for (const MaskedCase& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(cpfValid(QString::fromUtf8(c.texto)), c.cpf);
        EXPECT_EQ(cnpjValid(QString::fromUtf8(c.texto)), c.cnpj);
    }
}

} // namespace
