/*
 * Drives the window runtime against a fake backend, from loading structure text through opening,
 * events, menus and control surfaces to closing. A test opens a window, feeds it posts, reports or
 * requests, and takes the results one by one with NextEvent, after which CurrentEvent and
 * CurrentField describe the event taken. Opening queues OpenWindow first, so a test has to take
 * that event before the ones it caused itself. The builder and its extensions report to the
 * fixture through one global pointer, which must stay set until the windows are freed.
 */
#include "FakeBackend.h"

#include "platform/runtime/Threads.h"
#include "platform/window/Event.h"
#include "platform/window/NativeMessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace platform::testing {
namespace {

// The number of ?OLE in P1$WINDOW: ?FILE takes 1 and ?FILEEXIT 2 before it.
constexpr int OleNumber = 3;

// A file that cannot be opened gives an empty string here, without an error.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// In the control list of MENUS the menu bar is at 0, the menu at 1, &One at 2 and &Quit at 3.
// &Quit has no use label, so only that place tells it apart.
const char* const TestStructures = R"(module "Tests$Tests"
window MENUS
    size 100 50
    font "Sans" 8
    menubar
        menu ?M "&Menu"
            item ?ONE "&One"
            item "&Quit" action 15
        end
    end
end
window PLAIN
    size 100 50
    font "Sans" 8
    control ?A kind 40 at 0 0 size 10 10
end
)";

// What the builders of the tests saw and made.
struct BuilderLog {
    std::vector<int> built;
    int extensionsDestroyed = 0;
    // Runs inside the destructor of an extension, which lets a test act while its window is
    // halfway through closing.
    std::function<void()> onDestroy;
};
// The builder is registered as a plain function and can carry no state, so it finds the log here.
// Null except during the life of a fixture; an extension destroyed outside it would write through
// a null pointer.
BuilderLog* g_builderLog = nullptr;

class RecordingExtension final : public ControlExtension {
public:
    ~RecordingExtension() override
    {
        ++g_builderLog->extensionsDestroyed;
        if (g_builderLog->onDestroy)
            g_builderLog->onDestroy();
    }
};

void RecordingBuilder(Window&, Control& control)
{
    g_builderLog->built.push_back(control.number);
    // The control owns the extension, so the destructor count shows when the runtime lets go of
    // its controls.
    control.extension = std::make_unique<RecordingExtension>();
}

class WindowRuntime : public ::testing::Test {
protected:
    WindowRuntime()
    {
        // A resource is found by the part of the module tag after the $, in capitals, with _RSC
        // added: Vellamore$Vella001 gives VELLA001_RSC.
        m_backend.resources["VELLA001_RSC"] = ReadFile(VELLA001_WINDOW_FILE);
        m_backend.resources["TESTS_RSC"] = TestStructures;
        g_builderLog = &m_builders;
    }
    ~WindowRuntime() override
    {
        // Freeing a window can destroy extensions, which still write to the log, so this comes
        // before g_builderLog is cleared.
        for (Window* window : m_windows)
            WindowFree(window);
        // The registration is not part of the fixture and would outlast it; tests that expect no
        // control for ?OLE rely on this reset.
        RegisterControlBuilder(ControlKind::Ole, nullptr);
        g_builderLog = nullptr;
    }

    // Loads a window, notes it for the destructor to free, and opens it. The reference stays good
    // when m_windows grows, because the vector holds pointers.
    Window& Open(std::string_view tag = "Vellamore$Vella001", std::string_view label = "P1$WINDOW")
    {
        m_windows.push_back(WindowResourceLoad(tag, label));
        OpenWindow(*m_windows.back(), nullptr);
        return *m_windows.back();
    }

    // The next event, which must be `event`.
    static void ExpectNext(Window& window, int event, int control = 0)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(NextEvent(window));
        EXPECT_EQ(CurrentEvent(), event);
        EXPECT_EQ(CurrentField(), control);
    }

    FakeBackend m_backend;
    BuilderLog m_builders;
    std::vector<Window*> m_windows;
};

