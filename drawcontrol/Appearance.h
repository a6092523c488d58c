#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The value types that say how an object looks: colours, outlines and fonts.
namespace drawcontrol {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    // The Windows COLORREF form that the control's colour properties use:
    // 0x00BBGGRR, so 0 is black and 0xFFFFFF white. A value with any bit above
    // the low 24 set (a system colour index, say) is no colour: nullopt.
    static std::optional<Color> FromColorRef(std::int32_t value)
    {
        if (value < 0 || value > 0xFFFFFF)
            return std::nullopt;
        const auto bits = static_cast<std::uint32_t>(value);
        return Color{static_cast<std::uint8_t>(bits & 0xFFu), static_cast<std::uint8_t>((bits >> 8) & 0xFFu),
            static_cast<std::uint8_t>((bits >> 16) & 0xFFu)};
    }
    std::int32_t ToColorRef() const
    {
        return static_cast<std::int32_t>(red | (green << 8) | (blue << 16));
    }

    friend bool operator==(const Color&, const Color&) = default;
};

// A shape's outline, drawn inside the shape's box so that it never reaches past it.
struct Outline {
    Color color;
    int width = 1;
    friend bool operator==(const Outline&, const Outline&) = default;
};

struct Font {
    // A family every Linux desktop has; Qt substitutes its nearest one elsewhere.
    static constexpr const char* DefaultFamily = "DejaVu Sans";

    std::string family = DefaultFamily;
    int pointSize = 10;
    bool bold = false;

    // Points are turned into drawing units at 96 units per inch, the logical
    // resolution the drawing is laid out for, so that a text measures the same on
    // every screen: 18 points are 24 units.
    int PixelSize() const { return (pointSize * 96 + 36) / 72; }

    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace drawcontrol
