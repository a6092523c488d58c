/*
 * Runs Open and Close against real files and compares both the entries read and the bytes left on
 * disk. Each table row prepares a work directory, lets a child process do the opening and closing,
 * takes the entries back through a pipe and then inspects the file. A child is used because the
 * run changes the current directory and may need fewer rights than the test has. One test outside
 * the table covers a storage kind that opens nothing.
 */
#include "TestFiles.h"

#include "platform/classlib/SettingsFile.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using platform::SettingsFile;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace fs = std::filesystem;

namespace {

// What stands around the run of the program: the rights on its settings file and
// current directory, or a current directory that is removed between Open and Close
// (the file taken out of it first).
enum class Around { Writable, ReadOnlyFile, ReadOnlyDirectory, VanishedDirectory };

// One row of the table: the file before the run, its surroundings, the entries Open must give and
// the file after Close. An absent optional means that no file exists, which is not the same as an
// empty file.
struct SettingsCase {
    const char* name;
    std::optional<std::string> before;  // none: no file
    Around around;
    std::vector<std::string> sectors;   // "FAMILY|ITEM|TYPE" as Open read them
    std::optional<std::string> after;   // none: no file
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// object's raw bytes.
void PrintTo(const SettingsCase& settingsCase, std::ostream* out)
{
    *out << settingsCase.name;
}

// The lines end in a bare \n here, while Full and some other rows use \r\n, so the table covers
// both line ends.
std::string Section(std::string_view lines)
{
    return "[__Dont_Touch_Me__]\n" + std::string(lines);
}

class SettingsFileTest : public testing::TestWithParam<SettingsCase> {
protected:
    fs::path Work() const { return m_root.path() / "work"; }
    fs::path Kept() const { return m_root.path() / "kept.INI"; }

