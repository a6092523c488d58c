/*
 * Keeps the objects in painting order, later ones on top, and numbers them from 1 by position.
 * Find relies on that numbering, and ObjectAt searches backwards so that the topmost object wins.
 */
#include "drawcontrol/Drawing.h"

#include <utility>

namespace drawcontrol {

int Drawing::Add(DrawObject object)
{
    object.SetNumber(Count() + 1);
    m_objects.push_back(std::move(object));
    return Count();
}

DrawObject* Drawing::Find(int number)
{
    return number >= 1 && number <= Count() ? &m_objects[static_cast<std::size_t>(number - 1)] : nullptr;
}

const DrawObject* Drawing::Find(int number) const
{
    return number >= 1 && number <= Count() ? &m_objects[static_cast<std::size_t>(number - 1)] : nullptr;
}

int Drawing::ObjectAt(Point p, const TextMeasurer& measurer) const
{
    for (auto object = m_objects.rbegin(); object != m_objects.rend(); ++object) {
        if (object->Hits(p, measurer))
            return object->Number();
    }
    return 0;
}

int Drawing::HotSpotAt(Point p, const TextMeasurer& measurer) const
{
    // ObjectAt gives 0 for a miss, which Find turns into null. A plain object on top hides a hot
    // spot beneath it.
    const DrawObject* top = Find(ObjectAt(p, measurer));
    return top && top->IsHotSpot() ? top->Number() : 0;
}

void Drawing::Paint(Canvas& canvas, const TextMeasurer& measurer, const Rect& area) const
{
    canvas.FillBackground(area, m_background);
    for (const DrawObject& object : m_objects) {
        if (object.Bounds(measurer).Intersects(area))
            object.Paint(canvas, measurer);
    }
}

}  // namespace drawcontrol
