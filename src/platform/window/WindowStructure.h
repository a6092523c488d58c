#pragma once

#include "platform/window/Window.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A window structure as the program's resources describe it, before any window is
// made from it. Positions and sizes are dialog units of the window's font.
namespace platform {

// The standard action that closes the window.
inline constexpr int CloseWindowAction = 15;

struct FontSpec {
    std::string family;
    int points = 0;
    int weight = 400;   // 400 normal, 700 bold
    int charset = 0;
    int colour = -1;    // 0xRRGGBB; -1 the system's window-text colour
};

struct WindowAttributes {
    bool center = false;    // opens centred in the work area when it has no position
    bool imm = false;       // reports each move and size change as it happens
    bool resize = false;    // a resizable frame
    bool system = false;    // a system menu with a close box
    bool max = false;       // a maximise box
    bool gray = false;      // the client area in the 3-D face colour
    bool autoRefresh = false;
    friend bool operator==(const WindowAttributes&, const WindowAttributes&) = default;
};

// One element of the window below the window itself, in the structure's order.
struct ControlRecord {
    int number = 0;                 // from 1 in window order for records with a use label
    std::string useLabel;
    ControlKind kind = ControlKind::MenuItem;
    std::string text;
    std::optional<Rect> position;
    int standardAction = 0;
    bool separator = false;
    int parentIndex = -1;           // index in records of the menu or menu bar holding it
};

struct WindowStructure {
    std::string label;
    std::string title;
    Size size;
    FontSpec font;
    WindowAttributes attributes;
    std::vector<ControlRecord> records;
};

// The window structures of one module.
struct StructureFile {
    std::string moduleTag;
    std::vector<WindowStructure> windows;

    const WindowStructure* Find(std::string_view label) const;
};

}  // namespace platform