// Loading alone makes no controls and no native window; both come with OpenWindow. The event
// posted before that must not turn up, which is why OpenWindow has to be the first one taken.
TEST_F(WindowRuntime, OpensWithOpenWindowAsItsFirstEventAndBecomesCurrent)
{
    Window* window = WindowResourceLoad("Vellamore$Vella001", "P1$WINDOW");
    m_windows.push_back(window);
    EXPECT_FALSE(IsOpen(*window));
    EXPECT_TRUE(Controls(*window).empty());
    EXPECT_EQ(CurrentWindow(), nullptr);

    PostEvent(1024);   // no window yet: dropped
    OpenWindow(*window, nullptr);
    EXPECT_TRUE(IsOpen(*window));
    EXPECT_EQ(CurrentWindow(), window);
    EXPECT_EQ(WindowThread(*window), ThreadNumber());
    ASSERT_EQ(m_backend.windows.size(), 1u);
    EXPECT_EQ(m_backend.windows[0]->shown, 1);
    ExpectNext(*window, EVENT::OpenWindow);
    EXPECT_EQ(ClientSize(*window), (Size{380, 318}));

    // Opening an open window changes nothing.
    OpenWindow(*window, nullptr);
    EXPECT_EQ(m_backend.windows.size(), 1u);
}

TEST_F(WindowRuntime, NumbersTheControlsWithUseLabelsAndPassesOverKindsWithoutABuilder)
{
    Window& window = Open();
    struct Expected {
        ControlKind kind;
        int number;
        int parentIndex;
    };
    // parentIndex is a place in this list and not a use number: both items name 1, the menu, and
    // -1 means no parent.
    const Expected menus[] = {{ControlKind::MenuBar, 0, -1},
                              {ControlKind::Menu, 1, 0},
                              {ControlKind::MenuItem, 0, 1},
                              {ControlKind::MenuItem, 2, 1}};
    ASSERT_EQ(Controls(window).size(), std::size(menus));
    for (std::size_t i = 0; i < std::size(menus); ++i) {
        EXPECT_EQ(Controls(window)[i].kind, menus[i].kind) << i;
        EXPECT_EQ(Controls(window)[i].number, menus[i].number) << i;
        EXPECT_EQ(Controls(window)[i].parentIndex, menus[i].parentIndex) << i;
    }
    EXPECT_EQ(FindControl(window, 1)->useLabel, "?FILE");
    EXPECT_EQ(FindControl(window, 2)->useLabel, "?FILEEXIT");
    // 0 is shared by the controls without a use label, so it finds none of them.
    EXPECT_EQ(FindControl(window, 0), nullptr);
    // ?OLE keeps its number, but without a builder no control is made for it.
    EXPECT_EQ(FindControl(window, OleNumber), nullptr);
    EXPECT_EQ(ControlSurface(window, OleNumber), nullptr);
    EXPECT_TRUE(m_builders.built.empty());
}

TEST_F(WindowRuntime, RunsTheBuilderOfAKindForEachOfItsControlsWhenTheWindowOpens)
{
    RegisterControlBuilder(ControlKind::Ole, &RecordingBuilder);
    Window* window = WindowResourceLoad("Vellamore$Vella001", "P1$WINDOW");
    m_windows.push_back(window);
    // Nothing is built at load, so a builder registered before OpenWindow is early enough.
    EXPECT_TRUE(m_builders.built.empty());
    OpenWindow(*window, nullptr);
    EXPECT_EQ(m_builders.built, std::vector<int>{OleNumber});
    const Control* ole = FindControl(*window, OleNumber);
    ASSERT_NE(ole, nullptr);
    EXPECT_EQ(ole->useLabel, "?OLE");
    EXPECT_EQ(ole->kind, ControlKind::Ole);
    EXPECT_EQ(ole->position, (Rect{2, 4, 375, 310}));
    // The four menu controls and the ?OLE control, which now has a builder.
    EXPECT_EQ(Controls(*window).size(), 5u);
}

