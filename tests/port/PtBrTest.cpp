/*
 * Table-driven tests of PtBr's Brazilian formatting and parsing. Numbers use "." to group digits
 * and "," before decimals, dates are day-first, and month and day names are Portuguese. Values
 * come from decimal strings through dec, so every input is an exact decimal and rounding can be
 * traced by hand.
 */
#include <gtest/gtest.h>

#include "port/PtBr.h"
#include "support/PrintQt.h"

using port::Decimal;
using port::PtBr;

namespace {

// Dereferences the parse result directly; the tables pass only literals that parse.
Decimal dec(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// A picture has up to three sections separated by ';': positive, negative and zero. "0" forces a
// digit, "#" shows one only if needed, "," groups thousands, quoted text is copied, and E+/E-
// switch to scientific form. Rounding is decimal and half away from zero, so 2.675 gives "2,68". A
// value that rounds to zero drops its sign: -0.004 gives "0,00", and it selects the zero section.
// An empty negative section falls back to the positive one with a minus. 9.996 rounds its mantissa
// to 10, which is renormalized to "1,00E+01". An empty picture drops trailing zeros.
TEST(PtBrTest, FormatFloatTable)
{
    struct Row {
        const char16_t* picture;
        const char* value;
        const char16_t* expected;
    };
    const Row rows[] = {
        {u"#,0.00;-#,0.00", "1234.5", u"1.234,50"},
        {u"#,0.00;-#,0.00", "-1234.5", u"-1.234,50"},
        {u"#,0.00;-#,0.00", "0", u"0,00"},
        {u"#,0.00;-#,0.00", "1234567.891", u"1.234.567,89"},
        {u"#,0.00;(#,0.00)", "-2.5", u"(2,50)"},
        {u"#,##0.00", "-0.004", u"0,00"},
        {u"#,##0.00", "-0.005", u"-0,01"},
        {u"#,##0.00", "999.999", u"1.000,00"},
        {u"#,##0.00", "12", u"12,00"},
        {u"#000000", "42", u"000042"},
        {u"#000000", "1234567", u"1234567"},
        {u"000", "-7", u"-007"},
        {u"0.00", "2.675", u"2,68"},
        {u"0.00", "-2.675", u"-2,68"},
        {u"0.00", "0.5", u"0,50"},
        {u"0", "2.5", u"3"},
        {u"0.0#", "1.5", u"1,5"},
        {u"0.0#", "1.256", u"1,26"},
        {u"0.##", "3", u"3"},
        {u"#.##", "0.5", u",5"},
        {u"#", "0", u""},
        {u"0.00;-0.00;'zero'", "0", u"zero"},
        {u"0.00;-0.00;'zero'", "-0.001", u"zero"},
        {u"0.00;;'zero'", "-3", u"-3,00"},
        {u"'R$ '#,##0.00", "1500", u"R$ 1.500,00"},
        {u"\"Total: \"0", "5", u"Total: 5"},
        {u"0.00E+00", "1234.5", u"1,23E+03"},
        {u"0.00E+00", "0.00012", u"1,20E-04"},
        {u"0.00E-00", "1234.5", u"1,23E03"},
        {u"0.00E+00", "9.996", u"1,00E+01"},
        {u"00-00", "1234", u"12-34"},
        {u"", "1.50", u"1,5"},
        {u"", "-12", u"-12"},
    };
    for (const Row& row : rows) {
        // On failure the trace names the picture and the value.
        SCOPED_TRACE(QString::fromUtf16(row.picture).toStdString() + " | " + row.value);
        EXPECT_EQ(PtBr::formatFloat(QString::fromUtf16(row.picture), dec(row.value)),
                  QString::fromUtf16(row.expected));
    }
}

// Arguments are value, decimals and grouping. 1234567.895 rounds half away to ",90"; -0.5 with no
// decimals gives "-1"; -0.004 loses its sign once it rounds to zero.
TEST(PtBrTest, FormatNumber)
{
    EXPECT_EQ(PtBr::formatNumber(dec("1234567.895"), 2, true), QStringLiteral("1.234.567,90"));
    EXPECT_EQ(PtBr::formatNumber(dec("1234567.895"), 2, false), QStringLiteral("1234567,90"));
    EXPECT_EQ(PtBr::formatNumber(dec("-0.5"), 0, false), QStringLiteral("-1"));
    EXPECT_EQ(PtBr::formatNumber(dec("-0.004"), 2, false), QStringLiteral("0,00"));
    EXPECT_EQ(PtBr::formatNumber(dec("123"), 0, true), QStringLiteral("123"));
    EXPECT_EQ(PtBr::formatNumber(dec("-1000"), 1, true), QStringLiteral("-1.000,0"));
}

// Only the Brazilian form parses, exponent included. "1.5" and the empty string give no value.
TEST(PtBrTest, ParseNumber)
{
    EXPECT_EQ(PtBr::parseNumber(u"1.234,56"), dec("1234.56"));
    EXPECT_EQ(PtBr::parseNumber(u"-0,5"), dec("-0.5"));
    EXPECT_EQ(PtBr::parseNumber(u"1,2345E-5"), dec("0.000012345"));
    EXPECT_FALSE(PtBr::parseNumber(u"1.5").has_value());
    EXPECT_FALSE(PtBr::parseNumber(u"").has_value());
}

// Given today as 2024-06-15: "/", "-" and "." all separate, and outer spaces are trimmed. A
// missing year takes today's year. A two-digit year falls in 1974..2073, so 74 gives 1974 and 73
// gives 2073. Four digits are taken as written, so "0019" gives year 19, while year 0000 and
// impossible calendar dates are rejected.
TEST(PtBrTest, ParseDate)
{
    const QDate today(2024, 6, 15);
    struct Row {
        const char16_t* text;
        QDate expected; // invalid when rejected
    };
    const Row rows[] = {
        {u"05/03/2019", QDate(2019, 3, 5)},
        {u"5/3/2019", QDate(2019, 3, 5)},
        {u" 05/03/2019 ", QDate(2019, 3, 5)},
        {u"05-03-2019", QDate(2019, 3, 5)},
        {u"05.03.2019", QDate(2019, 3, 5)},
        {u"05/03", QDate(2024, 3, 5)},
        {u"05/03/19", QDate(2019, 3, 5)},
        {u"05/03/74", QDate(1974, 3, 5)}, // window starts in 1974
        {u"05/03/73", QDate(2073, 3, 5)},
        {u"05/03/0019", QDate(19, 3, 5)},
        {u"29/02/2020", QDate(2020, 2, 29)},
        {u"29/02/2019", QDate()},
        {u"31/02/2019", QDate()},
        {u"31/04/2019", QDate()},
        {u"00/01/2019", QDate()},
        {u"01/13/2019", QDate()},
        {u"", QDate()},
        {u"abc", QDate()},
        {u"1/2/3/4", QDate()},
        {u"01/0a/2019", QDate()},
        {u"2019", QDate()},
        {u"01/01/0000", QDate()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.text).toStdString());
        const auto parsed = PtBr::parseDate(QString::fromUtf16(row.text), today);
        if (!row.expected.isValid()) {
            EXPECT_FALSE(parsed.has_value());
            continue;
        }
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, row.expected);
    }
}

