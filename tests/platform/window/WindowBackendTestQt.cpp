/*
 * Runs the window platform on real Qt widgets and a real event loop. The fixture opens windows
 * from their resources and frees them again. Tests act on the Qt side, by posting key and mouse
 * events, closing or resizing, and then take the platform's events to see what arrived. A probe
 * control records what reaches its widget and in which order things are destroyed. Because taking
 * an event does not finish it, a test decides itself when a close request takes effect.
 */
#include "platform/qt/NativeWindowQt.h"
#include "platform/qt/TopLevelWindowQt.h"
#include "platform/qt/WindowLibrary.h"
#include "platform/window/Event.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;

// GoogleTest sets this up before the first test and tears it down after the last, so the tests in
// one process share a single set-up of the library. GoogleTest also owns the object and deletes
// it.
class WindowLibraryEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { WindowLibrarySetUp(); }
    void TearDown() override { WindowLibraryTearDown(); }
};
::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new WindowLibraryEnvironment);

// The builder below is registered for this kind, and the PROBE window of the test resources must
// hold a control of this kind with number 1.
constexpr auto ProbeKind = static_cast<ControlKind>(50);
constexpr int ProbeNumber = 1;
// Both numbers lie well above the user events that the probe counts up from 1024, so they cannot
// be mistaken for a press or release.
constexpr int Marker = 1998;
constexpr int TimedOut = 1999;

// The events that the window's loop takes up to `last`, without the platform's own
// handling of any of them; ends with TimedOut when `last` does not come in time.
std::vector<int> TakeThrough(Window& window, int last, std::chrono::milliseconds timeout = 5s)
{
    // The timer is local, so it stops when the function returns and cannot post its event into a
    // later call. Its timeout posts an ordinary event, which also ends a wait that is blocked in
    // NextEvent.
    QTimer timer;
    timer.setSingleShot(true);
    const int thread = WindowThread(window);
    QObject::connect(&timer, &QTimer::timeout, [thread] { PostEvent(TimedOut, 0, thread); });
    timer.start(timeout);
    std::vector<int> taken;
    // NextEvent gives false once the window is closed. The list then ends without `last`, and may
    // be empty.
    while (NextEvent(window)) {
        taken.push_back(CurrentEvent());
        if (CurrentEvent() == last || CurrentEvent() == TimedOut)
            break;
    }
    return taken;
}

long Count(const std::vector<int>& events, int event)
{
    return std::count(events.begin(), events.end(), event);
}

// Qt lists menus and other popups among the top-level widgets too, hence the cast. The first match
// is returned, so this suits tests with a single window open.
TopLevelWindowQt& TopLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<TopLevelWindowQt*>(widget))
            return *window;
    }
    throw std::logic_error("no window is open");
}

// What the probe control of the tests saw and made.
struct ProbeLog {
    std::vector<std::string> lines;
    int nextEvent = 1024;
    // A QPointer turns null by itself when Qt deletes the widget, which lets a test see that the
    // view is gone without touching it.
    QPointer<QWidget> view;
    // Written by the extension's destructor; true means that the view still existed at that
    // moment.
    bool viewAliveWhenExtensionWent = false;
};
// The builder is a plain function and receives no test object, so the log is reached through this
// pointer. It is set while a QtWindow fixture exists and null otherwise.
ProbeLog* g_probe = nullptr;

// Posts one user event for each press and release that reaches it.
class ProbeView final : public QWidget {
protected:
    // The base class is not called, since it would ignore the event and let it travel on to the
    // parent widget.
    void mousePressEvent(QMouseEvent*) override { Record("press"); }
    void mouseReleaseEvent(QMouseEvent*) override { Record("release"); }

private:
    static void Record(const char* what)
    {
        // The line is written before the event is posted, so in the log a press stands ahead of
        // the event that it causes.
        g_probe->lines.push_back(what);
        PostEvent(g_probe->nextEvent++);
    }
};

class ProbeExtension final : public ControlExtension {
public:
    ~ProbeExtension() override { g_probe->viewAliveWhenExtensionWent = !g_probe->view.isNull(); }
};

void BuildProbe(Window& window, Control& control)
{
    // Adding the view to the layout makes it a child of the surface, which then owns and deletes
    // it.
    auto* view = new ProbeView;
    AsWidget(ControlSurface(window, control.number))->layout()->addWidget(view);
    g_probe->view = view;
    // The window side owns the extension, separately from the widgets. That is why the order in
    // which the two go can be observed.
    control.extension = std::make_unique<ProbeExtension>();
}