// RequestClose only queues CloseWindow. The window and its extensions live on until FinishEvent is
// called while that event is the current one; then they go together, and NextEvent returns false
// to end the loop.
TEST_F(WindowRuntime, ACloseRequestArrivesOnceAndFinishingItClosesTheWindow)
{
    RegisterControlBuilder(ControlKind::Ole, &RecordingBuilder);
    Window& window = Open();
    ExpectNext(window, EVENT::OpenWindow);
    RequestClose(window);
    ExpectNext(window, EVENT::CloseWindow);
    EXPECT_TRUE(IsOpen(window));   // the loop decides
    EXPECT_EQ(m_builders.extensionsDestroyed, 0);

    FinishEvent(window);
    EXPECT_FALSE(IsOpen(window));
    EXPECT_FALSE(NextEvent(window));
    EXPECT_EQ(m_builders.extensionsDestroyed, 1);
    EXPECT_TRUE(m_backend.windows[0]->destroyed);
    EXPECT_EQ(CurrentWindow(), nullptr);
    EXPECT_EQ(FindControl(window, OleNumber), nullptr);
}

// Finishing a later event must not bring the refused close back: FinishEvent here applies to 1024,
// not to the CloseWindow taken before it.
TEST_F(WindowRuntime, ACloseRequestThatIsNotFinishedLeavesTheWindowOpen)
{
    Window& window = Open();
    ExpectNext(window, EVENT::OpenWindow);
    RequestClose(window);
    ExpectNext(window, EVENT::CloseWindow);
    // The loop took the next event without finishing this one: the close was refused.
    PostEvent(1024);
    ExpectNext(window, 1024);
    FinishEvent(window);
    EXPECT_TRUE(IsOpen(window));
}

TEST_F(WindowRuntime, PostedEventsQueueBehindThoseWaitingUpTo4095)
{
    Window& window = Open();
    // OpenWindow already holds one of the 4095 places, so these 4094 posts fill the queue exactly.
    // The remainders vary the event and the field, so that a swapped or lost entry shows: i = 8
    // posts 1025 for field 2.
    for (int i = 1; i < 4095; ++i)
        PostEvent(1024 + i % 7, i % 3, 0);
    PostEvent(2000);   // the 4096th: dropped
    RequestClose(window);   // dropped as well
    ExpectNext(window, EVENT::OpenWindow);
    for (int i = 1; i < 4095; ++i)
        ExpectNext(window, 1024 + i % 7, i % 3);
    // Taking the events has made room, so posts are accepted again.
    PostEvent(2001, 0, WindowThread(window));
    ExpectNext(window, 2001);
}

// Each post that must be dropped has its own event number, so a failure tells which one got
// through.
TEST_F(WindowRuntime, DropsPostsToAThreadWithoutAWindowAndToAClosingWindow)
{
    RegisterControlBuilder(ControlKind::Ole, &RecordingBuilder);
    Window& window = Open();
    const int thread = WindowThread(window);
    PostEvent(1024, 0, thread + 100);

    // Posts made while the window closes, by the extensions it destroys.
    m_builders.onDestroy = [&] {
        PostEvent(1025, 0, thread);
        RequestClose(window);
        ReportWindowEvent(window, EVENT::GainFocus);
    };
    // Destroys the extension and so runs the lambda above before the close is complete.
    CloseWindow(window);
    // The lambda refers to locals of this test. The window is opened again below and gets a new
    // extension, which the fixture destroys after those locals are gone.
    m_builders.onDestroy = nullptr;
    PostEvent(1026, 0, thread);

    // Opening the same window again makes its queue visible: anything kept from before would come
    // up instead of OpenWindow or 1027.
    OpenWindow(window, nullptr);
    ExpectNext(window, EVENT::OpenWindow);
    PostEvent(1027);
    ExpectNext(window, 1027);
}

// Three reports give two events, since the second Sized joins the one still waiting and keeps its
// place ahead of Moved. With immediate off, moves and sizes are dropped, while Maximized still
// arrives.
TEST_F(WindowRuntime, ReportsMovesAndSizesOnlyWhileImmediate)
{
    Window& window = Open();
    ExpectNext(window, EVENT::OpenWindow);
    ReportWindowEvent(window, EVENT::Sized);
    ReportWindowEvent(window, EVENT::Moved);
    ReportWindowEvent(window, EVENT::Sized);   // merged with the one waiting
    ExpectNext(window, EVENT::Sized);
    ExpectNext(window, EVENT::Moved);

    SetImmediate(window, false);
    ReportWindowEvent(window, EVENT::Sized);
    ReportWindowEvent(window, EVENT::Moved);
    ReportWindowEvent(window, EVENT::Maximized);
    ExpectNext(window, EVENT::Maximized);
}

