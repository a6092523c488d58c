#pragma once

#include "platform/ole/Variant.h"
#include "platform/window/NativeWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The contract between the OLE container and a control class: what a control
// implements, and what the container's site offers it.
namespace platform {

// The outcome of one automation call: a value, or the error text of a failure.
struct OleResult {
    Variant value;
    std::string error;
    bool ok() const { return error.empty(); }
    static OleResult Failure(std::string text) { return {Variant{}, std::move(text)}; }
};

// One property or method of a control, found by name (compared without regard to
// case, as automation does). A property has get and/or set; get receives the
// index arguments of an indexed read such as ObjTags("VellName"). A method has
// invoke; its arguments may be by reference.
struct OleMember {
    std::string name;
    std::int32_t dispid = 0;
    std::function<OleResult(const std::vector<Variant>& index)> get;
    std::function<OleResult(const Variant& value)> set;
    std::function<OleResult(std::vector<Variant>& args)> invoke;
};

// The container's side, given to the control when it is created in a control record.
class OleSite {
public:
    virtual ~OleSite() = default;
    // The native area of the control record; the control's own window fills it.
    virtual NativeWindow* Surface() = 0;
    // Fires an event synchronously: the event procedure registered for the control,
    // if any, runs before this returns. The control's type information names the event.
    virtual void FireEvent(std::int32_t dispid, std::string_view name, std::vector<Variant>& params) = 0;
};

class OleObject {
public:
    virtual ~OleObject() = default;
    virtual const std::vector<OleMember>& Members() const = 0;
    // Called once, right after creation, before any member is used.
    virtual void Attach(OleSite& site) = 0;
};

// Stock dispatch ids of the automation standard.
namespace DISPID {
inline constexpr std::int32_t Click = -600;
inline constexpr std::int32_t DblClick = -601;
inline constexpr std::int32_t KeyDown = -602;
inline constexpr std::int32_t KeyPress = -603;
inline constexpr std::int32_t KeyUp = -604;
inline constexpr std::int32_t MouseDown = -605;
inline constexpr std::int32_t MouseMove = -606;
inline constexpr std::int32_t MouseUp = -607;
}  // namespace DISPID

}  // namespace platform
