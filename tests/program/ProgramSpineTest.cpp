// The program's start-up and main code, run as a program of its own with a window
// module whose Main only reports what it finds and can hold the "window" open.
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono_literals;
using testsupport::ChildProcess;
using testsupport::ReadFile;
using testsupport::TemporaryDirectory;
using testsupport::WaitFor;
using testsupport::WriteFile;
namespace fs = std::filesystem;

constexpr auto Timeout = 20s;

// The comment line and the Wallpaper key are there to be preserved: tests compare the whole file,
// so a rewrite that lost either would show.
std::string DesktopProfile(const std::string& dragFullWindows)
{
    return "; desktop settings\n[Desktop]\nDragFullWindows=" + dragFullWindows + "\nWallpaper=dunes.png\n";
}

// One start of the spine program in the fixture's directories.
class Spine : public ::testing::Test {
protected:
    fs::path RunDirectory() const { return m_run.path() / "run"; }
    fs::path ConfigDirectory() const { return m_home.path() / "config"; }
    fs::path ProfileFile() const { return ConfigDirectory() / "system-parameters.ini"; }
    fs::path SettingsFile() const { return RunDirectory() / "Vellamore.INI"; }
    fs::path RuntimeDirectory() const { return m_home.path() / "runtime"; }
    // Lies beside the run directory, not in it, so reports still work when a test removes the run
    // directory or makes it read-only. A number per copy keeps two running programs apart.
    fs::path ReportDirectory(int copy = 1) const { return m_run.path() / ("report" + std::to_string(copy)); }

    void SetUp() override
    {
        fs::create_directories(RunDirectory());
        fs::create_directories(ReportDirectory(1));
        fs::create_directories(ReportDirectory(2));
        fs::create_directories(RuntimeDirectory());
        // Qt warns on standard error when the runtime directory is open to others, and Run expects
        // that stream to be empty.
        fs::permissions(RuntimeDirectory(), fs::perms::owner_all);
    }

    // With hold, Main waits until the file close appears in this copy's report directory; without
    // it, Main returns right after its report. The configuration directory points into the
    // fixture, so the user's own settings are neither read nor changed.
    std::unique_ptr<ChildProcess> Start(int copy = 1, bool hold = false)
    {
        std::map<std::string, std::string> environment{
            {"XDG_CONFIG_HOME", ConfigDirectory().string()},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"SPINE_REPORT_DIR", ReportDirectory(copy).string()},
            {"XDG_RUNTIME_DIR", RuntimeDirectory().string()},
        };
        if (hold)
            environment["SPINE_HOLD_UNTIL"] = (ReportDirectory(copy) / "close").string();
        return std::make_unique<ChildProcess>(VELLAMORE_SPINE, RunDirectory(), environment);
    }

    // Runs the program through to its end and gives its exit code.
    int Run()
    {
        auto program = Start();
        const std::optional<int> code = program->Wait(Timeout);
        EXPECT_TRUE(code.has_value()) << "the spine program did not end";
        EXPECT_EQ(program->StandardError(), "") << "the program reports nothing on a normal road";
        // A timeout gives -1, which no caller's comparison with 0 accepts.
        return code.value_or(-1);
    }

    // The program makes this marker after it has closed its report, so once this is true the
    // report is complete. The marker appears just for a program started with hold.
    bool WindowOpen(int copy = 1) const { return fs::exists(ReportDirectory(copy) / "main-open.txt"); }
    void CloseWindow(int copy = 1) const { WriteFile(ReportDirectory(copy) / "close", ""); }
    std::string Report(int copy = 1) const { return ReadFile(ReportDirectory(copy) / "main-report.txt"); }

    TemporaryDirectory m_run;
    TemporaryDirectory m_home;
};

