#include "WindowActions.h"

#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

// The File menu's title sits at the left end of the menu bar, the bar at the top
// of the client area; this point lies inside the title for any usual font.
constexpr int FileTitleX = 14;
constexpr int FileTitleY = 10;
// How far above a menu's bottom edge its last item is hit: past the menu's own
// margin, well inside an item of any usual height.
constexpr int LastItemFromBottom = 9;

Rect OpenMenu(const VirtualDisplay& display, const std::vector<WindowId>& before, const char* what)
{
    const std::optional<Rect> menu = display.WaitForNewTopLevel(before, ReactTimeout);
    if (!menu)
        throw std::runtime_error(std::string(what) + " did not show up");
    return *menu;
}

void ClickLastItem(const VirtualDisplay& display, const Rect& menu)
{
    display.Click(menu.x + menu.width / 2, menu.Bottom() - LastItemFromBottom);
}

}  // namespace

bool MenuStaysOpen(const VirtualDisplay& display, const std::vector<WindowId>& before)
{
    if (!display.WaitForNewTopLevel(before, ReactTimeout))
        return false;
    std::this_thread::sleep_for(500ms);
    return display.WaitForNewTopLevel(before, 0ms).has_value();
}

void Focus(const VirtualDisplay& display, WindowId window)
{
    if (display.ActiveWindow() == window)
        return;
    const Rect frame = display.Frame(window);
    const FrameExtents extents = display.Extents(window);
    display.Click(frame.x + frame.width / 3, frame.y + extents.left + (extents.top - extents.left) / 2);
    if (!display.WaitUntilActive(window, ReactTimeout))
        throw std::runtime_error("the window did not take the focus");
}

void ChooseFileExitWithMouse(const VirtualDisplay& display, WindowId window)
{
    const Rect client = display.ClientArea(window);
    const auto before = display.ShownTopLevels();
    display.Click(client.x + FileTitleX, client.y + FileTitleY);
    ClickLastItem(display, OpenMenu(display, before, "the File menu"));
}

void ChooseFileExitWithKeys(const VirtualDisplay& display, WindowId window)
{
    Focus(display, window);
    const auto before = display.ShownTopLevels();
    // Alt and F held until the menu shows, as a person watching the screen does;
    // keys typed faster than the program reads them are a test of their own.
    display.Xdotool({"keydown", "alt"});
    display.Xdotool({"keydown", "f"});
    OpenMenu(display, before, "the File menu (after Alt+F)");
    display.Xdotool({"keyup", "f"});
    display.Xdotool({"keyup", "alt"});
    display.Key("e");
}

void ClickCloseBox(const VirtualDisplay& display, WindowId window)
{
    // The buttons are squares as high as the title bar less its padding, the close
    // button the last one on the right; half a title bar in from the frame's inner
    // edge is the middle of it.
    const Rect frame = display.Frame(window);
    const FrameExtents extents = display.Extents(window);
    // The top extent is the border and the title bar; the left one is the border.
    const int border = extents.left;
    const int titleHeight = extents.top - border;
    display.Click(frame.Right() - extents.right - titleHeight / 2, frame.y + border + titleHeight / 2);
}

void ChooseCloseFromWindowMenu(const VirtualDisplay& display, WindowId window)
{
    Focus(display, window);
    const auto before = display.ShownTopLevels();
    display.Key("alt+space");
    ClickLastItem(display, OpenMenu(display, before, "the window manager's window menu (after Alt+Space)"));
}

void PressEscape(const VirtualDisplay& display, WindowId window)
{
    Focus(display, window);
    display.Key("Escape");
}

}  // namespace e2e
