/*
 * Turns typed calls into automation by member name on one OLE control. Init stores the window and
 * control number that the other methods pass to the host with each call, so it has to run first:
 * until then the window is null, which the host takes to mean the calling thread's current window.
 * No method here checks for failure; the host shows the error box and supplies a fallback value,
 * which ToInt32 or ToText converts.
 */
#include "platform/drawbinding/DrawControl.h"

#include "platform/ole/OleHost.h"
#include "platform/ole/Variant.h"
#include "platform/text/FixedString.h"
#include "platform/window/MessageBox.h"

#include <type_traits>

namespace platform {

static_assert(std::is_trivially_destructible_v<DrawControl>, "a static DrawControl is never torn down");

namespace {

// The host looks this up by exact text, case included, so a class must be registered under the
// same spelling.
constexpr std::string_view ProgId = "MDRAW.MDrawCtrl.3";

}  // namespace

void DrawControl::Init(Window& window, int controlNumber)
{
    m_window = &window;
    m_control = controlNumber;
    // Creation itself reports nothing, so switching this on first adds no second box. It stays on
    // after a successful creation, and a later failing call then names its member.
    OleReportErrors(window, controlNumber, true);
    OleCreate(window, controlNumber, ProgId);
    if (!OleHasObject(window, controlNumber)) {
        Message("MetaDraw control not found! Check your MetaDraw installation", "Error", MessageIcon::Error);
        // That one box is all the user hears of the missing control: the calls the
        // program goes on to make on it must not raise a box each.
        OleReportErrors(window, controlNumber, false);
    }
}

std::int32_t DrawControl::Current()
{
    // A failed read also arrives as 0, so the caller cannot tell it from a property value of 0.
    return OlePropertyGet(m_window, m_control, "Current").ToInt32();
}

void DrawControl::SetCurrent(std::int32_t object)
{
    OlePropertySet(m_window, m_control, "Current", object);
}

void DrawControl::SetEventMask(std::int32_t mask)
{
    OlePropertySet(m_window, m_control, "EventMask", mask);
}

void DrawControl::SetHotSpots(std::int32_t on)
{
    OlePropertySet(m_window, m_control, "HotSpots", on);
}

void DrawControl::SetFontBold(std::int32_t on)
{
    OlePropertySet(m_window, m_control, "FontBold", on);
}

void DrawControl::SetFontSize(std::int32_t points)
{
    OlePropertySet(m_window, m_control, "FontSize", points);
}

void DrawControl::SetTextColor(std::int32_t color)
{
    OlePropertySet(m_window, m_control, "TextColor", color);
}

std::string DrawControl::SetText(std::string_view text)
{
    std::string written(text);
    OlePropertySet(m_window, m_control, "Text", written);
    // This is the unclipped copy: for "ab  " the control receives "ab", but the caller gets "ab  "
    // back.
    return written;
}

std::string DrawControl::ObjTags(std::string_view key)
{
    // The key travels as a property index, and the container clips only values being written, so
    // trailing spaces have to come off here.
    return OlePropertyGet(m_window, m_control, "ObjTags", {std::string(Clip(key))}).ToText();
}

void DrawControl::SetObjShadowOfsX(std::int32_t offset)
{
    OlePropertySet(m_window, m_control, "ObjShadowOfsX", offset);
}

void DrawControl::SetObjShadowOfsY(std::int32_t offset)
{
    OlePropertySet(m_window, m_control, "ObjShadowOfsY", offset);
}

std::int32_t DrawControl::LoadPicture(std::string_view file, std::int32_t a, std::int32_t b)
{
    // Method arguments are not clipped by the container either, hence the Clip on the file name.
    return OleInvoke(m_window, m_control, "LoadPicture", {std::string(Clip(file)), a, b}).ToInt32();
}

void DrawControl::AddObject(std::int32_t type, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    OleInvoke(m_window, m_control, "AddObject", {type, a, b, c, d});
}

std::int32_t DrawControl::MoveObjects(std::int32_t dx, std::int32_t dy, std::int32_t flags)
{
    // The control may write through the references; it writes into these copies.
    Variant dxCopy(dx);
    Variant dyCopy(dy);
    // The two references point at the locals above, which outlive the call; whatever the control
    // writes there is dropped on return.
    return OleInvoke(m_window, m_control, "MoveObjects", {Variant::ByRef(dxCopy), Variant::ByRef(dyCopy), flags}).ToInt32();
}

}  // namespace platform
