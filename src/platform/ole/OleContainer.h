#pragma once

#include "platform/ole/OleHost.h"
#include "platform/ole/OleObject.h"
#include "platform/ole/Variant.h"
#include "platform/window/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// What an OLE control record of a window holds: the control's Object once one has
// been created, the event procedure, and the switch for reporting automation
// errors. It is the Object's site: the Object fires its events through it.
//
// Automation on a container without an Object reaches nothing: a read gives the
// empty value (0, ""). A call that fails on an Object (no such member, or the
// control's own failure) reaches nothing either, and a failing read gives the text
// "GetPropertyFailed". With reporting on, every failing call, the calls on a
// container without an Object included, shows an error box naming the member.
class OleContainer final : public ControlExtension, public OleSite {
public:
    // window may be null for a container that stands alone; it then has no surface.
    OleContainer(Window* window, int control);

    // Makes object the container's Object, in place of any earlier one; null
    // leaves the container empty.
    void SetObject(std::unique_ptr<OleObject> object);
    bool HasObject() const { return m_object != nullptr; }
    void ReportErrors(bool on) { m_reportErrors = on; }

    Variant Get(std::string_view name, const std::vector<Variant>& index);
    // A text value reaches the control without its trailing spaces.
    void Set(std::string_view name, const Variant& value);
    // By-reference arguments reach the control as they are: what it writes through
    // them lands in their targets.
    Variant Invoke(std::string_view name, std::vector<Variant>& args);

    void SetEventProc(OleEventProc proc) { m_eventProc = proc; }
    // The name of the event being delivered; empty when none is.
    const std::string& LastEventName() const { return m_lastEventName; }

    NativeWindow* Surface() override;
    void FireEvent(std::int32_t dispid, std::string_view name, std::vector<Variant>& params) override;

private:
    const OleMember* Find(std::string_view name) const;
    void Report(std::string_view what, std::string_view name, std::string_view error) const;

    Window* m_window;
    int m_control;
    std::unique_ptr<OleObject> m_object;
    // The Object's members by name in lower case; they point into m_object's table.
    std::unordered_map<std::string, const OleMember*> m_members;
    OleEventProc m_eventProc = nullptr;
    bool m_reportErrors = false;
    std::string m_lastEventName;
};

}  // namespace platform
