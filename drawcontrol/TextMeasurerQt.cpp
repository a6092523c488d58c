/*
 * Sizes text for the drawing code by handing its fonts and UTF-8 strings to Qt's font metrics.
 * Measure answers from its cache when it can and turns to Qt only for a new pairing of text and
 * font.
 */
#include "drawcontrol/TextMeasurerQt.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace drawcontrol {

QFont ToQFont(const Font& font)
{
    QFont qfont(ToQString(font.family));
    qfont.setPixelSize(std::max(1, font.PixelSize()));
    qfont.setBold(font.bold);
    return qfont;
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Size TextMeasurerQt::Measure(std::string_view text, const Font& font) const
{
    // The zero bytes keep neighbouring parts apart: without the first, family "A1" at size 2 and
    // family "A" at size 12 would share a key.
    std::string key = font.family;
    key += '\0';
    key += std::to_string(font.PixelSize());
    key += font.bold ? "b" : "n";
    key += '\0';
    key += text;
    if (const auto known = m_measured.find(key); known != m_measured.end())
        return known->second;

    const QFontMetricsF metrics(ToQFont(font));
    // Line breaks in the text count towards this size.
    const QSizeF size = metrics.size(0, ToQString(text));
    // Rounded up, so that the box a text object grows to never cuts its text.
    const Size measured{static_cast<int>(std::ceil(size.width())),
        static_cast<int>(std::ceil(std::max(size.height(), metrics.height())))};
    if (m_measured.size() >= MemoryBound)
        m_measured.clear();
    m_measured.emplace(std::move(key), measured);
    return measured;
}

std::unique_ptr<TextMeasurer> CreateTextMeasurer()
{
    return std::make_unique<TextMeasurerQt>();
}

}  // namespace drawcontrol
