#include "port/PtBr.h"

namespace port {

QString PtBr::longMonthName(int)
{
    return {};
}
QString PtBr::shortMonthName(int)
{
    return {};
}
QString PtBr::longDayName(int)
{
    return {};
}
QString PtBr::shortDayName(int)
{
    return {};
}
QString PtBr::formatDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
QString PtBr::formatTime(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}
QString PtBr::formatDateTime(const QDateTime& dateTime)
{
    return formatDate(dateTime.date());
}
QString PtBr::formatDateTime(QStringView, const QDateTime& dateTime)
{
    return formatDate(dateTime.date());
}
std::optional<QDate> PtBr::parseDate(QStringView, const QDate&)
{
    return std::nullopt;
}
std::optional<Decimal> PtBr::parseNumber(QStringView text)
{
    return Decimal::parse(text, u',', u'.');
}
QString PtBr::formatNumber(const Decimal& value, int decimals, bool)
{
    return value.rescaled(decimals).toString(u',');
}
QString PtBr::formatFloat(QStringView, const Decimal& value)
{
    return value.toString(u',');
}

} // namespace port
