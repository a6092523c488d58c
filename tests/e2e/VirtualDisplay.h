#pragma once

#include "ChildProcess.h"
#include "Image.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// How long a test waits for something that happens in a few milliseconds on a
// quiet machine. The sanitizer build and a busy CI machine under ctest -j are many
// times slower, and a wait ends as soon as its condition holds, so these are large.
inline constexpr std::chrono::milliseconds StartTimeout = 60s;
inline constexpr std::chrono::milliseconds ReactTimeout = 20s;

// Calls condition every interval until it holds or timeout has passed; gives
// whether it held.
bool Poll(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
    std::chrono::milliseconds interval = 20ms);

using WindowId = unsigned long;

// How far the window manager's frame reaches beyond the client area on each side.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// An X server of its own (Xvfb, 1280x1024, 24 bits, on the first free display
// number) with openbox running on it, and one Xlib connection to look at it. The
// constructor returns once the window manager has announced itself; the
// destructor ends both.
class VirtualDisplay {
public:
    // workDirectory is the servers' current directory and holds openbox's home.
    explicit VirtualDisplay(const std::filesystem::path& workDirectory);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for DISPLAY.
    const std::string& Name() const { return m_name; }

    Rect Screen() const;
    // The desktop's work area as the window manager announces it.
    Rect WorkArea() const;

    // The managed top-level windows, oldest first.
    std::vector<WindowId> Clients() const;
    std::string Title(WindowId window) const;
    std::optional<int> Pid(WindowId window) const;
    bool IsShown(WindowId window) const;
    // Waits until a managed window with this title (and, when given, of this
    // process) is shown on the screen.
    std::optional<WindowId> WaitForClient(std::string_view title, std::optional<int> pid,
        std::chrono::milliseconds timeout) const;
    std::optional<WindowId> ActiveWindow() const;
    bool WaitUntilActive(WindowId window, std::chrono::milliseconds timeout) const;

    // The client area and the frame around it, in screen coordinates. ClientArea
    // serves for any window, a menu's as well.
    Rect ClientArea(WindowId window) const;
    FrameExtents Extents(WindowId window) const;
    Rect Frame(WindowId window) const;

    // Moves the window's frame to x, y as a person dragging its title bar would
    // (the window manager does it), and waits until it is there.
    void MoveWindow(WindowId window, int x, int y) const;

    // Atom names of the window's _NET_WM_ALLOWED_ACTIONS and _NET_WM_STATE.
    std::vector<std::string> AllowedActions(WindowId window) const;
    std::vector<std::string> States(WindowId window) const;
    // The 32-bit items of any property of the window; empty when it has none.
    std::vector<unsigned long> Property(WindowId window, const std::string& name) const;
    // Asks the window manager to maximise the window, as a pager would.
    void RequestMaximise(WindowId window) const;

    // The shown children of the root window: the window manager's frames and
    // menus, and the programs' menus and popups.
    std::vector<WindowId> ShownTopLevels() const;
    // Waits for one that was not in before (a menu that opened) and gives its area.
    std::optional<Rect> WaitForNewTopLevel(const std::vector<WindowId>& before, std::chrono::milliseconds timeout) const;

    // What the screen shows in area, which is clipped to the screen.
    Image Screenshot(const Rect& area) const;

    // Real input through the XTEST extension, by xdotool. Each call returns once
    // xdotool has sent its events.
    void Xdotool(const std::vector<std::string>& arguments) const;
    void MoveMouse(int x, int y) const;
    void MouseDown() const;
    void MouseUp() const;
    void Click(int x, int y) const;
    void Key(const std::string& keys) const;

private:
    std::filesystem::path m_workDirectory;
    std::string m_name;
    std::unique_ptr<testsupport::ChildProcess> m_server;
    std::unique_ptr<testsupport::ChildProcess> m_windowManager;
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

// Finds program on PATH; the name itself when it contains a slash.
std::filesystem::path FindProgram(const std::string& program);

}  // namespace e2e
