/*
 * Checks which events a DrawingController fires, in what order, and which object is current during
 * each. The fixture writes a small drawing to a temporary file, loads it, and feeds pointer input
 * straight to the controller, with times given by the test. A RecordingSink notes each event with
 * the current object, and may run a handler that calls back into the controller; a RecordingView
 * notes the areas to repaint. Later tests cover the object properties, moving, refused values and
 * failed loads.
 */
#include "drawcontrol/DrawingController.h"

#include "Fakes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace drawcontrol {
namespace {

using testing::FakeMeasurer;
using testing::RecordingSink;
using testing::RecordingView;
using Events = std::vector<std::string>;

// Object 1: a rounded hot spot with a shadow; 2: a rectangular hot spot; 3: an
// ellipse that is no hot spot. (500, 500) is background.
constexpr const char* TestDrawing = R"(mdraw 1
background #FFFFFF
object roundrect
  box 10 10 100 50
  radius 10
  shadow 10 10 #808080
  hotspot
  tag VellName "One"
end
object rectangle
  box 200 10 100 50
  hotspot
  tag VellName "Two"
end
object ellipse
  box 10 100 100 50
end
)";

constexpr Point OnOne{50, 30};
constexpr Point AlsoOnOne{60, 35};
constexpr Point OnTwo{250, 30};
// The centre of the ellipse, whose box runs over 10..110 by 100..150.
constexpr Point OnThree{60, 125};
constexpr Point Background{500, 500};
constexpr int Left = mouse::LeftButton;

class DrawingControllerTest : public ::testing::Test {
protected:
    // The steps depend on each other: the file must be written before it is loaded, and the view
    // is cleared last so that a test sees only the repaints it causes itself.
    DrawingControllerTest()
    {
        sink.controller = &control;
        control.SetView(&view);
        // Fixed limits, 400 in time and 4 in distance, which the double-click cases below test at
        // their edges.
        control.SetDoubleClickLimits(DoubleClickLimits{400, 4});
        // The unnamed stream is destroyed at the end of this statement, which closes the file and
        // writes it out before LoadPicture reads it.
        std::ofstream(path, std::ios::binary) << TestDrawing;
        EXPECT_TRUE(control.LoadPicture(path)) << errors.str();
        control.SetHotSpots(true);
        // Without the MouseMove bit a pointer move yields hot spot reports alone, which keeps the
        // expected lists short.
        control.SetEventMask(-1 & ~MaskBit(EventMaskBit::MouseMove));
        view = RecordingView{};
    }

    // Presses and releases at one point; the final true says that the release is inside the
    // control. No move is sent, so a test that wants the hot spot report out of the way moves
    // there first.
    void Click(Point at, std::uint64_t time)
    {
        control.PointerPress(at, Left, 0, time);
        control.PointerRelease(at, Left, 0, true);
    }

    // ctest runs each test in a process of its own, side by side: one file each.
    const std::string path = ::testing::TempDir() + "controller-test-" + std::to_string(::getpid()) + ".mdp";
    // The controller comes last because it is built on the measurer, the sink and the error
    // stream.
    FakeMeasurer measurer;
    RecordingSink sink;
    RecordingView view;
    std::ostringstream errors;
    DrawingController control{measurer, sink, errors};
};

TEST_F(DrawingControllerTest, HotSpotReportsEnteringLeavingAndPassingOn)
{
    // Object 3 is no hot spot, so a report that failed to put Current back would show at the end.
    ASSERT_TRUE(control.SetCurrent(3).ok());

    control.PointerMove(OnOne, 0, 0);
    // Moving within object 1 reports nothing. Going straight from 1 to 2 gives one report,
    // entering 2, with none for leaving 1. Object 3 is no hot spot, so reaching it reports leaving
    // 2, and the background after it reports nothing.
    control.PointerMove(AlsoOnOne, 0, 0);
    control.PointerMove(OnTwo, 0, 0);
    control.PointerMove(OnThree, 0, 0);
    control.PointerMove(Background, 0, 0);
    control.PointerMove(OnTwo, 0, 0);
    // Leaving the control has no position of its own; the report repeats (250, 30).
    control.PointerLeave();

    // Current reads as the hot spot's object during each report (on leaving, the
    // object left), and goes back to 3 after it.
    EXPECT_EQ(sink.Take(), (Events{"OnHotSpot(50,30,0)@1", "OnHotSpot(250,30,0)@2", "OnHotSpot(60,125,1)@2",
                               "OnHotSpot(250,30,0)@2", "OnHotSpot(250,30,1)@2"}));
    EXPECT_EQ(control.Current(), 3);
}

