#include <gtest/gtest.h>

#include "db/Value.h"

namespace {

using db::Value;
using port::Decimal;

TEST(ValueTest, ConversionsFollowTheOldFields)
{
    struct Case {
        const char* name;
        Value value;
        std::int64_t asInt;
        QString asText;
    };
    const std::vector<Case> cases = {
        {"null", Value(), 0, QString()},
        {"integer", Value(2019), 2019, QStringLiteral("2019")},
        {"decimal keeps its scale", Value(Decimal::fromUnscaled(12350, 2)), 123, QStringLiteral("123.50")},
        {"negative decimal truncates", Value(Decimal::fromUnscaled(-199, 2)), -1, QStringLiteral("-1.99")},
        {"numeric text", Value(QStringLiteral(" 2019 ")), 2019, QStringLiteral(" 2019 ")},
        {"other text", Value(QStringLiteral("abc")), 0, QStringLiteral("abc")},
        {"date", Value(QDate(2019, 3, 7)), 0, QStringLiteral("07/03/2019")},
        {"bytes as WIN1252", Value(QByteArray("S\xC3O")), 0, QStringLiteral("SÃO")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toInt(), c.asInt);
        EXPECT_EQ(c.value.toString(), c.asText);
    }
}

TEST(ValueTest, NullIsDistinctFromEmptyText)
{
    EXPECT_TRUE(Value().isNull());
    EXPECT_FALSE(Value(QString()).isNull());
    EXPECT_FALSE(Value() == Value(QString()));
    EXPECT_EQ(Value(QStringLiteral("1234.5")).toDecimal(), Decimal::fromUnscaled(12345, 1));
    EXPECT_EQ(Value(QStringLiteral("07/03/2019")).toDate(), QDate(2019, 3, 7));
    EXPECT_EQ(Value(QDate(2019, 3, 7)).toDateTime(), QDateTime(QDate(2019, 3, 7), QTime(0, 0)));
    EXPECT_EQ(Value(QStringLiteral("Ação")).toBytes(), QByteArray("A\xE7\xE3o"));
}

} // namespace