    // Opens and closes ".\Vellamore.INI" in the work directory, in a child process
    // with a user's rights, and gives back the entries that Open read.
    std::vector<std::string> RunProgram(Around around) const
    {
        // The array hides the function of the same name, hence the leading colons in the call
        // below.
        int pipe[2];
        EXPECT_EQ(::pipe(pipe), 0);
        // Root is not held back by permission bits, so under root the read-only rows would prove
        // nothing without an unprivileged child.
        const bool unprivileged = around != Around::Writable;
        const int exitCode = testsupport::RunInChild(
            [&] {
                ::close(pipe[0]);
                // The settings path is relative, so the directory must be changed before Open. The
                // values 2, 3 and 4 tell in the exit code which step failed.
                if (::chdir(Work().c_str()) != 0)
                    return 2;
                SettingsFile settings;
                settings.Open(".\\Vellamore.INI", platform::NamedProfileFile, 0);
                std::string read;
                // Each entry becomes one line with its three fields parted by bars: Sectors_1=a,b
                // gives a|b| because the third field is empty.
                for (const auto& entry : settings.SECTORS)
                    read += entry.FAMILY + "|" + entry.ITEM + "|" + entry.TYPE + "\n";
                // The parent starts reading only after the child has ended, so the whole text must
                // fit in the pipe's buffer. The longest in the table is 20 bytes, five entries
                // such as a||.
                if (::write(pipe[1], read.data(), read.size()) != static_cast<ssize_t>(read.size()))
                    return 3;
                // The file is moved out first because rmdir removes only an empty directory. Close
                // then runs with a current directory that no longer exists.
                if (around == Around::VanishedDirectory
                    && (::rename("Vellamore.INI", Kept().c_str()) != 0 || ::rmdir(Work().c_str()) != 0))
                    return 4;
                settings.Close();
                return 0;
            },
            unprivileged);
        ::close(pipe[1]);
        EXPECT_EQ(exitCode, 0);

        std::vector<std::string> sectors;
        std::string line;
        char c = 0;
        // The read reports the end only when no write end is open, so the parent closes its own
        // copy before this loop; otherwise it would wait for ever.
        while (::read(pipe[0], &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            // A line is kept only when its newline arrives, which the child writes after every
            // entry.
            sectors.push_back(line);
            line.clear();
        }
        ::close(pipe[0]);
        return sectors;
    }

    // An unprivileged child must be able to pass through this directory to reach the work
    // directory, and in the vanished case to create and remove names in it.
    testsupport::TemporaryDirectory m_root{testsupport::TemporaryDirectory::Access::Everyone};
};

TEST_P(SettingsFileTest, OpenReadsTheEntriesAndCloseWritesThemBack)
{
    const SettingsCase& c = GetParam();
    fs::create_directory(Work());
    // The umask can take rights away when the directory is created, so full rights are set in a
    // second step.
    fs::permissions(Work(), fs::perms::all);
    const fs::path file = Work() / "Vellamore.INI";
    if (c.before) {
        WriteFile(file, *c.before);
        fs::permissions(file, fs::perms::all);
    }
    if (c.around == Around::ReadOnlyFile)
        fs::permissions(file, fs::perms::owner_read | fs::perms::others_read);
    // Reading and searching stay allowed, so the file can still be found and opened, but no name
    // can be created, renamed or removed in the directory. This comes after the file has been
    // written, which needs those rights.
    if (c.around == Around::ReadOnlyDirectory)
        fs::permissions(Work(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read
            | fs::perms::others_exec);

    EXPECT_EQ(RunProgram(c.around), c.sectors);

    const fs::path written = c.around == Around::VanishedDirectory ? Kept() : file;
    if (c.after) {
        EXPECT_EQ(ReadFile(written), *c.after);
    } else {
        EXPECT_FALSE(fs::exists(written));
    }
    if (c.around == Around::VanishedDirectory) {
        EXPECT_FALSE(fs::exists(Work()));
    }
}

// The comment, the spaces around the equals sign, the \r\n ends and the neighbouring sections are
// there to be found again byte for byte.
const std::string Full = "; Vellamore\r\n[Window]\r\nX = 10\r\n\r\n[__Dont_Touch_Me__]\r\nSectors=2\r\n"
                         "Sectors_1=a,b,c\r\nSectors_2=d,e,f\r\n\r\n[Other]\r\nY=1\r\n";

// The written count follows the entries read: -3 and abc read none and become 0. With 2000000000
// the highest entry key is Sectors_3, so three entries are read; the absent Sectors_2 reads as ||
// and is added at the end, while Sectors_03 is left alone. Entries with too few fields gain
// commas, a,b becoming a,b, on writing. The read-only and vanished rows start from a,b for that
// reason: a write that got through would show as a third comma.
INSTANTIATE_TEST_SUITE_P(Files, SettingsFileTest,
    testing::Values(
        SettingsCase{"FreshDirectoryGetsTheSectionWithNoEntries", std::nullopt, Around::Writable, {},
            Section("Sectors=0\n")},
        SettingsCase{"EntriesComeBackWithEveryOtherByte", Full, Around::Writable, {"a|b|c", "d|e|f"}, Full},
        SettingsCase{"MissingSectionIsAddedAtTheEnd", "[Other]\r\nY=1\r\n", Around::Writable, {},
            "[Other]\r\nY=1\r\n[__Dont_Touch_Me__]\r\nSectors=0\r\n"},
        SettingsCase{"FewerThanThreeFieldsAreFilledUp", Section("Sectors=2\nSectors_1=a,b\nSectors_2=a\n"),
            Around::Writable, {"a|b|", "a||"}, Section("Sectors=2\nSectors_1=a,b,\nSectors_2=a,,\n")},
        SettingsCase{"FieldsAfterTheThirdAreDropped", Section("Sectors=1\nSectors_1=a,b,c,d\n"), Around::Writable,
            {"a|b|c"}, Section("Sectors=1\nSectors_1=a,b,c\n")},
        SettingsCase{"QuotedValuesAreReadWithoutTheirQuotes", Section("Sectors = \"1\"\nSectors_1 = ' a,b,c '\n"),
            Around::Writable, {" a|b|c "}, Section("Sectors = \"1\"\nSectors_1 = ' a,b,c '\n")},
        SettingsCase{"NamesIgnoreCase", "[__DONT_TOUCH_ME__]\nSECTORS=1\nsectors_1=a,b,c\n", Around::Writable,
            {"a|b|c"}, "[__DONT_TOUCH_ME__]\nSECTORS=1\nsectors_1=a,b,c\n"},
        SettingsCase{"CountBelowTheKeysReadsOnlyThatMany", Section("Sectors=1\nSectors_1=a,b,c\nSectors_2=d,e,f\n"),
            Around::Writable, {"a|b|c"}, Section("Sectors=1\nSectors_1=a,b,c\nSectors_2=d,e,f\n")},
        SettingsCase{"CountCoveredByTheKeysReadsThemAll",
            Section("Sectors=5\nSectors_1=a,,\nSectors_2=b,,\nSectors_3=c,,\nSectors_4=d,,\nSectors_5=e,,\n"),
            Around::Writable, {"a||", "b||", "c||", "d||", "e||"},
            Section("Sectors=5\nSectors_1=a,,\nSectors_2=b,,\nSectors_3=c,,\nSectors_4=d,,\nSectors_5=e,,\n")},
        SettingsCase{"NegativeCountReadsNoEntryAndKeepsTheKeys", Section("Sectors=-3\nSectors_1=a,b,c\n"),
            Around::Writable, {}, Section("Sectors=0\nSectors_1=a,b,c\n")},
        SettingsCase{"CountThatIsNoNumberReadsNoEntry", Section("Sectors=abc\nSectors_1=a,b,c\n"), Around::Writable,
            {}, Section("Sectors=0\nSectors_1=a,b,c\n")},
        SettingsCase{"HugeCountStopsAtTheLastEntryKey",
            Section("Sectors=2000000000\nSectors_1=a,b,c\nSectors_3=g,h,i\nSectors_03=x,y,z\n"), Around::Writable,
            {"a|b|c", "||", "g|h|i"},
            Section("Sectors=3\nSectors_1=a,b,c\nSectors_3=g,h,i\nSectors_03=x,y,z\nSectors_2=,,\n")},
        SettingsCase{"ReadOnlyFileIsLeftAsItWas", Section("Sectors=1\nSectors_1=a,b\n"), Around::ReadOnlyFile,
            {"a|b|"}, Section("Sectors=1\nSectors_1=a,b\n")},
        SettingsCase{"ReadOnlyDirectoryKeepsItsFile", Section("Sectors=1\nSectors_1=a,b\n"),
            Around::ReadOnlyDirectory, {"a|b|"}, Section("Sectors=1\nSectors_1=a,b\n")},
        SettingsCase{"ReadOnlyDirectoryGetsNoFile", std::nullopt, Around::ReadOnlyDirectory, {}, std::nullopt},
        SettingsCase{"VanishedDirectoryLosesNothing", Section("Sectors=1\nSectors_1=a,b\n"),
            Around::VanishedDirectory, {"a|b|"}, Section("Sectors=1\nSectors_1=a,b\n")}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

TEST(SettingsFileKindsTest, OtherStorageKindsOpenNothing)
{
    SettingsFile settings;
    // Any kind other than the named profile file will do here. The Close that follows a refused
    // Open must not create the file either.
    EXPECT_FALSE(settings.Open("unused.ini", platform::NamedProfileFile + 1, 0));
    settings.Close();
    EXPECT_FALSE(fs::exists("unused.ini"));
}

}  // namespace
