/*
 * Works out where an object lies, what a point hits and how it is painted. ShapeRect is the base
 * of all three: Bounds, Hits and Paint each ask it for the box, so they agree on a text object's
 * grown size. Nothing measured is kept, so a new text or font counts from the next call on, at the
 * price of measuring again each time.
 */
#include "drawcontrol/DrawObject.h"

#include <algorithm>

namespace drawcontrol {

std::optional<ObjectKind> ObjectKindFromNumber(std::int32_t number)
{
    // The enum has a fixed underlying type, so casting an unknown number is well defined; 4, for
    // one, matches no case and ends as nullopt.
    switch (static_cast<ObjectKind>(number)) {
    case ObjectKind::Rectangle:
    case ObjectKind::RoundedRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Text:
        return static_cast<ObjectKind>(number);
    }
    return std::nullopt;
}

DrawObject::DrawObject(ObjectKind kind, Rect box) : m_kind(kind), m_box(box)
{
    if (kind != ObjectKind::Text) {
        m_fill = Color{255, 255, 255};
        m_line = Outline{Color{}, 1};
    }
}

std::string DrawObject::Tag(std::string_view key) const
{
    // The map's transparent comparison finds a string_view without building a string.
    const auto found = m_tags.find(key);
    return found == m_tags.end() ? std::string{} : found->second;
}

Rect DrawObject::ShapeRect(const TextMeasurer& measurer) const
{
    if (m_kind != ObjectKind::Text)
        return m_box;
    // A text measuring 96 by 15 needs 100 by 19 with its padding; in a box of 50 by 50 the result
    // is 100 by 50. The top-left corner stays put.
    const Size text = measurer.Measure(m_text, m_font);
    return {m_box.x, m_box.y, std::max(m_box.width, text.width + 2 * TextPadding),
        std::max(m_box.height, text.height + 2 * TextPadding)};
}

Rect DrawObject::Bounds(const TextMeasurer& measurer) const
{
    const Rect shape = ShapeRect(measurer);
    Rect bounds = shape;
    if (HasShadow())
        bounds = bounds.United(shape.Translated(m_shadowOffset.x, m_shadowOffset.y));
    // A box of 50 by 50 at (50, 50) with a shadow offset of (10, 10) unites to 60 by 60, then
    // grows to 62 by 62 at (49, 49). An empty box is not grown, or it would claim an area to
    // repaint.
    return bounds.IsEmpty() ? bounds : bounds.Adjusted(1);
}

bool DrawObject::Hits(Point p, const TextMeasurer& measurer) const
{
    const Rect shape = ShapeRect(measurer);
    if (!shape.Contains(p))
        return false;
    // A pixel is on the shape when its centre is.
    const double px = p.x + 0.5;
    const double py = p.y + 0.5;
    switch (m_kind) {
    case ObjectKind::Rectangle:
    case ObjectKind::Text:
        return true;
    case ObjectKind::RoundedRectangle: {
        const double radius = std::clamp(m_cornerRadius, 0, std::min(shape.width, shape.height) / 2);
        // Only the four corner squares are cut; there the point must lie within
        // the quarter circle of the corner.
        double cx = px;
        double cy = py;
        // Between the corner bands cx stays px, so that distance is zero. With radius 12 and the
        // box at (0, 0), pixel (0, 0) is 11.5 off both ways: 264.5 exceeds 144, a miss. Pixel (4,
        // 4) gives 112.5, a hit.
        if (px < shape.x + radius)
            cx = shape.x + radius;
        else if (px > shape.Right() - radius)
            cx = shape.Right() - radius;
        if (py < shape.y + radius)
            cy = shape.y + radius;
        else if (py > shape.Bottom() - radius)
            cy = shape.Bottom() - radius;
        const double dx = px - cx;
        const double dy = py - cy;
        return dx * dx + dy * dy <= radius * radius;
    }
    case ObjectKind::Ellipse: {
        const double rx = shape.width / 2.0;
        const double ry = shape.height / 2.0;
        // Dividing by the half axes turns the ellipse into a circle of radius 1, so one comparison
        // serves every proportion.
        const double dx = (px - (shape.x + rx)) / rx;
        const double dy = (py - (shape.y + ry)) / ry;
        return dx * dx + dy * dy <= 1.0;
    }
    }
    return false;
}

void DrawObject::PaintShape(
    Canvas& canvas, const Rect& shape, std::optional<Color> fill, std::optional<Outline> line) const
{
    switch (m_kind) {
    case ObjectKind::Rectangle:
    case ObjectKind::Text:
        canvas.DrawRectangle(shape, fill, line);
        return;
    case ObjectKind::RoundedRectangle:
        canvas.DrawRoundedRectangle(shape, m_cornerRadius, fill, line);
        return;
    case ObjectKind::Ellipse:
        canvas.DrawEllipse(shape, fill, line);
        return;
    }
}

void DrawObject::Paint(Canvas& canvas, const TextMeasurer& measurer) const
{
    const Rect shape = ShapeRect(measurer);
    if (shape.IsEmpty())
        return;
    // Takes off the padding ShapeRect added, which leaves at least the measured size for the text.
    const Rect textBox = m_kind == ObjectKind::Text ? shape.Adjusted(-TextPadding) : shape;
    const TextPlacement placement = m_kind == ObjectKind::Text ? TextPlacement::TopLeft : TextPlacement::Centered;

    if (HasShadow()) {
        // Anything but bare text casts a solid silhouette, even a shape with an outline and no
        // fill; its label adds no shadow.
        if (IsBareText())
            canvas.DrawText(textBox.Translated(m_shadowOffset.x, m_shadowOffset.y), m_text, m_font, m_shadowColor,
                placement);
        else
            PaintShape(canvas, shape.Translated(m_shadowOffset.x, m_shadowOffset.y), m_shadowColor, std::nullopt);
    }
    if (m_fill || m_line)
        PaintShape(canvas, shape, m_fill, m_line);
    if (!m_text.empty())
        canvas.DrawText(textBox, m_text, m_font, m_textColor, placement);
}

}  // namespace drawcontrol
