#pragma once

#include "TestFiles.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A program started for a test, in a directory and environment of the test's
// choosing. The destructor kills it if it is still running.
class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& program, const std::filesystem::path& workingDirectory,
        const std::map<std::string, std::string>& environment, const std::vector<std::string>& arguments = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int pid() const { return m_pid; }
    // The exit code, or nullopt when the program did not end in time. A program
    // ended by a signal gives 128 + the signal's number.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    void Signal(int signal);
    // What the program wrote to standard error, once it has ended.
    std::string StandardError() const;

private:
    int m_pid = -1;
    std::optional<int> m_exitCode;
    std::filesystem::path m_stderrFile;
};

// Waits until predicate holds, checking every few milliseconds.
template <typename Predicate>
bool WaitFor(Predicate predicate, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace testsupport