TEST_F(Spine, MainFindsTheThreadStateClearedAndEndsWithExitCodeZero)
{
    EXPECT_EQ(Run(), 0);
    const std::string report = Report();
    // The line end in the searched text pins the whole value: ThreadNumber=1 would otherwise match
    // 12 as well.
    EXPECT_NE(report.find("RequestCode=0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("ResponseCode=0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("NavigationRequest=0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("ThreadNumber=1\n"), std::string::npos) << report;
    // The settings file is written only after the window has closed.
    EXPECT_NE(report.find("SettingsFileExists=0\n"), std::string::npos) << report;
}

TEST_F(Spine, AFreshDirectoryGetsTheSettingsFileWithNoEntries)
{
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(ReadFile(SettingsFile()), "[__Dont_Touch_Me__]\nSectors=0\n");
}

TEST_F(Spine, EntriesAndOtherSectionsOfTheSettingsFileSurviveARun)
{
    const std::string original = "; kept as it is\r\n[Other]\r\nkey=value\r\n\r\n[__Dont_Touch_Me__]\r\n"
                                 "Sectors=2\r\nSectors_1=a,b,c\r\nSectors_2=d,e,f\r\n";
    WriteFile(SettingsFile(), original);
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(ReadFile(SettingsFile()), original);
}

struct DragCase {
    const char* name;
    std::optional<std::string> atStart;   // nullopt: no profile file at all
    const char* whileOpen;
    const char* atEnd;                    // nullptr: the profile file is never written
    // Names the case in test listings instead of dumping its bytes.
    friend void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }
};

class DragSwitch : public Spine, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragSwitch, IsOffWhileTheWindowIsOpenOnlyWhenItReadOne)
{
    const DragCase& c = GetParam();
    if (c.atStart)
        WriteFile(ProfileFile(), DesktopProfile(*c.atStart));

    ASSERT_EQ(Run(), 0);
    EXPECT_NE(Report().find(std::string("DragFullWindows=") + c.whileOpen + "\n"), std::string::npos) << Report();
    if (c.atEnd == nullptr) {
        if (c.atStart)
            EXPECT_EQ(ReadFile(ProfileFile()), DesktopProfile(*c.atStart));
        else
            EXPECT_FALSE(fs::exists(ProfileFile()));
    } else {
        EXPECT_EQ(ReadFile(ProfileFile()), DesktopProfile(c.atEnd));
    }
}

// A start value of 1 is switched to 0 and back to 1. With 0 or 5 the program writes nothing, so 5
// is still reported while open. The text "on" cannot be read as a number, which the report shows
// as unreadable, and the file stays untouched.
INSTANTIATE_TEST_SUITE_P(Spine, DragSwitch,
    ::testing::Values(
        DragCase{"OnAtStart", "1", "0", "1"},
        DragCase{"OffAtStart", "0", "0", nullptr},
        DragCase{"AnotherValueCountsAsOff", "5", "5", nullptr},
        DragCase{"NotANumberCannotBeRead", "on", "unreadable", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Spine, NoProfileFileMeansOnAndIsSwitchedOffAndBackOn)
{
    ASSERT_EQ(Run(), 0);
    EXPECT_NE(Report().find("DragFullWindows=0\n"), std::string::npos) << Report();
    // A missing value counts as 1, so the program writes 0 and later 1, and the file then exists
    // with just this key.
    EXPECT_EQ(ReadFile(ProfileFile()), "[Desktop]\nDragFullWindows=1\n");
}

TEST_F(Spine, ASwitchByTheUserWhileOpenIsUndoneOnlyWhenTheStartReadOne)
{
    for (const char* start : {"1", "0"}) {
        SCOPED_TRACE(std::string("at start ") + start);
        WriteFile(ProfileFile(), DesktopProfile(start));
        auto program = Start(1, true);
        // The program must have made its start reading before the profile is changed, or it could
        // read the new value instead.
        ASSERT_TRUE(WaitFor([&] { return WindowOpen(); }, Timeout));
        WriteFile(ProfileFile(), DesktopProfile(std::string(start) == "1" ? "0" : "1"));
        CloseWindow();
        ASSERT_EQ(program->Wait(Timeout), 0);
        // Both rounds end at 1 for different reasons. From 1, the program restores its own reading
        // over the 0 written meanwhile; from 0, it writes nothing and the user's 1 stays.
        EXPECT_EQ(ReadFile(ProfileFile()), DesktopProfile("1"));
        // Both rounds share a report directory. A leftover main-open.txt would end the next wait
        // too early, and a leftover close would let the program go at once.
        fs::remove(ReportDirectory(1) / "main-open.txt");
        fs::remove(ReportDirectory(1) / "close");
    }
}

TEST_F(Spine, AProcessKilledWhileOpenLeavesTheSettingOffAndTheNextStartSwitchesNothing)
{
    WriteFile(ProfileFile(), DesktopProfile("1"));
    {
        auto program = Start(1, true);
        ASSERT_TRUE(WaitFor([&] { return WindowOpen(); }, Timeout));
        // SIGKILL cannot be caught, so neither the switch back nor the writing of the settings
        // file takes place. Wait gives 128 + 9 = 137.
        program->Signal(SIGKILL);
        ASSERT_EQ(program->Wait(Timeout), 128 + SIGKILL);
    }
    EXPECT_EQ(ReadFile(ProfileFile()), DesktopProfile("0"));
    EXPECT_FALSE(fs::exists(SettingsFile()));

    // This start reads the 0 left behind, so it neither switches nor restores.
    ASSERT_EQ(Run(), 0);
    EXPECT_NE(Report().find("DragFullWindows=0\n"), std::string::npos);
    EXPECT_EQ(ReadFile(ProfileFile()), DesktopProfile("0"));
}

TEST_F(Spine, ASecondCopyReadsOffAndTheFirstSwitchesBackOnWhenItsWindowCloses)
{
    WriteFile(ProfileFile(), DesktopProfile("1"));
    auto first = Start(1, true);
    // The second copy may start only after the first has switched to 0; started together, both
    // could read 1 and both would switch back.
    ASSERT_TRUE(WaitFor([&] { return WindowOpen(1); }, Timeout));
    auto second = Start(2, true);
    ASSERT_TRUE(WaitFor([&] { return WindowOpen(2); }, Timeout));
    EXPECT_NE(Report(2).find("DragFullWindows=0\n"), std::string::npos) << Report(2);

    CloseWindow(1);
    ASSERT_EQ(first->Wait(Timeout), 0);
    EXPECT_EQ(ReadFile(ProfileFile()), DesktopProfile("1"));

    CloseWindow(2);
    ASSERT_EQ(second->Wait(Timeout), 0);
    EXPECT_EQ(ReadFile(ProfileFile()), DesktopProfile("1"));
    EXPECT_EQ(ReadFile(SettingsFile()), "[__Dont_Touch_Me__]\nSectors=0\n");
}

TEST_F(Spine, AVanishedCurrentDirectoryEndsNormallyWithoutASettingsFile)
{
    auto program = Start(1, true);
    ASSERT_TRUE(WaitFor([&] { return WindowOpen(); }, Timeout));
    // Removed while the child is held open, after its start-up, so the missing directory is met at
    // the end of the run.
    fs::remove_all(RunDirectory());
    CloseWindow();
    EXPECT_EQ(program->Wait(Timeout), 0);
    EXPECT_EQ(program->StandardError(), "");
    EXPECT_FALSE(fs::exists(SettingsFile()));
}

TEST_F(Spine, AReadOnlyCurrentDirectoryEndsNormallyWithoutASettingsFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only directories; the vanished directory covers the failed write";
    fs::permissions(RunDirectory(), fs::perms::owner_read | fs::perms::owner_exec);
    // Run also expects an empty standard error, so the failed write has to stay silent.
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(fs::exists(SettingsFile()));
}

TEST_F(Spine, AReadOnlySettingsFileIsLeftAsItWas)
{
    const std::string original = "[__Dont_Touch_Me__]\nSectors=1\nSectors_1=x,y,z\nStale=1\n";
    WriteFile(SettingsFile(), original);
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only files";
    fs::permissions(SettingsFile(), fs::perms::owner_read);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ReadFile(SettingsFile()), original);
}

}  // namespace
