#include "db/Value.h"

#include <cmath>
#include <utility>

#include "port/DateText.h"
#include "port/Win1252.h"

namespace db {

namespace {

// Combines the lambdas below into one visitor, so each std::visit lists one lambda per Storage
// alternative.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Numbers typed as text ("2019", " 12.50 ") convert as the old dataset fields did.
std::optional<port::Decimal> parseNumber(const QString& text)
{
    // Trimming lets " 12.50 " read as 12.50; text that is not a number gives nullopt, which the
    // callers turn into 0 or a default Decimal.
    return port::Decimal::parse(text.trimmed());
}

} // namespace

std::int64_t Value::toInt() const
{
    return std::visit(Overloaded{
                          [](std::monostate) -> std::int64_t { return 0; },
                          [](std::int64_t v) { return v; },
                          [](const port::Decimal& v) { return v.toInt64(); },
                          [](double v) { return std::isfinite(v) ? std::int64_t(std::trunc(v)) : 0; },
                          [](const QString& v) -> std::int64_t {
                              // Text that does not parse gives 0, not an error, so a non-numeric
                              // text column reads as 0.
                              const auto d = parseNumber(v);
                              return d ? d->toInt64() : 0;
                          },
                          [](const QDate&) -> std::int64_t { return 0; },
                          [](const QTime&) -> std::int64_t { return 0; },
                          [](const QDateTime&) -> std::int64_t { return 0; },
                          [](const QByteArray& v) -> std::int64_t {
                              // Bytes are decoded as WIN1252 before parsing, so a blob holding the
                              // characters "42" gives 42.
                              const auto d = parseNumber(port::fromWin1252(v));
                              return d ? d->toInt64() : 0;
                          },
                      },
                      m_v);
}

port::Decimal Value::toDecimal() const
{
    return std::visit(
        Overloaded{
            [](std::monostate) { return port::Decimal(); },
            [](std::int64_t v) { return port::Decimal::fromInt(v); },
            [](const port::Decimal& v) { return v; },
            [](double v) { return std::isfinite(v) ? port::Decimal::fromDouble(v) : port::Decimal(); },
            [](const QString& v) { return parseNumber(v).value_or(port::Decimal()); },
            [](const QDate&) { return port::Decimal(); },
            [](const QTime&) { return port::Decimal(); },
            [](const QDateTime&) { return port::Decimal(); },
            [](const QByteArray& v) { return parseNumber(port::fromWin1252(v)).value_or(port::Decimal()); },
        },
        m_v);
}

double Value::toDouble() const
{
    // Doubles and integers convert directly; everything else goes through toDecimal, so text and
    // bytes parse as they do there.
    if (const auto* d = std::get_if<double>(&m_v))
        return *d;
    if (const auto* i = std::get_if<std::int64_t>(&m_v))
        return double(*i);
    return toDecimal().toDouble();
}

QString Value::toString() &&
{
    // Moves the stored text out without copying it; any other alternative falls back to the const&
    // overload, which std::as_const selects instead of recursing into this one.
    if (auto* text = std::get_if<QString>(&m_v))
        return std::move(*text);
    return std::as_const(*this).toString();
}

QString Value::toString() const&
{
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [](std::int64_t v) { return QString::number(v); },
                          [](const port::Decimal& v) { return v.toString(); },
                          [](double v) { return QString::number(v, 'g', 15); },
                          [](const QString& v) { return v; },
                          [](const QDate& v) { return port::dateText(v); },
                          [](const QTime& v) { return v.toString(u"HH:mm:ss"); },
                          [](const QDateTime& v) { return v.toString(u"dd/MM/yyyy HH:mm:ss"); },
                          [](const QByteArray& v) { return port::fromWin1252(v); },
                      },
                      m_v);
}

QDate Value::toDate() const
{
    if (const auto* d = std::get_if<QDate>(&m_v))
        return *d;
    if (const auto* dt = std::get_if<QDateTime>(&m_v))
        return dt->date();
    if (const auto* s = std::get_if<QString>(&m_v)) {
        const QString text = s->trimmed();
        // The formats are tried in this order and the first valid date wins: a text in ISO form
        // fails the two day-first formats and parses on the third.
        for (const auto format : {u"dd/MM/yyyy", u"dd.MM.yyyy", u"yyyy-MM-dd"}) {
            const QDate date = QDate::fromString(text, format);
            if (date.isValid())
                return date;
        }
    }
    // Numbers, bytes, times, null and text in none of the three formats all give an invalid QDate.
    return {};
}

QTime Value::toTime() const
{
    if (const auto* t = std::get_if<QTime>(&m_v))
        return *t;
    if (const auto* dt = std::get_if<QDateTime>(&m_v))
        return dt->time();
    return {};
}

QDateTime Value::toDateTime() const
{
    if (const auto* dt = std::get_if<QDateTime>(&m_v))
        return *dt;
    // A date alone becomes a date-time through port::wallClock, the same form the Value
    // constructor keeps.
    if (const auto* d = std::get_if<QDate>(&m_v))
        return port::wallClock(*d);
    return {};
}

QByteArray Value::toBytes() const
{
    if (const auto* b = std::get_if<QByteArray>(&m_v))
        return *b;
    // Null gives empty bytes; any other alternative is written as its text form encoded in
    // WIN1252, so the integer 42 gives the bytes "42".
    if (isNull())
        return {};
    return port::toWin1252(toString());
}

} // namespace db
