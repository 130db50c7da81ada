/*
 * Tests port::Decimal: parsing with chosen decimal and thousands separators, exact arithmetic,
 * division and rescaling under three rounding modes, overflow detection, conversions and
 * comparison. Values keep their scale in toString, as in "-0.50" and "1.500", while comparison
 * ignores it. Table tests wrap each row in SCOPED_TRACE so a failure names its input.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "port/Decimal.h"
#include "support/PrintQt.h"

using port::Decimal;
using Rounding = port::Decimal::Rounding;

namespace {

// Parses with parse's default separators, where '.' is the decimal point, as "0.1" shows.
Decimal dec(const char* text)
{
    const auto value = Decimal::parse(QString::fromLatin1(text));
    // A rejected literal throws instead of yielding a value, so a mistyped test input fails the
    // test that uses it.
    if (!value)
        throw std::invalid_argument(text);
    return *value;
}

TEST(DecimalTest, ParseTable)
{
    struct Row {
        const char* text;
        char16_t decimal;
        char16_t thousands;
        const char* expected; // toString() with '.', nullptr when rejected
    };
    // With 19 decimals the value keeps 18, and the dropped 9 rounds ...678 up to ...679. After a
    // thousands separator a group must be exactly three digits, so "1.5" and "1.2345" are refused
    // rather than read as 15 or 12345.
    const Row rows[] = {
        {"1234,56", u',', 0, "1234.56"},
        {"1.234,56", u',', u'.', "1234.56"},
        {"1.234.567,5", u',', u'.', "1234567.5"},
        {"-0.5", u'.', 0, "-0.5"},
        {"+7", u'.', 0, "7"},
        {"1E5", u'.', 0, "100000"},
        {"1.5e-3", u'.', 0, "0.0015"},
        {"2.5E+2", u'.', 0, "250"},
        {" 12 ", u'.', 0, "12"},
        {",5", u',', u'.', "0.5"},
        {"5,", u',', u'.', "5"},
        {"0,00", u',', u'.', "0.00"},
        {"0.1234567890123456789", u'.', 0, "0.123456789012345679"},
        {"", u'.', 0, nullptr},
        {"   ", u'.', 0, nullptr},
        {"abc", u'.', 0, nullptr},
        {"1,2,3", u',', 0, nullptr},
        {"1,2,3", u'.', 0, nullptr},
        {"--1", u'.', 0, nullptr},
        {"-", u'.', 0, nullptr},
        {"1E", u'.', 0, nullptr},
        {"12a", u'.', 0, nullptr},
        {"1 2", u'.', 0, nullptr},
        {"1.5", u',', u'.', nullptr}, // not a group of three: not 15
        {"1.2345", u',', u'.', nullptr},
        {".123", u',', u'.', nullptr},
        {"1,234", u'.', 0, nullptr}, // no thousands separator given
        {"123456789012345678901234567890123456789012", u'.', 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto value =
            Decimal::parse(QString::fromLatin1(row.text), QChar(row.decimal), QChar(row.thousands));
        if (!row.expected) {
            // The streamed message dereferences `value`, which only runs when the expectation
            // fails, that is, when a value exists.
            EXPECT_FALSE(value.has_value()) << value->toString().toStdString();
            continue;
        }
        // ASSERT stops the row before the next line dereferences an empty optional.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->toString(), QString::fromLatin1(row.expected));
    }
}

TEST(DecimalTest, Arithmetic)
{
    EXPECT_EQ((dec("0.1") + dec("0.2")).toString(), QStringLiteral("0.3"));
    // The result takes the larger scale: 1.50 - 2 gives -0.50.
    EXPECT_EQ((dec("1.50") - dec("2")).toString(), QStringLiteral("-0.50"));
    // Scales add: 2 + 1 gives 3 decimals in -5.125.
    EXPECT_EQ((dec("1.25") * dec("-4.1")).toString(), QStringLiteral("-5.125"));
    EXPECT_EQ((-dec("3.10")).toString(), QStringLiteral("-3.10"));
    EXPECT_EQ(dec("-3.10").abs().toString(), QStringLiteral("3.10"));
    // A default Decimal is zero, as the sum and the comparison with Decimal() rely on.
    Decimal sum;
    for (int i = 0; i < 10; ++i)
        sum += dec("0.10");
    // Ten times 0.10 is 1.00, which equals fromInt(1) because comparison ignores scale.
    EXPECT_EQ(sum, Decimal::fromInt(1));
    sum -= dec("1");
    EXPECT_TRUE(sum.isZero());
    // 18 decimals times 18 decimals is rounded back to 18.
    EXPECT_EQ((dec("0.000000000000000005") * dec("0.5")).toString(), QStringLiteral("0.000000000000000003"));
}

TEST(DecimalTest, Division)
{
    struct Row {
        const char* a;
        const char* b;
        int scale;
        Rounding rounding;
        const char* expected;
    };
    // 1/8 is 0.125. Half away from zero gives 0.13; half even and truncation give 0.12. 25/10 =
    // 2.5 gives 2 and 35/10 = 3.5 gives 4 under half even, but 2.500001 is above half and gives 3.
    const Row rows[] = {
        {"10", "3", 2, Rounding::HalfAwayFromZero, "3.33"},
        {"20", "3", 2, Rounding::HalfAwayFromZero, "6.67"},
        {"-20", "3", 2, Rounding::HalfAwayFromZero, "-6.67"},
        {"1", "8", 2, Rounding::HalfAwayFromZero, "0.13"},
        {"1", "8", 2, Rounding::HalfEven, "0.12"},
        {"1", "8", 2, Rounding::Truncate, "0.12"},
        {"-1", "8", 2, Rounding::HalfAwayFromZero, "-0.13"},
        {"1234.5678", "1", 2, Rounding::HalfAwayFromZero, "1234.57"},
        {"25.00000", "10", 0, Rounding::HalfEven, "2"},
        {"35.00000", "10", 0, Rounding::HalfEven, "4"},
        {"25.00001", "10", 0, Rounding::HalfEven, "3"},
        {"100", "0.25", 0, Rounding::HalfAwayFromZero, "400"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " / " + row.b);
        EXPECT_EQ(dec(row.a).divided(dec(row.b), row.scale, row.rounding).toString(),
                  QString::fromLatin1(row.expected));
    }
    // A default Decimal is zero, so this division has no result.
    EXPECT_THROW((void)dec("1").divided(Decimal(), 2), std::domain_error);
}

TEST(DecimalTest, Rounding)
{
    struct Row {
        const char* value;
        int scale;
        Rounding rounding;
        const char* expected;
    };
    // 2.675 is exact here and rounds to 2.68. Under half even, 2.665 goes to the even 2.66, while
    // 2.6651 is past half and gives 2.67.
    const Row rows[] = {
        {"2.675", 2, Rounding::HalfAwayFromZero, "2.68"}, {"-2.675", 2, Rounding::HalfAwayFromZero, "-2.68"},
        {"2.665", 2, Rounding::HalfEven, "2.66"},         {"2.675", 2, Rounding::HalfEven, "2.68"},
        {"2.6651", 2, Rounding::HalfEven, "2.67"},        {"-2.665", 2, Rounding::HalfEven, "-2.66"},
        {"2.679", 2, Rounding::Truncate, "2.67"},         {"-2.679", 2, Rounding::Truncate, "-2.67"},
        {"0.5", 0, Rounding::HalfAwayFromZero, "1"},      {"0.4999", 0, Rounding::HalfAwayFromZero, "0"},
        {"1.5", 3, Rounding::HalfAwayFromZero, "1.500"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(dec(row.value).rescaled(row.scale, row.rounding).toString(),
                  QString::fromLatin1(row.expected));
    }
}

TEST(DecimalTest, OverflowThrowsInsteadOfWrapping)
{
    const Decimal huge = dec("1000000000000000000000000000000000000"); // 10^36
    // 10^36 times 1000 is 10^39.
    EXPECT_THROW((void)(huge * dec("1000")), std::overflow_error);
    // Only the whole expression is required to throw; either the product 10^38 at scale 2 or the
    // sum may raise it.
    EXPECT_THROW((void)(huge + huge.rescaled(2) * dec("100")), std::overflow_error);
    EXPECT_THROW((void)huge.divided(dec("0.001"), 2), std::overflow_error);
    // 2 x 10^36 is still within range.
    EXPECT_EQ((huge + huge).toString(), QStringLiteral("2000000000000000000000000000000000000"));
}

TEST(DecimalTest, FromDoubleUsesShortestText)
{
    // Built from the shortest text that gives back the same double, so 2.675 stays exact and then
    // rounds up to 2.68.
    EXPECT_EQ(Decimal::fromDouble(2.675).toString(), QStringLiteral("2.675"));
    EXPECT_EQ(Decimal::fromDouble(2.675).rescaled(2).toString(), QStringLiteral("2.68"));
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2).toString(), QStringLiteral("0.3")); // 0.30000000000000004 at 10
    EXPECT_EQ(Decimal::fromDouble(-1234.5).toString(), QStringLiteral("-1234.5"));
    EXPECT_EQ(Decimal::fromDouble(1e20).toString(), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(Decimal::fromDouble(1.5e-7).toString(), QStringLiteral("0.00000015"));
    EXPECT_EQ(Decimal::fromDouble(0.0).toString(), QStringLiteral("0"));
    EXPECT_THROW((void)Decimal::fromDouble(std::numeric_limits<double>::infinity()), std::range_error);
}

TEST(DecimalTest, ComparisonIgnoresScale)
{
    EXPECT_EQ(dec("1.50"), dec("1.5"));
    EXPECT_LT(dec("-2"), dec("-1.99"));
    EXPECT_GT(dec("10.001"), dec("10"));
    EXPECT_LT(dec("-0.001"), Decimal());
    // Twenty integer digits still compare by their fraction.
    EXPECT_GT(dec("99999999999999999999.5"), dec("99999999999999999999.49"));
}

TEST(DecimalTest, Conversions)
{
    EXPECT_EQ(dec("-0.05").toString(u','), QStringLiteral("-0,05"));
    // 123 with scale 5 is 123 x 10^-5.
    EXPECT_EQ(Decimal::fromUnscaled(123, 5).toString(), QStringLiteral("0.00123"));
    // Conversion to an integer drops the fraction toward zero: -7.99 gives -7, not -8.
    EXPECT_EQ(dec("-7.99").toInt64(), -7);
    EXPECT_DOUBLE_EQ(dec("2.675").toDouble(), 2.675);
    EXPECT_EQ(Decimal::fromInt(-42).toString(), QStringLiteral("-42"));
    EXPECT_TRUE(dec("-0.01").isNegative());
}

} // namespace
