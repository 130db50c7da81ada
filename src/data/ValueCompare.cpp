/*
 * Orders two stored values as -1, 0 or 1. Nulls come before any value and equal each other. Two
 * numbers compare by value: as int64 when both are int64, as doubles when either is a double, else
 * as decimals. Other values of one kind compare natively, and texts may ignore case. Any other
 * pair compares the two values' texts.
 */
#include "data/ValueCompare.h"

#include <variant>

namespace data {

namespace {

template <typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool isNumber(const db::Value::Storage& s)
{
    return std::holds_alternative<std::int64_t>(s) || std::holds_alternative<port::Decimal>(s) ||
           std::holds_alternative<double>(s);
}

} // namespace

int compareValues(const db::Value& a, const db::Value& b, bool caseInsensitive)
{
    const auto& sa = a.storage();
    const auto& sb = b.storage();
    // Null against null gives 0; a null on the left gives -1, and a null on the right gives 1.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (isNumber(sa) && isNumber(sb)) {
        if (std::holds_alternative<std::int64_t>(sa) && std::holds_alternative<std::int64_t>(sb))
            return threeWay(std::get<std::int64_t>(sa), std::get<std::int64_t>(sb));
        // A double on either side turns both sides to double, so an int64 of 3 and a double of 3.0
        // give 0.
        if (std::holds_alternative<double>(sa) || std::holds_alternative<double>(sb))
            return threeWay(a.toDouble(), b.toDouble());
        // What is left here is an int64 with a decimal, or two decimals; both go through
        // toDecimal.
        const auto order = a.toDecimal() <=> b.toDecimal();
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    // Same variant alternative: compared natively. A same-kind pair not listed below falls through
    // to the text comparison.
    if (sa.index() == sb.index()) {
        if (const auto* s = std::get_if<QString>(&sa)) {
            const int c =
                s->compare(std::get<QString>(sb), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        if (const auto* d = std::get_if<QDate>(&sa))
            return threeWay(*d, std::get<QDate>(sb));
        if (const auto* t = std::get_if<QTime>(&sa))
            return threeWay(*t, std::get<QTime>(sb));
        if (const auto* dt = std::get_if<QDateTime>(&sa))
            return threeWay(*dt, std::get<QDateTime>(sb));
        if (const auto* bytes = std::get_if<QByteArray>(&sa)) {
            const int c = bytes->compare(std::get<QByteArray>(sb));
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
    }
    // Mixed kinds (a text against a date, say): compare their texts.
    const int c =
        a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace data
