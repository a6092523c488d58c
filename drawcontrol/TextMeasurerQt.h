#pragma once

#include "drawcontrol/TextMeasurer.h"

#include <QFont>
#include <QString>

#include <cstddef>
#include <string>
#include <unordered_map>

namespace drawcontrol {

// The Qt font of a drawing font, sized in drawing units (pixels), so that it
// paints and measures alike on every screen.
QFont ToQFont(const Font& font);
QString ToQString(std::string_view text);

// Hit-testing measures a text object on every mouse move, and laying a text out
// in a font costs microseconds, so the measurer remembers what it measured. Texts
// and fonts change seldom: a handful of entries is all a drawing needs, and the
// memory is dropped whole should it ever grow past its bound.
class TextMeasurerQt final : public TextMeasurer {
public:
    Size Measure(std::string_view text, const Font& font) const override;

private:
    static constexpr std::size_t MemoryBound = 256;
    mutable std::unordered_map<std::string, Size> m_measured;
};

}  // namespace drawcontrol
