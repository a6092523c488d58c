/*
 * Drives a real controller and window through the event loop and checks which handlers run, in
 * what order, and what closing and shutdown leave behind. A test usually hooks into the script,
 * calls Init, posts events and runs EventLoop, or calls Run, which covers set-up, loop and
 * shutdown. The loop waits for input, so a test needs a way out: a marker event answered with
 * LeaveLoop, or a window that closes. Events are taken in the order they were posted, and several
 * tests rely on that to place the marker behind the work they watch.
 */
#include "WindowDriverQt.h"
#include "WindowTestSetup.h"

#include "platform/window/Event.h"
#include "platform/window/Keycode.h"
#include "platform/window/WindowBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace platform::testing {
namespace {

using Calls = std::vector<std::string>;

// The handlers that one event reached, in order.
Calls CallsFor(const Script& script, int event)
{
    Calls calls;
    for (const Script::Call& call : script.calls) {
        // Events of the window's own, such as its opening, also reach the script; leaving them out
        // keeps the comparison to the one event under test.
        if (call.event == event)
            calls.push_back(call.handler);
    }
    return calls;
}

// The loop runs until the marker event arrives, whatever came before it.
void LeaveOnMarker(Script& script)
{
    script.onWindowEvent = [](WindowController&, int event) -> std::optional<EventResult> {
        // The answer replaces the base handling of the marker. Every other event gets an empty
        // answer and is handled as usual.
        if (event == LeaveMarker)
            return EventResult::LeaveLoop;
        return std::nullopt;
    };
}

class WindowControllerTest : public WindowTest {};

// One event, the way it is brought about, the scripted answers and what must come of it. The post
// function is given the window because a key press has to be reported to one; the other rows
// ignore it.
struct DispatchCase {
    const char* name;
    int event;
    std::function<void(Window&)> post;
    std::map<std::string, EventResult> codes;   // answers for this event
    Calls expectedCalls;
    EventResult expectedResult;
};

// Control 0 marks a window event, which goes to OnWindowEvent first; a control's event skips that
// and ends with OnControlEvent. Between them comes the handler for the event's kind, if it has
// one. Any code but Continue stops the dispatch: Accepted on the OLE control reaches OnAccepted
// and OnControlEvent and gives Continue, but once OnAccepted gives NextEvent, OnControlEvent is
// not called.
TEST_F(WindowControllerTest, DispatchHandsEachEventToItsHandlersUntilOneGivesACode)
{
    // The inner lambda copies event and control, because it runs long after the outer call has
    // returned.
    const auto post = [](int event, int control) { return [=](Window&) { PostEvent(event, control); }; };
    const EventResult next = EventResult::NextEvent;
    const std::vector<DispatchCase> cases = {
        {"a window event goes to OnWindowEvent alone", SomeUserEvent, post(SomeUserEvent, 0), {},
         {"OnWindowEvent"}, EventResult::Continue},
        {"OnWindowEvent's code ends the dispatch", EVENT::Accepted, post(EVENT::Accepted, 0),
         {{"OnWindowEvent", next}}, {"OnWindowEvent"}, next},
        {"a window event goes on by event", EVENT::Accepted, post(EVENT::Accepted, 0), {},
         {"OnWindowEvent", "OnAccepted"}, EventResult::Continue},
        {"a control's event passes OnWindowEvent by", SomeUserEvent, post(SomeUserEvent, OleControl), {},
         {"OnControlEvent"}, EventResult::Continue},
        {"accepted", EVENT::Accepted, post(EVENT::Accepted, OleControl), {}, {"OnAccepted", "OnControlEvent"},
         EventResult::Continue},
        {"rejected", EVENT::Rejected, post(EVENT::Rejected, OleControl), {}, {"OnRejected", "OnControlEvent"},
         EventResult::Continue},
        {"selected", EVENT::Selected, post(EVENT::Selected, OleControl), {}, {"OnSelected", "OnControlEvent"},
         EventResult::Continue},
        {"new selection", EVENT::NewSelection, post(EVENT::NewSelection, OleControl), {},
         {"OnNewSelection", "OnControlEvent"}, EventResult::Continue},
        {"a by-event handler's code ends the dispatch", EVENT::Accepted, post(EVENT::Accepted, OleControl),
         {{"OnAccepted", next}}, {"OnAccepted"}, next},
        {"OnControlEvent's code is the dispatch's", SomeUserEvent, post(SomeUserEvent, OleControl),
         {{"OnControlEvent", next}}, {"OnControlEvent"}, next},
        {"the history key recalls the field", EVENT::AlertKey, [](Window& w) { ReportKeyPress(w, CtrlH); }, {},
         {"OnWindowEvent", "RecallFieldFromHistory"}, EventResult::Continue},
        {"another alert key does not", EVENT::AlertKey, post(EVENT::AlertKey, 0), {}, {"OnWindowEvent"},
         EventResult::Continue},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each row keeps recorded calls and scripted codes from carrying over.
        MainWindowRun run;
        LeaveOnMarker(run.script);
        run.script.codes = c.codes;
        // The codes count for this event only, so the opening of the window and the marker keep
        // their normal handling.
        run.script.codesFor = c.event;
        ASSERT_EQ(run.controller.Init(), LevelBenign);
        // Whatever Init recorded is dropped, so that the checks below see only what the loop did.
        run.script.calls.clear();
        run.script.dispatched.clear();

        c.post(*run.window);
        // Posted behind the row's event, so the loop cannot end before that event has been
        // dispatched.
        PostEvent(LeaveMarker);
        run.controller.EventLoop();

        EXPECT_EQ(CallsFor(run.script, c.event), c.expectedCalls);
        // Asserted first because at would throw if the event had never been dispatched.
        ASSERT_EQ(run.script.dispatched.count(c.event), 1u);
        EXPECT_EQ(run.script.dispatched.at(c.event), c.expectedResult);
    }
}

TEST_F(WindowControllerTest, EventLoopActsOnTheCodeOfACloseEvent)
{
    struct Case {
        EventResult code;
        bool openAfterLoop;
        bool markerReached;
    };
    // Continue lets the platform close the window; NextEvent skips that and takes
    // the next event; LeaveLoop ends the loop on the spot.
    for (const Case c : {Case{EventResult::Continue, false, false}, Case{EventResult::NextEvent, true, true},
                         Case{EventResult::LeaveLoop, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.code));
        MainWindowRun run;
        run.script.onWindowEvent = [&](WindowController&, int event) -> std::optional<EventResult> {
            if (event == EVENT::CloseWindow) {
                // Posted while the close event is being handled, the marker is reached only if the
                // loop goes on afterwards. That tells NextEvent, which takes it, from LeaveLoop,
                // which leaves it waiting.
                PostEvent(LeaveMarker);
                return c.code;
            }
            if (event == LeaveMarker)
                return EventResult::LeaveLoop;
            return std::nullopt;
        };
        ASSERT_EQ(run.controller.Init(), LevelBenign);
        RequestClose(*run.window);
        run.controller.EventLoop();

        EXPECT_EQ(IsOpen(*run.window), c.openAfterLoop);
        EXPECT_EQ(run.script.Count("OnWindowEvent", LeaveMarker), c.markerReached ? 1 : 0);
        EXPECT_EQ(run.script.Count("OnWindowEvent", EVENT::CloseWindow), 1);

        // Shutdown closes a window that the loop left open.
        EXPECT_EQ(run.controller.Shutdown(), LevelBenign);
        EXPECT_FALSE(IsOpen(*run.window));
    }
}

TEST_F(WindowControllerTest, SizedPostsTheResizersCueToTheWindow)
{
    MainWindowRun run;
    constexpr int Relay = 1098;
    run.script.onWindowEvent = [](WindowController&, int event) -> std::optional<EventResult> {
        // Relay goes behind the cue that Sized posted, so the cue has been taken
        // by the time the marker arrives.
        if (event == Relay)
            PostEvent(LeaveMarker);
        if (event == LeaveMarker)
            return EventResult::LeaveLoop;
        return std::nullopt;
    };
    ASSERT_EQ(run.controller.Init(), LevelBenign);
    run.script.calls.clear();

    PostEvent(EVENT::Sized);
    // The queue starts as Sized, Relay. Handling Sized adds DoResize behind Relay, and handling
    // Relay adds the marker behind DoResize. A marker posted here directly would end the loop
    // before the cue was taken.
    PostEvent(Relay);
    run.controller.EventLoop();

    std::vector<int> order;
    for (const Script::Call& call : run.script.calls) {
        if (call.event == EVENT::Sized || call.event == EVENT::DoResize)
            order.push_back(call.event);
    }
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), EVENT::Sized);
    // The counts are compared rather than fixed at one, so further Sized events during the run do
    // no harm as long as each has its cue.
    EXPECT_EQ(std::count(order.begin(), order.end(), EVENT::Sized),
              std::count(order.begin(), order.end(), EVENT::DoResize));
}

