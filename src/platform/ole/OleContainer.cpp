/*
 * Connects callers that name members as text with the member table of the object it owns.
 * SetObject indexes that table by folded name; Get, Set and Invoke then check in turn for an
 * object, a member, a matching accessor and a successful result, and the first check that fails
 * reports and ends the call. Events run the other way, from the object through FireEvent to a
 * single procedure.
 */
#include "platform/ole/OleContainer.h"

#include "platform/text/FixedString.h"
#include "platform/window/MessageBox.h"

#include <utility>

namespace platform {

namespace {

// Automation names are compared without regard to case, in the ASCII letters they
// are written in.
std::string Folded(std::string_view name)
{
    // Used both to build the index and to search it, so the two must keep folding alike: "Current"
    // and "CURRENT" both become "current". Bytes outside A to Z pass through unchanged.
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

constexpr std::string_view ReadProperty = "Reading the property";
constexpr std::string_view WriteProperty = "Writing the property";
constexpr std::string_view CallMethod = "Calling the method";

constexpr std::string_view NoObject = "the control has no object, as it could not be created; check that it is installed";
constexpr std::string_view NoMember = "the control has no member of that name";

}  // namespace

OleContainer::OleContainer(Window* window, int control) : m_window(window), m_control(control) {}

void OleContainer::SetObject(std::unique_ptr<OleObject> object)
{
    // The index points into the outgoing object's table, so it is emptied before that object is
    // replaced.
    m_members.clear();
    m_object = std::move(object);
    if (!m_object)
        return;
    m_object->Attach(*this);
    // Only addresses are stored, so the object's table has to stay in place while the object is
    // held. Of two names that fold alike, emplace keeps the first.
    for (const OleMember& member : m_object->Members())
        m_members.emplace(Folded(member.name), &member);
}

const OleMember* OleContainer::Find(std::string_view name) const
{
    const auto found = m_members.find(Folded(name));
    return found == m_members.end() ? nullptr : found->second;
}

void OleContainer::Report(std::string_view what, std::string_view name, std::string_view error) const
{
    if (!m_reportErrors)
        return;
    // For a missing member Current on control 5 this builds: Reading the property "Current" of OLE
    // control 5 failed: the control has no member of that name. The full stop is added here, so
    // error texts should come without one.
    std::string text(what);
    text += " \"";
    text += name;
    text += "\" of OLE control ";
    text += std::to_string(m_control);
    text += " failed: ";
    text += error;
    text += '.';
    Message(text, "OLE Automation Error", MessageIcon::Error);
}

Variant OleContainer::Get(std::string_view name, const std::vector<Variant>& index)
{
    // Marks a read that failed on an existing object; without an object the read gives the empty
    // value instead.
    static const Variant failed("GetPropertyFailed");
    if (!m_object) {
        Report(ReadProperty, name, NoObject);
        return {};
    }
    const OleMember* member = Find(name);
    if (!member) {
        Report(ReadProperty, name, NoMember);
        return failed;
    }
    if (!member->get) {
        Report(ReadProperty, name, "the property cannot be read");
        return failed;
    }
    OleResult result = member->get(index);
    if (!result.ok()) {
        Report(ReadProperty, name, result.error);
        return failed;
    }
    // A member of a local is not moved implicitly on return, so without std::move the value would
    // be copied.
    return std::move(result.value);
}

void OleContainer::Set(std::string_view name, const Variant& value)
{
    if (!m_object) {
        Report(WriteProperty, name, NoObject);
        return;
    }
    const OleMember* member = Find(name);
    if (!member) {
        Report(WriteProperty, name, NoMember);
        return;
    }
    if (!member->set) {
        Report(WriteProperty, name, "the property cannot be written");
        return;
    }
    // A by-reference value is resolved first, so that the text test below looks at the type of its
    // target. Only text is rebuilt, "ab  " becoming "ab"; other types go to the setter as they
    // are.
    const Variant& written = value.Deref();
    const OleResult result =
        written.type() == Variant::Type::Text ? member->set(Variant(std::string(Clip(written.ToText())))) : member->set(written);
    if (!result.ok())
        Report(WriteProperty, name, result.error);
}

// Every failure gives the empty value, not the marker text that Get uses, so a caller cannot
// distinguish it from a method that returned an empty value.
Variant OleContainer::Invoke(std::string_view name, std::vector<Variant>& args)
{
    if (!m_object) {
        Report(CallMethod, name, NoObject);
        return {};
    }
    const OleMember* member = Find(name);
    if (!member) {
        Report(CallMethod, name, NoMember);
        return {};
    }
    if (!member->invoke) {
        Report(CallMethod, name, "it is a property, not a method");
        return {};
    }
    OleResult result = member->invoke(args);
    if (!result.ok()) {
        Report(CallMethod, name, result.error);
        return {};
    }
    return std::move(result.value);
}

NativeWindow* OleContainer::Surface()
{
    return m_window ? ControlSurface(*m_window, m_control) : nullptr;
}

void OleContainer::FireEvent(std::int32_t dispid, std::string_view name, std::vector<Variant>& params)
{
    if (!m_eventProc)
        return;
    // The procedure may make calls on the control that fire further events; each
    // nested delivery puts back the name of the one it interrupted. Its result is
    // not looked at: the control is answered with success whatever it did.
    std::string interrupted = std::exchange(m_lastEventName, std::string(name));
    // The block only points at params, so the procedure must not keep it beyond this call. If
    // event A leads to event B, the name reads B during the inner delivery, A again afterwards,
    // and is empty once the outer one returns.
    m_eventProc(OleEventParams{&params}, m_control, dispid);
    m_lastEventName = std::move(interrupted);
}

}  // namespace platform
