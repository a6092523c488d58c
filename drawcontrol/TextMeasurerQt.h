#pragma once

#include "drawcontrol/TextMeasurer.h"

#include <QFont>
#include <QString>

namespace drawcontrol {

// The Qt font of a drawing font, sized in drawing units (pixels), so that it
// paints and measures alike on every screen.
QFont ToQFont(const Font& font);
QString ToQString(std::string_view text);

class TextMeasurerQt final : public TextMeasurer {
public:
    Size Measure(std::string_view text, const Font& font) const override;
};

}  // namespace drawcontrol
