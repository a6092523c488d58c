// A window module for the spine test program: its Main writes down what the
// program's start-up left for the window, and can hold the "window" open until
// the test lets it go, the way the real window stays open until it is closed.
#include "Vellamore.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Threads.h"
#include "platform/sysparams/SystemParameters.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

void Main()
{
    using namespace platform;

    std::int32_t drag = -1;
    const bool read = SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &drag, 0) != 0;

    // The report goes beside the test's files, not into the current directory,
    // which a test may have made read-only or removed.
    const std::filesystem::path dir = std::getenv("SPINE_REPORT_DIR");
    std::ofstream report(dir / "main-report.txt");
    report << "RequestCode=" << int{ThreadInstance(RequestCode)} << '\n'
           << "ResponseCode=" << int{ThreadInstance(ResponseCode)} << '\n'
           << "NavigationRequest=" << ThreadInstance(NavigationRequest) << '\n'
           << "DragFullWindows=" << (read ? std::to_string(drag) : "unreadable") << '\n'
           << "SettingsFileExists=" << std::filesystem::exists("Vellamore.INI") << '\n'
           << "ThreadNumber=" << ThreadNumber() << '\n';
    report.close();

    const char* hold = std::getenv("SPINE_HOLD_UNTIL");
    if (hold == nullptr)
        return;
    std::ofstream(dir / "main-open.txt").close();
    while (!std::filesystem::exists(hold))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

platform::ModuleRecord WindowModuleRecord()
{
    return {"Vella001", 5, nullptr, nullptr, nullptr, nullptr};
}
