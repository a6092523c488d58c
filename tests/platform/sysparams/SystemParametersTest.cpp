/*
 * Checks how the full-window-drag setting is read from and written to the desktop's profile file
 * through SystemParametersInfoA. The fixture points XDG_CONFIG_HOME at a fresh temporary
 * directory, so each test starts without a profile and leaves the user's own alone. Permission
 * cases make their call in a child process that gives up root's rights, because root could read
 * and write regardless. The last test lets two processes update one file at the same time.
 */
#include "TestFiles.h"

#include "platform/profile/ProfileFile.h"
#include "platform/sysparams/SystemParameters.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

using namespace platform;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace fs = std::filesystem;

namespace {

// A value that no case stores in a profile, so a failed get that wrote to its output would be
// noticed.
constexpr std::int32_t Untouched = -12345;

class SystemParametersTest : public testing::Test {
protected:
    // The members are constructed before this body runs, so m_home already exists when Config uses
    // it. The folder itself is not made until a test or a set call needs it.
    SystemParametersTest() { ::setenv("XDG_CONFIG_HOME", Config().c_str(), 1); }

    fs::path Config() const { return m_home.path() / "config"; }
    fs::path Profile() const { return Config() / "system-parameters.ini"; }
    void WriteProfile(std::string_view text) const
    {
        fs::create_directories(Config());
        WriteFile(Profile(), text);
    }

    static int Get(std::int32_t& value) { return SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &value, 0); }
    static int Set(unsigned on, unsigned flags)
    {
        return SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, on, nullptr, flags);
    }

    // Open to everyone so that the child running as another user can reach the profile inside.
    testsupport::TemporaryDirectory m_home{testsupport::TemporaryDirectory::Access::Everyone};
};

// For a failing case, value is Untouched: the call must leave the caller's variable as it was.
struct GetCase {
    const char* name;
    std::optional<std::string> profile;  // none: no file
    bool succeeds;
    std::int32_t value;
};

void PrintTo(const GetCase& getCase, std::ostream* out)
{
    *out << getCase.name;
}

class DragFullWindowsGetTest : public SystemParametersTest, public testing::WithParamInterface<GetCase> {};

TEST_P(DragFullWindowsGetTest, ReadsTheDesktopsSetting)
{
    const GetCase& c = GetParam();
    if (c.profile)
        WriteProfile(*c.profile);
    std::int32_t value = Untouched;
    EXPECT_EQ(Get(value) != 0, c.succeeds);
    EXPECT_EQ(value, c.value);
}

// A missing file, section or key means on, while a value that is present but is no whole number in
// range is a failure. "Off" also covers letter case, spaces round the key and value, and CRLF line
// ends. 4294967297 is 2^32 + 1, which would pass for 1 if it were cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(Profiles, DragFullWindowsGetTest,
    testing::Values(GetCase{"MissingFileIsOn", std::nullopt, true, 1},
        GetCase{"MissingSectionIsOn", "[Other]\nDragFullWindows=0\n", true, 1},
        GetCase{"MissingKeyIsOn", "[Desktop]\nWallpaper=none\n", true, 1},
        GetCase{"On", "[Desktop]\nDragFullWindows=1\n", true, 1},
        GetCase{"Off", "[desktop]\r\n dragfullwindows = 0 \r\n", true, 0},
        GetCase{"OtherWholeNumberPassedOn", "[Desktop]\nDragFullWindows=5\n", true, 5},
        GetCase{"NegativeNumberPassedOn", "[Desktop]\nDragFullWindows=-2\n", true, -2},
        GetCase{"NotANumberFails", "[Desktop]\nDragFullWindows=abc\n", false, Untouched},
        GetCase{"NumberWithTrailingTextFails", "[Desktop]\nDragFullWindows=1 ; on\n", false, Untouched},
        GetCase{"EmptyValueFails", "[Desktop]\nDragFullWindows=\n", false, Untouched},
        GetCase{"TooLargeFails", "[Desktop]\nDragFullWindows=4294967297\n", false, Untouched}),
    [](const testing::TestParamInfo<GetCase>& info) { return std::string(info.param.name); });

TEST_F(SystemParametersTest, UnreadableProfileFailsAndLeavesTheValueAlone)
{
    WriteProfile("[Desktop]\nDragFullWindows=0\n");
    // Takes reading away from the owner as well, so the case holds whether the tests run as root,
    // with the child as another user, or as an ordinary user.
    fs::permissions(Profile(), fs::perms::owner_write);
    fs::permissions(Config(), fs::perms::all);
    EXPECT_EQ(testsupport::RunInChild(
                  [] {
                      // Assertions made in the child would not reach the parent's results, so the
                      // outcome travels as the exit code, 0 when both conditions hold.
                      std::int32_t value = Untouched;
                      return Get(value) == 0 && value == Untouched ? 0 : 1;
                  },
                  true),
        0);

    // A directory in the profile's place cannot be read as a file even by root, so this part needs
    // no child.
    fs::remove(Profile());
    fs::create_directory(Profile());
    std::int32_t value = Untouched;
    EXPECT_EQ(Get(value), 0);
    EXPECT_EQ(value, Untouched);
}