TEST_F(WindowControllerTest, AChangeOfTheWindowsSizeReachesTheResizer)
{
    MainWindowRun run;
    constexpr int Relay = 1098;
    run.script.onWindowEvent = [&](WindowController&, int event) -> std::optional<EventResult> {
        // The units are recorded when the window is made during Init, so they are read here,
        // inside the loop, and not when the lambda is set up.
        if (event == EVENT::OpenWindow)
            ResizeClientTo(*run.window, m_backend.units, {760, 318});
        // Posted before the dispatcher posts the cue, the relay puts the marker
        // behind the cue.
        if (event == EVENT::Sized)
            PostEvent(Relay);
        if (event == Relay)
            PostEvent(LeaveMarker);
        if (event == LeaveMarker)
            return EventResult::LeaveLoop;
        return std::nullopt;
    };
    ASSERT_EQ(run.controller.Init(), LevelBenign);
    run.controller.EventLoop();

    // The marker came behind the cue, so the resizer has already moved the control when its
    // position is read.
    EXPECT_EQ(ControlPosition(*run.window, OleControl), (Rect{4, 4, 750, 310}));
}

TEST_F(WindowControllerTest, OpenWindowSelectsTheFirstField)
{
    struct Case {
        int firstField;
        bool focusesOle;
    };
    // A menu takes no focus, and FIRSTFIELD 0 selects nothing.
    for (const Case c : {Case{OleControl, true}, Case{1, false}, Case{0, false}}) {
        SCOPED_TRACE(c.firstField);
        // The recording backend outlives the single runs, so the focus changes of the row before
        // must be cleared by hand.
        m_backend.focused.clear();
        MainWindowRun run;
        LeaveOnMarker(run.script);
        run.script.firstField = c.firstField;
        ASSERT_EQ(run.controller.Init(), LevelBenign);
        EXPECT_TRUE(m_backend.focused.empty()) << "nothing is selected before EVENT::OpenWindow";
        PostEvent(LeaveMarker);
        run.controller.EventLoop();

        ASSERT_EQ(run.script.Count("OnWindowEvent", EVENT::OpenWindow), 1);
        // The whole list is compared, so selecting the field twice would fail as well as not
        // selecting it.
        if (c.focusesOle)
            EXPECT_EQ(m_backend.focused, std::vector<NativeWindow*>{ControlSurface(*run.window, OleControl)});
        else
            EXPECT_TRUE(m_backend.focused.empty());
    }
}

