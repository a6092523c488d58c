/*
 * Keeps one drawing with its current object, answers the program's property and method calls, and
 * turns pointer input into events. A property write checks its value first and then goes through
 * ChangeCurrent, which repaints what the object covered before and after. Refused calls come back
 * as failure values, while LoadPicture reports on the error stream. The pointer methods settle
 * their own state before they fire, because the event procedure may call straight back in. After
 * an event, m_drawingGeneration and m_currentChanges tell them whether the drawing or the current
 * object was replaced meanwhile.
 */
#include "drawcontrol/DrawingController.h"

#include "drawcontrol/DrawingFile.h"
#include "drawcontrol/Limits.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <utility>

namespace drawcontrol {

namespace {

constexpr const char* NoCurrentObject = "no object is current; make one current first by writing its number to Current";

// T is the value type of the property that was read, or Done for a write, so reads and writes fail
// with the same text.
template <typename T>
Result<T> NoCurrent()
{
    return Result<T>::Failure(NoCurrentObject);
}

// what stands directly before the value, so "the font size" with 0 gives "the font size 0 is out
// of range; it must lie from ...".
Status OutOfRange(std::string_view what, std::int32_t value, int min, int max)
{
    return Status::Failure(std::string(what) + " " + std::to_string(value) + " is out of range; it must lie from "
        + std::to_string(min) + " to " + std::to_string(max));
}

// Both ends belong to the range. The arguments are 64 bits wide so that AddObject and MoveObjects
// can test a sum or difference that would not fit in 32 bits before they narrow it.
bool InRange(std::int64_t value, std::int64_t min, std::int64_t max)
{
    return value >= min && value <= max;
}

}  // namespace

DrawingController::DrawingController(const TextMeasurer& measurer, EventSink& sink, std::ostream& errors)
    : m_measurer(measurer), m_sink(sink), m_errors(errors)
{
}

// The common path of the writes to the current object. change is called at most once, and not at
// all when no object is current, so it may move its captured values into the object.
template <typename Change>
Status DrawingController::ChangeCurrent(Change change)
{
    DrawObject* object = m_drawing.Find(m_current);
    if (!object)
        return NoCurrent<Done>();
    // The old bounds must be taken before the change: an object that moves or shrinks would
    // otherwise leave its former picture on the screen.
    const Rect before = object->Bounds(m_measurer);
    change(*object);
    Invalidate(before.United(object->Bounds(m_measurer)));
    return Done{};
}

// Does not check the number, so callers pass 0 or one that the drawing has. The change is counted
// even when the number stays the same: if the program writes 3 to Current while a hot-spot report
// has already set it to 3, ReportHotSpot still sees a choice and keeps it.
void DrawingController::MakeCurrent(int number)
{
    m_current = number;
    ++m_currentChanges;
}

void DrawingController::Invalidate(const Rect& area)
{
    if (m_view && !area.IsEmpty())
        m_view->Invalidate(area);
}

Status DrawingController::SetCurrent(std::int32_t number)
{
    // 0 has to be let through separately, because Find gives null for it as well as for a number
    // the drawing lacks.
    if (number != 0 && !m_drawing.Find(number)) {
        if (m_drawing.Count() == 0)
            return Status::Failure("there is no object " + std::to_string(number)
                + ": the drawing is empty, so only 0 (no object) can be current");
        return Status::Failure("there is no object " + std::to_string(number) + "; the drawing's objects are 1 to "
            + std::to_string(m_drawing.Count()) + ", and 0 makes none current");
    }
    MakeCurrent(number);
    return Done{};
}

void DrawingController::SetHotSpots(bool on)
{
    // m_hotObject is cleared directly and not through ReportHotSpot, so switching hot spots off
    // fires no OnHotSpot for the object left.
    m_hotSpots = on;
    // Switched off, no hot spot is under the pointer any more; switched on, the
    // next move of the pointer finds the one it is over.
    if (!on)
        m_hotObject = 0;
}

Result<bool> DrawingController::FontBold() const
{
    const DrawObject* object = m_drawing.Find(m_current);
    return object ? Result<bool>(object->Font().bold) : NoCurrent<bool>();
}

Status DrawingController::SetFontBold(bool bold)
{
    return ChangeCurrent([&](DrawObject& object) {
        // SetFont takes a whole font, so the present one is copied and one field changed; family
        // and size stay as they were.
        Font font = object.Font();
        font.bold = bold;
        object.SetFont(std::move(font));
    });
}

Result<std::int32_t> DrawingController::FontSize() const
{
    const DrawObject* object = m_drawing.Find(m_current);
    return object ? Result<std::int32_t>(object->Font().pointSize) : NoCurrent<std::int32_t>();
}

Status DrawingController::SetFontSize(std::int32_t points)
{
    // The value is tested before the current object is looked up, so a bad size is reported as
    // such even when no object is current.
    if (!InRange(points, limits::MinFontPoints, limits::MaxFontPoints))
        return OutOfRange("the font size", points, limits::MinFontPoints, limits::MaxFontPoints);
    return ChangeCurrent([&](DrawObject& object) {
        Font font = object.Font();
        font.pointSize = points;
        object.SetFont(std::move(font));
    });
}

Result<std::int32_t> DrawingController::TextColor() const
{
    const DrawObject* object = m_drawing.Find(m_current);
    return object ? Result<std::int32_t>(object->TextColor().ToColorRef()) : NoCurrent<std::int32_t>();
}

Status DrawingController::SetTextColor(std::int32_t colorRef)
{
    // Red is the lowest byte: 255 is pure red and 16711680 (0xFF0000) is pure blue.
    const std::optional<Color> color = Color::FromColorRef(colorRef);
    if (!color)
        return Status::Failure("the text colour " + std::to_string(colorRef)
            + " is no RGB colour; give 0x00BBGGRR, from 0 (black) to 16777215 (white)");
    return ChangeCurrent([&](DrawObject& object) { object.SetTextColor(*color); });
}

Result<std::string> DrawingController::Text() const
{
    const DrawObject* object = m_drawing.Find(m_current);
    return object ? Result<std::string>(object->Text()) : NoCurrent<std::string>();
}

Status DrawingController::SetText(std::string text)
{
    // The limit counts bytes, not characters, so a text with letters outside ASCII reaches it with
    // fewer characters.
    if (text.size() > limits::MaxTextBytes)
        return Status::Failure("the text has " + std::to_string(text.size()) + " bytes, more than the "
            + std::to_string(limits::MaxTextBytes) + " an object holds; shorten it");
    return ChangeCurrent([&](DrawObject& object) { object.SetText(std::move(text)); });
}

Result<std::string> DrawingController::Tag(std::string_view key) const
{
    const DrawObject* object = m_drawing.Find(m_current);
    return object ? Result<std::string>(object->Tag(key)) : NoCurrent<std::string>();
}

Result<std::int32_t> DrawingController::ShadowOffsetX() const
{
    const DrawObject* object = m_drawing.Find(m_current);
    return object ? Result<std::int32_t>(object->ShadowOffset().x) : NoCurrent<std::int32_t>();
}

Status DrawingController::SetShadowOffsetX(std::int32_t offset)
{
    if (!InRange(offset, -limits::MaxShadowOffset, limits::MaxShadowOffset))
        return OutOfRange("the shadow offset", offset, -limits::MaxShadowOffset, limits::MaxShadowOffset);
    // Both offsets are set together, so the y offset is read back from the object and passed on
    // unchanged.
    return ChangeCurrent([&](DrawObject& object) { object.SetShadowOffset({offset, object.ShadowOffset().y}); });
}

Result<std::int32_t> DrawingController::ShadowOffsetY() const
{
    const DrawObject* object = m_drawing.Find(m_current);
    return object ? Result<std::int32_t>(object->ShadowOffset().y) : NoCurrent<std::int32_t>();
}

Status DrawingController::SetShadowOffsetY(std::int32_t offset)
{
    if (!InRange(offset, -limits::MaxShadowOffset, limits::MaxShadowOffset))
        return OutOfRange("the shadow offset", offset, -limits::MaxShadowOffset, limits::MaxShadowOffset);
    return ChangeCurrent([&](DrawObject& object) { object.SetShadowOffset({object.ShadowOffset().x, offset}); });
}

// A failed load takes the same steps as a good one, with the empty drawing that the result then
// carries. The state of the buttons is left alone, so a button held down across a load still gives
// its MouseUp.
bool DrawingController::LoadPicture(const std::string& path)
{
    DrawingFileResult loaded = ReadDrawingFile(path);
    if (!loaded.ok())
        m_errors << DescribeLoadFailure(path, *loaded.error) << std::endl;
    m_drawing = std::move(loaded.drawing);
    // Counted after a failed load too, since the old drawing is gone either way. A PointerPress
    // that is waiting for its event procedure to return then drops its HitObject instead of
    // applying an old number to the new drawing.
    ++m_drawingGeneration;
    // Going through MakeCurrent counts as a choice, which keeps ReportHotSpot from putting back a
    // number that belonged to the old drawing.
    MakeCurrent(0);
    m_hotObject = 0;
    if (m_view)
        m_view->InvalidateAll();
    return loaded.ok();
}

Status DrawingController::AddObject(
    std::int32_t type, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    const std::optional<ObjectKind> kind = ObjectKindFromNumber(type);
    if (!kind)
        return Status::Failure("there is no object type " + std::to_string(type)
            + "; the types are 1 rectangle, 2 rounded rectangle, 3 ellipse and 10 text");
    if (m_drawing.Count() >= limits::MaxObjects)
        return Status::Failure("the drawing holds " + std::to_string(limits::MaxObjects)
            + " objects, as many as it can; no more can be added");
    // The corners may come in either order: left 50 and right 10 give x 10 and width 40. The
    // arithmetic is in 64 bits because left -2000000000 and right 2000000000 are 4000000000 apart,
    // more than 32 bits hold.
    const std::int64_t x = std::min(left, right);
    const std::int64_t y = std::min(top, bottom);
    const std::int64_t width = std::int64_t{std::max(left, right)} - x;
    const std::int64_t height = std::int64_t{std::max(top, bottom)} - y;
    if (!InRange(x, -limits::MaxCoordinate, limits::MaxCoordinate)
        || !InRange(y, -limits::MaxCoordinate, limits::MaxCoordinate) || width > limits::MaxExtent
        || height > limits::MaxExtent)
        return Status::Failure("the box from (" + std::to_string(left) + ", " + std::to_string(top) + ") to ("
            + std::to_string(right) + ", " + std::to_string(bottom) + ") is too large or too far out; corners lie within "
            + std::to_string(limits::MaxCoordinate) + " of 0, and sides are at most "
            + std::to_string(limits::MaxExtent) + " long");
    // Narrowing to int loses nothing here, as the four values have just passed the range check.
    const int number = m_drawing.Add(DrawObject(*kind,
        Rect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)}));
    MakeCurrent(number);
    Invalidate(m_drawing.Find(number)->Bounds(m_measurer));
    return Done{};
}

