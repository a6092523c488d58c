#pragma once

#include <algorithm>

// Positions and sizes in drawing units. One unit is one logical pixel of the
// control: the drawing is shown unscaled.
namespace drawcontrol {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// An axis-aligned box; x and y are its top-left corner, and the box covers the
// pixels from x to x + width - 1 and y to y + height - 1.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool Contains(Point p) const { return p.x >= x && p.x < Right() && p.y >= y && p.y < Bottom(); }
    bool Intersects(const Rect& other) const
    {
        return !IsEmpty() && !other.IsEmpty() && x < other.Right() && other.x < Right() && y < other.Bottom()
            && other.y < Bottom();
    }
    Rect Translated(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
    // Grown by margin on every side.
    Rect Adjusted(int margin) const { return {x - margin, y - margin, width + 2 * margin, height + 2 * margin}; }
    // The smallest box holding both; an empty box adds nothing.
    Rect United(const Rect& other) const
    {
        if (other.IsEmpty())
            return *this;
        if (IsEmpty())
            return other;
        const int left = std::min(x, other.x);
        const int top = std::min(y, other.y);
        return {left, top, std::max(Right(), other.Right()) - left, std::max(Bottom(), other.Bottom()) - top};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace drawcontrol
