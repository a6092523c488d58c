/*
 * Puts a recording layer between the runtime and the window backend installed before it. Windows
 * made here are wrapped, so placements and focus changes are noted before they go on to the real
 * window. Each wrapper refers back to this backend, which must therefore outlive the windows it
 * made.
 */
#include "RecordingBackend.h"

namespace platform::testing {

namespace {

class RecordingWindow final : public BackendWindow {
public:
    RecordingWindow(std::unique_ptr<BackendWindow> real, RecordingBackend& log) : m_real(std::move(real)), m_log(log) {}

    DialogUnits Units() const override { return m_real->Units(); }
    PixelSize ClientSize() const override { return m_real->ClientSize(); }
    bool IsMaximized() const override { return m_real->IsMaximized(); }
    NativeWindow* MakeSurface(const PixelRect& area) override { return m_real->MakeSurface(area); }
    void PlaceSurfaces(const std::vector<SurfacePlacement>& placements) override
    {
        m_log.placements.push_back(placements);
        m_real->PlaceSurfaces(placements);
    }
    void Focus(NativeWindow* surface) override
    {
        m_log.focused.push_back(surface);
        m_real->Focus(surface);
    }
    void Show() override { m_real->Show(); }

private:
    std::unique_ptr<BackendWindow> m_real;
    RecordingBackend& m_log;
};

}  // namespace

RecordingBackend::RecordingBackend() : m_real(InstalledWindowBackend())
{
    // The previous backend is fetched in the initialiser list, before this call replaces it; the
    // other way round, the object would forward to itself.
    SetWindowBackend(this);
}

RecordingBackend::~RecordingBackend()
{
    // Nested recorders must go in reverse order, since each puts back the backend it found.
    SetWindowBackend(m_real);
}

std::optional<std::string> RecordingBackend::ReadResource(std::string_view name)
{
    // An own entry wins even when its text is empty.
    if (const auto own = resources.find(name); own != resources.end())
        return own->second;
    return m_real->ReadResource(name);
}

std::unique_ptr<BackendWindow> RecordingBackend::MakeWindow(Window& window, const WindowStructure& structure)
{
    auto made = std::make_unique<RecordingWindow>(m_real->MakeWindow(window, structure), *this);
    units = made->Units();
    return made;
}

void RecordingBackend::WaitForInput()
{
    m_real->WaitForInput();
}

void RecordingBackend::Wake()
{
    m_real->Wake();
}

void RecordingBackend::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon)
{
    m_real->ShowMessage(text, caption, icon);
}

}  // namespace platform::testing
