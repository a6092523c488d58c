/*
 * Runs ProfileFile against real files in a temporary folder, to check what a read or update does
 * to the disk. Most tests go through SetA, which has Update read the file, change the document in
 * a callback and write it back. Cases that depend on access rights run in a child process, whose
 * result of 1 means that the expected error was reported. The last test lets two processes update
 * one file together.
 */
#include "TestFiles.h"

#include "platform/profile/ProfileFile.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using platform::ProfileDocument;
using platform::ProfileFile;
using testsupport::ReadFile;
using testsupport::RunInChild;
using testsupport::WriteFile;

namespace fs = std::filesystem;

namespace {

class ProfileFileTest : public testing::Test {
protected:
    fs::path Path(const char* name) const { return m_directory.path() / name; }
    ProfileFile File(const char* name) const { return ProfileFile(Path(name).string()); }

    // The returned error code converts to true on failure, so ASSERT_FALSE around a call to this
    // means that the update worked.
    static std::error_code SetA(const ProfileFile& file, const char* value)
    {
        return file.Update([value](ProfileDocument& document) { return document.SetValue("S", "A", value); });
    }

    // GoogleTest builds a new fixture for each test, so no test sees another's files.
    testsupport::TemporaryDirectory m_directory{testsupport::TemporaryDirectory::Access::Everyone};
};

TEST_F(ProfileFileTest, MissingFileReadsEmptyWithoutError)
{
    const platform::ProfileRead read = File("missing.ini").Read();
    // A missing file counts as an empty document and not as an error, which is what lets an update
    // create it.
    EXPECT_FALSE(read.error);
    EXPECT_EQ(read.document.Text(), "");
}

TEST_F(ProfileFileTest, FolderInPlaceOfTheFileFailsToReadAndToWrite)
{
    fs::create_directory(Path("folder.ini"));
    EXPECT_TRUE(File("folder.ini").Read().error);
    EXPECT_TRUE(SetA(File("folder.ini"), "1"));
}

TEST_F(ProfileFileTest, UpdateCreatesTheFileAndKeepsWhatElseItHolds)
{
    ASSERT_FALSE(SetA(File("a.ini"), "1"));
    EXPECT_EQ(ReadFile(Path("a.ini")), "[S]\nA=1\n");

    WriteFile(Path("b.ini"), "; kept\r\n[T]\r\nB = 2 \r\n\r\n[S]\r\nA=0\r\n");
    ASSERT_FALSE(SetA(File("b.ini"), "1"));
    EXPECT_EQ(ReadFile(Path("b.ini")), "; kept\r\n[T]\r\nB = 2 \r\n\r\n[S]\r\nA=1\r\n");
}

TEST_F(ProfileFileTest, BackslashesSeparateTheFolders)
{
    fs::create_directory(Path("sub"));
    // Joined by hand, because the path operator would insert a slash. On POSIX systems a backslash
    // is an ordinary character in a file name, so ProfileFile has to translate it to reach the
    // folder.
    const ProfileFile file((m_directory.path().string() + "\\sub\\c.ini"));
    ASSERT_FALSE(SetA(file, "1"));
    EXPECT_EQ(ReadFile(Path("sub") / "c.ini"), "[S]\nA=1\n");
}

TEST_F(ProfileFileTest, WriteKeepsThePermissionsAndLeavesNoOtherFile)
{
    WriteFile(Path("p.ini"), "[S]\nA=0\n");
    fs::permissions(Path("p.ini"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_FALSE(SetA(File("p.ini"), "1"));
    EXPECT_EQ(fs::status(Path("p.ini")).permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Listing the folder would reveal a temporary or lock file left over from the write.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_directory.path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"p.ini"}));
}

TEST_F(ProfileFileTest, WriteThroughASymbolicLinkKeepsTheLink)
{
    WriteFile(Path("real.ini"), "[S]\nA=0\n");
    fs::create_symlink(Path("real.ini"), Path("link.ini"));
    ASSERT_FALSE(SetA(File("link.ini"), "1"));
    // Replacing the path itself would turn the link into a regular file and leave real.ini at A=0.
    EXPECT_TRUE(fs::is_symlink(Path("link.ini")));
    EXPECT_EQ(ReadFile(Path("real.ini")), "[S]\nA=1\n");
}

TEST_F(ProfileFileTest, ReadOnlyFileIsNeverReplaced)
{
    WriteFile(Path("ro.ini"), "[S]\nA=0\n");
    // Renaming a new file over an old one needs write permission on the folder, not on the file,
    // so the file's own read-only mode has to be respected explicitly.
    fs::permissions(Path("ro.ini"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const ProfileFile file = File("ro.ini");
    EXPECT_EQ(RunInChild([&] { return SetA(file, "1") ? 1 : 0; }, true), 1);
    EXPECT_EQ(ReadFile(Path("ro.ini")), "[S]\nA=0\n");
}

TEST_F(ProfileFileTest, ReadOnlyFolderFailsTheWriteAndLeavesNothingBehind)
{
    fs::create_directory(Path("ro"));
    WriteFile(Path("ro") / "d.ini", "[S]\nA=0\n");
    // The file itself is open to everyone, so it is the folder's mode that makes the write fail.
    fs::permissions(Path("ro") / "d.ini", fs::perms::all);
    fs::permissions(Path("ro"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read
        | fs::perms::others_exec);
    const ProfileFile file((Path("ro") / "d.ini").string());
    EXPECT_EQ(RunInChild([&] { return file.Write(ProfileDocument::Parse("[S]\nA=1\n")) ? 1 : 0; }, true), 1);
    EXPECT_EQ(ReadFile(Path("ro") / "d.ini"), "[S]\nA=0\n");
    // One entry means that d.ini is alone and the failed write left no partial file.
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("ro")), fs::directory_iterator()), 1);
}

TEST_F(ProfileFileTest, UnreadableFileFailsTheUpdateAndKeepsItsText)
{
    WriteFile(Path("u.ini"), "[S]\nA=0\n");
    // Writable but not readable: an update that took the failed read for an empty file would wipe
    // out the existing entries.
    fs::permissions(Path("u.ini"), fs::perms::owner_write | fs::perms::others_write);
    const ProfileFile file = File("u.ini");
    // The conditional applies to the whole condition, so 1 requires both the read and the update
    // to fail.
    EXPECT_EQ(RunInChild([&] { return file.Read().error && SetA(file, "1") ? 1 : 0; }, true), 1);
    // The owner gets read access back so that the check below can open the file.
    fs::permissions(Path("u.ini"), fs::perms::owner_read);
    EXPECT_EQ(ReadFile(Path("u.ini")), "[S]\nA=0\n");
}

TEST_F(ProfileFileTest, UpdatesFromTwoProcessesAtOnceLoseNothing)
{
    constexpr int Rounds = 200;
    const ProfileFile file = File("count.ini");
    const auto countUp = [&](const char* key) {
        for (int i = 0; i < Rounds; ++i) {
            // Both counters are read from the document passed in and written in the same callback.
            // If Update let the other process in between its read and its write, both could read 7
            // and both store 8, losing one count.
            const std::error_code error = file.Update([key](ProfileDocument& document) {
                const int count = std::stoi(document.Value("Counts", "Both").value_or("0"));
                const int own = std::stoi(document.Value("Counts", key).value_or("0"));
                return document.SetValue("Counts", "Both", std::to_string(count + 1))
                    && document.SetValue("Counts", key, std::to_string(own + 1));
            });
            if (error)
                return 1;
        }
        return 0;
    };
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    // The child leaves through _exit so that it runs neither the fixture's destructor, which
    // belongs to the parent, nor the remaining tests.
    if (other == 0)
        ::_exit(countUp("Other"));
    const int mine = countUp("Mine");
    int status = 0;
    ::waitpid(other, &status, 0);
    // Checked only after waitpid, so that a failure here does not leave the child running.
    ASSERT_EQ(mine, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const ProfileDocument document = file.Read().document;
    // With 200 rounds each the shared counter must reach 400; the separate counters show whose
    // updates were lost if it does not.
    EXPECT_EQ(document.Value("Counts", "Both"), std::to_string(2 * Rounds));
    EXPECT_EQ(document.Value("Counts", "Mine"), std::to_string(Rounds));
    EXPECT_EQ(document.Value("Counts", "Other"), std::to_string(Rounds));
}

}  // namespace
