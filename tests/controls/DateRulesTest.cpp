/*
 * Checks the date rules a date edit relies on, all against the fixed day kToday so no result
 * depends on the clock. The helper leave chains formatStrDate, isEmptyDate, decodeStrDate with
 * isValidDate, and assumeDefaultDate in the order an edit's exit would, and a table of typed texts
 * pins what each one yields. The other tests cover normalising, emptiness and decoding, masks and
 * printed formats, calendar steps, and the Sunday that starts a month's grid.
 */
#include <gtest/gtest.h>

#include "controls/DateRules.h"

using namespace controls;

namespace {

const QDate kToday(2020, 3, 31);

// What leaving the edit makes of typed text: the canonical date, the empty text, or nothing
// (refused).
std::optional<QString> leave(const QString& typed, bool assumeDefault, int overCentury = 0)
{
    // Emptiness is judged before validity, so all-zero or blank text ends as the empty string and
    // is never refused, even with assumeDefault off.
    const QString norm = formatStrDate(typed, overCentury, kToday);
    if (isEmptyDate(norm))
        return QString();
    // A valid date also goes through assumeDefaultDate; an invalid one does only when
    // assumeDefault is set, so "31/02/2020" becomes "29/02/2020" with it and is refused without
    // it.
    if (isValidDate(decodeStrDate(norm)) || assumeDefault)
        return assumeDefaultDate(norm, kToday, true);
    return std::nullopt;
}

} // namespace

TEST(DateRules, LeavingTheEditCompletesRepairsOrRefuses)
{
    struct Row {
        const char* typed;
        bool assumeDefault;
        int overCentury;
        std::optional<QString> expected;
    };
    // With overCentury 0 the short years 20, 5 and 199 all land in the 2000s; with 50, year 60
    // becomes 1960 while 50 and 40 stay in the 2000s. A repaired impossible day or month is pulled
    // to the month's last day or to 12. "15" takes March 2020 from kToday, and "/04" gives 30
    // April.
    const std::vector<Row> rows = {
        {"15/06/20", true, 0, QStringLiteral("15/06/2020")},
        {"15/06/5", true, 0, QStringLiteral("15/06/2025")},
        {"15/06/199", true, 0, QStringLiteral("15/06/2199")},
        {"15/06/60", true, 50, QStringLiteral("15/06/1960")},
        {"15/06/50", true, 50, QStringLiteral("15/06/2050")},
        {"15/06/40", true, 50, QStringLiteral("15/06/2040")},
        {"15/06/150", true, 50, QStringLiteral("15/06/2150")},
        {"31/02/2020", true, 0, QStringLiteral("29/02/2020")},
        {"31/02/2019", true, 0, QStringLiteral("28/02/2019")},
        {"15/13/2020", true, 0, QStringLiteral("15/12/2020")},
        {"31/02/2020", false, 0, std::nullopt},
        {"15/13/2020", false, 0, std::nullopt},
        {"29/02/2020", false, 0, QStringLiteral("29/02/2020")},
        {"15", true, 0, QStringLiteral("15/03/2020")},
        {"/04", true, 0, QStringLiteral("30/04/2020")},
        {"1/2/2021", false, 0, QStringLiteral("01/02/2021")},
        {"00/00/0000", false, 0, QString()},
        {"__/__/____", false, 0, QString()},
        {"", false, 0, QString()},
        {"//", false, 0, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.typed) + " overCentury " + std::to_string(row.overCentury));
        EXPECT_EQ(leave(QString::fromUtf8(row.typed), row.assumeDefault, row.overCentury), row.expected);
    }
}

TEST(DateRules, NormalisingKeepsDigitsAndSeparatorsOnly)
{
    EXPECT_EQ(formatStrDate(u"1_/6_/2020", 0, kToday), QStringLiteral("01/06/2020"));
    EXPECT_EQ(formatStrDate(u"", 0, kToday), QStringLiteral("00/00/0000"));
    // Missing parts stay zero here; filling them from today is left to assumeDefaultDate, as the
    // "15" row of the table shows.
    EXPECT_EQ(formatStrDate(u"7", 0, kToday), QStringLiteral("07/00/0000"));
}

