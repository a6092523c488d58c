/*
 * Starts the program in a directory chosen by copy number, waits until its window can take input,
 * and reads back what it leaves: exit code, settings file and standard error. StartWithWindow
 * builds on Start and waits in a fixed order: for the window, for its frame and focus, then for a
 * picture that stops changing. The first two waits throw when time runs out; the last just carries
 * on. The drag setting goes through the desktop profile, an INI file that IniValue can read.
 */
#include "VellamoreTest.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace fs = std::filesystem;

namespace {

std::string Trimmed(const std::string& text)
{
    // The carriage return matters because getline splits at the line feed alone and would leave it
    // on lines that end in both.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

// Names must match exactly, case included, and the first match wins. Under [Desktop], the line "
// DragFullWindows = 1" gives "1"; a key with nothing after the equals sign gives an empty string,
// not nullopt.
std::optional<std::string> IniValue(const std::string& text, const std::string& section, const std::string& key)
{
    std::istringstream lines(text);
    bool inSection = false;
    for (std::string line; std::getline(lines, line);) {
        line = Trimmed(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            inSection = line == "[" + section + "]";
            continue;
        }
        const auto equals = line.find('=');
        // The split is at the first equals sign, so a value may contain others.
        if (inSection && equals != std::string::npos && Trimmed(line.substr(0, equals)) == key)
            return Trimmed(line.substr(equals + 1));
    }
    return std::nullopt;
}

void VellamoreTest::WriteDragSetting(const std::string& value) const
{
    testsupport::WriteFile(DesktopProfile(), "[Desktop]\nDragFullWindows=" + value + "\n");
}

std::optional<std::string> VellamoreTest::DragFullWindows() const
{
    return IniValue(testsupport::ReadFile(DesktopProfile()), "Desktop", "DragFullWindows");
}

Copy VellamoreTest::Start(int copy, const fs::path& program)
{
    // Starting again with the same number reuses the directory: the drawing is copied afresh, but
    // other files there, such as the settings, stay.
    const fs::path directory = WorkDirectory() / ("run" + std::to_string(copy));
    fs::create_directories(directory);
    fs::copy_file(VELLAMORE_DRAWING, directory / "Vellamore.mdp", fs::copy_options::overwrite_existing);
    testsupport::ChildProcess& process = Launch(program, directory, ProgramEnvironment(ConfigHome()));
    // The window stays 0 until StartWithWindow fills it in.
    return {directory, &process, 0};
}

Copy VellamoreTest::StartWithWindow(int copy)
{
    Copy started = Start(copy);
    const std::optional<WindowId> window = Display().WaitForClient(WindowTitle, started.process->pid(), StartTimeout);
    if (!window) {
        // A zero wait just asks whether the program has already ended, so the message can tell an
        // early exit from a window that is missing or has another title.
        const std::optional<int> code = started.process->Wait(0ms);
        std::string windows;
        for (WindowId other : Display().Clients())
            if (Display().Pid(other) == started.process->pid())
                windows += " \"" + Display().Title(other) + "\" at " + Describe(Display().ClientArea(other))
                    + (Display().IsShown(other) ? " (shown)" : " (not shown)") + ";";
        throw std::runtime_error(std::string("the window \"") + WindowTitle + "\" did not show up"
            + (code ? "; the program ended with exit code " + std::to_string(*code) : std::string())
            + "; the program's managed windows:" + (windows.empty() ? " none;" : windows) + " "
            + Keep(Display().Screenshot(Display().Screen()), "no-window") + StandardErrorOf(started));
    }
    started.window = *window;

    // Shown is not yet ready for input: the frame may still be building, the focus
    // not yet given, the drawing not yet painted. Input sent before that can go
    // astray, as a person's would not, who waits until the window looks done.
    const bool framed = Poll(
        [&] { return Display().Extents(*window).top > 0 && Display().ActiveWindow() == *window; }, StartTimeout);
    if (!framed)
        throw std::runtime_error("the window showed but was never framed and focused by the window manager; "
            + Keep(Display().Screenshot(Display().Screen()), "unframed"));
    // Called for its wait alone; the picture is dropped.
    SettledClient(*window, 300ms);
    return started;
}

Image VellamoreTest::SettledClient(WindowId window, std::chrono::milliseconds quiet) const
{
    Image last = Display().Screenshot(Display().ClientArea(window));
    auto quietSince = std::chrono::steady_clock::now();
    Poll(
        [&] {
            Image now = Display().Screenshot(Display().ClientArea(window));
            // The areas are compared first because CountDifferentPixels throws on pictures of
            // different sizes. The client area is looked up anew for both pictures, so a window
            // that moves or is resized also counts as a change.
            if (now.Area() != last.Area() || CountDifferentPixels(now, last) != 0) {
                last = std::move(now);
                quietSince = std::chrono::steady_clock::now();
                return false;
            }
            // Quiet time runs from the last change seen: with 300 ms wanted and a change at 200
            // ms, the wait lasts until at least 500 ms.
            return std::chrono::steady_clock::now() - quietSince >= quiet;
        },
        ReactTimeout, 25ms);
    // If the picture never stays quiet before ReactTimeout, the latest one is returned all the
    // same, and the caller is not told.
    return last;
}

int VellamoreTest::WaitForExit(const Copy& copy)
{
    const std::optional<int> code = copy.process->Wait(ReactTimeout);
    if (!code) {
        // ADD_FAILURE marks the test failed without leaving the function, which a fatal assertion
        // could not do in one that returns a value. The -1 therefore stands for a timeout already
        // reported.
        ADD_FAILURE() << "the program did not end in time; " << Keep(Display().Screenshot(Display().Screen()), "still-open");
        return -1;
    }
    return *code;
}

std::string VellamoreTest::SettingsFileText(const Copy& copy) const
{
    return testsupport::ReadFile(copy.directory / "Vellamore.INI");
}

std::string VellamoreTest::StandardErrorOf(const Copy& copy)
{
    // A program that is still running gives an empty string, so its output is added to a message
    // only once it has ended.
    const std::optional<int> code = copy.process->Wait(0ms);
    if (!code)
        return "";
    const std::string text = copy.process->StandardError();
    return text.empty() ? "" : "\nThe program wrote on standard error:\n" + text;
}

}  // namespace e2e
