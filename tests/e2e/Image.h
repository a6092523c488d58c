#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// A rectangle in screen pixels: x and y are its top-left corner.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    Rect Translated(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
    bool Contains(int px, int py) const { return px >= x && px < Right() && py >= y && py < Bottom(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

std::string Describe(const Rect& rect);

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::string Describe(Rgb colour);
// Whether each channel differs by at most tolerance.
bool Near(Rgb a, Rgb b, int tolerance);

// A picture of part of the screen. It remembers where on the screen it was taken,
// so that regions can be named in screen coordinates.
class Image {
public:
    Image() = default;
    Image(Rect area, std::vector<Rgb> pixels);

    const Rect& Area() const { return m_area; }
    int Width() const { return m_area.width; }
    int Height() const { return m_area.height; }
    // x and y are screen coordinates inside Area().
    Rgb At(int x, int y) const;

    // The part of the picture inside region (screen coordinates), which must lie
    // inside Area().
    Image Region(const Rect& region) const;

    // Writes the picture as a binary PPM; the test prints the path on failure.
    void WritePpm(const std::filesystem::path& file) const;

    // How many colours the picture holds and how often, most frequent first.
    std::vector<std::pair<Rgb, int>> Histogram() const;

private:
    Rect m_area;
    std::vector<Rgb> m_pixels;
};

// How many pixels differ between a and b laid over each other pixel by pixel; the
// two must be of one size (where on the screen each was taken does not matter).
int CountDifferentPixels(const Image& a, const Image& b);

}  // namespace e2e