TEST_F(DrawingControllerTest, NoHotSpotReportsWhileHotSpotsAreOffOrMasked)
{
    control.SetHotSpots(false);
    control.PointerMove(OnOne, 0, 0);
    control.PointerMove(OnTwo, 0, 0);
    EXPECT_TRUE(sink.Take().empty());

    // Masked, the state is still followed: unmasking reports only the next change.
    control.SetHotSpots(true);
    // With mask 0 the pointer enters object 1 silently. After unmasking, the move to AlsoOnOne
    // fires MouseMove but no entering report, as the controller already knows it is on 1.
    control.SetEventMask(0);
    control.PointerMove(OnOne, 0, 0);
    control.SetEventMask(-1);
    control.PointerMove(AlsoOnOne, 0, 0);
    control.PointerMove(Background, 0, 0);
    EXPECT_EQ(sink.Take(), (Events{"MouseMove(0,0,60,35)@0", "OnHotSpot(500,500,1)@1", "MouseMove(0,0,500,500)@0"}));
}

TEST_F(DrawingControllerTest, HotSpotReportLeavesTheObjectThatAPressMadeCurrent)
{
    // The program presses object 1 and then, with the button held, the pointer
    // crosses object 2; the release must still find 1 current.
    control.PointerMove(OnOne, Left, 0);
    control.PointerPress(OnOne, Left, 0, 1000);
    control.PointerMove(OnTwo, Left, 0);
    EXPECT_EQ(control.Current(), 1);
    control.PointerRelease(OnTwo, Left, 0, true);
    // MouseDown still reads 0, because the object pressed becomes current between MouseDown and
    // HitObject. The report for object 2 borrows Current and gives it back, so MouseUp and Click
    // read 1 although the pointer is over 2.
    EXPECT_EQ(sink.Take(), (Events{"OnHotSpot(50,30,0)@1", "MouseDown(1,0,50,30)@0", "HitObject()@1",
                               "OnHotSpot(250,30,0)@2", "MouseUp(1,0,250,30)@1", "Click()@1"}));
}

TEST_F(DrawingControllerTest, CurrentChosenDuringAHotSpotReportStands)
{
    // Current was 0 before the report. Putting that back without regard to the handler's choice
    // would lose the 3.
    sink.onEvent = [&](const ControlEvent& event) {
        if (event.kind == ControlEventKind::OnHotSpot) {
            EXPECT_TRUE(control.SetCurrent(3).ok());
        }
    };
    control.PointerMove(OnOne, 0, 0);
    EXPECT_EQ(control.Current(), 3);
}

TEST_F(DrawingControllerTest, ClickFiresDownHitUpClick)
{
    control.PointerMove(OnOne, 0, 0);
    sink.Take();
    Click(OnOne, 1000);
    EXPECT_EQ(sink.Take(), (Events{"MouseDown(1,0,50,30)@0", "HitObject()@1", "MouseUp(1,0,50,30)@1", "Click()@1"}));
    EXPECT_EQ(control.Current(), 1) << "the object hit stays current";
}

TEST_F(DrawingControllerTest, PressReportsTheHotSpotBeforeTheButton)
{
    // A press that arrives with no move before it (a touch, a synthetic click).
    control.PointerPress(OnTwo, Left, mouse::ShiftKey, 1000);
    // The second parameter of MouseDown is the key state: 1 for the Shift key.
    EXPECT_EQ(sink.Take(), (Events{"OnHotSpot(250,30,0)@2", "MouseDown(1,1,250,30)@0", "HitObject()@2"}));
}

