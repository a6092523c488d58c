#pragma once

#include "drawcontrol/Canvas.h"
#include "drawcontrol/ControlEvent.h"
#include "drawcontrol/DrawView.h"
#include "drawcontrol/Drawing.h"
#include "drawcontrol/EventSink.h"
#include "drawcontrol/Geometry.h"
#include "drawcontrol/Result.h"
#include "drawcontrol/TextMeasurer.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace drawcontrol {

// How close in time and place two presses must be to make a double click; the
// view gives the desktop's own values.
struct DoubleClickLimits {
    std::uint64_t intervalMs = 400;
    // The largest distance, along either axis, between the two presses.
    int distance = 4;
};

// The drawing control without its screen: the drawing, its current object, the
// properties and methods the program calls, and the mouse input turned into the
// control's events. It knows nothing of Qt or of automation values, so tests
// drive it with synthetic input.
//
// The events a mouse gesture fires, in order ([..] only when it applies):
//   move:          [OnHotSpot], MouseMove
//   press:         [OnHotSpot], MouseDown, [HitObject]
//   release:       [OnHotSpot], MouseUp, [Click]
//   second press:  [OnHotSpot], DblClick, [HitObject]
//   its release:   [OnHotSpot], MouseUp
// OnHotSpot comes first so that the program knows the hot spot under the pointer
// before it hears of the button. HitObject fires on the press of the left button
// over an object, with the object hit-tested where the press happened; Click on
// the release of the left button inside the control, unless that press was the
// second of a double click. A second press is a left press within the double
// click interval and distance of the previous left press that was no second
// press itself; a third quick press starts over as a plain press. Right and
// middle buttons fire MouseDown and MouseUp only.
//
// The program's event procedure runs inside Fire and may call back into the
// controller (Current, Text, MoveObjects, even LoadPicture). So no reference to
// an object is held across an event: objects are looked up by number again
// afterwards, and an event that a new drawing has made stale is dropped.
class DrawingController {
public:
    DrawingController(const TextMeasurer& measurer, EventSink& sink, std::ostream& errors);

    // The view is told of every change to repaint; null while there is none.
    void SetView(DrawView* view) { m_view = view; }
    void SetDoubleClickLimits(DoubleClickLimits limits) { m_doubleClick = limits; }

    const drawcontrol::Drawing& Drawing() const { return m_drawing; }

    // Properties. Those of the current object fail when no object is current.
    std::int32_t Current() const { return m_current; }
    // 0 makes no object current; a number the drawing lacks is refused.
    Status SetCurrent(std::int32_t number);
    std::int32_t EventMask() const { return m_eventMask; }
    void SetEventMask(std::int32_t mask) { m_eventMask = mask; }
    bool HotSpots() const { return m_hotSpots; }
    void SetHotSpots(bool on);

    Result<bool> FontBold() const;
    Status SetFontBold(bool bold);
    Result<std::int32_t> FontSize() const;
    Status SetFontSize(std::int32_t points);
    // Colours as COLORREF values, 0x00BBGGRR.
    Result<std::int32_t> TextColor() const;
    Status SetTextColor(std::int32_t colorRef);
    Result<std::string> Text() const;
    Status SetText(std::string text);
    // The current object's tag of that key; the empty text when it has none.
    Result<std::string> Tag(std::string_view key) const;
    Result<std::int32_t> ShadowOffsetX() const;
    Status SetShadowOffsetX(std::int32_t offset);
    Result<std::int32_t> ShadowOffsetY() const;
    Status SetShadowOffsetY(std::int32_t offset);

    // Methods.
    //
    // Replaces the drawing with the file at path, relative to the current
    // directory. A file that cannot be loaded leaves the drawing empty, is
    // reported on the error stream, and gives false. No object is current after.
    bool LoadPicture(const std::string& path);
    // Adds an object of the kind numbered type (ObjectKind) in the box with the
    // corners (left, top) and (right, bottom), in either order; it becomes current.
    Status AddObject(std::int32_t type, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    // The only flag: move the current object.
    static constexpr std::int32_t MoveCurrentObject = 4096;
    // Moves the objects that flags select by (dx, dy); gives how many moved (0
    // when no object is current).
    Result<std::int32_t> MoveObjects(std::int32_t dx, std::int32_t dy, std::int32_t flags);

    void Paint(Canvas& canvas, const Rect& area) const;

    // Mouse input in drawing units. buttons and button are mouse:: bit sets; a
    // press's timestamp is in milliseconds on any clock that does not go back.
    void PointerMove(Point position, int buttons, int shift);
    void PointerPress(Point position, int button, int shift, std::uint64_t timestampMs);
    // inside: whether the pointer is over the control at the release.
    void PointerRelease(Point position, int button, int shift, bool inside);
    void PointerLeave();

private:
    struct Press {
        std::uint64_t timestampMs = 0;
        Point position;
        int button = 0;
        bool secondOfDouble = false;
    };

    template <typename Change>
    Status ChangeCurrent(Change change);
    void MakeCurrent(int number);
    void Invalidate(const Rect& area);
    bool Enabled(ControlEventKind kind) const;
    void Fire(ControlEventKind kind, std::vector<std::int32_t> params);
    void UpdateHotSpot(Point position);
    // Reports a change of the hot spot under the pointer to now (0: none).
    void ReportHotSpot(int now, Point position);
    bool IsSecondPress(Point position, int button, std::uint64_t timestampMs) const;

    const TextMeasurer& m_measurer;
    EventSink& m_sink;
    std::ostream& m_errors;
    DrawView* m_view = nullptr;
    DoubleClickLimits m_doubleClick;

    drawcontrol::Drawing m_drawing;
    // Counts the drawings loaded, so that an event computed for one drawing is not
    // applied to the next.
    std::uint64_t m_drawingGeneration = 0;
    int m_current = 0;
    // Counts the changes of Current other than the control's own for the length
    // of a hot-spot report, so that such a report puts back the previous current
    // object only when nobody chose another meanwhile.
    std::uint64_t m_currentChanges = 0;
    std::int32_t m_eventMask = DefaultEventMask;
    bool m_hotSpots = false;

    // The object whose hot spot the pointer is over; 0 for none.
    int m_hotObject = 0;
    Point m_pointer;
    int m_buttonsDown = 0;
    std::optional<Press> m_lastLeftPress;
    std::optional<Press> m_lastPress;
    bool m_clickPending = false;
};

}  // namespace drawcontrol
