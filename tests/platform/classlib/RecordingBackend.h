#pragma once

#include "platform/window/WindowBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::testing {

// Sits in front of the installed window backend and records what the runtime asks
// of its windows: every placement of the controls' areas, as one entry per change
// of the window, and every focus change. Everything else goes straight through.
class RecordingBackend final : public WindowBackend {
public:
    // Installs itself in front of the backend installed now; the destructor puts
    // that one back.
    RecordingBackend();
    ~RecordingBackend() override;
    RecordingBackend(const RecordingBackend&) = delete;
    RecordingBackend& operator=(const RecordingBackend&) = delete;

    std::optional<std::string> ReadResource(std::string_view name) override;
    std::unique_ptr<BackendWindow> MakeWindow(Window& window, const WindowStructure& structure) override;
    void WaitForInput() override;
    void Wake() override;
    void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) override;

    // Resources served in place of the program's, by name.
    std::map<std::string, std::string, std::less<>> resources;

    std::vector<std::vector<SurfacePlacement>> placements;
    std::vector<NativeWindow*> focused;
    DialogUnits units;   // those of the window made last

private:
    WindowBackend* m_real = nullptr;
};

}  // namespace platform::testing
