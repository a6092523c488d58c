#pragma once

#include "platform/ole/OleObject.h"
#include "platform/ole/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// OLE control hosting: the registry of control classes, the container that an
// OLE control record of a window holds, automation by name and event delivery.
namespace platform {

class Window;

// From now on, opening a window builds each of its OLE control records as an
// (empty) OLE container.
void OleRegisterControlKind();

using OleFactory = std::function<std::unique_ptr<OleObject>()>;
void RegisterControlClass(std::string progId, OleFactory factory);
void UnregisterControlClass(std::string_view progId);

// Creates the control class progId in the OLE control `control` of window, in place
// of any earlier Object. An unknown ProgID, or a control that is no OLE container,
// leaves Object empty: false. Nothing is reported; the caller decides what to tell.
bool OleCreate(Window& window, int control, std::string_view progId);
bool OleHasObject(Window& window, int control);
// With reporting on (it starts off), a failing call shows the host's error box
// naming the member and the error: a member the Object lacks, the control's own
// failure, or any call while the container has no Object.
void OleReportErrors(Window& window, int control, bool on);

// Automation by name on the control's Object, names compared without regard to
// case; window null is the calling thread's current window. A read that fails on
// the Object gives the text "GetPropertyFailed" (0 as a number). A container
// without Object reaches nothing, and a read of it gives the empty value (0, "").
// A control number that names no OLE container reaches nothing and reports
// nothing. A text written to a property reaches the control without its trailing
// spaces; by-reference arguments of a method reach it as references.
Variant OlePropertyGet(Window* window, int control, std::string_view name, std::vector<Variant> index = {});
void OlePropertySet(Window* window, int control, std::string_view name, const Variant& value);
Variant OleInvoke(Window* window, int control, std::string_view name, std::vector<Variant> args);

// The parameter block of the event being delivered.
struct OleEventParams {
    const std::vector<Variant>* args = nullptr;
};
using OleEventProc = std::int32_t (*)(const OleEventParams& params, std::int32_t control, std::int32_t dispid);

// Every later event of control `control` of the calling thread's current window
// goes to proc, synchronously.
void OleSetEventHandler(int control, OleEventProc proc);
// Parameter n (from 1) as text; the empty text beyond the last.
std::string OleEventParam(const OleEventParams& params, int n);
// Host properties of an OLE control: "LastEventName" is the name of the event
// being delivered (empty when there is none). window null: the current window.
std::string PropertyGet(std::string_view property, int control, Window* window);

}  // namespace platform
