#pragma once

#include <cstdint>
#include <utility>
#include <variant>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include "port/DateText.h"
#include "port/Decimal.h"

namespace db {

// One column value or parameter. Null ("no value") is distinct from an empty text.
// Text is Unicode here; WIN1252 is converted at the connection's edge.
class Value {
public:
    using Storage = std::variant<std::monostate, std::int64_t, port::Decimal, double, QString, QDate, QTime,
                                 QDateTime, QByteArray>;

    Value() = default;
    Value(std::int64_t v) : m_v(v) {}
    Value(int v) : m_v(std::int64_t(v)) {}
    Value(const port::Decimal& v) : m_v(v) {}
    Value(double v) : m_v(v) {}
    Value(const QString& v) : m_v(v) {}
    Value(QString&& v) : m_v(std::move(v)) {}
    Value(const char* v) : m_v(QString::fromUtf8(v)) {}
    Value(const QDate& v) : m_v(v) {}
    Value(const QTime& v) : m_v(v) {}
    // A date-time is kept as a wall clock (port::wallClock): one in the machine's local time,
    // such as the clock's, keeps its date and time whatever the zone.
    Value(const QDateTime& v) : m_v(port::asWallClock(v)) {}
    Value(const QByteArray& v) : m_v(v) {} // binary (blob) value

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    const Storage& storage() const { return m_v; }

    // Conversions in the spirit of the old dataset fields: a null gives 0 / "" / invalid.
    std::int64_t toInt() const;
    port::Decimal toDecimal() const;
    double toDouble() const;
    // Text form: integers plain, decimals with "." and all their scale digits, dates
    // "dd/MM/yyyy" (pt_BR), blobs as their bytes read as WIN1252.
    QString toString() const&;
    // The same, the text moved out of a value that is going away.
    QString toString() &&;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    QByteArray toBytes() const;

    bool operator==(const Value& other) const = default;

private:
    Storage m_v;
};

} // namespace db
