#pragma once

#include "platform/window/BackendWindow.h"
#include "platform/window/NativeMessage.h"
#include "platform/window/WindowBackend.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::testing {

// What a fake window was asked to do.
struct FakeWindowLog {
    std::vector<PixelRect> surfacesMade;
    std::vector<std::vector<SurfacePlacement>> placements;
    std::vector<NativeWindow*> focused;
    int shown = 0;
    bool destroyed = false;
};

// A window backend without a display: resources from a table, windows that only
// record, and a wait that blocks on a condition variable until Wake.
class FakeBackend final : public WindowBackend {
public:
    // Installs itself; the destructor closes what is still open and uninstalls it.
    FakeBackend();
    ~FakeBackend() override;
    FakeBackend(const FakeBackend&) = delete;
    FakeBackend& operator=(const FakeBackend&) = delete;

    std::optional<std::string> ReadResource(std::string_view name) override;
    std::unique_ptr<BackendWindow> MakeWindow(Window& window, const WindowStructure& structure) override;
    // Fails the test by throwing when nothing wakes it within five seconds.
    void WaitForInput() override;
    void Wake() override;
    void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) override;

    std::map<std::string, std::string, std::less<>> resources;
    // One log per window made, in order; a log outlives its window.
    std::vector<std::shared_ptr<FakeWindowLog>> windows;
    PixelSize clientSize{570, 517};
    DialogUnits units{6, 13};
    int blockedWaits = 0;   // waits that found no wake-up waiting

private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_wakeUp = false;
};

// A native message that runs a function when it is dispatched.
class FakeMessage final : public NativeMessage {
public:
    explicit FakeMessage(std::function<void()> delivery) : m_delivery(std::move(delivery)) {}
    void Dispatch() override { m_delivery(); }

private:
    std::function<void()> m_delivery;
};

}  // namespace platform::testing
