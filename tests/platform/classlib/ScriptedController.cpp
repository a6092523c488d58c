/*
 * Lets a test steer a real controller through a script. The overrides note their call, and the
 * script can replace a handler's result for one chosen event. Init and Shutdown wrap the base
 * versions, so the test sees the real set-up and its undoing.
 */
#include "ScriptedController.h"

#include <algorithm>

namespace platform::testing {

int Script::Count(const std::string& handler, int event) const
{
    return static_cast<int>(
        std::count(calls.begin(), calls.end(), Call{handler, event}));
}

std::uint8_t ScriptedController::Init()
{
    if (const std::uint8_t code = WindowController::Init(); code != LevelBenign)
        return code;
    // The scripted failure comes after the base set-up but before the window is opened, so
    // Shutdown still has something to undo.
    if (m_script.initCode != LevelBenign)
        return m_script.initCode;
    FIRSTFIELD = m_script.firstField;
    AttachToolbar(m_link);
    OpenWindow(m_window, nullptr);
    m_resizer.Init(ProportionalStrategy, false, false);
    m_resizer.AssignParents();
    AttachResizer(m_resizer);
    RegisterAlertKeys();
    return LevelBenign;
}

std::uint8_t ScriptedController::Shutdown()
{
    ++m_script.shutdowns;
    m_script.shutdownCode = WindowController::Shutdown();
    return *m_script.shutdownCode;
}

EventResult ScriptedController::DispatchEvent()
{
    if (m_script.beforeDispatch)
        m_script.beforeDispatch(CurrentEvent());
    const EventResult result = WindowController::DispatchEvent();
    // A later dispatch of the same event number overwrites this result.
    m_script.dispatched[CurrentEvent()] = result;
    return result;
}

EventResult ScriptedController::OnWindowEvent()
{
    m_script.calls.push_back({"OnWindowEvent", CurrentEvent()});
    if (m_script.onWindowEvent) {
        // An answer from the script skips the base handling altogether; an empty one lets it run.
        if (const std::optional<EventResult> answer = m_script.onWindowEvent(*this, CurrentEvent()))
            return *answer;
    }
    const EventResult base = WindowController::OnWindowEvent();
    if (CurrentEvent() == m_script.codesFor) {
        if (const auto code = m_script.codes.find("OnWindowEvent"); code != m_script.codes.end())
            return code->second;
    }
    return base;
}

void ScriptedController::RecallFieldFromHistory(int control)
{
    m_script.calls.push_back({"RecallFieldFromHistory", CurrentEvent()});
    WindowController::RecallFieldFromHistory(control);
}

// Callers pass the base handler's result as an argument, so the base has already run on entry. Its
// effects happen even where a scripted code replaces the result.
EventResult ScriptedController::Called(const char* handler, EventResult base)
{
    m_script.calls.push_back({handler, CurrentEvent()});
    if (CurrentEvent() == m_script.codesFor) {
        if (const auto code = m_script.codes.find(handler); code != m_script.codes.end())
            return code->second;
    }
    return base;
}

void RegisterOleAreaBuilder()
{
    RegisterControlBuilder(ControlKind::Ole, [](Window& window, Control& control) {
        ControlSurface(window, control.number);
    });
}

}  // namespace platform::testing
