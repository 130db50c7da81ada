#include <gtest/gtest.h>

#include "port/DateText.h"
#include "support/PrintQt.h"

namespace {

// The text is Qt's own, for the dates of every day and for the edges of the years.
TEST(DateTextTest, SameTextAsQtFormat)
{
    const QDate dates[] = {
        QDate(2019, 3, 1),  QDate(2019, 12, 31), QDate(2000, 2, 29), QDate(1899, 12, 30), QDate(1, 1, 1),
        QDate(9, 10, 5),    QDate(99, 1, 9),     QDate(999, 11, 30), QDate(1000, 1, 1),   QDate(9999, 12, 31),
        QDate(10000, 1, 1), QDate(123456, 7, 8), QDate(-1, 12, 31),  QDate(-44, 3, 15),   QDate(),
    };
    for (const QDate& d : dates)
        EXPECT_EQ(port::dateText(d), d.toString(u"dd/MM/yyyy")) << d.toJulianDay();
    for (QDate d(2018, 12, 25); d <= QDate(2020, 1, 5); d = d.addDays(1))
        EXPECT_EQ(port::dateText(d), d.toString(u"dd/MM/yyyy"));
}

TEST(DateTextTest, Examples)
{
    EXPECT_EQ(port::dateText(QDate(2019, 3, 7)), u"07/03/2019");
    EXPECT_EQ(port::dateText(QDate(45, 1, 2)), u"02/01/0045");
    EXPECT_TRUE(port::dateText(QDate()).isEmpty());
}

} // namespace
