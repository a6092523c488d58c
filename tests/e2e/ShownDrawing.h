#pragma once

#include "Image.h"

#include "drawcontrol/Drawing.h"

#include <string>
#include <utility>
#include <vector>

namespace e2e {

// The drawing as the program shows it: the file's objects and where on the screen
// the drawing control lies.
class ShownDrawing {
public:
    // Reads the drawing file the program shows (throws when it cannot be read).
    ShownDrawing();

    const drawcontrol::Drawing& Drawing() const { return m_drawing; }
    Rgb Background() const;
    // The buttons: the hot-spot objects with a name tag, in the file's order.
    const std::vector<const drawcontrol::DrawObject*>& Buttons() const { return m_buttons; }
    std::string Name(const drawcontrol::DrawObject& button) const { return button.Tag("VellName"); }

    // Finds the drawing control in a picture of the client area: the drawing's
    // background fills the control wherever no object lies, and it is a colour the
    // window itself does not use. False when the picture shows no such area.
    bool Locate(const Image& client);
    const Rect& Control() const { return m_control; }

    // A rectangle in drawing units, in screen pixels (the drawing is shown
    // unscaled from the control's top-left corner).
    Rect OnScreen(const drawcontrol::Rect& area) const;
    Rect BoxOnScreen(const drawcontrol::DrawObject& object) const;
    // Everything a button may paint: its box grown by a pixel for antialiasing, and
    // its shadow.
    Rect ButtonArea(const drawcontrol::DrawObject& button) const;
    // The band above the buttons where the program's text object lies.
    Rect TextBand() const;
    // A point of the drawing that no object covers, on the screen.
    std::pair<int, int> EmptyPoint() const;

private:
    drawcontrol::Drawing m_drawing;
    std::vector<const drawcontrol::DrawObject*> m_buttons;
    Rect m_control;
};

}  // namespace e2e
