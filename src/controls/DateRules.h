#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QStringView>

namespace controls {

// The rules of the own date edits, free of widgets: a date is typed as day, month and
// year in that fixed order, separated by the regional date separator. An empty date is a
// null QDate; its text is "00/00/0000".
struct DateParts {
    int day = 0;
    int month = 0;
    int year = 0;
};

bool isLeapYear(int year);
// 29 for February of a leap year; 0 for a month outside 1..12.
int daysInMonth(int month, int year);

// Only the digits and the separator survive.
QString extractInvalidChar(QStringView text, QChar separator = u'/');

// Normalises typed text to "dd/mm/yyyy" (year of four digits or more). Two-digit and shorter
// years are completed from today's year; with `overCentury` not 0, a one- or two-digit year
// above it is taken from the previous century.
QString formatStrDate(QStringView text, int overCentury, const QDate& today, QChar separator = u'/');

// The date a text copied from elsewhere names, or nothing: day, month and year in that order
// ("15/03/2019", "15/3/2019", "15.03.2019", "15-03-2019", a two-digit year completed as
// formatStrDate does with `overCentury`), or the year first in four digits ("2019-03-15"),
// either followed by a time of day ("00:00:00", or "T00:00:00"). Nothing else is read as a
// date: no digit goes where the text did not put it.
std::optional<QDate> readPastedDate(QStringView text, int overCentury, const QDate& today);

// Reads "dd/mm/yyyy"; a text of exactly eight characters ("dd/mm/yy") gets today's century.
DateParts decodeStrDate(QStringView text, const QDate& today = QDate());

// No digit 1..9 at all: "00/00/0000", blanks and an untouched mask are empty.
bool isEmptyDate(QStringView text);
bool isValidDate(const DateParts& parts);

// The date of normalised text, or a null date when it is empty or invalid.
QDate dateInStr(QStringView normalised);

// Completes normalised text from today: a zero year, month or day is today's, a month above
// 12 becomes 12, a day past the month's end becomes its last day. Result in the format mask.
QString assumeDefaultDate(QStringView normalised, const QDate& today, bool century, QChar separator = u'/');

// "00/00/0000;_" (digits optional, the separators kept in the text).
QString editMask(bool century, QChar baseChar, QChar separator = u'/');
// "dd/mm/yyyy" or "dd/mm/yy" in the classic picture language.
QString formatMask(bool century, QChar separator = u'/');
// The date in the format mask; the empty date gives "00/00/0000" (or "00/00/00").
QString formatDate(const QDate& date, bool century, QChar separator = u'/');

// Calendar: the month step of its up-down arrows (step +1 or -1). Shift moves the year by the
// step, Ctrl by ten times it, otherwise the month; the day is cut to the new month's length.
QDate stepCalendar(const QDate& date, int step, Qt::KeyboardModifiers modifiers);
// The Sunday on or before the first of the date's month: the first cell of the grid.
QDate firstGridDay(const QDate& active);
// "Junho/2020".
QString calendarTitle(const QDate& active);

} // namespace controls
