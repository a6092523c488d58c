#include "platform/qt/WindowLibrary.h"

#include "platform/qt/CloseSignalsQt.h"
#include "platform/qt/WindowBackendQt.h"
#include "platform/runtime/Runtime.h"
#include "platform/window/MessageBox.h"
#include "platform/window/NativeMessageQueue.h"
#include "platform/window/WindowBackend.h"

#include <QApplication>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

namespace {

struct Library {
    // QApplication keeps references to its argc and argv for as long as it lives.
    std::string programName;
    int argc = 1;
    char* argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> application;
    std::unique_ptr<WindowBackendQt> backend;
    std::unique_ptr<CloseSignalsQt> closeSignals;
};

std::unique_ptr<Library> g_library;

bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Whether the X display that DISPLAY names answers, as far as that can be told
// without speaking X: a display on this machine (":0", ":0.1") has its server's
// socket; a display elsewhere is left to Qt to reach. Without this check Qt
// would abort the process with a message that blames its own installation.
bool XDisplayAnswers(std::string& reason)
{
    const std::string_view display = std::getenv("DISPLAY");
    if (display.empty() || display.front() != ':')
        return true;
    const std::string number(display.substr(1, display.find('.') - 1));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return true;
    const std::string path = "/tmp/.X11-unix/X" + number;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    bool answers = false;
    // The server listens on the abstract name too, where the socket file may be
    // missing; both are tried, as the X library does.
    for (const bool abstract : {true, false}) {
        const std::size_t offset = abstract ? 1 : 0;
        path.copy(address.sun_path + offset, sizeof(address.sun_path) - 1 - offset);
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
            answers = true;
            break;
        }
        address = sockaddr_un{};
        address.sun_family = AF_UNIX;
    }
    ::close(fd);
    if (!answers)
        reason = "There is no display to open the window on: no X server answers on the display \"" +
                 std::string(display) +
                 "\" that DISPLAY names. Start the program in a running graphical session, or set "
                 "QT_QPA_PLATFORM=offscreen to run it without a screen.";
    return answers;
}

// Whether Qt's platform plugin `name` (as QT_QPA_PLATFORM names it, options after
// a colon) could open a window here.
bool PlatformCanStart(std::string_view name)
{
    name = name.substr(0, name.find(':'));
    if (name == "xcb")
        return IsSet("DISPLAY");
    if (name.substr(0, 7) == "wayland")
        return IsSet("WAYLAND_DISPLAY");
    // offscreen, minimal, vnc, eglfs, ...: they need no display server, or Qt
    // knows best what they need.
    return !name.empty();
}

}  // namespace

bool WindowLibraryCanStart(std::string& reason)
{
    if (IsSet("QT_QPA_PLATFORM")) {
        const std::string_view platforms = std::getenv("QT_QPA_PLATFORM");
        for (std::size_t start = 0; start <= platforms.size();) {
            const std::size_t end = std::min(platforms.find(';', start), platforms.size());
            if (PlatformCanStart(platforms.substr(start, end - start)))
                return true;
            start = end + 1;
        }
        reason = "There is no display to open the window on: QT_QPA_PLATFORM is \"" + std::string(platforms) +
                 "\", but DISPLAY and WAYLAND_DISPLAY are not set. Start the program in a graphical session, "
                 "or set QT_QPA_PLATFORM=offscreen to run it without a screen.";
        return false;
    }
    if (IsSet("WAYLAND_DISPLAY"))
        return true;
    if (IsSet("DISPLAY"))
        return XDisplayAnswers(reason);
    reason = "There is no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set. "
             "Start the program in a graphical session, or set QT_QPA_PLATFORM=offscreen to run it without a screen.";
    return false;
}

void WindowLibrarySetUp()
{
    if (g_library)
        return;
    auto library = std::make_unique<Library>();
    library->programName = program_invocation_short_name;
    library->argv[0] = library->programName.data();
    library->application = std::make_unique<QApplication>(library->argc, library->argv);
    // The runtime decides when windows go; the application object outlives them all.
    QApplication::setQuitOnLastWindowClosed(false);
    library->backend = std::make_unique<WindowBackendQt>();
    SetWindowBackend(library->backend.get());
    // The box is modal: the process ends only once the user has read it.
    SetRuntimeErrorReporter([](std::string_view report) { Message(report, "Runtime error", MessageIcon::Error); });
    library->closeSignals = std::make_unique<CloseSignalsQt>();
    g_library = std::move(library);
}

void WindowLibraryTearDown()
{
    if (!g_library)
        return;
    g_library->closeSignals.reset();
    SetRuntimeErrorReporter(nullptr);
    CloseEveryWindow();
    NativeInput().Clear();
    SetWindowBackend(nullptr);
    g_library->backend.reset();
    g_library->application.reset();
    g_library.reset();
}

}  // namespace platform