TEST_F(WindowRuntime, MenuItemsWithTheCloseActionSendTheCloseRequestAndOthersAreAccepted)
{
    Window& p1 = Open();
    ExpectNext(p1, EVENT::OpenWindow);
    ReportMenuChoice(p1, 2);   // &Exit
    ExpectNext(p1, EVENT::CloseWindow);
    ReportMenuChoice(p1, 1);   // a menu, not an item
    ReportMenuChoice(p1, 0);
    // A marker: had either choice above queued an event, that event would come out before 1030.
    PostEvent(1030);
    ExpectNext(p1, 1030);   // nothing else came

    Window& menus = Open("Tests$Tests", "MENUS");
    ExpectNext(menus, EVENT::OpenWindow);
    ReportMenuChoice(menus, 2);   // &One
    ExpectNext(menus, EVENT::Accepted, 2);
    // 3 is the place in the control list, unlike the use number that ReportMenuChoice takes.
    ReportMenuItemPicked(menus, 3);   // &Quit, which has no use label
    ExpectNext(menus, EVENT::CloseWindow);
}

TEST_F(WindowRuntime, AlertedKeysReachTheLoopWithTheirCode)
{
    Window& window = Open();
    ExpectNext(window, EVENT::OpenWindow);
    Alert(window, CtrlH);
    // The result tells whether the key was taken. 'H' was not alerted, so it is refused and queues
    // nothing ahead of AlertKey.
    EXPECT_FALSE(ReportKeyPress(window, 'H'));
    EXPECT_TRUE(ReportKeyPress(window, CtrlH));
    ExpectNext(window, EVENT::AlertKey);
    EXPECT_EQ(Keycode(), CtrlH);
}

TEST_F(WindowRuntime, AProgramCloseRequestGoesToThread1sWindowOrWaitsForTheNextToOpen)
{
    // The request goes to the window of thread 1, so the test means something only when it runs on
    // that thread.
    ASSERT_EQ(ThreadNumber(), 1);
    // No window is open yet, so the request is held and comes out behind the OpenWindow of the
    // first one.
    RequestProgramClose();
    Window& first = Open();
    ExpectNext(first, EVENT::OpenWindow);
    ExpectNext(first, EVENT::CloseWindow);
    FinishEvent(first);

    Window& second = Open();
    ExpectNext(second, EVENT::OpenWindow);
    RequestProgramClose();
    ExpectNext(second, EVENT::CloseWindow);
}

// Each message posts two events, and the next message may run only after both are taken. Fetching
// all the messages first would put the three "message" lines at the head of the log.
TEST_F(WindowRuntime, HandlesEveryEventOfANativeMessageBeforeTakingTheNext)
{
    Window& window = Open();
    ExpectNext(window, EVENT::OpenWindow);
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // The message runs later, inside NextEvent, so it holds i by value; log outlives the calls
        // and can be held by reference.
        NativeInput().Add(std::make_unique<FakeMessage>([&log, i] {
            log.push_back("message " + std::to_string(i));
            PostEvent(1024 + i);
            PostEvent(1100 + i);
        }));
    }
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(NextEvent(window));
        log.push_back("event " + std::to_string(CurrentEvent()));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"message 0", "event 1024", "event 1100", "message 1", "event 1025",
                                             "event 1101", "message 2", "event 1026", "event 1102"}));
}

TEST_F(WindowRuntime, APostFromAnotherThreadWakesABlockedNextEvent)
{
    Window& window = Open();
    ExpectNext(window, EVENT::OpenWindow);
    // Read here because a post from another thread has to name the thread whose window it is meant
    // for.
    const int thread = WindowThread(window);
    std::thread poster([thread] {
        // The delay gives NextEvent time to find the queue empty and block. Without it the event
        // could already be waiting, and blockedWaits would not rise.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PostEvent(1024, 0, thread);
    });
    const int waitsBefore = m_backend.blockedWaits;
    ASSERT_TRUE(NextEvent(window));
    poster.join();
    EXPECT_EQ(CurrentEvent(), 1024);
    EXPECT_GE(m_backend.blockedWaits, waitsBefore + 1);
}