Result<std::int32_t> DrawingController::MoveObjects(std::int32_t dx, std::int32_t dy, std::int32_t flags)
{
    // The flags must equal 4096 exactly; that bit combined with another is refused as well.
    if (flags != MoveCurrentObject)
        return Result<std::int32_t>::Failure("the flags " + std::to_string(flags)
            + " are not known; give 4096 to move the current object");
    DrawObject* object = m_drawing.Find(m_current);
    // Having no current object is no failure here, unlike in the properties: nothing was moved, so
    // the count is 0.
    if (!object)
        return 0;
    const Rect box = object->Box();
    // Widened before adding, so that a huge dx is caught by the range check instead of
    // overflowing. Both axes are checked before anything changes, so a refused move leaves the
    // object where it was.
    const std::int64_t x = std::int64_t{box.x} + dx;
    const std::int64_t y = std::int64_t{box.y} + dy;
    if (!InRange(x, -limits::MaxCoordinate, limits::MaxCoordinate)
        || !InRange(y, -limits::MaxCoordinate, limits::MaxCoordinate))
        return Result<std::int32_t>::Failure("moving object " + std::to_string(m_current) + " by ("
            + std::to_string(dx) + ", " + std::to_string(dy) + ") takes it further than "
            + std::to_string(limits::MaxCoordinate) + " from 0; it was not moved");
    const Status moved = ChangeCurrent([&](DrawObject& current) { current.MoveBy(dx, dy); });
    return moved.ok() ? 1 : 0;
}

