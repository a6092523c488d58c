#pragma once

#include "platform/window/Window.h"

#include <cstdint>
#include <vector>

namespace platform {

// Resizer strategy 1: controls keep their place and size in proportion to the
// window's client area.
inline constexpr std::uint8_t ProportionalStrategy = 1;

// The class library's window resizer: keeps a window's controls in step with the
// window's size. Init takes the calling thread's current window; from then on the
// controller hands the resizer its window's events through OnEvent.
class WindowResizer {
public:
    // How a managed control follows the window.
    enum class Follow : std::uint8_t {
        Fixed,         // stays where it opened: the kinds and strategies without a rule here
        Proportional,  // position and size scale with the client area
    };

    struct ManagedControl {
        int number = 0;
        Rect atOpen;
        Follow follow = Follow::Fixed;
        int parent = 0;  // the control it follows; 0 is the window itself
    };

    // Sets the window's Imm attribute, records its client size and lists every
    // control that has a place in the client area (menus are left out). This window
    // runtime keeps no size limits, so setMinSize and setMaxSize must be false.
    void Init(std::uint8_t strategy, bool setMinSize, bool setMaxSize);
    // Finds for each listed control the listed control it follows: the smallest one
    // whose area holds its top-left corner, else the window.
    void AssignParents();
    // A resize pass for EVENT::DoResize, EVENT::Restored, EVENT::Maximized and
    // EVENT::GainFocus; other events and passes without a change of size do nothing.
    void OnEvent(int event);
    // Gives the lists back; the resizer does nothing more until the next Init.
    void Release();

    const std::vector<ManagedControl>& ManagedControls() const { return m_controls; }
    Size OpenSize() const { return m_openSize; }

private:
    void Pass();

    Window* m_window = nullptr;
    Size m_openSize;
    Size m_lastSize;
    std::vector<ManagedControl> m_controls;
};

}  // namespace platform
