#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "db/Value.h"
#include "port/DateText.h"
#include "support/FusoHorario.h"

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
    EXPECT_EQ(Value(QDate(2019, 3, 7)).toDateTime(), port::wallClock(QDate(2019, 3, 7)));
    EXPECT_EQ(Value(QStringLiteral("Ação")).toBytes(), QByteArray("A\xE7\xE3o"));
}

// A date-time holds its wall clock on a machine of any zone, the midnight that began a
// daylight-saving time included (it never happened there, and a local time of it is no time).
TEST(ValueTest, DateTimeIsTheSameWallClockInEveryZone)
{
    for (const char* zona : testsupport::kZonasComMeiaNoiteAusente) {
        SCOPED_TRACE(zona);
        testsupport::ComFusoHorario fuso(zona);
        const QDateTime meiaNoite = Value(QDate(2018, 11, 4)).toDateTime();
        ASSERT_TRUE(meiaNoite.isValid());
        EXPECT_EQ(meiaNoite.date(), QDate(2018, 11, 4));
        EXPECT_EQ(meiaNoite.time(), QTime(0, 0));
        EXPECT_EQ(Value(meiaNoite).toString(), QStringLiteral("04/11/2018 00:00:00"));
        EXPECT_LT(meiaNoite, port::wallClock(QDate(2018, 11, 4), QTime(0, 30)));
        // A date-time of the machine's clock keeps the date and time it shows.
        const Value doRelogio(QDateTime(QDate(2019, 3, 5), QTime(14, 7)));
        EXPECT_EQ(doRelogio.toString(), QStringLiteral("05/03/2019 14:07:00"));
        EXPECT_EQ(doRelogio, Value(port::wallClock(QDate(2019, 3, 5), QTime(14, 7))));
    }
}

// A value going away gives its text as a kept value would, whatever it holds.
TEST(ValueTest, TextOfAValueGoingAwayIsTheSame)
{
    const std::vector<Value> valores = {
        Value(),
        Value(QString()),
        Value(QStringLiteral("")),
        Value(QStringLiteral("ação ")),
        Value(std::int64_t(-42)),
        Value(port::Decimal::fromUnscaled(12345, 2)),
        Value(2.5),
        Value(QDate(2019, 3, 7)),
        Value(QDate()),
        Value(QTime(13, 4, 5)),
        Value(QDateTime(QDate(2019, 3, 7), QTime(1, 2, 3))),
        Value(QByteArray("\xe7\xe3o")),
    };
    for (const Value& v : valores) {
        SCOPED_TRACE(v.toString().toStdString());
        Value copia = v;
        const QString movido = std::move(copia).toString();
        EXPECT_EQ(movido, v.toString());
        EXPECT_EQ(movido.isNull(), v.toString().isNull());
    }
    // The text itself moves: no copy is left in the value.
    Value texto(QStringLiteral("abc"));
    const QChar* dados = std::get<QString>(texto.storage()).constData();
    const QString movido = std::move(texto).toString();
    EXPECT_EQ(movido.constData(), dados);
}

} // namespace