void DrawingController::Paint(Canvas& canvas, const Rect& area) const
{
    m_drawing.Paint(canvas, m_measurer, area);
}

// The mask silences events but stops no bookkeeping: presses, hot spots and the current object are
// followed in the same way while an event is off.
bool DrawingController::Enabled(ControlEventKind kind) const
{
    return (m_eventMask & MaskBit(MaskBitOf(kind))) != 0;
}

void DrawingController::Fire(ControlEventKind kind, std::vector<std::int32_t> params)
{
    if (Enabled(kind))
        m_sink.Fire(ControlEvent{kind, std::move(params)});
}

// While hot spots are off this reports 0, which m_hotObject already is by then, so no event comes
// of it.
void DrawingController::UpdateHotSpot(Point position)
{
    ReportHotSpot(m_hotSpots ? m_drawing.HotSpotAt(position, m_measurer) : 0, position);
}

void DrawingController::ReportHotSpot(int now, Point position)
{
    // A pointer that stays over the same hot spot is reported once. Going straight from hot spot 2
    // to hot spot 5 gives one event, with Current 5 and a last parameter of 0; leaving 2 gets no
    // event of its own.
    if (now == m_hotObject)
        return;
    const int left = m_hotObject;
    // Stored before the event, so that pointer input arriving during the report is compared with
    // the new hot spot. It is stored even when the event is masked, so unmasking does not announce
    // a hot spot the pointer was already over.
    m_hotObject = now;
    if (!Enabled(ControlEventKind::OnHotSpot))
        return;
    // During the report Current is the hot spot's object (on leaving, the one
    // left). The previous current object comes back right after: a report must
    // not change which object a later release or property write acts on. When
    // the event procedure chose a current object itself, its choice stands.
    const int previous = m_current;
    const std::uint64_t changes = m_currentChanges;
    // Set directly and not through MakeCurrent, as the count must move only when somebody else
    // chooses during the report.
    m_current = now != 0 ? now : left;
    m_sink.Fire(ControlEvent{ControlEventKind::OnHotSpot, {position.x, position.y, now == 0 ? 1 : 0}});
    if (m_currentChanges == changes)
        m_current = m_drawing.Find(previous) ? previous : 0;
}

