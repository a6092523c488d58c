/*
 * Converts between dialog units and pixels. Every conversion goes through MulDiv, which multiplies
 * in 64 bits and divides once, so a value is rounded only at the end.
 */
#include "platform/window/DialogUnits.h"

#include <cstdint>

namespace platform {

namespace {

constexpr int Letters = 52;

// value * numerator / denominator, rounded to the nearest whole number with halves
// away from zero. A zero denominator gives 0.
int MulDiv(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    std::int64_t product = std::int64_t{value} * numerator;
    std::int64_t divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    // Half the divisor, added before the truncating division, rounds to nearest: 6 / 4 becomes (6
    // + 2) / 4 = 2. A negative product is mirrored, so -6 / 4 gives -2.
    const std::int64_t half = divisor / 2;
    const std::int64_t result = product >= 0 ? (product + half) / divisor : -((-product + half) / divisor);
    return static_cast<int>(result);
}

}  // namespace

DialogUnits::DialogUnits(int averageCharWidth, int charHeight)
    : m_averageCharWidth(averageCharWidth), m_charHeight(charHeight)
{
}

DialogUnits DialogUnits::FromLetters(int widthOfAllLetters, int charHeight)
{
    return DialogUnits(MulDiv(widthOfAllLetters, 1, Letters), charHeight);
}

PixelRect DialogUnits::ToPixels(const Rect& units) const
{
    // Position and size are rounded separately: with an average width of 5, x = 1 and width = 1
    // give 1 and 1, while 2 units give 3.
    return {MulDiv(units.x, m_averageCharWidth, 4), MulDiv(units.y, m_charHeight, 8),
            MulDiv(units.width, m_averageCharWidth, 4), MulDiv(units.height, m_charHeight, 8)};
}

PixelSize DialogUnits::ToPixels(const Size& units) const
{
    return {MulDiv(units.width, m_averageCharWidth, 4), MulDiv(units.height, m_charHeight, 8)};
}

Size DialogUnits::ToUnits(const PixelSize& pixels) const
{
    return {MulDiv(pixels.width, 4, m_averageCharWidth), MulDiv(pixels.height, 8, m_charHeight)};
}

}  // namespace platform
