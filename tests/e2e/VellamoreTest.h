#pragma once

#include "DisplayTest.h"
#include "WindowActions.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

inline constexpr char WindowTitle[] = "Yes! They are CLICKABLE!";

// The value of key in section of an INI text, as the profile files hold them;
// nullopt when either is missing.
std::optional<std::string> IniValue(const std::string& text, const std::string& section, const std::string& key);

// One start of the real program, in a directory of its own that holds a copy of
// the drawing file, with the test's configuration directory.
struct Copy {
    std::filesystem::path directory;
    testsupport::ChildProcess* process = nullptr;
    WindowId window = 0;
};

// Tests of the real program "vellamore" on a display of their own.
class VellamoreTest : public DisplayTest {
protected:
    std::filesystem::path ConfigHome() const { return WorkDirectory() / "config"; }
    // Where the desktop's settings live for the program: the drag setting.
    std::filesystem::path DesktopProfile() const { return ConfigHome() / "system-parameters.ini"; }
    void WriteDragSetting(const std::string& value) const;
    // The drag setting as the desktop profile holds it now.
    std::optional<std::string> DragFullWindows() const;

    // Starts the program (number copy, from 1) in its own directory. A program
    // other than the real one may be given.
    Copy Start(int copy = 1, const std::filesystem::path& program = VELLAMORE_BINARY);
    // Start, then wait until its window is shown, framed, focused and painted, as a
    // person waits before using it; throws when it does not get there.
    Copy StartWithWindow(int copy = 1);

    // The window's client area once it has not changed for quiet.
    Image SettledClient(WindowId window, std::chrono::milliseconds quiet) const;

    // Waits for the program to end and gives its exit code; a program that does not
    // end in time is a failure (with a screenshot), and gives -1.
    int WaitForExit(const Copy& copy);

    std::string SettingsFileText(const Copy& copy) const;
    // The failure message part that tells what the program said on standard error.
    static std::string StandardErrorOf(const Copy& copy);
};

}  // namespace e2e