struct ClickSequence {
    const char* what;
    // On the same clock as the first click, whose press is at 1000.
    std::uint64_t secondPressAt;
    Point secondPressWhere;
    Events secondClick;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DoubleClickTest : public DrawingControllerTest, public ::testing::WithParamInterface<ClickSequence> {};

TEST_P(DoubleClickTest, SecondClickFiresAsItIsNearInTimeAndPlace)
{
    const ClickSequence& c = GetParam();
    control.PointerMove(OnOne, 0, 0);
    Click(OnOne, 1000);
    sink.Take();
    Click(c.secondPressWhere, c.secondPressAt);
    EXPECT_EQ(sink.Take(), c.secondClick) << c.what;
}

// Both limits include their end: 1400 - 1000 = 400 is still a double click, 401 is not. Distance
// counts along each axis by itself: (54, 34) is 4 off both ways and passes, though 5.7 away in a
// straight line, while (55, 30) is 5 off and fails.
INSTANTIATE_TEST_SUITE_P(Clicks, DoubleClickTest,
    ::testing::Values(
        ClickSequence{"fast: a double click", 1300, OnOne, {"DblClick()@1", "HitObject()@1", "MouseUp(1,0,50,30)@1"}},
        ClickSequence{"at the end of the interval", 1400, {54, 34}, {"DblClick()@1", "HitObject()@1",
                                                                        "MouseUp(1,0,54,34)@1"}},
        ClickSequence{"slow: two clicks", 1401, OnOne,
            {"MouseDown(1,0,50,30)@1", "HitObject()@1", "MouseUp(1,0,50,30)@1", "Click()@1"}},
        ClickSequence{"too far: two clicks", 1100, {55, 30},
            {"MouseDown(1,0,55,30)@1", "HitObject()@1", "MouseUp(1,0,55,30)@1", "Click()@1"}}));

TEST_F(DrawingControllerTest, ThirdQuickClickStartsOver)
{
    control.PointerMove(OnOne, 0, 0);
    Click(OnOne, 1000);
    Click(OnOne, 1100);
    sink.Take();
    // Only 100 after the second press, yet it is an ordinary click: a press that completed a
    // double click does not begin another.
    Click(OnOne, 1200);
    EXPECT_EQ(sink.Take(), (Events{"MouseDown(1,0,50,30)@1", "HitObject()@1", "MouseUp(1,0,50,30)@1", "Click()@1"}));
}

TEST_F(DrawingControllerTest, SecondPressDeliveredTwiceCountsOnce)
{
    control.PointerMove(OnOne, 0, 0);
    Click(OnOne, 1000);
    sink.Take();
    // Qt hands the second press over as a press and as a double click.
    control.PointerPress(OnOne, Left, 0, 1200);
    // Same time and place as the press before it. It must neither fire again nor count as a third
    // click, which would show as a MouseDown.
    control.PointerPress(OnOne, Left, 0, 1200);
    control.PointerRelease(OnOne, Left, 0, true);
    EXPECT_EQ(sink.Take(), (Events{"DblClick()@1", "HitObject()@1", "MouseUp(1,0,50,30)@1"}));
}

TEST_F(DrawingControllerTest, PressOnTheBackgroundHitsNothing)
{
    // A current object chosen beforehand shows that a press on the background leaves it alone:
    // there is no HitObject, and all three events read 2.
    ASSERT_TRUE(control.SetCurrent(2).ok());
    Click(Background, 1000);
    // Time 5000 is far beyond the double-click interval after 1000, so this is a fresh press.
    control.PointerPress(OnThree, Left, 0, 5000);
    control.PointerRelease(Background, Left, 0, false);
    EXPECT_EQ(sink.Take(), (Events{"MouseDown(1,0,500,500)@2", "MouseUp(1,0,500,500)@2", "Click()@2",
                               "MouseDown(1,0,60,125)@2", "HitObject()@3", "MouseUp(1,0,500,500)@3"}))
        << "an object that is no hot spot is hit all the same; a release outside the control is no click";
}

TEST_F(DrawingControllerTest, OtherButtonsFireOnlyDownAndUp)
{
    control.PointerMove(OnOne, 0, 0);
    sink.Take();
    control.PointerPress(OnOne, mouse::RightButton, 0, 1000);
    control.PointerRelease(OnOne, mouse::RightButton, 0, true);
    // The left button was never pressed, so this release must be ignored.
    control.PointerRelease(OnOne, Left, 0, true);
    EXPECT_EQ(sink.Take(), (Events{"MouseDown(2,0,50,30)@0", "MouseUp(2,0,50,30)@0"}))
        << "and a release without its press fires nothing";
}

TEST_F(DrawingControllerTest, EventProcedureMayCallBackIntoTheControl)
{
    // Like the program: on a hit, read the tag, write the text object, restore.
    ASSERT_TRUE(control.AddObject(10, 50, 200, 50, 200).ok());
    const int textObject = control.Current();
    sink.onEvent = [&](const ControlEvent& event) {
        if (event.kind == ControlEventKind::OnHotSpot) {
            // Adding an object here, before the same press goes on to its hit, would expose a
            // controller that kept a pointer or reference to an object across the event.
            EXPECT_TRUE(control.AddObject(1, 0, 0, 5, 5).ok()) << "the objects' store may grow mid-event";
        }
        if (event.kind == ControlEventKind::HitObject) {
            // The handler restores what it found, so events after this one still read the object
            // that was hit.
            const int saved = control.Current();
            const std::string name = control.Tag("VellName").value();
            EXPECT_TRUE(control.SetCurrent(textObject).ok());
            EXPECT_TRUE(control.SetText("Last: " + name).ok());
            EXPECT_TRUE(control.SetCurrent(saved).ok());
        }
    };
    // With no move before it, this one press fires OnHotSpot and HitObject, so both branches of
    // the handler run.
    control.PointerPress(OnTwo, Left, 0, 1000);
    ASSERT_TRUE(control.SetCurrent(textObject).ok());
    EXPECT_EQ(control.Text().value(), "Last: Two");
}

TEST_F(DrawingControllerTest, DrawingReplacedDuringAnEventDropsTheStaleHit)
{
    // The same file is loaded again, so an object 1 exists afterwards too. The hit must be dropped
    // because the drawing was replaced, not because its number is missing: no HitObject follows
    // and Current stays 0.
    sink.onEvent = [&](const ControlEvent& event) {
        if (event.kind == ControlEventKind::MouseDown)
            control.LoadPicture(path);
    };
    control.PointerPress(OnOne, Left, 0, 1000);
    EXPECT_EQ(sink.Take(), (Events{"OnHotSpot(50,30,0)@1", "MouseDown(1,0,50,30)@0"}));
    EXPECT_EQ(control.Current(), 0);
}

TEST_F(DrawingControllerTest, MoveObjectsMovesTheCurrentObjectAndRepaintsOldAndNewPlace)
{
    ASSERT_TRUE(control.SetCurrent(1).ok());
    const Result<std::int32_t> moved = control.MoveObjects(10, 10, DrawingController::MoveCurrentObject);
    ASSERT_TRUE(moved.ok());
    EXPECT_EQ(moved.value(), 1);
    EXPECT_EQ(control.Drawing().Find(1)->Box(), (Rect{20, 20, 100, 50}));
    // Shape and shadow before (9..121, 9..71) and after (19..131, 19..81).
    EXPECT_EQ(view.areas, (std::vector<Rect>{{9, 9, 122, 72}}));

    view.areas.clear();
    ASSERT_TRUE(control.SetShadowOffsetX(0).ok());
    ASSERT_TRUE(control.SetShadowOffsetY(0).ok());
    EXPECT_EQ(control.ShadowOffsetX().value(), 0);
    // Each area covers the object before and after the change. Dropping the x offset starts from
    // 112 by 62. Dropping the y offset then starts from 102 by 62 and shrinks the object to 102 by
    // 52, so the older, larger area counts.
    EXPECT_EQ(view.areas, (std::vector<Rect>{{19, 19, 112, 62}, {19, 19, 102, 62}}));
    EXPECT_EQ(control.Drawing().Find(2)->Box(), (Rect{200, 10, 100, 50})) << "only the current object moves";
}

TEST_F(DrawingControllerTest, MoveObjectsRefusesWhatItCannotDo)
{
    EXPECT_FALSE(control.MoveObjects(10, 10, 0).ok()) << "4096 is the only flag";
    ASSERT_TRUE(control.SetCurrent(0).ok());
    ASSERT_TRUE(control.MoveObjects(10, 10, 4096).ok());
    // Having nothing to move is a success with the value 0, unlike a wrong flag, which is an
    // error.
    EXPECT_EQ(control.MoveObjects(10, 10, 4096).value(), 0) << "no current object, nothing moved";

    ASSERT_TRUE(control.SetCurrent(1).ok());
    // 10 + 2000000000 still fits in 32 bits, so the refusal comes from a limit on coordinates, not
    // from overflow. A refused move changes no box and repaints nothing.
    const Result<std::int32_t> tooFar = control.MoveObjects(2000000000, 0, 4096);
    ASSERT_FALSE(tooFar.ok());
    EXPECT_NE(tooFar.error().find("not moved"), std::string::npos);
    EXPECT_EQ(control.Drawing().Find(1)->Box().x, 10);
    EXPECT_TRUE(view.areas.empty());
}

TEST_F(DrawingControllerTest, CurrentAcceptsTheDrawingsObjectsAndZero)
{
    EXPECT_TRUE(control.SetCurrent(3).ok());
    EXPECT_TRUE(control.SetCurrent(0).ok());
    for (const int bad : {4, -1, 1000}) {
        // The message must name the valid range. Current was set to 0 above and must still be 0
        // after the refusals.
        const Status status = control.SetCurrent(bad);
        ASSERT_FALSE(status.ok()) << bad;
        EXPECT_NE(status.error().find("1 to 3"), std::string::npos) << status.error();
    }
    EXPECT_EQ(control.Current(), 0);

    // Without a current object the object's properties fail rather than guess.
    EXPECT_FALSE(control.Text().ok());
    EXPECT_FALSE(control.SetFontSize(12).ok());
    EXPECT_FALSE(control.Tag("VellName").ok());
}

TEST_F(DrawingControllerTest, TextObjectTakesFontColourAndTextAndGrows)
{
    ASSERT_TRUE(control.AddObject(10, 50, 50, 50, 50).ok());
    EXPECT_EQ(control.Current(), 4);
    ASSERT_TRUE(control.SetFontBold(true).ok());
    ASSERT_TRUE(control.SetFontSize(18).ok());
    ASSERT_TRUE(control.SetTextColor(0x0000FF).ok());
    ASSERT_TRUE(control.SetText("The  button last clicked:").ok());

    // This reference is used only up to the size check; the AddObject calls that follow may move
    // the objects in memory.
    const DrawObject& text = *control.Drawing().Find(4);
    EXPECT_EQ(text.Kind(), ObjectKind::Text);
    EXPECT_TRUE(text.Font().bold);
    EXPECT_EQ(text.TextColor(), (Color{255, 0, 0})) << "COLORREF 0x0000FF is red";
    EXPECT_EQ(control.TextColor().value(), 0x0000FF);
    EXPECT_EQ(control.FontSize().value(), 18);
    EXPECT_TRUE(control.FontBold().value());
    EXPECT_EQ(text.ShapeRect(measurer), (Rect{50, 50, 25 * 12 + 4, 24 + 4}));
    EXPECT_EQ(control.Tag("VellName").value(), "") << "no tag reads as the empty text";

    EXPECT_FALSE(control.SetTextColor(0x80000005).ok()) << "no system colours";
    EXPECT_FALSE(control.SetFontSize(0).ok());
    EXPECT_FALSE(control.SetText(std::string(5000, 'x')).ok());
    EXPECT_FALSE(control.AddObject(7, 0, 0, 1, 1).ok()) << "no such type";
    // The arguments are two opposite corners, (100, 80) and (20, 40), which become x 20..100 and y
    // 40..80.
    ASSERT_TRUE(control.AddObject(3, 100, 80, 20, 40).ok());
    EXPECT_EQ(control.Drawing().Find(5)->Box(), (Rect{20, 40, 80, 40})) << "corners in either order";
}

TEST_F(DrawingControllerTest, FailedLoadLeavesAnEmptyDrawingAndSaysWhy)
{
    // Gives Current a value other than 0, so that the reset by the failed load can be seen.
    ASSERT_TRUE(control.SetCurrent(2).ok());
    EXPECT_FALSE(control.LoadPicture("no-such-drawing.mdp"));
    EXPECT_EQ(control.Drawing().Count(), 0);
    EXPECT_EQ(control.Current(), 0);
    EXPECT_EQ(view.whole, 1);
    EXPECT_NE(errors.str().find("\"no-such-drawing.mdp\" was not loaded: there is no such file"), std::string::npos)
        << errors.str();
    // The program goes on and adds its text object.
    EXPECT_TRUE(control.AddObject(10, 50, 50, 50, 50).ok());
    // Numbering starts again at 1 in the emptied drawing.
    EXPECT_EQ(control.Current(), 1);
}

// Builds a controller of its own, as the fixture changes the very settings checked here.
TEST(DrawingControllerDefaults, FireEverythingButMouseMovesWithHotSpotsOff)
{
    FakeMeasurer measurer;
    RecordingSink sink;
    std::ostringstream errors;
    DrawingController control(measurer, sink, errors);
    // 0x7B is 0x7F with the bit 0x04 cleared: six of the seven kinds of event are on.
    EXPECT_EQ(control.EventMask(), 0x7B);
    EXPECT_FALSE(control.HotSpots());
    EXPECT_EQ(control.Current(), 0);
}

}  // namespace
}  // namespace drawcontrol