// One way of closing the window and the result Run must give for it. The action is handed both
// controller and window, as some roads start from the one and some from the other.
struct CloseRoad {
    const char* name;
    std::function<void(WindowController&, Window&)> close;
    std::uint8_t expectedResult;
};

TEST_F(WindowControllerTest, EveryCloseRoadEndsTheRunAfterOneCloseEvent)
{
    const std::vector<CloseRoad> roads = {
        {"the close box", [](WindowController&, Window& w) { RequestClose(w); }, RequestCancelled},
        {"File > Exit", [](WindowController&, Window& w) { PickMenuItem(w, "&Exit"); }, RequestCancelled},
        {"CloseWithResponse", [](WindowController& c, Window&) { c.CloseWithResponse(7); }, 7},
    };
    for (const CloseRoad& road : roads) {
        SCOPED_TRACE(road.name);
        MainWindowRun run;
        run.script.onWindowEvent = [&](WindowController& controller, int event) -> std::optional<EventResult> {
            // The road is taken from inside the running loop, once the window has opened. The
            // empty answer below lets the base handling of the opening follow.
            if (event == EVENT::OpenWindow)
                road.close(controller, *run.window);
            return std::nullopt;
        };
        // An EVENT::Accepted would be a road that does not close; closing on it
        // makes that a failure below rather than a loop that never ends.
        run.script.beforeDispatch = [&](int event) {
            if (event == EVENT::Accepted)
                RequestClose(*run.window);
        };

        // Closing by the box or the menu gives RequestCancelled, while CloseWithResponse(7) makes
        // Run give 7.
        EXPECT_EQ(run.controller.Run(), road.expectedResult);

        EXPECT_EQ(run.script.Count("OnWindowEvent", EVENT::CloseWindow), 1);
        EXPECT_EQ(run.script.Count("OnCloseRequest", EVENT::CloseWindow), 1);
        EXPECT_EQ(run.script.Count("OnAccepted", EVENT::Accepted), 0);
        EXPECT_FALSE(IsOpen(*run.window));
        EXPECT_EQ(run.script.shutdowns, 1);
        EXPECT_EQ(run.script.shutdownCode, LevelBenign);
        EXPECT_TRUE(run.controller.DEAD);
        EXPECT_EQ(run.link.LIST, nullptr);
        // Capacity is checked rather than size, because an emptied vector can still hold its
        // memory.
        EXPECT_EQ(run.resizer.ManagedControls().capacity(), 0u);
    }
}

