/*
 * Runs a private X server with a window manager on it, so that tests can drive a real program with
 * real input and read back what the screen shows. Xvfb starts first and reports its display number
 * through a pipe; the Xlib connection opens on that number, and openbox starts last. Window
 * queries go through that one connection, while mouse and keyboard input goes out through xdotool
 * processes. Since the server, the window manager and the programs act on their own time, Poll
 * turns repeated queries into waits with a deadline.
 */
#include "VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Windows come and go under the tests' feet (a popup closes between a query and
// the next); Xlib's default handler would end the test process for that.
int IgnoreXError(::Display*, XErrorEvent*)
{
    // Returning lets the failed Xlib call come back to its caller, which sees a zero status or
    // null data and treats the window as gone.
    return 0;
}

// Collects text until a newline arrives, because one read may deliver only part of the number: "1"
// and then "02\n" give 102. The time left is worked out anew on each round, so several short reads
// together still keep to the one deadline.
int ReadDisplayNumber(int fd, std::chrono::milliseconds timeout)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw std::runtime_error("Xvfb did not report its display number within the time allowed");
        pollfd p{fd, POLLIN, 0};
        // A timeout and an interrupted poll both go back to the top, where the deadline decides
        // whether to go on.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[32];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Zero bytes means that no write end of the pipe is open any longer. This tells of an
        // early death of Xvfb only because the constructor closes its own write end before it
        // calls here.
        if (n <= 0)
            throw std::runtime_error("Xvfb ended before it reported its display number");
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return std::stoi(text);
}

}  // namespace

// The condition is tested before the clock, so it runs at least once even with a timeout of 0ms,
// which MenuStaysOpen uses for an immediate look. The wait may overrun the timeout by about one
// interval, as the clock is not read during the sleep. An exception from the condition ends the
// wait and reaches the caller.
bool Poll(const std::function<bool()>& condition, std::chrono::milliseconds timeout, std::chrono::milliseconds interval)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

fs::path FindProgram(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    // The fixed list stands in only when PATH is unset; a PATH that is set but empty yields no
    // directories and ends in the exception.
    std::istringstream dirs(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0)
            return fs::path(dir) / program;
    throw std::runtime_error(program + " is not installed (not found on PATH); install it to run these tests");
}

// Owns the Xlib connection and keeps the root window beside it, as the desktop-wide properties are
// read from the root. The read helpers report a vanished window or a missing property as an empty
// result, so callers check for emptiness instead of catching errors.
struct VirtualDisplay::Connection {
    ::Display* display = nullptr;
    ::Window root = 0;

    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    // False makes the server create an atom that does not exist yet, so a name nobody has used
    // still gives a valid atom, and reading that property simply finds nothing.
    Atom Intern(const char* name) const { return XInternAtom(display, name, False); }

    // The property's items, each widened to unsigned long as Xlib gives 32-bit
    // items; empty when the window or the property is gone.
    std::vector<unsigned long> Items(::Window window, const char* name, Atom type) const
    {
        Atom actualType = 0;
        int actualFormat = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> items;
        // The length of 4096 counts 32-bit units, so up to 16384 bytes are read and a longer
        // property is cut there. The False after it leaves the property in place. When the
        // property has another type than the one asked for, the call still succeeds but gives a
        // count of 0.
        if (XGetWindowProperty(display, window, Intern(name), 0, 4096, False, type, &actualType, &actualFormat, &count,
                &after, &data)
                == Success
            && data != nullptr) {
            if (actualFormat == 32) {
                const auto* values = reinterpret_cast<const unsigned long*>(data);
                items.assign(values, values + count);
            }
            // Xlib allocated the data, so it is freed even when its format was not the wanted one.
            XFree(data);
        }
        return items;
    }

