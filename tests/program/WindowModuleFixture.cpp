/*
 * Opens a window with a recording control in it and drives the controller by hand in place of an
 * event loop. SetUp resets the shared globals before opening, since they outlive a test. Tests
 * then queue entries, drain the window's queue through the controller and read the calls it made.
 */
#include "WindowModuleFixture.h"

#include "EventPump.h"

#include "platform/runtime/Threads.h"
#include "platform/text/FixedString.h"
#include "platform/window/Event.h"

#include <memory>

using namespace platform;

void WindowModuleFixture::SetUp()
{
    RegisterControlClass("MDRAW.MDrawCtrl.3", [] { return std::make_unique<RecordingDrawControl>(); });
    ClearByDescriptor(MQ);
    QueueRelease(MQEntries);
    TextObject = HotObject = ButtonPressed = OverHotSpot = 0;
    ShadowOfsX = ShadowOfsY = 10;
    ::WindowThread = ThreadNumber();

    m_window = WindowResourceLoad("Vellamore$Vella001", "P1$WINDOW");
    OpenWindow(*m_window, nullptr);
    Draw.Init(*m_window, 3);
    OleSetEventHandler(3, DrawingEventCallback);
    // Events and calls left from opening are used up here, so a test starts with an empty log.
    HandleWaitingEvents();
    TakeCalls();
}

void WindowModuleFixture::TearDown()
{
    WindowFree(m_window);
    UnregisterControlClass("MDRAW.MDrawCtrl.3");
}

void WindowModuleFixture::ForEachWaitingEvent(const std::function<void()>& handle)
{
    testsupport::ForEachWaitingEvent(*m_window, handle);
}

void WindowModuleFixture::HandleWaitingEvents()
{
    ForEachWaitingEvent([this] {
        if (m_controller.DispatchEvent() == EventResult::Continue)
            FinishEvent(*m_window);
    });
}

void WindowModuleFixture::QueueEntry(const char* name, std::int32_t lparam3, std::int32_t lparam4)
{
    // LPARAM1 and LPARAM2 are not set and keep what MQ held before.
    StringAssign(MQ.MESSAGENAME, name);
    MQ.LPARAM3 = lparam3;
    MQ.LPARAM4 = lparam4;
    QueueAdd(MQEntries);
    PostEvent(DrawingEvent, 0, ::WindowThread);
}

std::vector<std::string> WindowModuleFixture::TakeCalls()
{
    std::vector<std::string> calls;
    calls.swap(control().calls);
    return calls;
}
