/*
 * Paints shapes and texts with a QPainter it borrows. The three shape calls all end in DrawShape,
 * which fits the outline into the box and picks the Qt call; texts go through DrawText. Both
 * change pen, brush or font only between save and restore, so no call's settings leak into the
 * next.
 */
#include "drawcontrol/CanvasQt.h"

#include "drawcontrol/TextMeasurerQt.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>

namespace drawcontrol {

namespace {

QColor ToQColor(Color color)
{
    return QColor(color.red, color.green, color.blue);
}

QRectF ToQRectF(const Rect& box)
{
    return QRectF(box.x, box.y, box.width, box.height);
}

}  // namespace

CanvasQt::CanvasQt(QPainter& painter) : m_painter(painter)
{
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
}

void CanvasQt::FillBackground(const Rect& area, Color color)
{
    m_painter.fillRect(ToQRectF(area), ToQColor(color));
}

void CanvasQt::DrawShape(
    Shape shape, const Rect& box, double radius, std::optional<Color> fill, std::optional<Outline> line)
{
    if (box.IsEmpty())
        return;
    QRectF area = ToQRectF(box);
    // The pen is centred on its path, so the path runs half a line inside the box
    // and the outline ends at the box's edge.
    const double inset = line ? std::min({line->width / 2.0, box.width / 2.0, box.height / 2.0}) : 0.0;
    area.adjust(inset, inset, -inset, -inset);
    radius = std::clamp(radius - inset, 0.0, std::min(area.width(), area.height()) / 2.0);

    m_painter.save();
    if (line) {
        QPen pen(ToQColor(line->color), line->width);
        // Qt's default bevel join would cut off the corners of a rectangle's outline.
        pen.setJoinStyle(Qt::MiterJoin);
        m_painter.setPen(pen);
    } else {
        // Without this, a shape that has no outline would be drawn with whatever pen the painter
        // already holds.
        m_painter.setPen(Qt::NoPen);
    }
    m_painter.setBrush(fill ? QBrush(ToQColor(*fill)) : QBrush(Qt::NoBrush));
    switch (shape) {
    case Shape::Rectangle:
        m_painter.drawRect(area);
        break;
    case Shape::RoundedRectangle:
        m_painter.drawRoundedRect(area, radius, radius);
        break;
    case Shape::Ellipse:
        m_painter.drawEllipse(area);
        break;
    }
    m_painter.restore();
}

void CanvasQt::DrawRectangle(const Rect& box, std::optional<Color> fill, std::optional<Outline> line)
{
    DrawShape(Shape::Rectangle, box, 0.0, fill, line);
}

void CanvasQt::DrawRoundedRectangle(const Rect& box, int radius, std::optional<Color> fill, std::optional<Outline> line)
{
    DrawShape(Shape::RoundedRectangle, box, radius, fill, line);
}

void CanvasQt::DrawEllipse(const Rect& box, std::optional<Color> fill, std::optional<Outline> line)
{
    DrawShape(Shape::Ellipse, box, 0.0, fill, line);
}

void CanvasQt::DrawText(const Rect& box, std::string_view text, const Font& font, Color color, TextPlacement placement)
{
    if (box.IsEmpty() || text.empty())
        return;
    const int alignment = placement == TextPlacement::Centered ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignTop);
    m_painter.save();
    m_painter.setFont(ToQFont(font));
    m_painter.setPen(ToQColor(color));
    // drawText clips to the box unless told otherwise, so a label never spills
    // past the bounds its object reports.
    m_painter.drawText(ToQRectF(box), alignment, ToQString(text));
    m_painter.restore();
}

}  // namespace drawcontrol
