#pragma once

#include <string>

// The window library's set-up and tear-down, for the platform's module record. The
// header is free of Qt so that the start-up can include it.
namespace platform {

// Whether a window could be opened at all: false, with the reason, when there is
// no display to open it on (no DISPLAY or WAYLAND_DISPLAY, and QT_QPA_PLATFORM not
// a platform that needs none, such as offscreen). Make this check before the set-up,
// which cannot fail softly.
bool WindowLibraryCanStart(std::string& reason);

// Creates the application object (with the program's name as its only argument:
// the program reads none), installs the Qt backend of the window runtime, the
// message box that a runtime error shows, and the handling of SIGTERM, SIGHUP and
// SIGINT as the close request of thread 1's current window.
void WindowLibrarySetUp();

// Closes the windows still open and takes down what the set-up made, in reverse.
void WindowLibraryTearDown();

}  // namespace platform
