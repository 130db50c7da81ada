/*
 * Checks the gauge's layout arithmetic as free functions, then the widget's property rules. The
 * numbers chain together: 20 boxes in a width of 200 come out 9 pixels wide, and an auto-sized
 * width for 9-pixel boxes is 203, which gives 9 again. A width of 205 leaves room for 21 boxes.
 */
#include <gtest/gtest.h>

#include "controls/EGauge.h"

using namespace controls;

TEST(GaugeRules, Arithmetic)
{
    EXPECT_EQ(gauge::borderWidth(TEvGaugeBevel::bvLowered, false, 1), 2);
    EXPECT_EQ(gauge::borderWidth(TEvGaugeBevel::bvNone, true, 0), 1);
    EXPECT_EQ(gauge::borderWidth(TEvGaugeBevel::bvRaised, true, 9), 11);
    EXPECT_EQ(gauge::boxWidth(200, 2, 1, 20), 9);
    EXPECT_EQ(gauge::autoSizedWidth(9, 20, 2, 1), 203);
    EXPECT_EQ(gauge::boxWidth(203, 2, 1, 20), 9);
    EXPECT_FLOAT_EQ(gauge::percentDone(100, 50, 150), 0.5f);
    EXPECT_EQ(gauge::boxesShown(0.5f, 20), 10);
    EXPECT_EQ(gauge::boxesShown(0.005f, 20), 0);
    EXPECT_EQ(gauge::boxesShown(0.125f, 20), 2); // 2.5 rounds to even
    EXPECT_EQ(gauge::boxesShown(0.375f, 20), 8); // 7.5 rounds to even
    EXPECT_EQ(gauge::percentText(0.5f), QStringLiteral("50%"));
    EXPECT_EQ(gauge::barWidth(196, 0.25f), 49);
    EXPECT_EQ(gauge::boxNumberFromWidth(200, 2, 9, 1), 20);
    EXPECT_EQ(gauge::boxNumberFromWidth(203, 2, 9, 1), 20);
    EXPECT_EQ(gauge::boxNumberFromWidth(205, 2, 9, 1), 21);
}

TEST(Gauge, PropertiesFollowTheirRules)
{
    TEvGauge g;
    EXPECT_EQ(g.width(), 203); // 200 pixels adjusted so that 20 boxes of 9 fill the inside
    // Progress is clamped to the default range 0..100, so 500 reads back as 100 and -5 as 0.
    g.setProgress(500);
    EXPECT_EQ(g.progress(), 100);
    EXPECT_FLOAT_EQ(g.GetPercentDone(), 1.0f);
    g.setProgress(-5);
    EXPECT_EQ(g.progress(), 0);

    // Box counts of 1 and 101 are both refused, so the count stays at 20.
    g.setBoxNumber(1);
    g.setBoxNumber(101);
    EXPECT_EQ(g.boxNumber(), 20);
    // Spacings of 0 and 11 are refused and the spacing stays at 1, as the margin does for 10.
    g.setBoxSpace(0);
    g.setBoxSpace(11);
    EXPECT_EQ(g.boxSpace(), 1);
    g.setMargin(10);
    EXPECT_EQ(g.margin(), 1);

    // After this call the range runs from 0 to the second argument and progress starts at zero.
    g.Initialize(200, 300);
    EXPECT_EQ(g.minValue(), 0);
    EXPECT_EQ(g.maxValue(), 300);
    EXPECT_EQ(g.progress(), 0);

    TEvGauge h;
    h.setMaxValue(150);
    h.setMinValue(50);
    h.setProgress(100);
    // A progress of 100 is halfway through 50..150, so 10 of the 20 boxes show and the text reads
    // "50%".
    EXPECT_EQ(gauge::boxesShown(h.GetPercentDone(), h.boxNumber()), 10);
    EXPECT_EQ(gauge::percentText(h.GetPercentDone()), QStringLiteral("50%"));
}
