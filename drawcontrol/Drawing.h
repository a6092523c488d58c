#pragma once

#include "drawcontrol/Appearance.h"
#include "drawcontrol/Canvas.h"
#include "drawcontrol/DrawObject.h"
#include "drawcontrol/Geometry.h"
#include "drawcontrol/TextMeasurer.h"

#include <vector>

namespace drawcontrol {

// A drawing: its background colour and its objects, bottom-most first. Objects
// are numbered 1, 2, ... in the order they were added, and no object is ever
// taken out, so an object's number is its place in the stack.
class Drawing {
public:
    Color Background() const { return m_background; }
    void SetBackground(Color color) { m_background = color; }

    // Adds the object on top of the others and gives it the next number, which
    // it returns.
    int Add(DrawObject object);
    int Count() const { return static_cast<int>(m_objects.size()); }
    const std::vector<DrawObject>& Objects() const { return m_objects; }
    // Null for 0 and for a number the drawing does not have. The pointer is valid
    // only until the next Add.
    DrawObject* Find(int number);
    const DrawObject* Find(int number) const;

    // The number of the top-most object whose shape p hits; 0 when p is on the
    // background.
    int ObjectAt(Point p, const TextMeasurer& measurer) const;
    // The top-most object at p when it is a hot spot; 0 when p is on the
    // background or on an object that is none. An object that is no hot spot
    // covers the hot spots beneath it.
    int HotSpotAt(Point p, const TextMeasurer& measurer) const;

    // Paints the background of area and every object that reaches into it,
    // bottom-most first.
    void Paint(Canvas& canvas, const TextMeasurer& measurer, const Rect& area) const;

    friend bool operator==(const Drawing&, const Drawing&) = default;

private:
    Color m_background{255, 255, 255};
    std::vector<DrawObject> m_objects;
};

}  // namespace drawcontrol
