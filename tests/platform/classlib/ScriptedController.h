#pragma once

#include "platform/classlib/ToolbarLink.h"
#include "platform/classlib/WindowController.h"
#include "platform/classlib/WindowResizer.h"
#include "platform/window/Window.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

// What a ScriptedController saw and how it is to answer. It lives outside the
// controller because a controller must hold nothing that only its destructor
// could give back.
struct Script {
    struct Call {
        std::string handler;
        int event = 0;
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<Call> calls;                  // every handler call, in order
    std::map<int, EventResult> dispatched;    // what DispatchEvent gave, by event
    std::uint8_t initCode = LevelBenign;      // a code other than 0 makes Init fail after the base set-up
    int shutdowns = 0;
    std::optional<std::uint8_t> shutdownCode; // what the base Shutdown gave last
    int firstField = 1;
    // Runs before each event's dispatch.
    std::function<void(int event)> beforeDispatch;
    // Runs before the base handling of each window event (control 0) and may answer for it.
    std::function<std::optional<EventResult>(WindowController&, int event)> onWindowEvent;
    // The code a handler gives for one event in place of the base handler's.
    std::map<std::string, EventResult> codes;
    int codesFor = 0;

    int Count(const std::string& handler, int event) const;
};

// A controller set up as the program's main window sets up its own: the standard
// set-up, FIRSTFIELD, the toolbar link, the window, the resizer, the alert keys.
// It records every handler call in its script.
class ScriptedController final : public WindowController {
public:
    ScriptedController(Script& script, Window& window, ToolbarLink& link, WindowResizer& resizer)
        : m_script(script), m_window(window), m_link(link), m_resizer(resizer)
    {
    }

    std::uint8_t Init() override;
    std::uint8_t Shutdown() override;
    EventResult DispatchEvent() override;
    EventResult OnWindowEvent() override;
    EventResult OnAccepted() override { return Called("OnAccepted", WindowController::OnAccepted()); }
    EventResult OnRejected() override { return Called("OnRejected", WindowController::OnRejected()); }
    EventResult OnSelected() override { return Called("OnSelected", WindowController::OnSelected()); }
    EventResult OnNewSelection() override { return Called("OnNewSelection", WindowController::OnNewSelection()); }
    EventResult OnControlEvent() override { return Called("OnControlEvent", WindowController::OnControlEvent()); }
    EventResult OnCloseRequest() override { return Called("OnCloseRequest", WindowController::OnCloseRequest()); }
    void RecallFieldFromHistory(int control) override;

private:
    EventResult Called(const char* handler, EventResult base);

    Script& m_script;
    Window& m_window;
    ToolbarLink& m_link;
    WindowResizer& m_resizer;
};

// The builder that the OLE layer registers, reduced to what the resizer needs: the
// control's area in the window.
void RegisterOleAreaBuilder();

}  // namespace platform::testing
