#include "platform/classlib/WindowController.h"

#include "platform/classlib/ToolbarLink.h"
#include "platform/classlib/WindowResizer.h"
#include "platform/window/Event.h"
#include "platform/window/Window.h"

#include <memory>
#include <vector>

namespace platform {

std::uint8_t WindowController::Init()
{
    m_originalRequest = REQUEST;
    m_setUp = true;
    return LevelBenign;
}

void WindowController::AttachToolbar(ToolbarLink& link)
{
    TOOLBAR = &link;
    link.LIST = std::make_unique<std::vector<ToolbarTarget*>>();
}

void WindowController::AttachResizer(WindowResizer& resizer)
{
    RESIZE = &resizer;
}

void WindowController::OpenWindow(Window& window, Window* owner)
{
    platform::OpenWindow(window, owner);
    MYWINDOW = &window;
    OPENED = true;
}

void WindowController::RegisterAlertKeys()
{
    if (MYWINDOW != nullptr)
        Alert(*MYWINDOW, HistoryKey);
}

std::uint8_t WindowController::Run()
{
    if (Init() == LevelBenign)
        EventLoop();
    // Run's result is the window's response; how the shutdown went does not change it.
    static_cast<void>(Shutdown());
    return RESPONSE != 0 ? RESPONSE : DefaultResult();
}

std::uint8_t WindowController::DefaultResult()
{
    return RequestCancelled;
}

void WindowController::EventLoop()
{
    if (DEAD || MYWINDOW == nullptr)
        return;
    while (NextEvent(*MYWINDOW)) {
        switch (DispatchEvent()) {
        case EventResult::LeaveLoop:
            return;
        case EventResult::NextEvent:
            break;
        case EventResult::Continue:
            FinishEvent(*MYWINDOW);
            break;
        }
    }
}

EventResult WindowController::DispatchEvent()
{
    const int event = CurrentEvent();
    const int field = CurrentField();

    if (field == 0) {
        if (const EventResult result = OnWindowEvent(); result != EventResult::Continue)
            return result;
    }

    EventResult result = EventResult::Continue;
    switch (event) {
    case EVENT::Sized:
        // The resizer's cue goes to the end of the queue, behind the size changes
        // already waiting, so it measures the window once they have all arrived.
        if (MYWINDOW != nullptr)
            PostEvent(EVENT::DoResize, 0, WindowThread(*MYWINDOW));
        break;
    case EVENT::DoResize:
    case EVENT::Restored:
    case EVENT::Maximized:
    case EVENT::GainFocus:
        if (RESIZE != nullptr)
            RESIZE->OnEvent(event);
        break;
    case EVENT::Accepted:
        result = OnAccepted();
        break;
    case EVENT::Rejected:
        result = OnRejected();
        break;
    case EVENT::Selected:
        result = OnSelected();
        break;
    case EVENT::NewSelection:
        result = OnNewSelection();
        break;
    case EVENT::AlertKey:
        if (Keycode() == HistoryKey)
            RecallFieldFromHistory(field);
        break;
    default:
        break;
    }
    if (result != EventResult::Continue)
        return result;

    if (field != 0) {
        if (result = OnControlEvent(); result != EventResult::Continue)
            return result;
    }
    return EventResult::Continue;
}

EventResult WindowController::OnWindowEvent()
{
    switch (CurrentEvent()) {
    case EVENT::OpenWindow:
        if (MYWINDOW != nullptr && FIRSTFIELD != 0)
            SelectControl(*MYWINDOW, FIRSTFIELD);
        return EventResult::Continue;
    case EVENT::CloseWindow:
        return OnCloseRequest();
    default:
        return EventResult::Continue;
    }
}

EventResult WindowController::OnCloseRequest()
{
    // Only a primary file could have changes that a close would lose, and this class
    // library keeps no record forms, so the window may always close.
    return EventResult::Continue;
}

EventResult WindowController::OnAccepted()
{
    return EventResult::Continue;
}

EventResult WindowController::OnRejected()
{
    return EventResult::Continue;
}

EventResult WindowController::OnSelected()
{
    return EventResult::Continue;
}

EventResult WindowController::OnNewSelection()
{
    return EventResult::Continue;
}

EventResult WindowController::OnControlEvent()
{
    return EventResult::Continue;
}

void WindowController::RecallFieldFromHistory(int /*control*/)
{
    // The window runtime's controls (menus and OLE controls) hold no value of their
    // own, so the controller records no history and there is nothing to put back.
}

void WindowController::CloseWithResponse(std::uint8_t response)
{
    RESPONSE = response;
    if (MYWINDOW != nullptr)
        RequestClose(*MYWINDOW);
}

std::uint8_t WindowController::Shutdown()
{
    if (!m_setUp || DEAD)
        return LevelNotify;
    if (TOOLBAR != nullptr)
        TOOLBAR->LIST.reset();
    if (RESIZE != nullptr)
        RESIZE->Release();
    DEAD = true;
    // A loop left with LeaveLoop leaves the window open.
    if (MYWINDOW != nullptr && IsOpen(*MYWINDOW))
        CloseWindow(*MYWINDOW);
    return LevelBenign;
}

}  // namespace platform
