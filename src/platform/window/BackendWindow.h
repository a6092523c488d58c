#pragma once

#include "platform/window/DialogUnits.h"
#include "platform/window/NativeWindow.h"

#include <vector>

namespace platform {

struct SurfacePlacement {
    NativeWindow* surface = nullptr;
    PixelRect area;
};

// The backend's side of one open window: its frame, menu and client area. Made
// hidden by WindowBackend::MakeWindow; destroying it takes the native window down.
class BackendWindow {
public:
    virtual ~BackendWindow() = default;

    // Measured from the font that the window actually got.
    virtual DialogUnits Units() const = 0;
    virtual PixelSize ClientSize() const = 0;
    virtual bool IsMaximized() const = 0;

    // A native area in the client area whose layout makes an added widget fill it.
    virtual NativeWindow* MakeSurface(const PixelRect& area) = 0;
    // Moves every surface at once, as one change of the window.
    virtual void PlaceSurfaces(const std::vector<SurfacePlacement>& placements) = 0;
    virtual void Focus(NativeWindow* surface) = 0;

    // Places the window as its structure says and shows it; from now on it
    // reports its moves, size changes, state changes and activation.
    virtual void Show() = 0;
};

}  // namespace platform
