/*
 * Drives the OLE host through its free functions, with a recording control standing in for a real
 * control class. The fixture registers a factory under ProgId; OleCreate looks the class up there
 * and places the new control in container 3 of the test window. Property and method calls then go
 * by name into the control's member table, while events come back through its site to a handler
 * set for the control number. Error texts end up in m_boxes instead of a message box, so a test
 * can count them.
 */
#include "platform/ole/OleContainer.h"
#include "platform/ole/OleHost.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"

#include "OleTestWindow.h"
#include "RecordingControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Variant;

constexpr const char* ProgId = "Tests.RecordingControl.1";

class OleHostTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The host receives ownership of the control through the returned pointer. m_control is
        // only a borrowed view, valid while the container holds the object, and it stays null when
        // the factory has not run, which the failure test relies on.
        platform::RegisterControlClass(ProgId, [this] {
            auto control = std::make_unique<RecordingControl>();
            m_control = control.get();
            return control;
        });
        platform::SetMessageBoxHandler([this](std::string_view text, std::string_view, platform::MessageIcon) {
            m_boxes.emplace_back(text);
        });
    }
    void TearDown() override
    {
        // Both lambdas from SetUp capture this fixture, so they are taken out before it is
        // destroyed.
        platform::SetMessageBoxHandler(nullptr);
        platform::UnregisterControlClass(ProgId);
    }

    // m_window is initialised from m_test and must therefore be declared after it. The window
    // closes when m_test is destroyed, which is after TearDown has already unregistered the class.
    OleTestWindow m_test;
    platform::Window& m_window = m_test.window();
    RecordingControl* m_control = nullptr;
    std::vector<std::string> m_boxes;
};

TEST_F(OleHostTest, OpeningTheWindowMakesAnEmptyContainer)
{
    const platform::Control* control = platform::FindControl(m_window, OleTestWindow::Ole);
    ASSERT_NE(control, nullptr);
    EXPECT_NE(dynamic_cast<const platform::OleContainer*>(control->extension.get()), nullptr);
    EXPECT_FALSE(platform::OleHasObject(m_window, OleTestWindow::Ole));
}

TEST_F(OleHostTest, CreatesARegisteredClassOnTheControlsSurface)
{
    ASSERT_TRUE(platform::OleCreate(m_window, OleTestWindow::Ole, ProgId));
    EXPECT_TRUE(platform::OleHasObject(m_window, OleTestWindow::Ole));
    ASSERT_NE(m_control, nullptr);
    ASSERT_NE(m_control->site(), nullptr);
    EXPECT_NE(m_control->site()->Surface(), nullptr);
    // The site hands the control the very pointer that ControlSurface returns for the same control
    // number, not another surface.
    EXPECT_EQ(m_control->site()->Surface(), platform::ControlSurface(m_window, OleTestWindow::Ole));
}

