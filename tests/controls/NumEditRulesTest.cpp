#include <gtest/gtest.h>

#include "controls/NumEditRules.h"

using namespace controls;
using port::Decimal;

namespace {

Decimal dec(const char* text)
{
    return *Decimal::parse(QString::fromUtf8(text));
}

// "12,3|4" marks the caret with "|"; "[...]" marks a selection.
NumEditState state(const char* marked)
{
    QString s = QString::fromUtf8(marked);
    NumEditState st;
    const qsizetype open = s.indexOf(u'[');
    if (open >= 0) {
        const qsizetype close = s.indexOf(u']');
        st.selStart = int(open);
        st.selLength = int(close - open - 1);
        s.remove(close, 1);
        s.remove(open, 1);
        st.text = s;
        st.caret = st.selStart + st.selLength;
        return st;
    }
    const qsizetype bar = s.indexOf(u'|');
    st.caret = bar >= 0 ? int(bar) : int(s.size());
    if (bar >= 0)
        s.remove(bar, 1);
    st.text = s;
    st.selStart = st.caret;
    return st;
}

QString marked(const NumEditState& st)
{
    QString s = st.text;
    s.insert(st.caret, u'|');
    return s;
}

} // namespace

TEST(NumEditRules, StrToValueReadsDigitsAndTheFirstSeparator)
{
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"1.234,56", "1234.56"}, {"-12", "-12"}, {"", "0"},         {"-", "0"},
        {"12-", "12"},           {"abc", "0"},   {"1,2,3", "1.23"}, {"-0,50", "-0.5"},
    };
    for (const auto& [text, value] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(strToValue(QString::fromUtf8(text)), dec(value));
    }
}

TEST(NumEditRules, KeyFilteringTable)
{
    struct Row {
        const char* before; // caret "|", selection "[...]"
        char key;
        int decimals;
        const char* after; // caret "|"
        bool beep;
    };
    const std::vector<Row> rows = {
        // Typing past the decimals beeps; inside a full decimal part the last digit gives way.
        {"12,34|", '5', 2, "12,34|", true},
        {"12,3|4", '5', 2, "12,35|", false},
        {"1|2,34", '9', 2, "19|2,34", false},
        // The separator cuts after caret + decimals, or jumps behind the existing one.
        {"12|34", ',', 2, "12,|34", false},
        {"12|345", '.', 2, "12,|34", false},
        {"12|34", ',', 0, "12|34", true},
        {"1|2,34", ',', 2, "12,|34", false},
        // "-" toggles the sign wherever the caret is; zero stays; a selection is replaced.
        {"25|0", '-', 2, "-25|0", false},
        {"-25|0", '-', 2, "25|0", false},
        {"0|", '-', 2, "0|", false},
        {"[250]", '-', 2, "-|", false},
        {"|", '-', 2, "-|", false},
        // Nothing may stand before the minus sign.
        {"|-250", '1', 2, "|-250", true},
        // Letters beep, Enter is silent.
        {"12|", 'a', 2, "12|", true},
        {"12|", '\r', 2, "12|", false},
        // Backspace in a full decimal part removes one character only.
        {"12,3|4", '\b', 2, "12,|4", false},
        {"12,34|", '\b', 2, "12,3|", false},
        {"[12,34]", '7', 2, "7|", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.before) + " key " + std::to_string(int(row.key)));
        const NumKeyResult r = filterNumKey(state(row.before), QChar(row.key), row.decimals, false);
        EXPECT_EQ(marked(r.state), QString::fromUtf8(row.after));
        EXPECT_EQ(r.beep, row.beep);
    }
}

TEST(NumEditRules, SpecialKeys)
{
    NumKeyResult r = filterNumKey(state("12|"), u'c', 2, true);
    EXPECT_EQ(r.action, NumKeyAction::OpenCalculator);
    EXPECT_EQ(r.state.text, QStringLiteral("12"));
    r = filterNumKey(state("12|"), u'C', 2, false);
    EXPECT_TRUE(r.beep);
    r = filterNumKey(state("12|"), kKeyEscape, 2, false);
    EXPECT_EQ(r.action, NumKeyAction::ResetField);
    EXPECT_TRUE(r.postToForm);
    r = filterNumKey(state("12|"), kKeyEnter, 2, false);
    EXPECT_TRUE(r.postToForm);
    EXPECT_FALSE(r.beep);
    r = filterNumKey(state("12|"), kKeyPaste, 2, false);
    EXPECT_TRUE(r.passOn);
    EXPECT_TRUE(r.startEdit);
    // Without room a digit is dropped silently; a "-" on a negative value still shortens it.
    r = filterNumKey(state("123|"), u'4', 2, false, false);
    EXPECT_EQ(r.state.text, QStringLiteral("123"));
    EXPECT_FALSE(r.beep);
    r = filterNumKey(state("-123|"), u'-', 2, false, false);
    EXPECT_EQ(r.state.text, QStringLiteral("123"));
}

TEST(NumEditRules, PastingRetypesTheNumber)
{
    EXPECT_EQ(pasteNumber(u"abc", 2), QStringLiteral("0"));
    EXPECT_EQ(pasteNumber(u"R$ 1.234,56", 2), QStringLiteral("1234,56"));
    EXPECT_EQ(pasteNumber(u"-12", 2), QStringLiteral("-12"));
    // More decimals than the edit holds: the value is rounded first, never run together.
    bool beeped = true;
    EXPECT_EQ(pasteNumber(u"1,239", 2, &beeped), QStringLiteral("1,24"));
    EXPECT_FALSE(beeped);
    EXPECT_EQ(pasteNumber(u"7,5", 0), QStringLiteral("8"));
}

TEST(NumEditRules, RangeCheck)
{
    EXPECT_TRUE(inRange(dec("1000"), Decimal(), Decimal()));
    EXPECT_TRUE(inRange(dec("10"), dec("1"), dec("10")));
    EXPECT_FALSE(inRange(dec("11"), dec("1"), dec("10")));
    EXPECT_FALSE(inRange(dec("0.5"), dec("1"), dec("10")));
}

TEST(NumEditRules, PlainNumberText)
{
    EXPECT_EQ(plainNumberText(dec("1234.50")), QStringLiteral("1234,5"));
    EXPECT_EQ(plainNumberText(dec("-12.00")), QStringLiteral("-12"));
    EXPECT_EQ(plainNumberText(dec("0.000")), QStringLiteral("0"));
}
