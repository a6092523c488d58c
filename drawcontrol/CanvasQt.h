#pragma once

#include "drawcontrol/Canvas.h"

class QPainter;

namespace drawcontrol {

// Paints with a QPainter, on the control's widget or, in tests, on an image.
class CanvasQt final : public Canvas {
public:
    // Turns the painter's antialiasing on.
    explicit CanvasQt(QPainter& painter);

    void FillBackground(const Rect& area, Color color) override;
    void DrawRectangle(const Rect& box, std::optional<Color> fill, std::optional<Outline> line) override;
    void DrawRoundedRectangle(
        const Rect& box, int radius, std::optional<Color> fill, std::optional<Outline> line) override;
    void DrawEllipse(const Rect& box, std::optional<Color> fill, std::optional<Outline> line) override;
    void DrawText(const Rect& box, std::string_view text, const Font& font, Color color,
        TextPlacement placement) override;

private:
    enum class Shape { Rectangle, RoundedRectangle, Ellipse };
    void DrawShape(Shape shape, const Rect& box, double radius, std::optional<Color> fill, std::optional<Outline> line);

    QPainter& m_painter;
};

}  // namespace drawcontrol
