/*
 * Turns typed or pasted text into dates and dates back into text, for the date edits and their
 * calendar. readPastedDate accepts day-first or year-first text with an optional time. It rebuilds
 * that text as "dd/mm/y…", and formatStrDate completes a short year from today's year. dateInStr
 * then reads day, month and year at fixed positions through decodeStrDate and checks them with
 * isValidDate. The other functions fill unset parts from today, build masks and formats, step the
 * calendar and lay out its month grid; none of them share state.
 */
#include "controls/DateRules.h"

#include <algorithm>

#include <QRegularExpression>

#include "port/PtBr.h"

namespace controls {

namespace {

// The n-th member (1-based) between separators.
QString memberDate(const QString& text, int n, QChar separator)
{
    const QStringList members = text.split(separator);
    // A member past the last separator is empty, not an error: "15/03" gives an empty third
    // member.
    return n <= members.size() ? members.at(n - 1) : QString();
}

int toNumber(QStringView digits)
{
    // Only digits and blanks reach here; blanks are dropped and an empty text is 0.
    int value = 0;
    for (QChar c : digits) {
        if (c.isDigit())
            value = value * 10 + c.digitValue();
    }
    return value;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

bool isLeapYear(int year)
{
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && isLeapYear(year))
        return 29;
    return kDays[month - 1];
}

QString extractInvalidChar(QStringView text, QChar separator)
{
    QString result;
    // Keeps only digits and the separator, dropping everything else: "1a5/03" becomes "15/03".
    for (QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == separator)
            result += c;
    }
    return result;
}

QString formatStrDate(QStringView text, int overCentury, const QDate& today, QChar separator)
{
    QString clean = extractInvalidChar(text, separator);
    // The two extra separators make sure members 2 and 3 exist: "15" becomes "15//", giving day
    // "15" with an empty month and year.
    clean += separator;
    clean += separator;

    // Pads on the left and keeps two characters: "5" becomes "05", and an empty member becomes
    // "00".
    const QString day = (QStringLiteral("00") + memberDate(clean, 1, separator)).right(2);
    const QString month = (QStringLiteral("00") + memberDate(clean, 2, separator)).right(2);
    QString year = memberDate(clean, 3, separator);
    if (year.isEmpty())
        year = QStringLiteral("0000");

    int currentYear = today.year();
    // A year of up to two digits above overCentury is placed in the previous century. With today
    // in 2024 and overCentury 50, "75" gets the prefix from 1924 and becomes "1975", while "30"
    // stays in this century as "2030".
    if (overCentury != 0 && year.size() < 3 && year.toInt() > overCentury)
        currentYear -= 100;
    if (year.size() < 4) {
        const QString current = QStringLiteral("%1").arg(currentYear, 4, 10, QLatin1Char('0'));
        // Missing leading digits come from the (possibly shifted) current year: "5" in 2024
        // becomes "2025".
        year = current.left(4 - year.size()) + year;
    }
    return day + separator + month + separator + year;
}

std::optional<QDate> readPastedDate(QStringView text, int overCentury, const QDate& today)
{
    static const QRegularExpression kDayFirst(
        QStringLiteral("^([0-9]{1,2})([/.-])([0-9]{1,2})\\2([0-9]{4}|[0-9]{2})(?:[ T]+(.+))?$"));
    static const QRegularExpression kYearFirst(
        QStringLiteral("^([0-9]{4})([/.-])([0-9]{1,2})\\2([0-9]{1,2})(?:[ T]+(.+))?$"));
    static const QRegularExpression kTime(
        QStringLiteral("^[0-9]{1,2}:[0-9]{2}(?::[0-9]{2}(?:[.,][0-9]{1,3})?)?$"));
    const QString trimmed = text.trimmed().toString();
    int day = 0;
    int month = 0;
    QString year;
    QString time;
    if (const QRegularExpressionMatch m = kDayFirst.match(trimmed); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(3).toInt();
        year = m.captured(4);
        time = m.captured(5);
    } else if (const QRegularExpressionMatch y = kYearFirst.match(trimmed); y.hasMatch()) {
        year = y.captured(1);
        month = y.captured(3).toInt();
        day = y.captured(4).toInt();
        time = y.captured(5);
    } else {
        return std::nullopt;
    }
    if (!time.isEmpty()) {
        // The pattern fixes the shape of the time, and the checks below fix its ranges. Seconds
        // may carry a fraction, so they are compared as a number below 60.
        if (!kTime.match(time).hasMatch())
            return std::nullopt;
        const QStringList parts = time.split(u':');
        if (parts.at(0).toInt() > 23 || parts.at(1).toInt() > 59 ||
            (parts.size() > 2 && parts.at(2).toDouble() >= 60))
            return std::nullopt;
    }
    // A two-digit year as typed into the date edits.
    const QString full = formatStrDate(QStringLiteral("%1/%2/%3")
                                           .arg(day, 2, 10, QLatin1Char('0'))
                                           .arg(month, 2, 10, QLatin1Char('0'))
                                           .arg(year),
                                       overCentury, today);
    // The text rebuilt above is always dd/mm/yyyy, so the fixed positions in decodeStrDate line
    // up. A day or month of 0 passes isEmptyDate but fails isValidDate.
    const QDate date = dateInStr(full);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

DateParts decodeStrDate(QStringView text, const QDate& today)
{
    DateParts parts;
    // Reads positions 0–1, 3–4 and 6–9 whatever the separator is. For an 8-character "dd/mm/yy",
    // today's century is added: "15/03/19" in 2024 gives 2019.
    parts.day = toNumber(text.mid(0, 2));
    parts.month = toNumber(text.mid(3, 2));
    parts.year = toNumber(text.mid(6, 4));
    if (text.size() == 8 && today.isValid())
        parts.year += today.year() / 100 * 100;
    return parts;
}

bool isEmptyDate(QStringView text)
{
    // Only a digit from 1 to 9 makes a date non-empty, so "00/00/0000" and blanks count as empty.
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

bool isValidDate(const DateParts& parts)
{
    return parts.day != 0 && parts.month != 0 && parts.month <= 12 &&
           parts.day <= daysInMonth(parts.month, parts.year) && parts.year != 0;
}

QDate dateInStr(QStringView normalised)
{
    if (isEmptyDate(normalised))
        return {};
    const DateParts parts = decodeStrDate(normalised);
    if (!isValidDate(parts))
        return {};
    return QDate(parts.year, parts.month, parts.day);
}

QString assumeDefaultDate(QStringView normalised, const QDate& today, bool century, QChar separator)
{
    DateParts parts = decodeStrDate(normalised);
    // Unset parts come from today. A month above 12 becomes 12, and the day is clamped to the
    // month's length, so "31/02/2023" becomes 28/02/2023.
    if (parts.year == 0)
        parts.year = today.year();
    if (parts.month == 0)
        parts.month = today.month();
    else if (parts.month > 12)
        parts.month = 12;
    if (parts.day == 0)
        parts.day = today.day();
    parts.day = std::min(parts.day, daysInMonth(parts.month, parts.year));
    return formatDate(QDate(parts.year, parts.month, parts.day), century, separator);
}

QString editMask(bool century, QChar baseChar, QChar separator)
{
    // With century, '_' and '/', this gives "00/00/0000;_".
    QString mask = QStringLiteral("00") + separator + QStringLiteral("00") + separator + QStringLiteral("00");
    if (century)
        mask += QStringLiteral("00");
    return mask + u';' + baseChar;
}

QString formatMask(bool century, QChar separator)
{
    return QStringLiteral("dd") + separator + QStringLiteral("mm") + separator +
           (century ? QStringLiteral("yyyy") : QStringLiteral("yy"));
}

QString formatDate(const QDate& date, bool century, QChar separator)
{
    if (!date.isValid()) {
        return QStringLiteral("00") + separator + QStringLiteral("00") + separator +
               (century ? QStringLiteral("0000") : QStringLiteral("00"));
    }
    const QString year = century ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))
                                 : twoDigits(date.year() % 100);
    return twoDigits(date.day()) + separator + twoDigits(date.month()) + separator + year;
}

QDate stepCalendar(const QDate& date, int step, Qt::KeyboardModifiers modifiers)
{
    int year = date.year();
    int month = date.month();
    // Shift steps a year and Control steps ten years; otherwise the step moves the month, wrapping
    // into the neighbouring year. A year below 1 leaves the date unchanged, and the day is
    // clamped: 31 January plus one month gives 28 or 29 February.
    if (modifiers & Qt::ShiftModifier) {
        year += step;
    } else if (modifiers & Qt::ControlModifier) {
        year += step * 10;
    } else {
        month += step;
        if (month > 12) {
            month = 1;
            ++year;
        } else if (month < 1) {
            month = 12;
            --year;
        }
    }
    if (year < 1)
        return date;
    return QDate(year, month, std::min(date.day(), daysInMonth(month, year)));
}

QDate firstGridDay(const QDate& active)
{
    const QDate first(active.year(), active.month(), 1);
    // Qt counts Monday as 1 and Sunday as 7; the grid starts on Sunday.
    return first.addDays(-(first.dayOfWeek() % 7));
}

QString calendarTitle(const QDate& active)
{
    QString title = port::PtBr::longMonthName(active.month()) + u'/' + QString::number(active.year());
    // Only an ASCII lowercase first letter is raised: "março/2024" becomes "Março/2024".
    if (!title.isEmpty() && title.at(0) >= u'a' && title.at(0) <= u'z')
        title[0] = title.at(0).toUpper();
    return title;
}

} // namespace controls
