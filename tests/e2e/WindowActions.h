#pragma once

#include "VirtualDisplay.h"

namespace e2e {

// The roads by which a person closes a top-level window, each done with real input
// the way a person would: the pointer on the menu bar and the frame, the keys on
// the focused window. Each returns once its input has been sent; the window closes
// on its own time. They throw when a menu they need does not show up.

// Clicks "File" at the left end of the menu bar, then the menu's last item.
void ChooseFileExitWithMouse(const VirtualDisplay& display, WindowId window);
// Alt+F opens the File menu (the keys held until it shows); E picks Exit.
void ChooseFileExitWithKeys(const VirtualDisplay& display, WindowId window);
// Clicks the close button at the right end of the window manager's title bar.
void ClickCloseBox(const VirtualDisplay& display, WindowId window);
// Alt+Space opens the window manager's window menu; its last item is Close.
void ChooseCloseFromWindowMenu(const VirtualDisplay& display, WindowId window);
// Esc to the focused window.
void PressEscape(const VirtualDisplay& display, WindowId window);

// Waits until a menu not in before shows and checks that it is still shown a
// moment later: a menu that closes again at once is one the user never sees.
bool MenuStaysOpen(const VirtualDisplay& display, const std::vector<WindowId>& before);

// Makes the window the focused one (a click on its title bar) and waits until the
// window manager says it is.
void Focus(const VirtualDisplay& display, WindowId window);

}  // namespace e2e
