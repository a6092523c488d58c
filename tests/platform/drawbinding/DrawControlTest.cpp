/*
 * Checks that DrawControl passes each operation on to the drawing control with the right member
 * name, values and types, and what it does when there is no control. A test registers a class
 * whose factory makes a RecordingDrawing, Init creates the control in the test window, and the
 * recorded calls are then compared. Message boxes go to a handler that stores them, so errors can
 * be counted and read. Tests of the failing paths leave out the registration or the Init.
 */
#include "platform/drawbinding/DrawControl.h"
#include "platform/ole/OleHost.h"
#include "platform/window/MessageBox.h"

#include "RecordingDrawing.h"
#include "tests/platform/ole/OleTestWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using platform::DrawControl;
using platform::Variant;
using Call = RecordingDrawing::Call;

// The program's binding object is a static that no constructor or destructor runs for.
constinit DrawControl g_static;
// `constinit` makes the compiler reject a constructor that would have to run at start-up; this
// does the same for the destructor at exit.
static_assert(std::is_trivially_destructible_v<DrawControl>);

// Holds its own strings, because the handler gets only views.
struct Box {
    std::string text;
    std::string caption;
    platform::MessageIcon icon;
};

class DrawControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMessageBoxHandler([this](std::string_view text, std::string_view caption, platform::MessageIcon icon) {
            m_boxes.push_back({std::string(text), std::string(caption), icon});
        });
    }
    void TearDown() override
    {
        // The handler and the factory both capture the fixture, so neither may stay registered
        // once it is gone. The class is unregistered even after tests that never registered it.
        platform::SetMessageBoxHandler(nullptr);
        platform::UnregisterControlClass("MDRAW.MDrawCtrl.3");
    }
    // The factory runs when a control is created, not here, so m_drawing stays null until then. It
    // only observes: the created object belongs to whoever called the factory.
    void RegisterDrawing()
    {
        platform::RegisterControlClass("MDRAW.MDrawCtrl.3", [this] {
            auto drawing = std::make_unique<RecordingDrawing>();
            m_drawing = drawing.get();
            return drawing;
        });
    }

    OleTestWindow m_test;
    DrawControl m_draw;
    RecordingDrawing* m_drawing = nullptr;
    std::vector<Box> m_boxes;
};

const Variant::Type ByRef = Variant::Type::ByRef;
const Variant::Type Int32 = Variant::Type::Int32;
const Variant::Type Text = Variant::Type::Text;

struct Operation {
    const char* what;
    std::function<void(DrawControl&)> call;
    Call reaches;
};

// Found by GoogleTest through the argument's type; it names the case in a failure message instead
// of dumping the bytes of the struct.
void PrintTo(const Operation& operation, std::ostream* os) { *os << operation.what; }

class DrawControlOperationTest : public DrawControlTest, public testing::WithParamInterface<Operation> {};

// Exactly one call also means that Init itself touches no member of the control.
TEST_P(DrawControlOperationTest, ReachesTheMemberWithTheValues)
{
    RegisterDrawing();
    m_draw.Init(m_test.window(), OleTestWindow::Ole);
    ASSERT_NE(m_drawing, nullptr);

    GetParam().call(m_draw);

    ASSERT_EQ(m_drawing->calls().size(), 1u);
    EXPECT_EQ(m_drawing->calls()[0], GetParam().reaches);
    EXPECT_TRUE(m_boxes.empty());
}

// Each entry pairs a call with the record it must leave. Text loses its trailing spaces on the way
// but keeps the double space inside. MoveObjects hands over its first two values by reference and
// the third by value; the record holds them as they arrived, before the control overwrites them.
INSTANTIATE_TEST_SUITE_P(Members, DrawControlOperationTest,
    testing::Values(
        Operation{"Current read", [](DrawControl& d) { d.Current(); }, {"Current", {}, {}}},
        Operation{"Current write", [](DrawControl& d) { d.SetCurrent(12); }, {"Current", {12}, {Int32}}},
        Operation{"EventMask", [](DrawControl& d) { d.SetEventMask(-1); }, {"EventMask", {-1}, {Int32}}},
        Operation{"HotSpots", [](DrawControl& d) { d.SetHotSpots(1); }, {"HotSpots", {1}, {Int32}}},
        Operation{"FontBold", [](DrawControl& d) { d.SetFontBold(1); }, {"FontBold", {1}, {Int32}}},
        Operation{"FontSize", [](DrawControl& d) { d.SetFontSize(18); }, {"FontSize", {18}, {Int32}}},
        Operation{"TextColor", [](DrawControl& d) { d.SetTextColor(0); }, {"TextColor", {0}, {Int32}}},
        Operation{"Text", [](DrawControl& d) { d.SetText("The  button last clicked: "); },
            {"Text", {"The  button last clicked:"}, {Text}}},
        Operation{"Text with a padded name",
            [](DrawControl& d) { d.SetText("The  button last clicked: Play" + std::string(28, ' ')); },
            {"Text", {"The  button last clicked: Play"}, {Text}}},
        Operation{"ObjTags", [](DrawControl& d) { d.ObjTags("VellName  "); }, {"ObjTags", {"VellName"}, {Text}}},
        Operation{"ObjShadowOfsX", [](DrawControl& d) { d.SetObjShadowOfsX(10); }, {"ObjShadowOfsX", {10}, {Int32}}},
        Operation{"ObjShadowOfsY", [](DrawControl& d) { d.SetObjShadowOfsY(0); }, {"ObjShadowOfsY", {0}, {Int32}}},
        Operation{"LoadPicture", [](DrawControl& d) { d.LoadPicture("Vellamore.mdp   ", 0, 0); },
            {"LoadPicture", {"Vellamore.mdp", 0, 0}, {Text, Int32, Int32}}},
        Operation{"AddObject", [](DrawControl& d) { d.AddObject(10, 50, 51, 52, 53); },
            {"AddObject", {10, 50, 51, 52, 53}, {Int32, Int32, Int32, Int32, Int32}}},
        Operation{"MoveObjects", [](DrawControl& d) { d.MoveObjects(-10, 10, 4096); },
            {"MoveObjects", {-10, 10, 4096}, {ByRef, ByRef, Int32}}}));

