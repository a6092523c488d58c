#pragma once

#include "platform/window/BackendWindow.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "platform/window/WindowStructure.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What the window runtime needs of a native window system. The window library's
// set-up installs one (platform/qt); tests install fakes.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // The text of one of the program's resources, or nothing when it has none of
    // that name.
    virtual std::optional<std::string> ReadResource(std::string_view name) = 0;
    // Makes the native window of `window`, hidden, with its menus; menu choices,
    // close requests and window changes go back through the Report functions below.
    virtual std::unique_ptr<BackendWindow> MakeWindow(Window& window, const WindowStructure& structure) = 0;
    // Blocks in the native event loop until something has arrived and been handled:
    // native input, a wake-up, a native event of any kind. Uses no CPU while it waits.
    virtual void WaitForInput() = 0;
    // Makes a WaitForInput that blocks, or the next one, return. Any thread.
    virtual void Wake() = 0;
    // A modal message box, on the windows' thread.
    virtual void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) = 0;
};

// Null uninstalls. Install before the first window opens, uninstall after the last
// has closed.
void SetWindowBackend(WindowBackend* backend);
WindowBackend* InstalledWindowBackend();

// Reports from the backend, made on the windows' thread.
//
// A change of the window: EVENT::Moved and EVENT::Sized are queued only while the
// window reports changes as they happen (the Imm attribute); EVENT::Maximized,
// EVENT::Restored, EVENT::Iconized, EVENT::GainFocus and EVENT::LoseFocus always.
void ReportWindowEvent(Window& window, int event);
// The menu item at `recordIndex` of the window's structure was picked: an item with
// a standard action carries it out and reports nothing; any other item with a
// control number is reported as EVENT::Accepted.
void ReportMenuItemPicked(Window& window, std::size_t recordIndex);
// The same for the item with control number `control`.
void ReportMenuChoice(Window& window, int control);
// A key press about to be delivered: true when the window has alerted the key,
// which then reaches the event loop as EVENT::AlertKey and goes no further.
bool ReportKeyPress(Window& window, int keycode);

// The system asks the program to end (a signal from outside): the close request of
// thread 1's current window, or, while it has none open, of the next window that
// opens on thread 1.
void RequestProgramClose();

// Closes every window still open, before the backend goes away.
void CloseEveryWindow();

}  // namespace platform
