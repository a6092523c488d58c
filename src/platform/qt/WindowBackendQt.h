#pragma once

#include "platform/window/WindowBackend.h"

class QThread;

namespace platform {

// The window runtime's backend on Qt Widgets. Made by the window library's set-up,
// on the thread that created the application object, which runs every window.
class WindowBackendQt final : public WindowBackend {
public:
    WindowBackendQt();

    // ":/NAME" from Qt's resource system.
    std::optional<std::string> ReadResource(std::string_view name) override;
    std::unique_ptr<BackendWindow> MakeWindow(Window& window, const WindowStructure& structure) override;
    void WaitForInput() override;
    void Wake() override;
    // A box asked for on another thread cannot be shown; it goes to standard error.
    void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) override;

private:
    QThread* m_thread;
};

}  // namespace platform
