// Every input either loads or is refused with a line and a reason; what loads is
// within the limits, writes back and reads again as the same drawing, and its
// objects answer their bounds and hits without overflow.
#include "drawcontrol/DrawingFile.h"
#include "drawcontrol/Limits.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class FixedMeasurer final : public drawcontrol::TextMeasurer {
public:
    drawcontrol::Size Measure(std::string_view text, const drawcontrol::Font& font) const override
    {
        return {static_cast<int>(text.size()) * font.PixelSize(), font.PixelSize()};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace drawcontrol;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DrawingFileResult read = ParseDrawing(text);
    if (!read.ok()) {
        if (read.error->message.empty() || read.drawing.Count() != 0)
            std::abort();
        return 0;
    }
    if (read.drawing.Count() > limits::MaxObjects)
        std::abort();

    const DrawingFileResult again = ParseDrawing(WriteDrawing(read.drawing));
    if (!again.ok() || !(again.drawing == read.drawing))
        std::abort();

    const FixedMeasurer measurer;
    for (const DrawObject& object : read.drawing.Objects()) {
        const Rect bounds = object.Bounds(measurer);
        static_cast<void>(object.Hits(Point{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2}, measurer));
    }
    return 0;
}
