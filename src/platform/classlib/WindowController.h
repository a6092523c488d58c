#pragma once

#include "platform/window/Keycode.h"

#include <cstdint>

namespace platform {

class ErrorReporter;
class ToolbarLink;
class Window;
class WindowResizer;

// What an event handler tells the event loop.
enum class EventResult : std::uint8_t {
    Continue = 0,   // go on with the platform's own handling of the event
    LeaveLoop = 3,  // leave the event loop
    NextEvent = 5,  // take the next event, skipping the platform's handling of this one
};

// Result codes of Init and Shutdown.
inline constexpr std::uint8_t LevelBenign = 0;
inline constexpr std::uint8_t LevelNotify = 5;
// Run's result when nothing set RESPONSE.
inline constexpr std::uint8_t RequestCancelled = 2;
// The key that puts the selected control's earlier value back (EVENT::AlertKey).
inline constexpr int HistoryKey = CtrlH;

// The class library's window controller: runs one window from set-up through its
// event loop to shutdown. Programs derive from it and override Init, Shutdown and
// the handlers, calling the base operations as they need.
//
// A controller may start out as zeroed memory and be given back without a
// destructor call, so every field starts at zero and Shutdown leaves it holding
// nothing.
class WindowController {
public:
    virtual ~WindowController() = default;

    // Hands each event of the window to DispatchEvent until the window closes or a
    // handler leaves the loop. Returns at once when the controller is DEAD.
    virtual void EventLoop();
    // The standard set-up: keeps its own copy of REQUEST. Gives LevelBenign.
    virtual std::uint8_t Init();
    // Frees the toolbar link's list and the resizer's lists, closes the window if it
    // is still open and sets DEAD. Gives LevelNotify when the controller was never
    // set up or is already shut down, else LevelBenign.
    virtual std::uint8_t Shutdown();
    // Opens the window structure; it becomes the thread's current window and MYWINDOW.
    virtual void OpenWindow(Window& window, Window* owner);
    virtual void RecallFieldFromHistory(int control);
    // Init, the event loop when Init gave LevelBenign, and Shutdown in any case.
    // Gives RESPONSE when it was set, else DefaultResult().
    virtual std::uint8_t Run();
    virtual std::uint8_t DefaultResult();
    // Registers HistoryKey with the window.
    virtual void RegisterAlertKeys();
    // Sets RESPONSE and sends the window the system's close request.
    virtual void CloseWithResponse(std::uint8_t response);
    virtual EventResult OnAccepted();
    virtual EventResult OnCloseRequest();
    // Hands the current event to the handlers: the window's own events first to
    // OnWindowEvent, then by event, then a control's events to OnControlEvent. The
    // first handler that gives a code other than Continue ends the dispatch.
    virtual EventResult DispatchEvent();
    virtual EventResult OnControlEvent();
    virtual EventResult OnNewSelection();
    virtual EventResult OnRejected();
    virtual EventResult OnSelected();
    // EVENT::OpenWindow selects FIRSTFIELD; EVENT::CloseWindow asks OnCloseRequest.
    virtual EventResult OnWindowEvent();

    // The link becomes the controller's toolbar link, with an empty list of targets.
    void AttachToolbar(ToolbarLink& link);
    // The resizer, set up already, gets the window's size events from now on.
    void AttachResizer(WindowResizer& resizer);

    // The value REQUEST had when Init ran.
    std::uint8_t OriginalRequest() const { return m_originalRequest; }

    std::uint8_t RESPONSE = 0;
    const void* PRIMARY = nullptr;      // the primary file; a controller without one lets its window close at once
    bool DEAD = false;                  // set by Shutdown
    std::uint8_t REQUEST = 0;
    std::int32_t FIRSTFIELD = 0;        // selected at EVENT::OpenWindow
    std::int32_t* VCRREQUEST = nullptr; // the navigation request handed to the toolbar's targets
    ErrorReporter* ERRORS = nullptr;
    ToolbarLink* TOOLBAR = nullptr;
    WindowResizer* RESIZE = nullptr;
    Window* MYWINDOW = nullptr;
    bool OPENED = false;

private:
    bool m_setUp = false;
    std::uint8_t m_originalRequest = 0;
};

}  // namespace platform
