#pragma once

#include "drawcontrol/Appearance.h"
#include "drawcontrol/Geometry.h"

#include <memory>
#include <string_view>

namespace drawcontrol {

// Tells how much room a text takes in a font, so that a text object can grow to
// fit its text and be hit-tested where it is drawn. The control measures with the
// same fonts it paints with; tests give a fixed fake.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The size of the text's lines, each line break starting a new line; an empty
    // text is one empty line: no width, one line high.
    virtual Size Measure(std::string_view text, const Font& font) const = 0;
};

// The measurer of the painting fonts (TextMeasurerQt.cpp); it needs the
// application object of the GUI to exist.
std::unique_ptr<TextMeasurer> CreateTextMeasurer();

}  // namespace drawcontrol
