/*
 * Builds dd/MM/yyyy text digit by digit, turns eight typed mask digits into that form, and carries
 * zone-less date-times as UTC so their wall clock survives.
 */
#include "port/DateText.h"

#include <algorithm>

namespace port {

QString dateText(const QDate& date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    // Years outside 1..9999 (and the invalid date) keep Qt's own rules.
    if (!date.isValid() || year < 1 || year > 9999)
        return date.toString(u"dd/MM/yyyy");
    // Ten characters, each overwritten below: day, slash, month, slash, year.
    QString text(10, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    // Writes count digits right to left, zero-padded, so 3 with count 2 gives "03", then moves out
    // past them.
    auto digits = [&out](int value, int count) {
        for (int k = count - 1; k >= 0; --k) {
            out[k] = char16_t(u'0' + value % 10);
            value /= 10;
        }
        out += count;
    };
    digits(day, 2);
    *out++ = u'/';
    digits(month, 2);
    *out++ = u'/';
    digits(year, 4);
    return text;
}

QString dateFromMaskDigits(const QString& text)
{
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return text;
    // "15032019" becomes "15/03/2019".
    return text.left(2) + u'/' + text.mid(2, 2) + u'/' + text.mid(4);
}

QDateTime wallClock(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

QDateTime asWallClock(const QDateTime& dateTime)
{
    // Date-times with a zone or offset already fix an instant and pass through unchanged.
    if (dateTime.timeSpec() != Qt::LocalTime)
        return dateTime;
    return wallClock(dateTime.date(), dateTime.time());
}

} // namespace port
