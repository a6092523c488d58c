// The harness against a stand-in window of its own: that a window is found by its
// title, that screenshots show what the window painted where it painted it, and
// that each close road by real input reaches the window. When a test of the real
// program fails, these tell whether the harness or the program is at fault.
#include "DisplayTest.h"
#include "WindowActions.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace e2e {
namespace {

constexpr char Title[] = "Plumbing window";

class Harness : public DisplayTest {
protected:
    testsupport::ChildProcess& StartWindow()
    {
        return Launch(E2E_PLUMBING_WINDOW, WorkDirectory(), ProgramEnvironment(WorkDirectory() / "config"), {Title});
    }

    WindowId WaitForWindow(const testsupport::ChildProcess& program)
    {
        const std::optional<WindowId> window = Display().WaitForClient(Title, program.pid(), StartTimeout);
        if (!window)
            throw std::runtime_error("the stand-in window did not show up");
        return *window;
    }
};

TEST_F(Harness, FindsTheWindowByItsTitleAndSeesWhatItPainted)
{
    auto& program = StartWindow();
    const WindowId window = WaitForWindow(program);
    EXPECT_EQ(Display().Title(window), Title);

    const Rect client = Display().ClientArea(window);
    EXPECT_EQ(client.width, 400);
    const Rgb red{200, 0, 0};
    const Rgb green{0, 160, 0};
    const Rgb blue{0, 0, 220};
    Image shot;
    // The window shows up mapped before it has painted: wait for the colours.
    const bool painted = Poll(
        [&] {
            shot = Display().Screenshot(client);
            int found = 0;
            for (const auto& [colour, count] : shot.Histogram())
                if ((colour == red || colour == green || colour == blue) && count == 60 * 40)
                    ++found;
            return found == 3;
        },
        ReactTimeout);
    EXPECT_TRUE(painted) << "three 60x40 blocks in red, green and blue expected; " << Keep(shot, "client");

    // The blocks lie 80 pixels apart in the painted area, which starts below the
    // menu bar: find the red one and look for the others beside it.
    int redX = -1;
    int redY = -1;
    for (int y = client.y; y < client.Bottom() && redX < 0; ++y)
        for (int x = client.x; x < client.Right(); ++x)
            if (shot.At(x, y) == red) {
                redX = x;
                redY = y;
                break;
            }
    ASSERT_GE(redX, 0) << Keep(shot, "client");
    EXPECT_EQ(shot.At(redX + 80, redY), green) << Keep(shot, "client");
    EXPECT_EQ(shot.At(redX + 160, redY), blue) << Keep(shot, "client");
    EXPECT_EQ(shot.At(redX - 1, redY), (Rgb{255, 255, 255})) << Keep(shot, "client");
}

struct CloseRoad {
    const char* name;
    std::function<void(const VirtualDisplay&, WindowId)> close;
};

void PrintTo(const CloseRoad& road, std::ostream* out)
{
    *out << road.name;
}

class HarnessCloseRoad : public Harness, public ::testing::WithParamInterface<CloseRoad> {};

TEST_P(HarnessCloseRoad, ReachesTheWindow)
{
    auto& program = StartWindow();
    const WindowId window = WaitForWindow(program);
    GetParam().close(Display(), window);
    const std::optional<int> code = program.Wait(ReactTimeout);
    ASSERT_TRUE(code.has_value()) << "the stand-in window did not close; "
                                  << Keep(Display().Screenshot(Display().Screen()), "screen");
    EXPECT_EQ(*code, 0) << "it wrote on standard error:\n" << program.StandardError();
}

INSTANTIATE_TEST_SUITE_P(Roads, HarnessCloseRoad,
    ::testing::Values(CloseRoad{"FileExitByMouse", ChooseFileExitWithMouse},
        CloseRoad{"FileExitByKeys", ChooseFileExitWithKeys}, CloseRoad{"CloseBox", ClickCloseBox},
        CloseRoad{"WindowMenuClose", ChooseCloseFromWindowMenu}, CloseRoad{"Escape", PressEscape}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys typed while a program is busy wait in its connection and are read all at
// once when it is free again; a plain Qt window takes them as typed: Alt+F opens
// the File menu and it stays open.
TEST_F(Harness, AltFTypedWhileTheWindowIsBusyOpensTheFileMenu)
{
    auto& program = StartWindow();
    const WindowId window = WaitForWindow(program);
    Focus(Display(), window);
    const auto before = Display().ShownTopLevels();
    program.Signal(SIGSTOP);
    Display().Key("alt+f");
    program.Signal(SIGCONT);
    ASSERT_TRUE(MenuStaysOpen(Display(), before))
        << "the File menu did not open, or closed again at once; " << Keep(Display().Screenshot(Display().Screen()), "screen");
    Display().Key("e");
    const std::optional<int> code = program.Wait(ReactTimeout);
    ASSERT_TRUE(code.has_value()) << "the stand-in window did not close";
    EXPECT_EQ(*code, 0) << "it wrote on standard error:\n" << program.StandardError();
}

}  // namespace
}  // namespace e2e
