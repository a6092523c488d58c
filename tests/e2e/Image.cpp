/*
 * A picture is a run of pixels, row after row, together with the screen rectangle it was taken
 * from, so callers name pixels by screen coordinates and a cut-out region keeps its place. The
 * constructor ties the number of pixels to the rectangle, and the index arithmetic in At rests on
 * that. Region and CountDifferentPixels read through At and share its bounds check, while WritePpm
 * and Histogram walk the pixels directly. Misuse ends in an exception that describes the
 * rectangles concerned.
 */
#include "Image.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <tuple>

namespace e2e {

std::string Describe(const Rect& rect)
{
    return std::to_string(rect.width) + "x" + std::to_string(rect.height) + "+" + std::to_string(rect.x) + "+"
        + std::to_string(rect.y);
}

std::string Describe(Rgb colour)
{
    return "rgb(" + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," + std::to_string(colour.b) + ")";
}

bool Near(Rgb a, Rgb b, int tolerance)
{
    // The 8-bit channels become int before the subtraction, so 10 - 250 gives -240 and a distance
    // of 240 instead of wrapping round.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

Image::Image(Rect area, std::vector<Rgb> pixels) : m_area(area), m_pixels(std::move(pixels))
{
    // The check reads m_pixels because the parameter has already been moved from.
    if (m_pixels.size() != static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height))
        throw std::invalid_argument("image of " + Describe(area) + " given the wrong number of pixels");
}

Rgb Image::At(int x, int y) const
{
    if (!m_area.Contains(x, y))
        throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(y) + " lies outside the picture "
            + Describe(m_area));
    // In a picture 400 wide whose corner is at 100,50, the pixel 103,52 has the index 2 * 400 + 3
    // = 803.
    return m_pixels[static_cast<std::size_t>(y - m_area.y) * static_cast<std::size_t>(m_area.width)
        + static_cast<std::size_t>(x - m_area.x)];
}

Image Image::Region(const Rect& region) const
{
    if (region.x < m_area.x || region.y < m_area.y || region.Right() > m_area.Right()
        || region.Bottom() > m_area.Bottom())
        throw std::out_of_range("region " + Describe(region) + " lies outside the picture " + Describe(m_area));
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(region.width) * static_cast<std::size_t>(region.height));
    for (int y = region.y; y < region.Bottom(); ++y)
        for (int x = region.x; x < region.Right(); ++x)
            pixels.push_back(At(x, y));
    return Image(region, std::move(pixels));
}

void Image::WritePpm(const std::filesystem::path& file) const
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "P6\n" << m_area.width << " " << m_area.height << "\n255\n";
    for (const Rgb& pixel : m_pixels)
        out.put(static_cast<char>(pixel.r)).put(static_cast<char>(pixel.g)).put(static_cast<char>(pixel.b));
    // A failed open leaves the stream in its failed state through the writes, so this check covers
    // that too.
    if (!out)
        throw std::runtime_error("cannot write the picture " + file.string());
}

std::vector<std::pair<Rgb, int>> Image::Histogram() const
{
    // Rgb defines equality but no order, which the map's keys need; a tuple has one.
    auto key = [](Rgb c) { return std::make_tuple(c.r, c.g, c.b); };
    std::map<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>, int> counts;
    for (const Rgb& pixel : m_pixels)
        ++counts[key(pixel)];
    std::vector<std::pair<Rgb, int>> result;
    for (const auto& [colour, count] : counts)
        result.push_back({{std::get<0>(colour), std::get<1>(colour), std::get<2>(colour)}, count});
    // Colours with equal counts keep the map's order by red, green and blue, so equal pictures
    // give equal lists.
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return result;
}

int CountDifferentPixels(const Image& a, const Image& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        throw std::invalid_argument("pictures of different sizes compared: " + Describe(a.Area()) + " and "
            + Describe(b.Area()));
    int count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!(a.At(a.Area().x + x, a.Area().y + y) == b.At(b.Area().x + x, b.Area().y + y)))
                ++count;
    return count;
}

}  // namespace e2e
