#pragma once

#include "RecordingDrawControl.h"
#include "Vella001.h"
#include "Vellamore.h"
#include "platform/ole/OleHost.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The window module on an open "P1$WINDOW" whose ?OLE holds a RecordingDrawControl,
// with the window state and MQ cleared before each test. Events are handled the
// way the window's event loop hands them to the controller.
class WindowModuleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Takes every event waiting in the window's queue now and hands each to handle.
    void ForEachWaitingEvent(const std::function<void()>& handle);
    // Handles every waiting event the way the window's event loop does.
    void HandleWaitingEvents();
    // Queues one MQ entry and its DrawingEvent, as the event procedure does.
    void QueueEntry(const char* name, std::int32_t lparam3 = 0, std::int32_t lparam4 = 0);
    // The calls the program made on the control since the last call of this.
    std::vector<std::string> TakeCalls();

    RecordingDrawControl& control() { return *RecordingDrawControl::last; }

    platform::Window* m_window = nullptr;
    MainWindow m_controller;
};
