#pragma once

#include "drawcontrol/ControlEvent.h"
#include "drawcontrol/DrawView.h"
#include "drawcontrol/DrawingController.h"
#include "drawcontrol/EventSink.h"
#include "drawcontrol/TextMeasurer.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drawcontrol::testing {

// Every character is half the font's pixel size wide and every line as high as
// the pixel size: sizes a test can work out by hand.
class FakeMeasurer final : public TextMeasurer {
public:
    Size Measure(std::string_view text, const Font& font) const override
    {
        int lines = 1;
        int longest = 0;
        int current = 0;
        for (const char c : text) {
            if (c == '\n') {
                ++lines;
                current = 0;
            } else {
                longest = std::max(longest, ++current);
            }
        }
        return Size{longest * (font.PixelSize() / 2), lines * font.PixelSize()};
    }
};

inline std::string NameOf(ControlEventKind kind)
{
    switch (kind) {
    case ControlEventKind::MouseDown: return "MouseDown";
    case ControlEventKind::MouseUp: return "MouseUp";
    case ControlEventKind::MouseMove: return "MouseMove";
    case ControlEventKind::Click: return "Click";
    case ControlEventKind::DblClick: return "DblClick";
    case ControlEventKind::HitObject: return "HitObject";
    case ControlEventKind::OnHotSpot: return "OnHotSpot";
    }
    return "?";
}

// Records each event as "Name(p1,p2,...)@current", with the control's Current as
// the event procedure would read it during the event, and can act like an event
// procedure that calls back into the control.
class RecordingSink final : public EventSink {
public:
    void Fire(const ControlEvent& event) override
    {
        std::string text = NameOf(event.kind) + "(";
        for (std::size_t i = 0; i < event.params.size(); ++i)
            text += (i ? "," : "") + std::to_string(event.params[i]);
        text += ")@" + std::to_string(controller ? controller->Current() : -1);
        events.push_back(text);
        if (onEvent)
            onEvent(event);
    }

    std::vector<std::string> Take() { return std::exchange(events, {}); }

    const DrawingController* controller = nullptr;
    std::function<void(const ControlEvent&)> onEvent;
    std::vector<std::string> events;
};

class RecordingView final : public DrawView {
public:
    void Invalidate(const Rect& area) override { areas.push_back(area); }
    void InvalidateAll() override { ++whole; }

    std::vector<Rect> areas;
    int whole = 0;
};

}  // namespace drawcontrol::testing