class QtWindow : public ::testing::Test {
protected:
    QtWindow()
    {
        // The log has to be in place before a window with a probe opens, as BuildProbe writes to
        // it.
        g_probe = &m_probe;
        RegisterControlBuilder(ProbeKind, &BuildProbe);
    }
    ~QtWindow() override
    {
        // Freeing a window can destroy a probe extension, whose destructor writes through g_probe.
        // The pointer may therefore be cleared only after this loop. Windows that a test has
        // closed are still in the list and are freed here too.
        for (Window* window : m_windows)
            WindowFree(window);
        RegisterControlBuilder(ProbeKind, nullptr);
        SetMessageBoxHandler(nullptr);
        g_probe = nullptr;
    }

    // The window is noted before it is opened, so the fixture frees it whatever happens
    // afterwards. The reference stays good when the list grows, because the list holds pointers.
    Window& Open(std::string_view tag, std::string_view label)
    {
        m_windows.push_back(WindowResourceLoad(tag, label));
        OpenWindow(*m_windows.back(), nullptr);
        return *m_windows.back();
    }
    Window& OpenMain() { return Open("Vellamore$Vella001", "P1$WINDOW"); }

    static void Activate(QWidget& window)
    {
        window.activateWindow();
        // A failed ASSERT returns from this function only, and the test that called it goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    ProbeLog m_probe;
    std::vector<Window*> m_windows;
};

TEST_F(QtWindow, TheMainWindowOpensAsItsStructureDescribes)
{
    Window& window = OpenMain();
    TopLevelWindowQt& top = TopLevel();
    EXPECT_EQ(top.windowTitle(), "Yes! They are CLICKABLE!");

    const Qt::WindowFlags flags = top.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    // Equal limits would fix the size; a difference between them shows that the frame can be
    // dragged.
    EXPECT_NE(top.minimumSize(), top.maximumSize());

    QWidget& client = *top.ClientArea();
    EXPECT_TRUE(client.autoFillBackground());
    // This window has the button colour as its background, while the BARE window in the next test
    // has the base colour.
    EXPECT_EQ(client.palette().color(QPalette::Window), client.palette().color(QPalette::Button));

    // The dialog units of the font that was really matched to "MS Sans Serif" 8.
    QFont font("MS Sans Serif");
    font.setPointSize(8);
    // Passing the client widget makes the metrics use its resolution, so that they match those of
    // the window.
    const QFontMetrics metrics(font, &client);
    int letters = 0;
    for (const QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
        letters += metrics.horizontalAdvance(c);
    // Adding half of 52 rounds to the nearest: a total of 338 gives 364 / 52, which is 7. The same
    // is done for the sizes below by adding 2 before / 4 and 4 before / 8. With a font of 6 by 13,
    // 380 units become 2282 / 4 = 570 pixels and 318 units 4138 / 8 = 517.
    const int average = (letters + 26) / 52;
    EXPECT_EQ(top.Units().AverageCharWidth(), average);
    EXPECT_EQ(top.Units().CharHeight(), metrics.height());
    EXPECT_EQ(client.width(), (380 * average + 2) / 4);
    EXPECT_EQ(client.height(), (318 * metrics.height() + 4) / 8);
    EXPECT_EQ(ClientSize(window), (Size{380, 318}));

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Halving an odd difference loses half a pixel, so the centres may differ by one.
    EXPECT_LE(std::abs(top.frameGeometry().center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(top.frameGeometry().center().y() - area.center().y()), 1);

    EXPECT_FALSE(top.menuBar()->isNativeMenuBar());
    const QList<QAction*> menus = top.menuBar()->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->text(), "&File");
    const QList<QAction*> items = menus[0]->menu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->isSeparator());
    QMenu* file = menus[0]->menu();
    // Makes the menu lay out its items although it is not shown; without that the geometry has no
    // useful values. QMenu by default hides a separator at the top of a menu, so a height above 0
    // means that this menu keeps it.
    file->adjustSize();
    EXPECT_GT(file->actionGeometry(items[0]).height(), 0) << "the separator line shows above Exit";
    EXPECT_EQ(items[1]->text(), "&Exit");
    EXPECT_TRUE(items[1]->shortcut().isEmpty());

    // The comparison is with the whole list, so no other event may come before OpenWindow.
    EXPECT_EQ(TakeThrough(window, EVENT::OpenWindow), std::vector<int>{EVENT::OpenWindow});
}

TEST_F(QtWindow, AWindowWithoutAttributesHasAFixedFrameWithoutBoxes)
{
    Open("Tests$QtTests", "BARE");
    TopLevelWindowQt& top = TopLevel();
    const Qt::WindowFlags flags = top.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    // The flags are combined first, so a single one of these boxes is enough to fail.
    EXPECT_FALSE(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(top.minimumSize(), top.maximumSize());
    const QPalette palette = top.ClientArea()->palette();
    EXPECT_EQ(palette.color(QPalette::Window), palette.color(QPalette::Base));
}

struct CloseCase {
    const char* name;
    // Asks for the close in one particular way, as a user could. The window is open and active
    // when this is called.
    std::function<void(TopLevelWindowQt&)> request;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class CloseRequests : public QtWindow, public ::testing::WithParamInterface<CloseCase> {};

// Every road has to end in the same single event. The first CloseWindow is taken but not finished,
// which must leave the window open; a second request is then finished and closes it.
TEST_P(CloseRequests, ArriveAsOneCloseWindowThatClosesTheWindowWhenFinished)
{
    Window& window = OpenMain();
    TopLevelWindowQt& top = TopLevel();
    Activate(top);
    GetParam().request(top);
    std::vector<int> events = TakeThrough(window, EVENT::CloseWindow);
    // Whatever else the request caused is waiting by now.
    PostEvent(Marker);
    // Events keep their order, so once the marker is out, everything posted ahead of it has been
    // collected. A second CloseWindow caused by the same request would be counted below.
    for (const int event : TakeThrough(window, Marker))
        events.push_back(event);
    EXPECT_EQ(events.front(), EVENT::OpenWindow);
    EXPECT_EQ(Count(events, EVENT::CloseWindow), 1);
    // The Exit item carries a standard action, so choosing it must arrive as the close request and
    // not as an ordinary choice.
    EXPECT_EQ(Count(events, EVENT::Accepted), 0);
    EXPECT_EQ(Count(events, TimedOut), 0);
    EXPECT_TRUE(IsOpen(window));   // until the close event is finished

    // The earlier close event has been passed over, so a new one is needed. FinishEvent acts on
    // the current event, which is why CloseWindow has to be the last one taken.
    RequestClose(window);
    ASSERT_EQ(TakeThrough(window, EVENT::CloseWindow).back(), EVENT::CloseWindow);
    FinishEvent(window);
    EXPECT_FALSE(IsOpen(window));
    EXPECT_FALSE(NextEvent(window));
}

INSTANTIATE_TEST_SUITE_P(
    Roads, CloseRequests,
    ::testing::Values(
        CloseCase{"CloseBox", [](TopLevelWindowQt& top) { top.close(); }},
        CloseCase{"ExitItem", [](TopLevelWindowQt& top) { top.menuBar()->actions()[0]->menu()->actions()[1]->trigger(); }},
        CloseCase{"AltFThenE",
                  [](TopLevelWindowQt& top) {
                      // Alt+F opens the menu through the & in "&File". The open menu is a popup
                      // widget of its own, so the E for "&Exit" has to be sent there and not to
                      // the window.
                      QTest::keyClick(&top, Qt::Key_F, Qt::AltModifier);
                      QWidget* menu = QApplication::activePopupWidget();
                      ASSERT_NE(menu, nullptr);
                      QTest::keyClick(menu, Qt::Key_E);
                  }},
        CloseCase{"EscapeToTheWindow",
                  [](TopLevelWindowQt& top) {
                      // As the window system delivers it: to the window, through the
                      // runtime's message queue.
                      QCoreApplication::postEvent(top.windowHandle(),
                                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                      // Qt takes ownership of a posted event and deletes it after delivery, so
                      // these need no delete.
                      QCoreApplication::postEvent(top.windowHandle(),
                                                  new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
                  }}),
    [](const auto& info) { return info.param.name; });

TEST_F(QtWindow, ReportsSizeChangesStateChangesAndActivation)
{
    Window& window = OpenMain();
    TopLevelWindowQt& top = TopLevel();
    // The window system may not make a new window active by itself, and GainFocus depends on that.
    Activate(top);
    EXPECT_EQ(TakeThrough(window, EVENT::GainFocus).back(), EVENT::GainFocus);

    // The change is in pixels while ClientSize answers in dialog units. With a font 6 pixels wide,
    // 40 pixels are about 26 units, enough to show after rounding.
    top.resize(top.width() + 40, top.height() + 20);
    EXPECT_EQ(TakeThrough(window, EVENT::Sized).back(), EVENT::Sized);
    EXPECT_GT(ClientSize(window).width, 380);
    EXPECT_GT(ClientSize(window).height, 318);

    top.showMaximized();
    EXPECT_EQ(TakeThrough(window, EVENT::Maximized).back(), EVENT::Maximized);
    EXPECT_TRUE(IsMaximized(window));
    top.showNormal();
    EXPECT_EQ(TakeThrough(window, EVENT::Restored).back(), EVENT::Restored);
    EXPECT_FALSE(IsMaximized(window));
}

// Follows a control's surface from opening through a move to the close. The surface must match the
// control's rectangle in pixels, and the view must fill the surface without margins.
TEST_F(QtWindow, AControlsSurfaceIsFilledByWhatItsLayoutHoldsAndFollowsTheControl)
{
    Window& window = Open("Tests$QtTests", "PROBE");
    TopLevelWindowQt& top = TopLevel();
    const DialogUnits units = top.Units();
    QWidget* surface = AsWidget(ControlSurface(window, ProbeNumber));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->parentWidget(), top.ClientArea());
    const PixelRect at = units.ToPixels(Rect{0, 0, 100, 50});
    EXPECT_EQ(surface->geometry(), QRect(at.x, at.y, at.width, at.height));
    EXPECT_EQ(surface->layout()->contentsMargins(), QMargins());
    EXPECT_EQ(surface->layout()->spacing(), 0);
    ASSERT_TRUE(m_probe.view);
    // Qt puts off layout work until its event loop runs. Activating the layout does it now, so
    // that the view's geometry can be compared at once.
    surface->layout()->activate();
    EXPECT_EQ(m_probe.view->geometry(), surface->rect());

    SetControlPositions(window, {{ProbeNumber, {10, 8, 20, 16}}});
    const PixelRect moved = units.ToPixels(Rect{10, 8, 20, 16});
    // SetControlPositions takes dialog units and acts directly; no event has to be taken before
    // the surface has moved.
    EXPECT_EQ(surface->geometry(), QRect(moved.x, moved.y, moved.width, moved.height));
    surface->layout()->activate();
    EXPECT_EQ(m_probe.view->geometry(), surface->rect());

    // The control's extension goes before the widgets it may have made.
    RequestClose(window);
    TakeThrough(window, EVENT::CloseWindow);
    // Finishing the CloseWindow event destroys the window's controls and widgets, so both checks
    // below have to come after it.
    FinishEvent(window);
    EXPECT_TRUE(m_probe.viewAliveWhenExtensionWent);
    EXPECT_TRUE(m_probe.view.isNull());
}

// Posts three clicks at once and expects the user event of each press or release to be taken
// before the next input is dispatched. Were the input handled in one sweep, the log would start
// with several presses and releases in a row.
TEST_F(QtWindow, ABurstOfNativeInputIsHandledOneMessageAtATime)
{
    Window& window = Open("Tests$QtTests", "PROBE");
    TopLevelWindowQt& top = TopLevel();
    EXPECT_EQ(TakeThrough(window, EVENT::OpenWindow).back(), EVENT::OpenWindow);

    // All six arrive at the window in one go, as a fast script's clicks would.
    const QPointF at = m_probe.view->mapTo(&top, QPoint(5, 5));
    // The events go to the native window rather than the view, so the point is given in the
    // window's coordinates and Qt finds the widget below it.
    const QPointF global = top.mapToGlobal(at);
    for (int click = 0; click < 3; ++click) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Qt expects the buttons held after the event: the left one after a press, none after
            // a release.
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QCoreApplication::postEvent(top.windowHandle(),
                                        new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
        }
    }
    // Twelve lines are six inputs and the six events they post. The log is shared with the view,
    // so the two kinds stand in the order in which they happened.
    while (m_probe.lines.size() < 12) {
        ASSERT_TRUE(NextEvent(window));
        // Platform events such as focus or size changes may come in between and say nothing about
        // the order tested here.
        if (CurrentEvent() >= EVENT::FirstUser)
            m_probe.lines.push_back("event " + std::to_string(CurrentEvent()));
    }
    EXPECT_EQ(m_probe.lines,
              (std::vector<std::string>{"press", "event 1024", "release", "event 1025", "press", "event 1026",
                                        "release", "event 1027", "press", "event 1028", "release", "event 1029"}));
}

TEST_F(QtWindow, APostFromAnotherThreadWakesTheBlockedLoop)
{
    Window& window = OpenMain();
    EXPECT_EQ(TakeThrough(window, EVENT::OpenWindow).back(), EVENT::OpenWindow);
    // Read before the thread starts, so the other thread needs no access to the window.
    const int thread = WindowThread(window);
    std::thread poster([thread] {
        // Gives the loop time to run out of events and block, so that the post has to wake it.
        std::this_thread::sleep_for(200ms);
        PostEvent(1024, 0, thread);
    });
    const auto start = std::chrono::steady_clock::now();
    const std::vector<int> events = TakeThrough(window, 1024);
    const auto waited = std::chrono::steady_clock::now() - start;
    poster.join();
    EXPECT_EQ(events.back(), 1024);
    // The limit lies below the five seconds of TakeThrough, so a loop that woke only for the timer
    // cannot pass.
    EXPECT_LT(waited, 4s);
}

TEST_F(QtWindow, AnAlertedKeyReachesTheLoopInsteadOfTheWindow)
{
    Window& window = OpenMain();
    // The key has to be alerted before it is pressed; the event then brings AlertKey, and Keycode
    // tells which key it was.
    Alert(window, CtrlH);
    QCoreApplication::postEvent(TopLevel().windowHandle(), new QKeyEvent(QEvent::KeyPress, Qt::Key_H, Qt::ControlModifier));
    EXPECT_EQ(TakeThrough(window, EVENT::AlertKey).back(), EVENT::AlertKey);
    EXPECT_EQ(Keycode(), CtrlH);
}

class EndSignals : public QtWindow, public ::testing::WithParamInterface<int> {};

TEST_P(EndSignals, AreTheCloseRequestOfTheMainWindow)
{
    Window& window = OpenMain();
    // std::raise returns after the signal's handler has run on this thread, so the request is
    // already on its way when the loop starts.
    std::raise(GetParam());
    EXPECT_EQ(TakeThrough(window, EVENT::CloseWindow).back(), EVENT::CloseWindow);
}

TEST_P(EndSignals, WaitForTheWindowWhenNoneIsOpen)
{
    std::raise(GetParam());
    // Lets Qt handle what the signal has queued while there is still no window. The request must
    // be kept through that and arrive after the OpenWindow of the window opened next.
    QCoreApplication::processEvents();
    Window& window = OpenMain();
    const std::vector<int> events = TakeThrough(window, EVENT::CloseWindow);
    EXPECT_EQ(events.front(), EVENT::OpenWindow);
    EXPECT_EQ(events.back(), EVENT::CloseWindow);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignals, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

TEST_F(QtWindow, AMessageIsAModalBoxWithItsTextCaptionAndIcon)
{
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer closer;
    // Message returns only when its box is closed, so the closing has to come from a timer inside
    // the box's own event loop. The timer repeats because a tick may come before the box is up,
    // and such a tick does nothing.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            caption = box->windowTitle();
            icon = box->icon();
            // What the box shows has to be copied before this, as accept ends it and lets Message
            // return.
            box->accept();
        }
    });
    closer.start(20);
    Message("MetaDraw control not found!", "Error", MessageIcon::Error);
    EXPECT_EQ(text, "MetaDraw control not found!");
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST_F(QtWindow, AMissingStructureIsReportedInABoxBeforeTheProcessEnds)
{
    // In this style the child process starts the test program anew and runs this test from its
    // beginning, instead of continuing a fork of a process in which Qt may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child, which must end with exit code 2. The handler replaces the
    // box, which would wait for a user, and writes to the error output, where the pattern is
    // looked for. The pattern is a regular expression, hence the escaped $ signs.
    EXPECT_EXIT(
        {
            SetMessageBoxHandler([](std::string_view text, std::string_view caption, MessageIcon) {
                std::cerr << "box " << caption << ": " << text << std::endl;
            });
            Open("Vellamore$Vella001", "P9$WINDOW");
        },
        ::testing::ExitedWithCode(2), "box Runtime error: The window structure P9\\$WINDOW of module Vellamore\\$Vella001");
}

}  // namespace
}  // namespace platform