    // The counterpart of Items for properties of 8-bit items: count is then a number of bytes, and
    // the text is taken by that length, not up to a terminating zero.
    std::string Text(::Window window, const char* name, Atom type) const
    {
        Atom actualType = 0;
        int actualFormat = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(display, window, Intern(name), 0, 4096, False, type, &actualType, &actualFormat, &count,
                &after, &data)
                == Success
            && data != nullptr) {
            if (actualFormat == 8)
                text.assign(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
        return text;
    }

    std::vector<std::string> AtomNames(::Window window, const char* name) const
    {
        std::vector<std::string> names;
        for (unsigned long atom : Items(window, name, XA_ATOM)) {
            char* text = XGetAtomName(display, atom);
            if (text != nullptr) {
                names.emplace_back(text);
                XFree(text);
            }
        }
        return names;
    }

    // The root's property names a helper window, and that window must carry the same property
    // naming itself. Checking both ends rejects a root property left behind by a window manager
    // that is gone, whose helper window no longer answers.
    bool WindowManagerRunning() const
    {
        const auto check = Items(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        if (check.empty())
            return false;
        const auto self = Items(check.front(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        return !self.empty() && self.front() == check.front();
    }
};

// The order of the steps is fixed: the display number is needed to connect, and the connection is
// needed to see openbox announce itself.
VirtualDisplay::VirtualDisplay(const fs::path& workDirectory) : m_workDirectory(workDirectory)
{
    fs::create_directories(m_workDirectory);

    // Xvfb picks the first free display number itself and writes it to this pipe
    // once it accepts connections, so parallel tests never race for a number.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        throw std::runtime_error("cannot make a pipe for Xvfb's display number");
    try {
        m_server = std::make_unique<testsupport::ChildProcess>(FindProgram("Xvfb"), m_workDirectory,
            std::map<std::string, std::string>{},
            std::vector<std::string>{"-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x1024x24",
                "-nolisten", "tcp", "-noreset"});
    } catch (...) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        throw;
    }
    ::close(pipeFds[1]);
    // With the parent's write end closed, the read end is the only descriptor left to look after,
    // and both ways out of the read below close it.
    int number = -1;
    try {
        number = ReadDisplayNumber(pipeFds[0], StartTimeout);
    } catch (const std::exception& error) {
        ::close(pipeFds[0]);
        throw std::runtime_error(std::string(error.what()) + "; Xvfb said: " + m_server->StandardError());
    }
    ::close(pipeFds[0]);
    m_name = ":" + std::to_string(number);

    // The handler belongs to the whole process, not to one connection, so it covers other Xlib use
    // in the test process too.
    XSetErrorHandler(IgnoreXError);
    // The Connection exists before the display is opened; its destructor checks for null, so a
    // failed open needs no cleanup of its own.
    m_connection = std::make_unique<Connection>();
    m_connection->display = XOpenDisplay(m_name.c_str());
    if (m_connection->display == nullptr)
        throw std::runtime_error("cannot connect to the test's X server " + m_name);
    m_connection->root = DefaultRootWindow(m_connection->display);

    // HOME and XDG_CONFIG_HOME both point below the work directory, which keeps the user's own
    // openbox files out of the test.
    const fs::path home = m_workDirectory / "openbox-home";
    fs::create_directories(home);
    m_windowManager = std::make_unique<testsupport::ChildProcess>(FindProgram("openbox"), home,
        std::map<std::string, std::string>{{"DISPLAY", m_name}, {"HOME", home.string()},
            {"XDG_CONFIG_HOME", (home / ".config").string()}},
        std::vector<std::string>{"--config-file", E2E_OPENBOX_RC});
    if (!Poll([this] { return m_connection->WindowManagerRunning(); }, StartTimeout))
        throw std::runtime_error("openbox did not come up on " + m_name + "; it said: "
            + m_windowManager->StandardError());

    // Windows without a position of their own open under the pointer; parked in the
    // corner, it shows which windows place themselves.
    MoveMouse(5, 5);
}

// Takes things down in the reverse order of their start. The Xlib connection must go while the
// server still runs, because an Xlib call on a broken connection ends the process by default.
VirtualDisplay::~VirtualDisplay()
{
    m_connection.reset();
    // Ending the window manager first lets it go without complaining that the
    // server went away.
    if (m_windowManager) {
        m_windowManager->Signal(SIGTERM);
        // SIGTERM gets five seconds to work; SIGKILL follows only when the process is still there
        // after that, and the second Wait gives it time to end.
        if (!m_windowManager->Wait(5s))
            m_windowManager->Signal(SIGKILL);
        m_windowManager->Wait(5s);
    }
    if (m_server) {
        m_server->Signal(SIGTERM);
        if (!m_server->Wait(5s))
            m_server->Signal(SIGKILL);
        m_server->Wait(5s);
    }
}

Rect VirtualDisplay::Screen() const
{
    ::Display* d = m_connection->display;
    return {0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
}

Rect VirtualDisplay::WorkArea() const
{
    const auto area = m_connection->Items(m_connection->root, "_NET_WORKAREA", XA_CARDINAL);
    // The property holds four numbers for each desktop, so the first four describe the first
    // desktop. Without a usable property the whole screen stands in.
    if (area.size() < 4)
        return Screen();
    return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
        static_cast<int>(area[3])};
}

std::vector<WindowId> VirtualDisplay::Clients() const
{
    return m_connection->Items(m_connection->root, "_NET_CLIENT_LIST", XA_WINDOW);
}

std::string VirtualDisplay::Title(WindowId window) const
{
    // The UTF-8 name comes first because WM_NAME is read here only as a plain STRING; an empty
    // UTF-8 name falls back just like a missing one.
    std::string title = m_connection->Text(window, "_NET_WM_NAME", m_connection->Intern("UTF8_STRING"));
    if (title.empty())
        title = m_connection->Text(window, "WM_NAME", XA_STRING);
    return title;
}

std::optional<int> VirtualDisplay::Pid(WindowId window) const
{
    const auto pid = m_connection->Items(window, "_NET_WM_PID", XA_CARDINAL);
    if (pid.empty())
        return std::nullopt;
    return static_cast<int>(pid.front());
}

bool VirtualDisplay::IsShown(WindowId window) const
{
    // IsViewable requires the window and all its ancestors to be mapped, so a client inside an
    // unmapped frame does not count as shown. A window that is gone makes the query return 0 and
    // gives false.
    XWindowAttributes attributes{};
    return XGetWindowAttributes(m_connection->display, window, &attributes) != 0
        && attributes.map_state == IsViewable;
}

std::optional<WindowId> VirtualDisplay::WaitForClient(std::string_view title, std::optional<int> pid,
    std::chrono::milliseconds timeout) const
{
    std::optional<WindowId> found;
    Poll(
        [&] {
            // The first match in list order wins. When a pid is given, a window without the pid
            // property does not match, since an empty optional never equals a filled one.
            for (WindowId window : Clients())
                if (Title(window) == title && (!pid || Pid(window) == pid) && IsShown(window)) {
                    found = window;
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

std::optional<WindowId> VirtualDisplay::ActiveWindow() const
{
    const auto active = m_connection->Items(m_connection->root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    // A value of 0 is how a window manager says that no window is active, so it is treated like a
    // missing property.
    if (active.empty() || active.front() == 0)
        return std::nullopt;
    return active.front();
}

bool VirtualDisplay::WaitUntilActive(WindowId window, std::chrono::milliseconds timeout) const
{
    return Poll([&] { return ActiveWindow() == window; }, timeout);
}

Rect VirtualDisplay::ClientArea(WindowId window) const
{
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(m_connection->display, window, &attributes) == 0)
        throw std::runtime_error("window " + std::to_string(window) + " is gone");
    int x = 0;
    int y = 0;
    ::Window child = 0;
    // The position in the attributes is relative to the parent, which for a managed window is
    // normally the frame, so the window's own corner 0,0 is translated to the root instead.
    XTranslateCoordinates(m_connection->display, window, m_connection->root, 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

FrameExtents VirtualDisplay::Extents(WindowId window) const
{
    // The property lists left, right, top, bottom, the same order as the fields of FrameExtents. A
    // window without it, such as a menu, gets zeros, and its Frame then equals its ClientArea.
    const auto extents = m_connection->Items(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() < 4)
        return {};
    return {static_cast<int>(extents[0]), static_cast<int>(extents[1]), static_cast<int>(extents[2]),
        static_cast<int>(extents[3])};
}

Rect VirtualDisplay::Frame(WindowId window) const
{
    const Rect client = ClientArea(window);
    const FrameExtents e = Extents(window);
    // With a client at 101,70 of 400x300 and extents of 1 left, 1 right, 20 top and 1 bottom, the
    // frame is at 100,50 and measures 402x321.
    return {client.x - e.left, client.y - e.top, client.width + e.left + e.right, client.height + e.top + e.bottom};
}

void VirtualDisplay::MoveWindow(WindowId window, int x, int y) const
{
    // The window asks for static gravity, so the position asked for is the client's.
    const FrameExtents extents = Extents(window);
    // For a frame wanted at 200,100 with extents of 1 left and 20 top, the request is for 201,120.
    // The wait below compares the frame exactly, so a place the window manager adjusts even by a
    // pixel ends in the exception.
    Xdotool({"windowmove", std::to_string(window), std::to_string(x + extents.left), std::to_string(y + extents.top)});
    if (!Poll(
            [&] {
                const Rect frame = Frame(window);
                return frame.x == x && frame.y == y;
            },
            ReactTimeout))
        throw std::runtime_error("the window did not move to " + std::to_string(x) + "," + std::to_string(y)
            + "; its frame is at " + Describe(Frame(window)));
}

std::vector<std::string> VirtualDisplay::AllowedActions(WindowId window) const
{
    return m_connection->AtomNames(window, "_NET_WM_ALLOWED_ACTIONS");
}

std::vector<std::string> VirtualDisplay::States(WindowId window) const
{
    return m_connection->AtomNames(window, "_NET_WM_STATE");
}

std::vector<unsigned long> VirtualDisplay::Property(WindowId window, const std::string& name) const
{
    // AnyPropertyType accepts whatever type the property has, but Items still gives nothing for
    // 8-bit or 16-bit data.
    return m_connection->Items(window, name.c_str(), AnyPropertyType);
}

// The state of a managed window is changed by asking the window manager, not by writing the
// property. The message goes to the root with the substructure masks, which is where the window
// manager listens, and it names both directions so that they change together.
void VirtualDisplay::RequestMaximise(WindowId window) const
{
    constexpr long Add = 1;
    constexpr long FromPager = 2;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = m_connection->Intern("_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = Add;
    event.xclient.data.l[1] = static_cast<long>(m_connection->Intern("_NET_WM_STATE_MAXIMIZED_VERT"));
    event.xclient.data.l[2] = static_cast<long>(m_connection->Intern("_NET_WM_STATE_MAXIMIZED_HORZ"));
    event.xclient.data.l[3] = FromPager;
    XSendEvent(m_connection->display, m_connection->root, False, SubstructureRedirectMask | SubstructureNotifyMask,
        &event);
    // XSync pushes the message out of Xlib's buffer and waits until the server has handled it. The
    // window manager may act later, so a caller has to wait for the state or size it expects.
    XSync(m_connection->display, False);
}

std::vector<WindowId> VirtualDisplay::ShownTopLevels() const
{
    ::Window rootReturn = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    std::vector<WindowId> shown;
    if (XQueryTree(m_connection->display, m_connection->root, &rootReturn, &parent, &children, &count) == 0)
        return shown;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        // A window that closed after the tree was read fails this query and is skipped. The size
        // test leaves out windows one pixel wide or high, which nobody could see as a menu or
        // frame.
        if (XGetWindowAttributes(m_connection->display, children[i], &attributes) != 0
            && attributes.map_state == IsViewable && attributes.width > 1
            && attributes.height > 1)
            shown.push_back(children[i]);
    }
    if (children != nullptr)
        XFree(children);
    return shown;
}

// The list in before must be taken ahead of the input that opens the menu, or the menu is already
// in it and the wait runs out.
std::optional<Rect> VirtualDisplay::WaitForNewTopLevel(const std::vector<WindowId>& before,
    std::chrono::milliseconds timeout) const
{
    std::optional<Rect> found;
    Poll(
        [&] {
            for (WindowId shown : ShownTopLevels())
                if (std::find(before.begin(), before.end(), shown) == before.end()) {
                    found = ClientArea(shown);
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

Image VirtualDisplay::Screenshot(const Rect& wanted) const
{
    const Rect screen = Screen();
    // The area is cut to the screen because XGetImage fails for a rectangle reaching beyond the
    // root window. An area from x = -10 with its right edge at 90 becomes one from 0 with a width
    // of 90.
    const int left = std::max(wanted.x, screen.x);
    const int top = std::max(wanted.y, screen.y);
    const int right = std::min(wanted.Right(), screen.Right());
    const int bottom = std::min(wanted.Bottom(), screen.Bottom());
    if (right <= left || bottom <= top)
        throw std::runtime_error("the area " + Describe(wanted) + " lies off the screen");
    const Rect area{left, top, right - left, bottom - top};

    XImage* image = XGetImage(m_connection->display, m_connection->root, area.x, area.y,
        static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        throw std::runtime_error("cannot read the screen's pixels in " + Describe(area));
    // Moves the mask down to bit 0 and shifts the pixel by the same amount: pixel 0x12AB34 with
    // mask 0xFF00 takes 8 steps and gives 0xAB. The test for a zero mask keeps the loop from
    // running forever.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<std::uint8_t>((pixel >> shift) & mask);
    };
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    // Pixels are stored row by row from the top, each row from the left.
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            pixels.push_back({channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                channel(pixel, image->blue_mask)});
        }
    XDestroyImage(image);
    // The image carries the clipped area, not the wanted one, so its size matches the number of
    // pixels.
    return Image(area, std::move(pixels));
}

void VirtualDisplay::Xdotool(const std::vector<std::string>& arguments) const
{
    testsupport::ChildProcess xdotool(FindProgram("xdotool"), m_workDirectory, {{"DISPLAY", m_name}}, arguments);
    // Waiting for the process to end keeps successive inputs in order, as the next xdotool starts
    // only after this one has finished.
    const std::optional<int> code = xdotool.Wait(ReactTimeout);
    std::string command = "xdotool";
    for (const std::string& argument : arguments)
        command += " " + argument;
    if (!code)
        throw std::runtime_error(command + " did not finish in time");
    if (*code != 0)
        throw std::runtime_error(command + " failed with exit code " + std::to_string(*code) + ": "
            + xdotool.StandardError());
}

void VirtualDisplay::MoveMouse(int x, int y) const
{
    // Not xdotool's --sync: it waits for a motion, which never comes when the
    // pointer is already there, for a quarter of a minute.
    Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    const bool arrived = Poll(
        [&] {
            ::Window rootReturn = 0;
            ::Window child = 0;
            // The start value of -1 lies off the screen, so a query that fills in nothing cannot
            // pass for an arrival at 0,0. The server keeps the pointer on the screen, so a target
            // outside it is never reached and ends in the exception.
            int rootX = -1;
            int rootY = -1;
            int winX = 0;
            int winY = 0;
            unsigned int mask = 0;
            XQueryPointer(m_connection->display, m_connection->root, &rootReturn, &child, &rootX, &rootY, &winX, &winY,
                &mask);
            return rootX == x && rootY == y;
        },
        ReactTimeout, 5ms);
    if (!arrived)
        throw std::runtime_error("the pointer did not move to " + std::to_string(x) + "," + std::to_string(y));
}

// Button 1 stays down after this returns, until MouseUp; calls to MoveMouse in between make a
// drag.
void VirtualDisplay::MouseDown() const
{
    Xdotool({"mousedown", "1"});
}

void VirtualDisplay::MouseUp() const
{
    Xdotool({"mouseup", "1"});
}

void VirtualDisplay::Click(int x, int y) const
{
    // MoveMouse returns only once the server reports the pointer at x, y, so the press cannot land
    // at the old position.
    MoveMouse(x, y);
    // xdotool's own click sends the press and the release in the same instant,
    // which openbox's buttons do not take for a click; a person's click lasts a
    // little while.
    MouseDown();
    std::this_thread::sleep_for(50ms);
    MouseUp();
}

void VirtualDisplay::Key(const std::string& keys) const
{
    // One argument may join several keys with a plus sign, as in "alt+space"; they are pressed
    // together and released again within this one call.
    Xdotool({"key", keys});
}

}  // namespace e2e
