#pragma once

#include "platform/window/Keycode.h"
#include "platform/window/NativeWindow.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The window runtime: window structures read from the program's resources, open
// windows with their controls, and each window's event queue.
namespace platform {

// Control record kinds of a window structure.
enum class ControlKind : int {
    MenuBar = 1,
    Menu = 2,
    MenuItem = 3,
    Ole = 32,
};

// Positions and sizes in dialog units of the window's font, measured from the
// top-left corner of the client area.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// What a control kind's builder attaches to a control; destroyed when the window closes.
class ControlExtension {
public:
    virtual ~ControlExtension() = default;
};

struct Control {
    int number = 0;                 // 1, 2, ... in window order for controls with a use label; 0 otherwise
    std::string useLabel;           // "?OLE"; empty for the menu bar and separators
    ControlKind kind = ControlKind::MenuItem;
    std::string text;               // "&File"
    std::optional<Rect> position;   // only controls placed in the client area have one
    int standardAction = 0;         // 15: close the window
    bool separator = false;
    int parentIndex = -1;           // index in Controls() of the menu or menu bar holding it
    std::unique_ptr<ControlExtension> extension;
};

class Window;

// The builder of one control kind, run for each control of that kind when a
// window opens. A kind without a builder gets no control at all.
using ControlBuilder = void (*)(Window& window, Control& control);
void RegisterControlBuilder(ControlKind kind, ControlBuilder builder);

// Binds a window structure to its module tag and label; nothing is read yet.
Window* WindowResourceLoad(std::string_view moduleTag, std::string_view label);
// Closes the window if it is still open and frees the structure.
void WindowFree(Window* window);

// Reads the structure from the resources and opens the window, which becomes the
// calling thread's current window; EVENT::OpenWindow is its first event. A
// structure that cannot be read (the resource or the label missing, or a resource
// that does not parse) takes the RuntimeError road. Every window opens on its own:
// owner may be null and is not used. Windows open on the thread that set up the
// window library.
void OpenWindow(Window& window, Window* owner);
// Closes the window at once, without a close request: the controls' extensions are
// destroyed, events still waiting are dropped and NextEvent gives false.
void CloseWindow(Window& window);
bool IsOpen(const Window& window);
// The calling thread's current window, or null.
Window* CurrentWindow();
int WindowThread(const Window& window);

std::vector<Control>& Controls(Window& window);
Control* FindControl(Window& window, int number);   // null for an unknown number or 0

// Geometry, in dialog units. A window that is not open has no client area (0, 0).
Size ClientSize(const Window& window);
std::optional<Rect> ControlPosition(const Window& window, int number);
struct ControlMove {
    int number = 0;
    Rect position;
};
// All moves are made together, as one change of the window.
void SetControlPositions(Window& window, const std::vector<ControlMove>& moves);
bool IsMaximized(const Window& window);
// The Imm attribute: report each move and size change as it happens
// (EVENT::Moved, EVENT::Sized); without it they are not reported.
void SetImmediate(Window& window, bool on);

// The native area of a placed control, made on first use, kept at the control's
// place and size as the control moves; null for a control without a place or for
// a window that is not open. A widget added to the area's layout fills it.
NativeWindow* ControlSurface(Window& window, int number);

// Gives the keyboard focus to a control's surface (FIRSTFIELD at
// EVENT::OpenWindow); a menu takes none, and the window keeps it.
void SelectControl(Window& window, int number);
// Registers a key (Keycode.h) that reaches the event loop as EVENT::AlertKey
// instead of the control that has the focus.
void Alert(Window& window, int keyCode);
int Keycode();   // the key of the current EVENT::AlertKey

// The event loop's primitives. NextEvent waits for the next event of the window,
// taking native input one message at a time while the window's queue is empty,
// and makes it the current event; false once the window has closed.
bool NextEvent(Window& window);
// The platform's own handling of the current event (EVENT::CloseWindow: the window
// closes, and the next NextEvent gives false).
void FinishEvent(Window& window);
int CurrentEvent();
int CurrentField();

// Posts an event to the current window of thread `thread` (0: the calling
// thread), at the end of its queue, and wakes its loop. At most 4095 events wait;
// a post beyond, to a thread without a window, or to a closing window is dropped.
void PostEvent(int event, int control = 0, int thread = 0);

// Sends the window the system's close request (standard action 15, the close
// box): it arrives as EVENT::CloseWindow.
void RequestClose(Window& window);

}  // namespace platform
