#pragma once

#include "drawcontrol/Appearance.h"
#include "drawcontrol/Geometry.h"

#include <optional>
#include <string_view>

namespace drawcontrol {

enum class TextPlacement {
    TopLeft,    // a text object's text, from the top-left corner of its box
    Centered,   // a shape's label, in the middle of the shape
};

// What the drawing's objects paint on. The control paints through the Qt
// implementation (CanvasQt); shapes are filled and outlined antialiased, with the
// outline inside the shape's box.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void FillBackground(const Rect& area, Color color) = 0;
    virtual void DrawRectangle(const Rect& box, std::optional<Color> fill, std::optional<Outline> line) = 0;
    virtual void DrawRoundedRectangle(
        const Rect& box, int radius, std::optional<Color> fill, std::optional<Outline> line) = 0;
    virtual void DrawEllipse(const Rect& box, std::optional<Color> fill, std::optional<Outline> line) = 0;
    // Text never reaches outside box.
    virtual void DrawText(
        const Rect& box, std::string_view text, const Font& font, Color color, TextPlacement placement) = 0;
};

}  // namespace drawcontrol
