// An idle program takes no CPU: its loop blocks in the window system's wait, with
// no timers and no polling.
#include "VellamoreTest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace e2e {
namespace {

struct Activity {
    long cpuTicks = 0;        // user and system time of every thread
    long wakeUps = 0;         // voluntary context switches of every thread
};

Activity ActivityOf(int pid)
{
    Activity activity;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream stat(task.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The fields after the command name, which stands in parentheses.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long utime = 0;
        long stime = 0;
        for (int n = 3; n <= 15 && fields >> field; ++n) {
            if (n == 14)
                utime = std::stol(field);
            if (n == 15)
                stime = std::stol(field);
        }
        activity.cpuTicks += utime + stime;

        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                activity.wakeUps += std::stol(line.substr(line.find(':') + 1));
        }
    }
    return activity;
}

TEST_F(VellamoreTest, TakesNoCpuWhileIdle)
{
    const Copy copy = StartWithWindow();
    // Let the start-up's last repaints and the window manager's settle.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    const Activity before = ActivityOf(copy.process->pid());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const Activity after = ActivityOf(copy.process->pid());

    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    // A timer that ticked even ten times a second would wake the program thirty
    // times here; a loop that polled would take whole seconds of CPU.
    EXPECT_LE(after.cpuTicks - before.cpuTicks, ticksPerSecond / 50) << "CPU ticks in 3 idle seconds";
    EXPECT_LE(after.wakeUps - before.wakeUps, 10) << "wake-ups in 3 idle seconds";
}

}  // namespace
}  // namespace e2e
