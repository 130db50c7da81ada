/*
 * Drives the Calculator one key at a time and compares its display text after each sequence of
 * keys. The sequences cover arithmetic, percent, sign change, clear, escape, backspace, the digit
 * limit and errors, and a start from an edit's value. The display uses a comma as its decimal
 * separator and shows E after an error.
 */
#include <gtest/gtest.h>

#include "controls/CalcRules.h"

using namespace controls;

namespace {

// Feeds each character of keys to a new calculator started at start, skipping spaces so that a row
// reads as separate keys; the result is the final display text.
QString run(const char* keys, const port::Decimal& start = port::Decimal())
{
    Calculator calc;
    calc.start(start);
    for (const char* k = keys; *k; ++k) {
        if (*k != ' ')
            calc.key(QChar(*k));
    }
    return calc.display();
}

} // namespace

TEST(Calculator, KeySequences)
{
    // Percent takes the left operand, so 200 + 10 % = is 220. Both ',' and '.' enter the decimal
    // point. Digits past the 14th are ignored. Division by zero and a product too large both show
    // E. 't' flips the sign. 'C' clears only the last entry, while Esc resets everything to 0.
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"200 + 10 % =", "220"},
        {"7 * 6 =", "42"},
        {"5 / 0 =", "E"},
        {"10 / 4 =", "2,5"},
        {"10 / 3 =", "3,33333333333333"},
        {"1,5 + 2.25 =", "3,75"},
        {"123456789012345", "12345678901234"},
        {"9 - 12 =", "-3"},
        {"12t", "-12"},
        {"12tt", "12"},
        {"99999999 * 99999999 =", "E"},
        {"2 + 3 C 4 =", "6"},
        {"2 + 3 \x1b", "0"},
        {"12\b", "1"},
        {"1\b", "0"},
        {"2 + 3 + 4 =", "9"},
        {"", "0"},
    };
    for (const auto& [keys, display] : rows) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(run(keys), QString::fromUtf8(display));
    }
}

TEST(Calculator, StartsFromTheEditValue)
{
    const port::Decimal hundred = port::Decimal::fromInt(100);
    EXPECT_EQ(run("", hundred), QStringLiteral("100"));
    EXPECT_EQ(run("+ 10 =", hundred), QStringLiteral("110"));
    EXPECT_EQ(run("t", hundred), QStringLiteral("-100"));
    Calculator calc;
    calc.start(hundred);
    // 'o' is reported as Ok. After the later error the display shows E and the accumulator is
    // zero.
    EXPECT_EQ(calc.key(u'o'), Calculator::KeyEffect::Ok);
    calc.key(u'5');
    calc.key(u'/');
    calc.key(u'0');
    calc.key(u'=');
    EXPECT_TRUE(calc.showsError());
    EXPECT_TRUE(calc.accumulator().isZero());
}
