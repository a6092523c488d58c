#pragma once

#include "platform/window/Window.h"

namespace platform {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The dialog units of a font: horizontally a quarter of its average character
// width, vertically an eighth of its character height. Conversions round to the
// nearest pixel or unit, halves away from zero.
class DialogUnits {
public:
    DialogUnits() = default;
    DialogUnits(int averageCharWidth, int charHeight);
    // The average width is the total width of "A".."Z" and "a".."z" over 52, rounded.
    static DialogUnits FromLetters(int widthOfAllLetters, int charHeight);

    int AverageCharWidth() const { return m_averageCharWidth; }
    int CharHeight() const { return m_charHeight; }

    PixelRect ToPixels(const Rect& units) const;
    PixelSize ToPixels(const Size& units) const;
    Size ToUnits(const PixelSize& pixels) const;

private:
    int m_averageCharWidth = 4;   // with these, one unit is one pixel
    int m_charHeight = 8;
};

}  // namespace platform