TEST_F(SystemParametersTest, SetWritesTheProfileAndKeepsItsOtherContents)
{
    WriteProfile("; desktop\n[Desktop]\nWallpaper = none\nDragFullWindows=1\n\n[Keyboard]\nDelay=1\n");
    EXPECT_NE(Set(0, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE), 0);
    // Only the digit after "DragFullWindows=" differs; the comment, the spacing and the other
    // section stay byte for byte.
    EXPECT_EQ(ReadFile(Profile()), "; desktop\n[Desktop]\nWallpaper = none\nDragFullWindows=0\n\n[Keyboard]\nDelay=1\n");

    // Any nonzero argument is stored as 1, so the get gives 1 and not 7.
    EXPECT_NE(Set(7, SPIF_UPDATEINIFILE), 0);
    std::int32_t value = Untouched;
    EXPECT_NE(Get(value), 0);
    EXPECT_EQ(value, 1);
}

TEST_F(SystemParametersTest, SetMakesTheMissingConfigFolder)
{
    ::setenv("XDG_CONFIG_HOME", (Config() / "deeper").c_str(), 1);
    // Two folders are missing here, the configuration folder and "deeper" inside it.
    EXPECT_NE(Set(0, SPIF_UPDATEINIFILE), 0);
    EXPECT_EQ(ReadFile(Config() / "deeper" / "system-parameters.ini"), "[Desktop]\nDragFullWindows=0\n");
    // Even the folder made on the way is for the owner alone.
    EXPECT_EQ(fs::status(Config()).permissions(), fs::perms::owner_all);
}

TEST_F(SystemParametersTest, SetWithoutUpdatingTheProfileFailsAndChangesNothing)
{
    WriteProfile("[Desktop]\nDragFullWindows=1\n");
    EXPECT_EQ(Set(0, 0), 0);
    // Announcing the change does not stand in for storing it; without SPIF_UPDATEINIFILE the call
    // fails.
    EXPECT_EQ(Set(0, SPIF_SENDCHANGE), 0);
    EXPECT_EQ(ReadFile(Profile()), "[Desktop]\nDragFullWindows=1\n");
}

TEST_F(SystemParametersTest, SetThatCannotWriteFails)
{
    WriteProfile("[Desktop]\nDragFullWindows=1\n");
    // Others may still read the file, and the folder is open to all, so the refusal must come from
    // the file's own lack of write permission.
    fs::permissions(Profile(), fs::perms::owner_read | fs::perms::others_read);
    fs::permissions(Config(), fs::perms::all);
    EXPECT_EQ(testsupport::RunInChild([] { return Set(0, SPIF_UPDATEINIFILE) == 0 ? 0 : 1; }, true), 0);
    EXPECT_EQ(ReadFile(Profile()), "[Desktop]\nDragFullWindows=1\n");
}

TEST_F(SystemParametersTest, OtherActionsAndAMissingValueFail)
{
    std::int32_t value = Untouched;
    EXPECT_EQ(SystemParametersInfoA(0, 0, &value, 0), 0);
    EXPECT_EQ(SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS + 1, 0, &value, SPIF_UPDATEINIFILE), 0);
    EXPECT_EQ(SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, nullptr, 0), 0);
    EXPECT_EQ(value, Untouched);
    // None of the failed calls may have created a profile.
    EXPECT_FALSE(fs::exists(Profile()));
}

TEST_F(SystemParametersTest, ConcurrentWritersOfTheProfileLoseNothing)
{
    // One process switches the setting to and fro while another keeps a counter in
    // the same file, as two programs sharing the desktop's profile do.
    constexpr int Rounds = 200;
    fs::create_directories(Config());
    const pid_t switcher = ::fork();
    ASSERT_GE(switcher, 0);
    if (switcher == 0) {
        for (int i = 0; i < Rounds; ++i) {
            // The last round has i = 199, so the setting ends as 1, which the final check relies
            // on.
            if (Set(i % 2, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) == 0)
                ::_exit(1);
        }
        ::_exit(0);
    }
    const ProfileFile profile(Profile().string());
    bool counted = true;
    for (int i = 0; i < Rounds; ++i) {
        // A result that tests false counts as success. The update stands before "&& counted", so
        // it runs in every round even after a failure.
        counted = !profile.Update([](ProfileDocument& document) {
            // Reading and raising the count happen inside one Update. If the other process could
            // write in between, an increment would be lost and the total would fall short of 200.
            const int count = std::stoi(document.Value("Counter", "Count").value_or("0"));
            return document.SetValue("Counter", "Count", std::to_string(count + 1));
        }) && counted;
    }
    // The child is collected before the first assertion that could leave the test early.
    int status = 0;
    ::waitpid(switcher, &status, 0);
    ASSERT_TRUE(counted);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const ProfileDocument document = profile.Read().document;
    EXPECT_EQ(document.Value("Counter", "Count"), std::to_string(Rounds));
    EXPECT_EQ(document.Value("Desktop", "DragFullWindows"), "1");
}

}  // namespace
