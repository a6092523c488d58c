/*
 * Stands in for the window system in tests, with no display. The backend installs itself on
 * construction, hands out windows that write what they are asked into a log shared with the test,
 * and serves resources from a table. A wait blocks on a condition variable until a wake-up is
 * noted, under a mutex so that the wake-up may come from another thread.
 */
#include "FakeBackend.h"

#include "platform/window/NativeMessageQueue.h"

#include <chrono>
#include <iostream>
#include <stdexcept>

namespace platform::testing {

namespace {

class FakeWindow final : public BackendWindow {
public:
    // The window refers to the backend, which must therefore outlive it. Units and client size are
    // read from there at each call, so a test can change them while the window is open.
    FakeWindow(FakeBackend& backend, std::shared_ptr<FakeWindowLog> log) : m_backend(backend), m_log(std::move(log)) {}
    // The backend's list shares the log, so this flag can still be read after the window is gone.
    ~FakeWindow() override { m_log->destroyed = true; }

    DialogUnits Units() const override { return m_backend.units; }
    PixelSize ClientSize() const override { return m_backend.clientSize; }
    bool IsMaximized() const override { return false; }
    NativeWindow* MakeSurface(const PixelRect& area) override
    {
        m_log->surfacesMade.push_back(area);
        // Only the address matters: nothing outside the backend looks behind it.
        m_surfaces.push_back(std::make_unique<char>());
        return reinterpret_cast<NativeWindow*>(m_surfaces.back().get());
    }
    void PlaceSurfaces(const std::vector<SurfacePlacement>& placements) override { m_log->placements.push_back(placements); }
    void Focus(NativeWindow* surface) override { m_log->focused.push_back(surface); }
    void Show() override { ++m_log->shown; }

private:
    FakeBackend& m_backend;
    std::shared_ptr<FakeWindowLog> m_log;
    // Owning the chars gives each surface an address of its own that stays valid until the window
    // goes. When the vector grows, the pointers move but the chars do not.
    std::vector<std::unique_ptr<char>> m_surfaces;
};

}  // namespace

FakeBackend::FakeBackend()
{
    SetWindowBackend(this);
}

FakeBackend::~FakeBackend()
{
    // Windows have to close while the backend is still installed and alive, because they refer to
    // it. Input left over is dropped as well, so that it does not reach the next test.
    CloseEveryWindow();
    NativeInput().Clear();
    SetWindowBackend(nullptr);
}

std::optional<std::string> FakeBackend::ReadResource(std::string_view name)
{
    // The map compares with std::less<>, so the view is looked up without making a string of it
    // first.
    const auto found = resources.find(name);
    return found == resources.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::unique_ptr<BackendWindow> FakeBackend::MakeWindow(Window&, const WindowStructure&)
{
    windows.push_back(std::make_shared<FakeWindowLog>());
    return std::make_unique<FakeWindow>(*this, windows.back());
}

void FakeBackend::WaitForInput()
{
    std::unique_lock lock(m_mutex);
    // A wake-up that came before the wait is kept in the flag and lets it return at once. Such a
    // wait is not counted as blocked.
    if (!m_wakeUp)
        ++blockedWaits;
    if (!m_woken.wait_for(lock, std::chrono::seconds(5), [this] { return m_wakeUp; }))
        throw std::runtime_error("NextEvent waited five seconds for an event that never came");
    // Resetting the flag uses up the wake-up; several calls of Wake before this point count as
    // one.
    m_wakeUp = false;
}

void FakeBackend::Wake()
{
    std::lock_guard lock(m_mutex);
    m_wakeUp = true;
    m_woken.notify_all();
}

void FakeBackend::ShowMessage(std::string_view text, std::string_view caption, MessageIcon)
{
    std::cerr << "box " << caption << ": " << text << std::endl;
}

}  // namespace platform::testing
