// Every road by which the window can be closed ends the program normally, and the
// settings file is written back on the way out.
#include "VellamoreTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace e2e {
namespace {

struct CloseRoad {
    const char* name;
    std::function<void(const VirtualDisplay&, const Copy&)> close;
};

void PrintTo(const CloseRoad& road, std::ostream* out)
{
    *out << road.name;
}

// A road taken on the window alone.
CloseRoad ByWindow(const char* name, void (*action)(const VirtualDisplay&, WindowId))
{
    return {name, [action](const VirtualDisplay& display, const Copy& copy) { action(display, copy.window); }};
}

class CloseRoads : public VellamoreTest, public ::testing::WithParamInterface<CloseRoad> {};

TEST_P(CloseRoads, EndTheProgramWithExitCodeZeroAndWriteTheSettingsFile)
{
    const Copy program = StartWithWindow();
    GetParam().close(Display(), program);

    EXPECT_EQ(WaitForExit(program), 0) << StandardErrorOf(program);
    const std::string settings = SettingsFileText(program);
    EXPECT_EQ(IniValue(settings, "__Dont_Touch_Me__", "Sectors"), "0")
        << "Vellamore.INI in the run directory holds:\n" << settings;
}

INSTANTIATE_TEST_SUITE_P(Roads, CloseRoads,
    ::testing::Values(ByWindow("FileExitByMouse", ChooseFileExitWithMouse),
        ByWindow("FileExitByKeys", ChooseFileExitWithKeys), ByWindow("CloseBox", ClickCloseBox),
        ByWindow("WindowMenuClose", ChooseCloseFromWindowMenu), ByWindow("Escape", PressEscape),
        CloseRoad{"Sigterm", [](const VirtualDisplay&, const Copy& copy) { copy.process->Signal(SIGTERM); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A person who types Alt+F while the program is busy for a moment (the machine
// loaded, say) expects the keys to act as typed: the program reads them all at
// once when it is free again, and the File menu opens and stays open. The
// program is stopped while the keys are typed, which makes that moment certain.
using TypedAhead = VellamoreTest;

TEST_F(TypedAhead, AltFTypedWhileTheProgramIsBusyOpensTheFileMenu)
{
    const Copy program = StartWithWindow();
    Focus(Display(), program.window);
    const auto before = Display().ShownTopLevels();
    program.process->Signal(SIGSTOP);
    Display().Key("alt+f");
    program.process->Signal(SIGCONT);
    ASSERT_TRUE(MenuStaysOpen(Display(), before))
        << "the File menu did not open, or closed again at once; " << Keep(Display().Screenshot(Display().Screen()), "screen");
    Display().Key("e");
    EXPECT_EQ(WaitForExit(program), 0) << StandardErrorOf(program);
}

}  // namespace
}  // namespace e2e
