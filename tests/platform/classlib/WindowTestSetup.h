#pragma once

#include "RecordingBackend.h"
#include "ScriptedController.h"

#include "platform/window/Window.h"

#include <gtest/gtest.h>

namespace platform::testing {

inline constexpr const char* ModuleTag = "Vellamore$Vella001";
inline constexpr const char* WindowLabel = "P1$WINDOW";
inline constexpr int OleControl = 3;

// One run of the program's main window: its structure, a controller set up as the
// program sets up its own, and the toolbar link and resizer that the controller
// attaches. The window library is set up once for the whole test program.
struct MainWindowRun {
    MainWindowRun() : window(WindowResourceLoad(ModuleTag, WindowLabel)), controller(script, *window, link, resizer) {}
    ~MainWindowRun() { WindowFree(window); }
    MainWindowRun(const MainWindowRun&) = delete;
    MainWindowRun& operator=(const MainWindowRun&) = delete;

    Script script;
    ToolbarLink link;
    WindowResizer resizer;
    Window* window;
    ScriptedController controller;
};

// Every test sees the window through a recording backend, with the OLE control
// kind registered as the program registers it.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() { RegisterOleAreaBuilder(); }
    ~WindowTest() override { RegisterControlBuilder(ControlKind::Ole, nullptr); }

    RecordingBackend m_backend;
};

// A user event that no handler knows, and the one that the tests' scripts take as
// the sign to leave the loop.
inline constexpr int SomeUserEvent = 1030;
inline constexpr int LeaveMarker = 1099;

}  // namespace platform::testing
