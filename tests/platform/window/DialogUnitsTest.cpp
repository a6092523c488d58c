/*
 * Checks the arithmetic between dialog units and pixels, in which a horizontal unit is a quarter
 * of the font's average character width and a vertical one an eighth of its height. It covers how
 * the average comes from the total width of 52 letters, how halves are rounded in both directions,
 * and what a font of size zero gives.
 */
#include "platform/window/DialogUnits.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DialogUnits, AverageWidthIsTheLettersTotalOver52Rounded)
{
    struct Case {
        int letters;
        int average;
    };
    // The cases sit on both sides of the half: 52 * 6 + 25 is 337, or 6.48 on average, and gives
    // 6, while 338 is exactly 6.5 and gives 7.
    for (const Case c : {Case{52 * 6, 6}, Case{52 * 6 + 25, 6}, Case{52 * 6 + 26, 7}, Case{52 * 7 - 1, 7}, Case{0, 0}}) {
        SCOPED_TRACE(c.letters);
        EXPECT_EQ(DialogUnits::FromLetters(c.letters, 13).AverageCharWidth(), c.average);
    }
}

TEST(DialogUnits, ConvertToPixelsAndBackToTheNearest)
{
    // A font 6 pixels wide on average and 13 high: a unit is 1.5 by 1.625 pixels.
    const DialogUnits units(6, 13);
    struct Case {
        Rect units;
        PixelRect pixels;
    };
    // Width and height are converted like the position: 375 * 6 / 4 is 562.5 and gives 563. For
    // negative values, -4 * 13 / 8 is -6.5 and gives -7, not -6.
    const Case cases[] = {
        {{0, 0, 380, 318}, {0, 0, 570, 517}},      // 516.75 rounds up
        {{2, 4, 375, 310}, {3, 7, 563, 504}},      // 6.5 and 562.5 round away from zero
        {{-2, -4, 1, 1}, {-3, -7, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units.width);
        EXPECT_EQ(units.ToPixels(c.units), c.pixels);
    }
    EXPECT_EQ(units.ToPixels(Size{380, 318}), (PixelSize{570, 517}));
    // 517 * 8 / 13 is 318.15, so rounding to the nearest brings back 318 although 517 was itself
    // rounded up from 516.75.
    EXPECT_EQ(units.ToUnits(PixelSize{570, 517}), (Size{380, 318}));
    EXPECT_EQ(units.ToUnits(PixelSize{1140, 1034}), (Size{760, 636}));
}

TEST(DialogUnits, AFontWithoutWidthGivesNoUnitsRatherThanADivisionByZero)
{
    const DialogUnits units(0, 0);
    EXPECT_EQ(units.ToUnits(PixelSize{100, 100}), (Size{0, 0}));
    EXPECT_EQ(units.ToPixels(Size{100, 100}), (PixelSize{0, 0}));
}

}  // namespace
}  // namespace platform
