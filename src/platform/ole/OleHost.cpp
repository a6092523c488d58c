/*
 * Offers OLE hosting as free functions that address a control by window and number. Each call on a
 * control resolves that pair to its container and forwards to it; when there is no container, it
 * does nothing or gives false or an empty value. Setting up takes three steps in order: the
 * control kind is registered so that opening a window builds containers, a class factory is
 * registered under its ProgID, and OleCreate puts an object from that factory into a container.
 */
#include "platform/ole/OleHost.h"

#include "platform/ole/OleContainer.h"
#include "platform/window/Window.h"

#include <map>
#include <string>
#include <utility>

namespace platform {

namespace {

// Control classes by ProgID. Classes are registered at module set-up, before any
// window opens, so the table needs no lock.
std::map<std::string, OleFactory, std::less<>>& ControlClasses()
{
    // Built on first use, so registration during another file's static initialisation already
    // finds a usable map. The transparent std::less<> lets find take a string_view without
    // building a string, and it compares case exactly.
    static std::map<std::string, OleFactory, std::less<>> classes;
    return classes;
}

// Gives null when there is no window, no such control, or a record whose extension is missing or
// of another type; dynamic_cast passes a null extension through as null. Callers have to test the
// result.
OleContainer* ContainerOf(Window* window, int control)
{
    if (!window)
        window = CurrentWindow();
    if (!window)
        return nullptr;
    Control* record = FindControl(*window, control);
    return record ? dynamic_cast<OleContainer*>(record->extension.get()) : nullptr;
}

void BuildOleControl(Window& window, Control& control)
{
    control.extension = std::make_unique<OleContainer>(&window, control.number);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Unequal lengths end the comparison here, which also keeps b[i] below within range.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

}  // namespace

void OleRegisterControlKind()
{
    RegisterControlBuilder(ControlKind::Ole, &BuildOleControl);
}

void RegisterControlClass(std::string progId, OleFactory factory)
{
    // Registering a ProgID again replaces its factory; objects already created are not touched.
    ControlClasses().insert_or_assign(std::move(progId), std::move(factory));
}

void UnregisterControlClass(std::string_view progId)
{
    auto& classes = ControlClasses();
    // Erasing by key would need a std::string, so the entry is found first and erased by iterator.
    // An unknown ProgID is ignored.
    if (const auto found = classes.find(progId); found != classes.end())
        classes.erase(found);
}

bool OleCreate(Window& window, int control, std::string_view progId)
{
    OleContainer* container = ContainerOf(&window, control);
    if (!container)
        return false;
    const auto& classes = ControlClasses();
    const auto found = classes.find(progId);
    // The test of found->second keeps an empty std::function from being called, which would throw.
    // An unknown class passes null, so a failed creation also removes the object the container
    // held before.
    container->SetObject(found != classes.end() && found->second ? found->second() : nullptr);
    return container->HasObject();
}

bool OleHasObject(Window& window, int control)
{
    const OleContainer* container = ContainerOf(&window, control);
    return container && container->HasObject();
}

void OleReportErrors(Window& window, int control, bool on)
{
    if (OleContainer* container = ContainerOf(&window, control))
        container->ReportErrors(on);
}

Variant OlePropertyGet(Window* window, int control, std::string_view name, std::vector<Variant> index)
{
    OleContainer* container = ContainerOf(window, control);
    return container ? container->Get(name, index) : Variant{};
}

void OlePropertySet(Window* window, int control, std::string_view name, const Variant& value)
{
    if (OleContainer* container = ContainerOf(window, control))
        container->Set(name, value);
}

Variant OleInvoke(Window* window, int control, std::string_view name, std::vector<Variant> args)
{
    OleContainer* container = ContainerOf(window, control);
    // args is this call's own list, so a method that overwrites a plain argument changes only the
    // copy, while writes through by-reference arguments reach the caller's variables.
    return container ? container->Invoke(name, args) : Variant{};
}

void OleSetEventHandler(int control, OleEventProc proc)
{
    // The window that is current at this moment decides which control is meant, so call this while
    // the control's window is current. A null proc ends delivery.
    if (OleContainer* container = ContainerOf(nullptr, control))
        container->SetEventProc(proc);
}

std::string OleEventParam(const OleEventParams& params, int n)
{
    // With two parameters, n of 1 and 2 read indexes 0 and 1, while 0 and 3 give the empty text.
    // The n < 1 test keeps 0 from wrapping round to a huge index.
    if (!params.args || n < 1 || static_cast<std::size_t>(n) > params.args->size())
        return {};
    return (*params.args)[static_cast<std::size_t>(n) - 1].ToText();
}

std::string PropertyGet(std::string_view property, int control, Window* window)
{
    const OleContainer* container = ContainerOf(window, control);
    // Returned as a copy, so the caller's text survives the end of the delivery. Any other
    // property name gives the empty text without a report.
    if (container && EqualIgnoringCase(property, "LastEventName"))
        return container->LastEventName();
    return {};
}

}  // namespace platform
