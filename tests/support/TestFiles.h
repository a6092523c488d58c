#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Files, folders and child processes for the tests.
namespace testsupport {

// A fresh folder under the system's temporary folder, removed with all it holds at
// the end, even where a test has taken the rights away.
class TemporaryDirectory {
public:
    enum class Access {
        Owner,
        // Any user may work in it: for the cases that run as "nobody".
        Everyone,
    };

    explicit TemporaryDirectory(Access access = Access::Owner);
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::string ReadFile(const std::filesystem::path& file);
// Writes the file whole, making its folders as needed; throws when it cannot.
void WriteFile(const std::filesystem::path& file, std::string_view contents);

// The user the permission cases run as when the tests run as root, who may write
// anything.
inline constexpr uid_t Nobody = 65534;
inline constexpr int ChildCouldNotDropRights = 125;

// Runs action in a child process and gives its exit code, or -1 when it did not
// exit. With unprivileged set, a child of root runs as "nobody", so that file
// permissions bind it as they bind a user.
int RunInChild(const std::function<int()>& action, bool unprivileged = false);

}  // namespace testsupport
