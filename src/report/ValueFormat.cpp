/*
 * Turns database values into report text. formatValue picks the branch by which alternative the
 * value's storage holds: integers, decimals and doubles go through formatDecimal or the numeric
 * picture; dates and times go through the date picture or a fixed default; strings pass through
 * unchanged; null gives an empty string. longDate builds the long date line.
 */
#include "report/ValueFormat.h"

#include <variant>

#include "port/DateText.h"
#include "port/PtBr.h"

namespace report {

QString formatDecimal(const port::Decimal& value, const QString& displayFormat)
{
    if (displayFormat.isEmpty())
        return value.toString(port::PtBr::kDecimalSeparator);
    return port::PtBr::formatFloat(displayFormat, value);
}

QString formatValue(const db::Value& value, const QString& fmt)
{
    using port::PtBr;
    const auto& s = value.storage();
    if (std::holds_alternative<std::monostate>(s))
        return {};
    // An integer with a picture is first made a Decimal, so it follows the same picture rules as
    // decimal columns.
    if (const auto* i = std::get_if<std::int64_t>(&s))
        return fmt.isEmpty() ? QString::number(*i) : PtBr::formatFloat(fmt, port::Decimal::fromInt(*i));
    if (const auto* d = std::get_if<port::Decimal>(&s))
        return formatDecimal(*d, fmt);
    // A double becomes a Decimal before formatting, so it prints with the same separator and
    // picture as a decimal column.
    if (const auto* f = std::get_if<double>(&s))
        return formatDecimal(port::Decimal::fromDouble(*f), fmt);
    if (const auto* t = std::get_if<QString>(&s))
        return *t;
    if (const auto* date = std::get_if<QDate>(&s))
        return fmt.isEmpty() ? PtBr::formatDate(*date)
                             : PtBr::formatDateTime(fmt, port::wallClock(*date));
    // A time alone has no date, so it is put on a fixed date to form the date-time that the
    // picture formatter takes.
    if (const auto* time = std::get_if<QTime>(&s))
        return fmt.isEmpty() ? PtBr::formatTime(*time)
                             : PtBr::formatDateTime(fmt, port::wallClock(QDate(1899, 12, 30), *time));
    if (const auto* dt = std::get_if<QDateTime>(&s))
        return fmt.isEmpty() ? PtBr::formatDateTime(*dt) : PtBr::formatDateTime(fmt, *dt);
    // Any remaining alternative falls back to the value's own text.
    return value.toString();
}

QString longDate(const QDate& date)
{
    // Day padded to two digits and year to four, e.g. 2019-03-12 gives "12 de março de 2019.".
    return QStringLiteral("%1 de %2 de %3.")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(port::PtBr::longMonthName(date.month()))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

} // namespace report
