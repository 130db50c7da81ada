#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include "port/Decimal.h"

namespace port {

// The Brazilian regional settings the program was written for, fixed: decimal ",",
// thousands ".", dates dd/mm/yyyy, Portuguese month and day names. Every formatter and
// parser of the program goes through here; the process locale is never consulted.
// Stateless; all members are static.
class PtBr {
public:
    static constexpr QChar kDecimalSeparator = u',';
    static constexpr QChar kThousandSeparator = u'.';
    static constexpr QChar kDateSeparator = u'/';
    static constexpr QChar kTimeSeparator = u':';
    // Two-digit years: the 100-year window that starts 50 years before the current year.
    static constexpr int kTwoDigitYearCenturyWindow = 50;

    static QString longMonthName(int month);    // 1..12: "janeiro" .. "dezembro"
    static QString shortMonthName(int month);   // 1..12: "jan" .. "dez"
    static QString longDayName(int dayOfWeek);  // Qt numbering 1 = Monday .. 7 = Sunday: "segunda-feira" ..
    static QString shortDayName(int dayOfWeek); // "seg" ..

    // "dd/mm/yyyy"; an invalid date gives "".
    static QString formatDate(const QDate& date);
    static QString formatTime(const QTime& time); // "hh:nn:ss"
    static QString
    formatDateTime(const QDateTime& dateTime); // date, a blank, time; time left out at midnight
    // Date and time with a format in the classic picture language: d dd ddd dddd m mm mmm mmmm
    // yy yyyy h hh n nn s ss z zzz am/pm, "/" and ":" as the separators above, quoted literals.
    static QString formatDateTime(QStringView picture, const QDateTime& dateTime);

    // Day, month and year separated by "/" ("-" and "." accepted too); a missing year is the
    // current one (today() is the clock, injectable for tests); two-digit years follow the window.
    static std::optional<QDate> parseDate(QStringView text, const QDate& today = QDate::currentDate());

    // A number with "," as decimal separator and optional "." thousands separators.
    static std::optional<Decimal> parseNumber(QStringView text);
    // Fixed notation with `decimals` decimals, halves away from zero; thousands separators when asked.
    static QString formatNumber(const Decimal& value, int decimals, bool thousands);
    // A whole number with thousands separators, as messages count things: "2.000.000".
    static QString formatCount(qint64 value);
    // The classic numeric picture language: "0" digit, "#" optional digit, "," grouping, "."
    // decimal point (written as ","), "E+00", quoted literals, up to three ";" sections
    // (positive;negative;zero). "#,0.00;-#,0.00" gives "1.234,50" / "-1.234,50"; "#000000" gives "000042".
    static QString formatFloat(QStringView picture, const Decimal& value);
};

} // namespace port