bool DrawingController::IsSecondPress(Point position, int button, std::uint64_t timestampMs) const
{
    // A press that was itself the second of a double click cannot be the first of another, so
    // three quick presses give MouseDown, DblClick, MouseDown.
    if (button != mouse::LeftButton || !m_lastLeftPress || m_lastLeftPress->secondOfDouble)
        return false;
    const Press& first = *m_lastLeftPress;
    // The order of the times is tested first because the unsigned difference would wrap to a huge
    // number. With the default limits, a press at 1400 ms after one at 1000 ms still counts and
    // one at 1401 ms does not; 4 units away along both axes at once also counts.
    return timestampMs >= first.timestampMs && timestampMs - first.timestampMs <= m_doubleClick.intervalMs
        && std::abs(position.x - first.position.x) <= m_doubleClick.distance
        && std::abs(position.y - first.position.y) <= m_doubleClick.distance;
}

void DrawingController::PointerMove(Point position, int buttons, int shift)
{
    m_pointer = position;
    UpdateHotSpot(position);
    Fire(ControlEventKind::MouseMove, {buttons, shift, position.x, position.y});
}

void DrawingController::PointerPress(Point position, int button, int shift, std::uint64_t timestampMs)
{
    // Qt may hand the second press of a double click over twice, as a press and
    // as a double click, both with the press's timestamp: one press is one.
    if (m_lastPress && m_lastPress->timestampMs == timestampMs && m_lastPress->button == button
        && (m_buttonsDown & button) != 0)
        return;

    // Hit-tested before any event fires, because an event procedure may move or add objects and so
    // change what lies under the pointer.
    const int hit = m_drawing.ObjectAt(position, m_measurer);
    const std::uint64_t generation = m_drawingGeneration;
    // Must be decided before the lines below overwrite m_lastLeftPress with this very press.
    const bool second = IsSecondPress(position, button, timestampMs);
    m_lastPress = Press{timestampMs, position, button, second};
    if (button == mouse::LeftButton) {
        // Other buttons leave m_lastLeftPress untouched, so a right press between two left ones
        // does not break a double click.
        m_lastLeftPress = m_lastPress;
        m_clickPending = !second;
    }
    m_buttonsDown |= button;
    m_pointer = position;

    UpdateHotSpot(position);
    if (second)
        Fire(ControlEventKind::DblClick, {});
    else
        Fire(ControlEventKind::MouseDown, {button, shift, position.x, position.y});
    // By now the event procedures have run. The hit is used only if the same drawing is still
    // loaded; the number alone would not show this, as a new drawing may have an object with that
    // number too.
    if (button == mouse::LeftButton && hit != 0 && generation == m_drawingGeneration && m_drawing.Find(hit)) {
        // Comes before HitObject so that the program finds the object that was hit in Current.
        MakeCurrent(hit);
        Fire(ControlEventKind::HitObject, {});
    }
}

void DrawingController::PointerRelease(Point position, int button, int shift, bool inside)
{
    // A release belongs to a press the control saw; one that started elsewhere is
    // no gesture of the control's.
    if ((m_buttonsDown & button) == 0)
        return;
    m_buttonsDown &= ~button;
    m_pointer = position;
    // Worked out before m_clickPending is cleared and before MouseUp can run program code. A
    // release outside the control still gives MouseUp, but no Click.
    const bool click = button == mouse::LeftButton && m_clickPending && inside;
    if (button == mouse::LeftButton)
        m_clickPending = false;

    UpdateHotSpot(position);
    Fire(ControlEventKind::MouseUp, {button, shift, position.x, position.y});
    if (click)
        Fire(ControlEventKind::Click, {});
}

void DrawingController::PointerLeave()
{
    // Left outside any object, the pointer is over no hot spot; the report gives
    // where it was last seen.
    ReportHotSpot(0, m_pointer);
}

}  // namespace drawcontrol
