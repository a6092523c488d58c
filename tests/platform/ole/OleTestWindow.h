/*
 * Opens a platform window for the OLE tests without a display. The constructor installs a backend
 * that supplies the window's description as resource text and creates a native window whose
 * surfaces are mere addresses. The backend setting is shared by the whole platform layer, so only
 * one such object should be alive at a time.
 */
#pragma once

#include "platform/ole/OleHost.h"
#include "platform/window/BackendWindow.h"
#include "platform/window/DialogUnits.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowStructure.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An open window with a File menu (?FILE 1, ?EXIT 2) and the OLE control ?OLE
// (control 3), on a window backend that needs no display. The OLE control kind is
// registered, so ?OLE holds an empty container.
class OleTestWindow {
public:
    static constexpr int FileMenu = 1;
    static constexpr int Ole = 3;

    OleTestWindow()
    {
        // The backend must be in place before loading, since it supplies the resource, and the
        // control kind must be known before the window opens, or ?OLE would get no container.
        platform::SetWindowBackend(&m_backend);
        platform::OleRegisterControlKind();
        m_window = platform::WindowResourceLoad("Vellamore$OleTests", "TESTWINDOW");
        platform::OpenWindow(*m_window, nullptr);
    }
    ~OleTestWindow()
    {
        // The window goes first, while its backend is still installed. m_backend itself outlives
        // this body, being a member.
        platform::WindowFree(m_window);
        platform::SetWindowBackend(nullptr);
    }
    // A copy would free the same window a second time.
    OleTestWindow(const OleTestWindow&) = delete;
    OleTestWindow& operator=(const OleTestWindow&) = delete;

    platform::Window& window() { return *m_window; }

private:
    class Native final : public platform::BackendWindow {
    public:
        platform::DialogUnits Units() const override { return {}; }
        platform::PixelSize ClientSize() const override { return {200, 100}; }
        bool IsMaximized() const override { return false; }
        platform::NativeWindow* MakeSurface(const platform::PixelRect&) override
        {
            // Only the address matters: nothing outside the backend looks behind it.
            m_surfaces.push_back(std::make_unique<char>());
            // The pointer serves only for comparison and must not be dereferenced. Each char has
            // its own heap block, so earlier addresses stay valid when the vector grows.
            return reinterpret_cast<platform::NativeWindow*>(m_surfaces.back().get());
        }
        void PlaceSurfaces(const std::vector<platform::SurfacePlacement>&) override {}
        void Focus(platform::NativeWindow*) override {}
        void Show() override {}

    private:
        std::vector<std::unique_ptr<char>> m_surfaces;
    };

    class Backend final : public platform::WindowBackend {
    public:
        std::optional<std::string> ReadResource(std::string_view name) override
        {
            // The name asked for comes from the module name given to WindowResourceLoad:
            // "Vellamore$OleTests" leads to "OLETESTS_RSC".
            if (name != "OLETESTS_RSC")
                return std::nullopt;
            // The text gives no control numbers. FileMenu and Ole must agree with the order of
            // declaration here: ?FILE, ?EXIT and ?OLE are 1, 2 and 3.
            return R"(module "Vellamore$OleTests"
window TESTWINDOW
    title "OLE test"
    size 200 100
    font "Sans" 8
    menubar
        menu ?FILE "&File"
            item ?EXIT "&Exit" action 15
        end
    end
    control ?OLE kind 32 at 0 0 size 200 100
end
)";
        }
        std::unique_ptr<platform::BackendWindow> MakeWindow(platform::Window&, const platform::WindowStructure&) override
        {
            return std::make_unique<Native>();
        }
        void WaitForInput() override {}
        void Wake() override {}
        void ShowMessage(std::string_view, std::string_view, platform::MessageIcon) override {}
    };

    Backend m_backend;
    platform::Window* m_window = nullptr;
};
