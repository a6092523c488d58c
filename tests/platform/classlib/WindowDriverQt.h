#pragma once

#include "platform/window/DialogUnits.h"
#include "platform/window/Window.h"

#include <string_view>

// What a person does to the program's window, done through Qt as the window
// system would. The window must have the area of control 3 (?OLE), through which
// the driver finds the window's widgets. Each call returns once Qt has delivered
// what it caused.
namespace platform::testing {

// Resizes the window's frame so that its client area has exactly `size`.
void ResizeClientTo(Window& window, const DialogUnits& units, Size size);
void MaximizeWindow(Window& window);
void RestoreWindow(Window& window);
// Picks the menu item with this text, as a click on it would.
void PickMenuItem(Window& window, std::string_view text);

}  // namespace platform::testing
