// The desktop's full-window dragging is switched off while the window is open,
// when it was on, and back on when the window has closed; a copy that finds it
// off leaves it alone.
#include "VellamoreTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace e2e {
namespace {

namespace fs = std::filesystem;

using DragSetting = VellamoreTest;

struct Ending {
    const char* name;
    std::function<void(const VirtualDisplay&, const Copy&)> end;
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.name;
}

class DragSettingRestored : public VellamoreTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(DragSettingRestored, IsOffWhileTheWindowIsOpenAndOnAgainAfterwards)
{
    WriteDragSetting("1");
    const Copy program = StartWithWindow();
    EXPECT_EQ(DragFullWindows(), "0") << "while the window is open";

    GetParam().end(Display(), program);
    EXPECT_EQ(WaitForExit(program), 0) << StandardErrorOf(program);
    EXPECT_EQ(DragFullWindows(), "1") << "after the window has closed";
}

INSTANTIATE_TEST_SUITE_P(Endings, DragSettingRestored,
    ::testing::Values(Ending{"CloseBox", [](const VirtualDisplay& display, const Copy& copy) {
                          ClickCloseBox(display, copy.window);
                      }},
        Ending{"Sigterm", [](const VirtualDisplay&, const Copy& copy) { copy.process->Signal(SIGTERM); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The profile's modification time set into the past: a rewrite, even with the
// same text, moves it.
fs::file_time_type Backdate(const fs::path& file)
{
    const fs::file_time_type past = fs::last_write_time(file) - std::chrono::hours(24);
    fs::last_write_time(file, past);
    return past;
}

TEST_F(DragSetting, FoundOffIsLeftAloneAndTheProfileIsNotRewritten)
{
    WriteDragSetting("0");
    const std::string before = testsupport::ReadFile(DesktopProfile());
    const fs::file_time_type written = Backdate(DesktopProfile());

    const Copy program = StartWithWindow();
    EXPECT_EQ(DragFullWindows(), "0") << "while the window is open";
    ClickCloseBox(Display(), program.window);
    EXPECT_EQ(WaitForExit(program), 0) << StandardErrorOf(program);

    EXPECT_EQ(testsupport::ReadFile(DesktopProfile()), before);
    EXPECT_EQ(fs::last_write_time(DesktopProfile()), written) << "the desktop profile was rewritten";
}

TEST_F(DragSetting, ASecondCopySwitchesNothingAndTheFirstSwitchesItBackOnAtItsOwnClose)
{
    WriteDragSetting("1");
    const Copy first = StartWithWindow(1);
    ASSERT_EQ(DragFullWindows(), "0") << "while the first copy's window is open";

    const Copy second = StartWithWindow(2);
    EXPECT_EQ(DragFullWindows(), "0") << "with both windows open";
    // Both windows open centred, the second over the first: move it aside so that
    // the first one's close box can be reached.
    Display().MoveWindow(second.window, 0, 0);

    ClickCloseBox(Display(), first.window);
    EXPECT_EQ(WaitForExit(first), 0) << StandardErrorOf(first);
    EXPECT_EQ(DragFullWindows(), "1") << "after the first copy's window closed, the second's still open";
    ASSERT_TRUE(Display().IsShown(second.window)) << "the second copy's window closed with the first";

    const fs::file_time_type written = Backdate(DesktopProfile());
    ClickCloseBox(Display(), second.window);
    EXPECT_EQ(WaitForExit(second), 0) << StandardErrorOf(second);
    EXPECT_EQ(DragFullWindows(), "1") << "after the second copy ended";
    EXPECT_EQ(fs::last_write_time(DesktopProfile()), written) << "the second copy rewrote the desktop profile";

    // Each copy writes back the settings file of its own directory.
    EXPECT_EQ(IniValue(SettingsFileText(first), "__Dont_Touch_Me__", "Sectors"), "0");
    EXPECT_EQ(IniValue(SettingsFileText(second), "__Dont_Touch_Me__", "Sectors"), "0");
}

}  // namespace
}  // namespace e2e