// Months count from 1 to 12 and days from 1 (Monday) to 7 (Sunday); an index out of range gives an
// empty string.
TEST(PtBrTest, NamesAreBrazilianPortuguese)
{
    EXPECT_EQ(PtBr::longMonthName(1), QStringLiteral("janeiro"));
    EXPECT_EQ(PtBr::longMonthName(3), QStringLiteral("março"));
    EXPECT_EQ(PtBr::longMonthName(12), QStringLiteral("dezembro"));
    EXPECT_EQ(PtBr::shortMonthName(2), QStringLiteral("fev"));
    EXPECT_EQ(PtBr::shortMonthName(9), QStringLiteral("set"));
    EXPECT_EQ(PtBr::longMonthName(0), QString());
    EXPECT_EQ(PtBr::longMonthName(13), QString());
    EXPECT_EQ(PtBr::longDayName(1), QStringLiteral("segunda-feira"));
    EXPECT_EQ(PtBr::longDayName(6), QStringLiteral("sábado"));
    EXPECT_EQ(PtBr::shortDayName(7), QStringLiteral("dom"));
}

TEST(PtBrTest, FormatDateAndTime)
{
    const QDateTime noon(QDate(2019, 3, 5), QTime(14, 7, 9, 45));
    const QDateTime midnight(QDate(2019, 3, 5), QTime(0, 0));
    EXPECT_EQ(PtBr::formatDate(QDate(2019, 3, 5)), QStringLiteral("05/03/2019"));
    EXPECT_EQ(PtBr::formatDate(QDate()), QString());
    EXPECT_EQ(PtBr::formatTime(QTime(8, 5, 3)), QStringLiteral("08:05:03"));
    EXPECT_EQ(PtBr::formatDateTime(noon), QStringLiteral("05/03/2019 14:07:09"));
    // With no picture, a midnight time is left out and only the date is shown.
    EXPECT_EQ(PtBr::formatDateTime(midnight), QStringLiteral("05/03/2019"));

    struct Row {
        const char16_t* picture;
        const char16_t* expected;
    };
    const Row rows[] = {
        {u"dd/mm/yyyy", u"05/03/2019"},
        {u"d/m/yy", u"5/3/19"},
        {u"hh:nn:ss", u"14:07:09"},
        {u"hh:mm", u"14:07"}, // m right after h is minutes
        {u"h:n:s.zzz", u"14:7:9.045"},
        {u"yyyymmdd", u"20190305"},
        {u"dd 'de' mmmm 'de' yyyy", u"05 de março de 2019"},
        {u"ddd, d mmm", u"ter, 5 mar"},
        {u"dddd", u"terça-feira"},
        {u"ddddd", u"05/03/2019"},
        {u"hh:nn am/pm", u"02:07 pm"},
        {u"DD/MM/YYYY HH:NN", u"05/03/2019 14:07"},
        {u"c", u"05/03/2019 14:07:09"},
        {u"mmmm/yyyy", u"março/2019"},
    };
    // Picture tokens: "m" right after "h" means minutes, "ddddd" is the short date, "c" is date
    // and time, "am/pm" switches to a 12-hour clock, and uppercase letters act as lowercase. The
    // 45 ms of noon print as "045" under "zzz".
    for (const Row& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.picture).toStdString());
        EXPECT_EQ(PtBr::formatDateTime(QString::fromUtf16(row.picture), noon),
                  QString::fromUtf16(row.expected));
    }
}

} // namespace