TEST_F(OleHostTest, CreationThatFindsNoClassOrNoContainerLeavesTheControlEmpty)
{
    // Three separate reasons to fail: an unknown class name, a control that is a menu entry and
    // not a container, and a number (9) that the test window does not have.
    EXPECT_FALSE(platform::OleCreate(m_window, OleTestWindow::Ole, "No.Such.Control"));
    EXPECT_FALSE(platform::OleCreate(m_window, OleTestWindow::FileMenu, ProgId));
    EXPECT_FALSE(platform::OleCreate(m_window, 9, ProgId));
    EXPECT_FALSE(platform::OleHasObject(m_window, OleTestWindow::Ole));
    EXPECT_EQ(m_control, nullptr);

    // TearDown unregisters the same name once more, so a second removal has to be harmless.
    platform::UnregisterControlClass(ProgId);
    EXPECT_FALSE(platform::OleCreate(m_window, OleTestWindow::Ole, ProgId));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(OleHostTest, AutomationByNameOnTheGivenOrTheCurrentWindow)
{
    ASSERT_TRUE(platform::OleCreate(m_window, OleTestWindow::Ole, ProgId));
    platform::OlePropertySet(&m_window, OleTestWindow::Ole, "Current", 4);
    // A null window stands for the current one, here the window the fixture opened. The lower-case
    // name shows that members are found regardless of case.
    EXPECT_EQ(platform::OlePropertyGet(nullptr, OleTestWindow::Ole, "current").ToInt32(), 4);

    platform::OlePropertySet(nullptr, OleTestWindow::Ole, "Text", "Play   ");
    // The host strips trailing blanks from a text value before passing it on: "Play   " arrives as
    // "Play".
    EXPECT_EQ(m_control->calls().back().values, std::vector<Variant>{"Play"});

    EXPECT_EQ(platform::OlePropertyGet(nullptr, OleTestWindow::Ole, "ObjTags", {"VellName"}), Variant("tag of VellName"));

    // Move adds 100 to what it gets by reference, so dx goes from 1 to 101 through the wrapper,
    // while the plain 2 has no variable to write back to. The result 1 is Move's own return value.
    Variant dx(1);
    EXPECT_EQ(platform::OleInvoke(&m_window, OleTestWindow::Ole, "Move", {Variant::ByRef(dx), 2}), Variant(1));
    EXPECT_EQ(dx, Variant(101));
}

TEST_F(OleHostTest, ReportsFailuresOnlyWhileReportingIsOn)
{
    ASSERT_TRUE(platform::OleCreate(m_window, OleTestWindow::Ole, ProgId));
    // A failed read yields this fixed text in place of a value, whether or not reporting is on.
    EXPECT_EQ(platform::OlePropertyGet(nullptr, OleTestWindow::Ole, "Nope"), Variant("GetPropertyFailed"));
    EXPECT_TRUE(m_boxes.empty());

    platform::OleReportErrors(m_window, OleTestWindow::Ole, true);
    platform::OleInvoke(nullptr, OleTestWindow::Ole, "Broken", {});
    ASSERT_EQ(m_boxes.size(), 1u);
    // The host builds the sentence from the member name and control number; "out of order" is the
    // reason the control returned, and the host adds the full stop.
    EXPECT_EQ(m_boxes[0], "Calling the method \"Broken\" of OLE control 3 failed: out of order.");
}

TEST_F(OleHostTest, CallsOnAControlThatIsNoContainerReachNothing)
{
    platform::OleReportErrors(m_window, OleTestWindow::FileMenu, true);
    // Without a container the read gives an empty Variant, not "GetPropertyFailed", and even with
    // reporting requested no box appears.
    EXPECT_EQ(platform::OlePropertyGet(nullptr, OleTestWindow::FileMenu, "Current"), Variant());
    platform::OlePropertySet(nullptr, OleTestWindow::FileMenu, "Current", 1);
    EXPECT_EQ(platform::OleInvoke(nullptr, 9, "Move", {}), Variant());
    EXPECT_TRUE(m_boxes.empty());
}

// What the event procedure saw of the host while it ran.
struct Seen {
    std::string lastEventName;
    std::string lastEventNameOfWindow;
    std::string unknownProperty;
    std::string firstParam;
    std::int32_t control = 0;
    std::int32_t dispid = 0;
};
// The handler is a plain function and cannot capture the fixture, so its findings go into a
// global, which the test clears first.
std::vector<Seen> g_seen;

std::int32_t RecordEvent(const platform::OleEventParams& params, std::int32_t control, std::int32_t dispid)
{
    // LastEventName has to be read here, while the event is running; once the handler has returned
    // it reads as empty again.
    g_seen.push_back({platform::PropertyGet("LastEventName", control, nullptr),
        platform::PropertyGet("LastEventName", control, platform::CurrentWindow()),
        platform::PropertyGet("NoSuchProperty", control, nullptr), platform::OleEventParam(params, 1), control, dispid});
    return 1;
}

TEST_F(OleHostTest, EventsReachTheProcedureOfTheCurrentWindowsControl)
{
    g_seen.clear();
    ASSERT_TRUE(platform::OleCreate(m_window, OleTestWindow::Ole, ProgId));
    platform::OleSetEventHandler(OleTestWindow::Ole, &RecordEvent);

    // Fire takes the event name and number off the front, so the event carries the single
    // parameter 2.9. Parameters count from 1, which is why OleEventParam(params, 1) gives "2.9".
    platform::OleInvoke(nullptr, OleTestWindow::Ole, "Fire", {"HitObject", 5, 2.9});

    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].lastEventName, "HitObject");
    EXPECT_EQ(g_seen[0].lastEventNameOfWindow, "HitObject");
    EXPECT_EQ(g_seen[0].unknownProperty, "");
    EXPECT_EQ(g_seen[0].firstParam, "2.9");
    EXPECT_EQ(g_seen[0].control, OleTestWindow::Ole);
    EXPECT_EQ(g_seen[0].dispid, 5);
    EXPECT_EQ(platform::PropertyGet("LastEventName", OleTestWindow::Ole, nullptr), "");
}

}  // namespace
