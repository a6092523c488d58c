/*
 * Checks how a WindowResizer moves controls when the client area changes, on a real Qt window
 * whose placements a recording backend collects. The driver changes the window's size first, and
 * only the OnEvent call that follows makes the resizer act, so each test can look at both moments
 * apart. The fixture opens the program's window with its single managed control; a test at the end
 * uses a window of nested controls to check whom each control follows.
 */
#include "WindowDriverQt.h"
#include "WindowTestSetup.h"

#include "platform/window/Event.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace platform::testing {
namespace {

// Left, top, width and height in dialog units; with the size below, 3 units stay free on the right
// (380 - 377) and 4 at the bottom (318 - 314).
constexpr Rect OleAtOpen{2, 4, 375, 310};
constexpr Size SizeAtOpen{380, 318};

// The program's window opened on its own, with the resizer set up on it as the
// main window's set-up does it.
class WindowResizerTest : public WindowTest {
protected:
    void SetUp() override
    {
        m_window = WindowResourceLoad(ModuleTag, WindowLabel);
        OpenWindow(*m_window, nullptr);
        m_resizer.Init(ProportionalStrategy, false, false);
        m_resizer.AssignParents();
    }
    void TearDown() override
    {
        // The resizer lets go before its window is freed. After a test that has released it
        // already this is a second Release, which must therefore be harmless.
        m_resizer.Release();
        WindowFree(m_window);
    }

    Rect OlePosition() const { return *ControlPosition(*m_window, OleControl); }