TEST(DateRules, EmptyValidAndDecoding)
{
    EXPECT_TRUE(isEmptyDate(u"00/00/0000"));
    // Blank positions count as empty just like zeros, but any non-zero part, even the month alone,
    // does not.
    EXPECT_TRUE(isEmptyDate(u"  /  /    "));
    EXPECT_FALSE(isEmptyDate(u"00/01/0000"));
    EXPECT_FALSE(dateInStr(u"00/00/0000").isValid());
    EXPECT_FALSE(dateInStr(u"31/04/2020").isValid());
    EXPECT_EQ(dateInStr(u"30/04/2020"), QDate(2020, 4, 30));
    const DateParts shortYear = decodeStrDate(u"15/06/20", kToday);
    EXPECT_EQ(shortYear.year, 2020);
    // February follows the Gregorian century rule: 1900 is not leap, 2000 and 2024 are.
    EXPECT_EQ(daysInMonth(2, 1900), 28);
    EXPECT_EQ(daysInMonth(2, 2000), 29);
    EXPECT_EQ(daysInMonth(2, 2024), 29);
}

TEST(DateRules, MasksAndFormats)
{
    // The flag picks a four- or two-digit year, and the character after the semicolon is the
    // mask's blank.
    EXPECT_EQ(editMask(true, u'_'), QStringLiteral("00/00/0000;_"));
    EXPECT_EQ(editMask(false, u' '), QStringLiteral("00/00/00; "));
    EXPECT_EQ(formatMask(true), QStringLiteral("dd/mm/yyyy"));
    // An invalid QDate prints as zeros in the chosen year width, the same form isEmptyDate treats
    // as empty.
    EXPECT_EQ(formatDate(QDate(), true), QStringLiteral("00/00/0000"));
    EXPECT_EQ(formatDate(QDate(), false), QStringLiteral("00/00/00"));
    EXPECT_EQ(formatDate(QDate(2019, 1, 5), false), QStringLiteral("05/01/19"));
}

TEST(DateRules, CalendarStepsByMonthYearAndTenYears)
{
    struct Row {
        QDate from;
        int step;
        Qt::KeyboardModifiers modifiers;
        QDate expected;
    };
    // No modifier steps a month, Shift a year, Control ten years; the day is pulled back when the
    // target month is shorter, so 31 January 2020 plus a month is 29 February, and 29 February
    // 2020 plus a year is 28 February 2021.
    const std::vector<Row> rows = {
        {QDate(2020, 1, 31), 1, Qt::NoModifier, QDate(2020, 2, 29)},
        {QDate(2019, 1, 31), 1, Qt::NoModifier, QDate(2019, 2, 28)},
        {QDate(2020, 1, 15), -1, Qt::NoModifier, QDate(2019, 12, 15)},
        {QDate(2020, 12, 15), 1, Qt::NoModifier, QDate(2021, 1, 15)},
        {QDate(2020, 2, 29), 1, Qt::ShiftModifier, QDate(2021, 2, 28)},
        {QDate(2020, 6, 10), -1, Qt::ShiftModifier, QDate(2019, 6, 10)},
        {QDate(2020, 6, 10), 1, Qt::ControlModifier, QDate(2030, 6, 10)},
        {QDate(2020, 6, 10), -1, Qt::ControlModifier, QDate(2010, 6, 10)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.from.toString(Qt::ISODate).toStdString() + " step " + std::to_string(row.step));
        EXPECT_EQ(stepCalendar(row.from, row.step, row.modifiers), row.expected);
    }
}

TEST(DateRules, GridStartsOnTheSundayOnOrBeforeTheFirst)
{
    EXPECT_EQ(firstGridDay(QDate(2020, 6, 15)), QDate(2020, 5, 31)); // 1 June 2020 was a Monday
    EXPECT_EQ(firstGridDay(QDate(2020, 3, 10)), QDate(2020, 3, 1));  // 1 March 2020 was a Sunday
}
