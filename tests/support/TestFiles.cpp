/*
 * Gives tests scratch folders, whole-file reading and writing, and a way to run a function in a
 * forked child. The folder's clean-up ignores errors, because a destructor must not throw, while
 * failed set-up and writing throw.
 */
#include "TestFiles.h"

#include <grp.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace testsupport {

TemporaryDirectory::TemporaryDirectory(Access access)
{
    std::string text = (std::filesystem::temp_directory_path() / "vellamore-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so text holds the real name only afterwards.
    if (::mkdtemp(text.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    m_path = text;
    if (access == Access::Everyone)
        std::filesystem::permissions(m_path, std::filesystem::perms::all);
}

TemporaryDirectory::~TemporaryDirectory()
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    // A test may have left a folder read-only; give the rights back first.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    // A folder gets its rights back before increment steps into it; otherwise an unreadable one
    // could not be listed or emptied.
    for (auto it = fs::recursive_directory_iterator(m_path, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string, just like an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, std::string_view contents)
{
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << contents;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

int RunInChild(const std::function<int()>& action, bool unprivileged)
{
    const pid_t child = ::fork();
    if (child < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        // Groups and gid go before the uid, as the process loses the right to change them once it
        // is no longer root.
        if (unprivileged && ::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            ::_exit(ChildCouldNotDropRights);
        ::_exit(action());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Only the low eight bits of action's result survive: 256 arrives as 0 and -1 as 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