TEST_F(WindowControllerTest, InitKeepsItsOwnCopyOfTheRequestAndAttachesTheLink)
{
    MainWindowRun run;
    run.controller.REQUEST = 4;
    ASSERT_EQ(run.controller.Init(), LevelBenign);
    // Changed after Init, the request no longer matches the copy: OriginalRequest must still give
    // 4.
    run.controller.REQUEST = 0;

    EXPECT_EQ(run.controller.OriginalRequest(), 4);
    EXPECT_EQ(run.controller.TOOLBAR, &run.link);
    // An attached link has a list, though an empty one; the next line follows the pointer, so a
    // null must stop the test here.
    ASSERT_NE(run.link.LIST, nullptr);
    EXPECT_TRUE(run.link.LIST->empty());
    EXPECT_EQ(run.controller.RESIZE, &run.resizer);
    EXPECT_EQ(run.controller.MYWINDOW, run.window);
    EXPECT_TRUE(run.controller.OPENED);
    EXPECT_EQ(CurrentWindow(), run.window);
    // RegisterAlertKeys made the history key an alert key of the window.
    EXPECT_TRUE(ReportKeyPress(*run.window, HistoryKey));
}

TEST_F(WindowControllerTest, ShutdownGivesNotifyWhenNeverSetUpOrAlreadyShutDown)
{
    MainWindowRun neverSetUp;
    // With no set-up to undo, Shutdown answers with the notify level and does not mark the
    // controller dead.
    EXPECT_EQ(neverSetUp.controller.Shutdown(), LevelNotify);
    EXPECT_FALSE(neverSetUp.controller.DEAD);

    MainWindowRun run;
    run.script.onWindowEvent = [&](WindowController&, int event) -> std::optional<EventResult> {
        if (event == EVENT::OpenWindow)
            RequestClose(*run.window);
        return std::nullopt;
    };
    EXPECT_EQ(run.controller.Run(), RequestCancelled);
    EXPECT_EQ(run.script.shutdownCode, LevelBenign);
    // Run has already shut the controller down. This second call overwrites the script's
    // shutdownCode, so the check of the first code has to stand before it.
    EXPECT_EQ(run.controller.Shutdown(), LevelNotify);

    // A dead controller's loop returns without taking an event.
    const std::size_t calls = run.script.calls.size();
    run.controller.EventLoop();
    EXPECT_EQ(run.script.calls.size(), calls);
}

TEST_F(WindowControllerTest, RunSkipsTheLoopButStillShutsDownWhenInitFails)
{
    MainWindowRun run;
    // The base Init succeeds and the script then gives 4, before the window is opened. Run leaves
    // out the loop, calls Shutdown once and gives RequestCancelled.
    run.script.initCode = 4;

    EXPECT_EQ(run.controller.Run(), RequestCancelled);

    EXPECT_TRUE(run.script.calls.empty()) << "no event was handled";
    EXPECT_FALSE(IsOpen(*run.window));
    EXPECT_EQ(run.script.shutdowns, 1);
    // The base set-up ran before Init failed, so the shutdown had something to do.
    EXPECT_EQ(run.script.shutdownCode, LevelBenign);
    EXPECT_TRUE(run.controller.DEAD);
}

// The program makes its controller in a zeroed block and gives the block back
// without a destructor call; under LeakSanitizer this shows that Shutdown leaves
// the controller holding nothing.
TEST_F(WindowControllerTest, AControllerFreedWithoutItsDestructorLeaksNothing)
{
    // The script, link and resizer stand outside the controller's block, so their destructors
    // still run although the controller's does not.
    Script script;
    ToolbarLink link;
    WindowResizer resizer;
    Window* window = WindowResourceLoad(ModuleTag, WindowLabel);
    script.onWindowEvent = [&](WindowController&, int event) -> std::optional<EventResult> {
        if (event == EVENT::OpenWindow)
            RequestClose(*window);
        return std::nullopt;
    };

    void* block = std::calloc(1, sizeof(ScriptedController));
    ASSERT_NE(block, nullptr);
    // Placement new builds the controller in the zeroed block without allocating one of its own,
    // so free is the matching way to give the memory back.
    auto* controller = new (block) ScriptedController(script, *window, link, resizer);
    EXPECT_EQ(controller->Run(), RequestCancelled);
    // This returns the block and nothing else: memory that a member still held would be lost here
    // and reported as a leak.
    std::free(block);

    EXPECT_EQ(link.LIST, nullptr);
    EXPECT_EQ(resizer.ManagedControls().capacity(), 0u);
    // The test loaded the window itself and frees it last, after the controller that refers to it
    // is gone.
    WindowFree(window);
}

}  // namespace
}  // namespace platform::testing