// Text coming back from the control keeps its padding; only text going to it is trimmed.
TEST_F(DrawControlTest, ReadsGiveTheControlsValues)
{
    RegisterDrawing();
    m_draw.Init(m_test.window(), OleTestWindow::Ole);
    m_drawing->SetCurrentValue(42);
    EXPECT_EQ(m_draw.Current(), 42);
    EXPECT_EQ(m_draw.ObjTags("VellName"), "Play                            ");
    EXPECT_EQ(m_draw.LoadPicture("Vellamore.mdp", 0, 0), 1);
}

// The result is the caller's own text, trailing space included, although the control receives it
// without.
TEST_F(DrawControlTest, TextWriteGivesBackTheTextWritten)
{
    RegisterDrawing();
    m_draw.Init(m_test.window(), OleTestWindow::Ole);
    EXPECT_EQ(m_draw.SetText("The  button last clicked: "), "The  button last clicked: ");
}

// The control writes through the references it gets; the binding's copies take it.
TEST_F(DrawControlTest, MoveObjectsLeavesTheCallersValuesAlone)
{
    RegisterDrawing();
    m_draw.Init(m_test.window(), OleTestWindow::Ole);
    const std::int32_t dx = 10;
    std::int32_t dy = 10;
    // The negated values are temporaries, while the second call passes the variables themselves.
    // The control sets each reference to -999, so a binding that passed on references to the
    // caller's variables would show that in dy.
    m_draw.MoveObjects(-dx, -dy, 4096);
    m_draw.MoveObjects(dx, dy, 4096);
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, 10);
    ASSERT_EQ(m_drawing->calls().size(), 2u);
    EXPECT_EQ(m_drawing->calls()[1].values, (std::vector<Variant>{10, 10, 4096}));
}

TEST_F(DrawControlTest, FailingCallShowsTheHostsErrorBox)
{
    RegisterDrawing();
    m_draw.Init(m_test.window(), OleTestWindow::Ole);
    // Goes to the host directly with a name the control lacks, since the binding's own operations
    // use names that exist. Init has created the object by then, so it is the member that fails
    // and not the control.
    platform::OlePropertySet(&m_test.window(), OleTestWindow::Ole, "NoSuchProperty", 1);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].text.find("\"NoSuchProperty\""), std::string::npos) << m_boxes[0].text;
    EXPECT_EQ(m_boxes[0].icon, platform::MessageIcon::Error);
}

// Init fails because no class is registered, and shows one box. From then on writes do nothing and
// reads give 0 or empty text, all without another box.
TEST_F(DrawControlTest, MissingControlIsReportedOnceAndLeavesTheControlEmpty)
{
    m_draw.Init(m_test.window(), OleTestWindow::Ole);

    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "Error");
    EXPECT_EQ(m_boxes[0].text, "MetaDraw control not found! Check your MetaDraw installation");
    EXPECT_FALSE(platform::OleHasObject(m_test.window(), OleTestWindow::Ole));

    m_draw.SetEventMask(-1);
    EXPECT_EQ(m_draw.LoadPicture("Vellamore.mdp", 0, 0), 0);
    m_draw.SetHotSpots(1);
    m_draw.AddObject(10, 50, 50, 50, 50);
    m_draw.SetText("The  button last clicked: ");
    EXPECT_EQ(m_draw.Current(), 0);
    EXPECT_EQ(m_draw.ObjTags("VellName"), "");
    EXPECT_EQ(m_draw.MoveObjects(10, 10, 4096), 0);
    EXPECT_EQ(m_boxes.size(), 1u);

    // A control class that turns up later does not bring the empty control to life.
    RegisterDrawing();
    m_draw.SetCurrent(1);
    // Still null: the factory never ran, so the write did not create a control on demand.
    EXPECT_EQ(m_drawing, nullptr);
}

TEST_F(DrawControlTest, UnboundBindingReachesNothing)
{
    RegisterDrawing();
    // Creating the control through the host puts an object in the window without binding g_static,
    // for which no test calls Init. The calls below thus have a live control they could reach, and
    // its empty record shows that they don't.
    ASSERT_TRUE(platform::OleCreate(m_test.window(), OleTestWindow::Ole, "MDRAW.MDrawCtrl.3"));
    EXPECT_EQ(g_static.Current(), 0);
    g_static.SetCurrent(3);
    EXPECT_TRUE(m_drawing->calls().empty());
}

}  // namespace