    Window* m_window = nullptr;
    WindowResizer m_resizer;
};

// A parent of 0 stands for the window itself.
TEST_F(WindowResizerTest, InitListsTheOleControlAloneFollowingTheWindow)
{
    EXPECT_EQ(m_resizer.OpenSize(), SizeAtOpen);
    EXPECT_EQ(ClientSize(*m_window), SizeAtOpen);
    ASSERT_EQ(m_resizer.ManagedControls().size(), 1u);
    const WindowResizer::ManagedControl& ole = m_resizer.ManagedControls().front();
    EXPECT_EQ(ole.number, OleControl);
    EXPECT_EQ(ole.atOpen, OleAtOpen);
    EXPECT_EQ(ole.follow, WindowResizer::Follow::Proportional);
    EXPECT_EQ(ole.parent, 0);
}

struct Step {
    const char* name;
    Size client;
    // The event handed to the resizer after the client area has taken its new size.
    int event;
    Rect expected;
    bool moves;   // whether the pass changes the window
};

// The steps build on each other: each starts from the size and position the previous one left.
// Expected values come from the position at open, not from the last one. At 190 of 380 units the
// width 375 becomes 187.5 and so 188; doubling that would give 376, yet the way back must end at
// 375 again.
TEST_F(WindowResizerTest, TheOleControlKeepsItsPlaceInProportionToTheClientArea)
{
    // Scaled values are taken to the nearest whole unit, halves away from zero.
    const std::vector<Step> steps = {
        {"twice as wide", {760, 318}, EVENT::DoResize, {4, 4, 750, 310}, true},
        {"twice as high as well", {760, 636}, EVENT::DoResize, {4, 8, 750, 620}, true},
        {"a pass without a change of size", {760, 636}, EVENT::DoResize, {4, 8, 750, 620}, false},
        {"back at the size at open", SizeAtOpen, EVENT::GainFocus, OleAtOpen, true},
        {"half as large", {190, 159}, EVENT::Restored, {1, 2, 188, 155}, true},
        {"an event the resizer leaves alone", SizeAtOpen, EVENT::Sized, {1, 2, 188, 155}, false},
        {"its cue then", SizeAtOpen, EVENT::DoResize, OleAtOpen, true},
        {"a third as wide", {127, 318}, EVENT::Maximized, {1, 4, 125, 310}, true},
        {"back again", SizeAtOpen, EVENT::DoResize, OleAtOpen, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ResizeClientTo(*m_window, m_backend.units, step.client);
        ASSERT_EQ(ClientSize(*m_window), step.client);
        // The backend keeps the placements of earlier steps, so only the difference counts.
        const std::size_t changesBefore = m_backend.placements.size();

        m_resizer.OnEvent(step.event);

        EXPECT_EQ(OlePosition(), step.expected);
        ASSERT_EQ(m_backend.placements.size(), changesBefore + (step.moves ? 1 : 0));
        if (step.moves) {
            // All moves of a pass reach the window as one change.
            const std::vector<SurfacePlacement>& change = m_backend.placements.back();
            ASSERT_EQ(change.size(), 1u);
            EXPECT_EQ(change.front().surface, ControlSurface(*m_window, OleControl));
            EXPECT_EQ(change.front().area, m_backend.units.ToPixels(step.expected));
        }
    }
}

TEST_F(WindowResizerTest, MaximisingAndRestoringScaleTheOleControlTheSameWay)
{
    MaximizeWindow(*m_window);
    ASSERT_TRUE(IsMaximized(*m_window));
    const Size maximised = ClientSize(*m_window);
    // Without a real change of size the scaling below would prove nothing.
    ASSERT_NE(maximised, SizeAtOpen);

    m_resizer.OnEvent(EVENT::Maximized);
    // The maximised size depends on the screen, so the expected values are worked out here with
    // the same rounding instead of being written down.
    const auto scaled = [](int value, int now, int atOpen) {
        return static_cast<int>(std::lround(static_cast<double>(value) * now / atOpen));
    };
    EXPECT_EQ(OlePosition(), (Rect{scaled(2, maximised.width, 380), scaled(4, maximised.height, 318),
                                   scaled(375, maximised.width, 380), scaled(310, maximised.height, 318)}));

    RestoreWindow(*m_window);
    ASSERT_EQ(ClientSize(*m_window), SizeAtOpen);
    m_resizer.OnEvent(EVENT::Restored);
    EXPECT_EQ(OlePosition(), OleAtOpen);
}

TEST_F(WindowResizerTest, AReleasedResizerHoldsNothingAndMovesNothing)
{
    m_resizer.Release();
    // Capacity rather than size: the list must give back its storage too, not just its entries.
    EXPECT_EQ(m_resizer.ManagedControls().capacity(), 0u);

    ResizeClientTo(*m_window, m_backend.units, {760, 636});
    m_resizer.OnEvent(EVENT::DoResize);
    EXPECT_EQ(OlePosition(), OleAtOpen);
    EXPECT_TRUE(m_backend.placements.empty());
}

// Controls of a test window, to show whom each one follows: the smallest listed
// control whose area holds its top-left corner, else the window.
constexpr const char* NestedControls = R"(module "Test$Nest"
window NEST
    title "Nest"
    size 400 300
    font "MS Sans Serif" 8
    attributes Resize Imm
    control ?OUTER kind 32 at 0 0 size 200 200
    control ?INNER kind 32 at 10 10 size 50 50
    control ?INNERMOST kind 32 at 20 20 size 10 10
    control ?ONEDGE kind 32 at 200 0 size 20 20
    control ?OVERLAP kind 32 at 199 199 size 100 100
    control ?TWIN1 kind 32 at 300 10 size 40 40
    control ?TWIN2 kind 32 at 300 10 size 40 40
end
)";

// Parents count from 1 in the order of the list. ?INNERMOST lies in ?OUTER and ?INNER and takes
// the smaller, 2. ?ONEDGE starts at 200, just past ?OUTER's last unit 199, and gets 0, while
// ?OVERLAP at 199 is still inside and gets 1. ?TWIN2 follows ?TWIN1, the sixth.
TEST(WindowResizerParents, EachControlFollowsTheSmallestControlHoldingItsCorner)
{
    RecordingBackend backend;
    backend.resources["NEST_RSC"] = NestedControls;
    // This test runs without the fixture, so it registers the builder itself and takes it back at
    // the end, leaving nothing for other tests.
    RegisterOleAreaBuilder();
    Window* window = WindowResourceLoad("Test$Nest", "NEST");
    OpenWindow(*window, nullptr);
    WindowResizer resizer;
    resizer.Init(ProportionalStrategy, false, false);
    resizer.AssignParents();

    std::vector<int> parents;
    for (const WindowResizer::ManagedControl& control : resizer.ManagedControls())
        parents.push_back(control.parent);
    // A corner on the right or bottom edge lies outside; of two equal controls the
    // later follows the earlier, never both each other.
    EXPECT_EQ(parents, (std::vector<int>{0, 1, 2, 0, 1, 0, 6}));

    resizer.Release();
    WindowFree(window);
    RegisterControlBuilder(ControlKind::Ole, nullptr);
}

}  // namespace
}  // namespace platform::testing
