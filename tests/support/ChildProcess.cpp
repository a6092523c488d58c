/*
 * Starts a program with fork and execve, sends its standard error to a temporary file and collects
 * its exit status by polling. The constructor returns once fork succeeds, so a failed chdir or
 * exec shows up later, as exit code 126 or 127 from Wait. A set m_exitCode also means the child
 * has been reaped: from then on Signal and the destructor leave the pid alone, since the system
 * may give it to another process.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

extern char** environ;

namespace testsupport {

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::filesystem::path& workingDirectory,
    const std::map<std::string, std::string>& environment, const std::vector<std::string>& arguments)
{
    // Everything the child needs is prepared before fork: after it only
    // async-signal-safe calls are allowed.
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Only the first equals sign splits, so "A=b=c" gives key "A" and value "b=c".
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // Applied last so the caller's values win: an inherited LANG=C and a given LANG=de leave
    // LANG=de.
    for (const auto& [key, value] : environment)
        merged[key] = value;
    std::vector<std::string> envText;
    for (const auto& [key, value] : merged)
        envText.push_back(key + "=" + value);
    std::vector<char*> envp;
    // The pointers lead into envText's strings, so envText must not change before execve.
    for (auto& text : envText)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    std::string programText = program.string();
    std::vector<std::string> argText{programText};
    argText.insert(argText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : argText)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    char stderrTemplate[] = "/tmp/child-stderr-XXXXXX";
    const int stderrFd = mkstemp(stderrTemplate);
    if (stderrFd < 0)
        throw std::system_error(errno, std::generic_category(), "mkstemp");
    m_stderrFile = stderrTemplate;
    const std::string directory = workingDirectory.string();

    m_pid = fork();
    if (m_pid < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    // The child leaves through _exit, which skips the exit handlers and stream buffers copied from
    // the parent.
    if (m_pid == 0) {
        dup2(stderrFd, STDERR_FILENO);
        if (chdir(directory.c_str()) != 0)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(stderrFd);
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0 && !m_exitCode) {
        // SIGKILL cannot be caught, so the blocking waitpid that reaps the child comes to an end.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove(m_stderrFile, ignored);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout)
{
    if (m_exitCode)
        return m_exitCode;
    const bool ended = WaitFor(
        [this] {
            int status = 0;
            // WNOHANG gives 0 while the child runs, which makes WaitFor poll again. A child ended
            // by SIGKILL (9) yields 137.
            if (waitpid(m_pid, &status, WNOHANG) != m_pid)
                return false;
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        },
        timeout);
    return ended ? m_exitCode : std::nullopt;
}

void ChildProcess::Signal(int signal)
{
    if (!m_exitCode)
        kill(m_pid, signal);
}

std::string ChildProcess::StandardError() const
{
    return ReadFile(m_stderrFile);
}

}  // namespace testsupport
