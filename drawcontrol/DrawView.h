#pragma once

#include "drawcontrol/Geometry.h"
#include "platform/window/NativeWindow.h"

#include <memory>

namespace drawcontrol {

class DrawingController;

// The control's window on the screen, as the controller sees it: told which part
// of the drawing has changed, it paints that part again later.
class DrawView {
public:
    virtual ~DrawView() = default;
    virtual void Invalidate(const Rect& area) = 0;
    virtual void InvalidateAll() = 0;
};

// Makes the view in the control's area surface (DrawViewQt.cpp); it fills the area
// and follows its size. Null when there is no area to show it in.
std::unique_ptr<DrawView> CreateDrawView(platform::NativeWindow* surface, DrawingController& controller);

}  // namespace drawcontrol
