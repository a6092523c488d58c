#pragma once

#include "platform/classlib/WindowController.h"
#include "platform/classlib/WindowResizer.h"
#include "platform/drawbinding/DrawControl.h"
#include "platform/ole/OleHost.h"
#include "platform/runtime/Runtime.h"
#include "platform/text/FixedString.h"
#include "platform/text/Queue.h"

#include <cstdint>
#include <tuple>

// The window module: the window procedure Main with its controller, the drawing
// control's event procedure, the event queue MQ and the buttons' press state.

// The one event number the program defines: one is posted per MQ entry.
inline constexpr int DrawingEvent = 1024;

// One drawing-control event on its way from the event procedure to the window.
struct MQRecord {
    platform::FixedString<64> MESSAGENAME;
    std::int32_t LPARAM1 = 0;
    std::int32_t LPARAM2 = 0;
    std::int32_t LPARAM3 = 0;
    std::int32_t LPARAM4 = 0;
    platform::FixedString<20> TAG;

    auto Fields() { return std::tie(MESSAGENAME, LPARAM1, LPARAM2, LPARAM3, LPARAM4, TAG); }
};

// MQ is the one record buffer, shared by the writer and the reader: a field that is
// not written for an entry carries what the buffer held last. MQEntries holds the
// copies, first in, first out.
extern MQRecord MQ;
extern platform::Queue<MQRecord> MQEntries;

extern platform::DrawControl Draw;

// The window state, all 0 when the program starts.
extern std::int32_t TextObject;
extern std::int32_t HotObject;
extern std::int32_t ShadowOfsX;
extern std::int32_t ShadowOfsY;
extern std::int32_t ButtonPressed;
extern std::int32_t OverHotSpot;
extern std::int32_t WindowThread;

class MainResizer final : public platform::WindowResizer {
public:
    void Init(std::uint8_t strategy, std::uint8_t setMinSize, std::uint8_t setMaxSize);
};

class MainWindow final : public platform::WindowController {
public:
    std::uint8_t Init() override;
    std::uint8_t Shutdown() override;
    platform::EventResult OnWindowEvent() override;
};

void Main();

std::int32_t DrawingEventCallback(const platform::OleEventParams& params, std::int32_t control, std::int32_t dispid);

void WindowModuleSetUp();
void WindowModuleTearDown();
platform::ModuleRecord WindowModuleRecord();