TEST_F(WindowRuntime, ControlSurfacesAreMadeOnceAndMovedTogether)
{
    RegisterControlBuilder(ControlKind::Ole, &RecordingBuilder);
    Window& window = Open();
    const FakeWindowLog& log = *m_backend.windows[0];
    NativeWindow* surface = ControlSurface(window, OleNumber);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(ControlSurface(window, OleNumber), surface);
    // The figures fit 1.5 pixels to a unit across and 1.625 down, rounded to the nearest with
    // halves up: 2, 4, 375, 310 gives 3, 6.5, 562.5, 503.75 and so 3, 7, 563, 504.
    EXPECT_EQ(log.surfacesMade, std::vector<PixelRect>{(PixelRect{3, 7, 563, 504})});
    EXPECT_EQ(ControlSurface(window, 1), nullptr);   // a menu has no place

    // The menu has no place and no control has number 9. Both are passed over, and the rest still
    // reaches the backend as one batch.
    SetControlPositions(window, {{OleNumber, {4, 8, 750, 620}}, {1, {0, 0, 5, 5}}, {9, {0, 0, 5, 5}}});
    EXPECT_EQ(ControlPosition(window, OleNumber), (Rect{4, 8, 750, 620}));
    EXPECT_FALSE(ControlPosition(window, 1));
    ASSERT_EQ(log.placements.size(), 1u);
    ASSERT_EQ(log.placements[0].size(), 1u);
    EXPECT_EQ(log.placements[0][0].surface, surface);
    EXPECT_EQ(log.placements[0][0].area, (PixelRect{6, 13, 1125, 1008}));

    SelectControl(window, OleNumber);
    // A menu has no surface to focus, so the log below holds one entry only.
    SelectControl(window, 1);
    EXPECT_EQ(log.focused, std::vector<NativeWindow*>{surface});
}

struct MissingCase {
    const char* name;
    const char* tag;
    const char* label;
    // Used as a regular expression on the error output of the dying process, hence the escaped $
    // and brackets.
    const char* report;
    friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }
};

class MissingStructure : public WindowRuntime, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingStructure, TakesTheRuntimeErrorRoad)
{
    // In this style the child process runs the test again from its start, so the resources set
    // below exist there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    m_backend.resources["BROKEN_RSC"] = "module \"Tests$Broken\"\nwindow W\n size 1\n";
    m_backend.resources["STRANGER_RSC"] = "module \"Other$Stranger\"\n";
    const MissingCase& c = GetParam();
    // Loading succeeds even for a tag or label that does not exist; the error comes only when the
    // window is opened.
    Window* window = WindowResourceLoad(c.tag, c.label);
    m_windows.push_back(window);
    // The exit happens in the child process. Here the window stays unopened, and the fixture frees
    // it as usual.
    EXPECT_EXIT(OpenWindow(*window, nullptr), ::testing::ExitedWithCode(2), c.report);
}

// The cases follow the lookup: no resource, no such label, text that does not parse, and a
// resource found by name whose text names another module. The broken text fails on its third line,
// where size has one number.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingStructure,
    ::testing::Values(
        MissingCase{"NoResource", "Vellamore$Gone", "P1$WINDOW",
                    "window structure P1\\$WINDOW of module Vellamore\\$Gone cannot be opened: the program holds no "
                    "resource GONE_RSC"},
        MissingCase{"NoSuchLabel", "Vellamore$Vella001", "P2$WINDOW", "holds no window labelled P2\\$WINDOW"},
        MissingCase{"DoesNotParse", "Tests$Broken", "W", "does not read as window structures \\(line 3: size needs"},
        MissingCase{"AnotherModule", "Tests$Stranger", "W", "holds the structures of module Other\\$Stranger"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace platform::testing
