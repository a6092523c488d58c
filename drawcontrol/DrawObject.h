#pragma once

#include "drawcontrol/Appearance.h"
#include "drawcontrol/Canvas.h"
#include "drawcontrol/Geometry.h"
#include "drawcontrol/TextMeasurer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace drawcontrol {

// The kinds of object, numbered as AddObject's type argument numbers them.
enum class ObjectKind : std::int32_t {
    Rectangle = 1,
    RoundedRectangle = 2,
    Ellipse = 3,
    Text = 10,
};

std::optional<ObjectKind> ObjectKindFromNumber(std::int32_t number);

// One object of a drawing: a shape (or a text) in a box, with its colours, its
// text and font, its drop shadow, its hot-spot flag and its tags. It answers
// where it lies (its bounds, shadow included), whether a point hits it (its shape
// alone, never its shadow) and paints itself.
class DrawObject {
public:
    // A text object's text keeps this far from the edges of its box.
    static constexpr int TextPadding = 2;
    static constexpr int DefaultCornerRadius = 12;

    // New shapes are white with a thin black outline; new text objects have
    // neither fill nor outline, only their text.
    DrawObject(ObjectKind kind, Rect box);

    int Number() const { return m_number; }
    void SetNumber(int number) { m_number = number; }
    ObjectKind Kind() const { return m_kind; }

    // The box as given. A text object is drawn in a box grown from this one to fit
    // its text (ShapeRect).
    const Rect& Box() const { return m_box; }
    void SetBox(const Rect& box) { m_box = box; }
    void MoveBy(int dx, int dy) { m_box = m_box.Translated(dx, dy); }

    int CornerRadius() const { return m_cornerRadius; }
    void SetCornerRadius(int radius) { m_cornerRadius = radius; }
    const std::optional<Color>& Fill() const { return m_fill; }
    void SetFill(std::optional<Color> fill) { m_fill = fill; }
    const std::optional<Outline>& Line() const { return m_line; }
    void SetLine(std::optional<Outline> line) { m_line = line; }

    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    const drawcontrol::Font& Font() const { return m_font; }
    void SetFont(drawcontrol::Font font) { m_font = std::move(font); }
    Color TextColor() const { return m_textColor; }
    void SetTextColor(Color color) { m_textColor = color; }

    // Offsets (0, 0) mean no shadow.
    Point ShadowOffset() const { return m_shadowOffset; }
    void SetShadowOffset(Point offset) { m_shadowOffset = offset; }
    Color ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(Color color) { m_shadowColor = color; }
    bool HasShadow() const { return m_shadowOffset != Point{}; }

    bool IsHotSpot() const { return m_hotSpot; }
    void SetHotSpot(bool on) { m_hotSpot = on; }

    // Tag keys are compared exactly, upper and lower case included.
    const std::map<std::string, std::string, std::less<>>& Tags() const { return m_tags; }
    // The empty text when the object has no tag of that key.
    std::string Tag(std::string_view key) const;
    void SetTag(std::string key, std::string value) { m_tags.insert_or_assign(std::move(key), std::move(value)); }

    // The box the shape fills: the box as given, for a text object grown to hold
    // its whole text.
    Rect ShapeRect(const TextMeasurer& measurer) const;
    // Everything painting the object may touch: the shape and its shadow, with a
    // unit to spare for antialiasing. Repainting this box repaints the object.
    Rect Bounds(const TextMeasurer& measurer) const;
    // Whether p lies on the shape: rounded corners and ellipses are tested as
    // drawn, and the shadow never counts.
    bool Hits(Point p, const TextMeasurer& measurer) const;
    // The shadow first, under the object, then the shape, then its text.
    void Paint(Canvas& canvas, const TextMeasurer& measurer) const;

    friend bool operator==(const DrawObject&, const DrawObject&) = default;

private:
    void PaintShape(Canvas& canvas, const Rect& shape, std::optional<Color> fill, std::optional<Outline> line) const;
    // A text object without fill or outline is its text alone, and so is its shadow.
    bool IsBareText() const { return m_kind == ObjectKind::Text && !m_fill && !m_line; }

    int m_number = 0;
    ObjectKind m_kind;
    Rect m_box;
    int m_cornerRadius = DefaultCornerRadius;
    std::optional<Color> m_fill;
    std::optional<Outline> m_line;
    std::string m_text;
    drawcontrol::Font m_font;
    Color m_textColor;
    Point m_shadowOffset;
    Color m_shadowColor{128, 128, 128};
    bool m_hotSpot = false;
    std::map<std::string, std::string, std::less<>> m_tags;
};

}  // namespace drawcontrol
