/*
 * Joins the objects of the drawing file with the place where the drawing appears on the screen.
 * The constructor reads the file and picks out the buttons; Locate then finds the control in a
 * picture by its background colour and stores its rectangle. OnScreen adds that rectangle's corner
 * to drawing coordinates, and the other geometry methods build on it. Their answers therefore mean
 * something only after Locate has returned true.
 */
#include "ShownDrawing.h"

#include "drawcontrol/DrawingFile.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace e2e {

namespace {

Rgb ToRgb(drawcontrol::Color colour)
{
    return {colour.red, colour.green, colour.blue};
}

}  // namespace

ShownDrawing::ShownDrawing()
{
    drawcontrol::DrawingFileResult file = drawcontrol::ReadDrawingFile(VELLAMORE_DRAWING);
    if (!file.ok())
        throw std::runtime_error(drawcontrol::DescribeLoadFailure(VELLAMORE_DRAWING, *file.error));
    m_drawing = std::move(file.drawing);
    // The list holds pointers to the drawing's own objects, so the drawing must be in m_drawing
    // before they are taken.
    for (const drawcontrol::DrawObject& object : m_drawing.Objects())
        if (object.IsHotSpot() && !object.Tag("VellName").empty())
            m_buttons.push_back(&object);
    if (m_buttons.size() < 2)
        throw std::runtime_error(std::string("the drawing ") + VELLAMORE_DRAWING
            + " has fewer than two buttons (hot spots with a VellName tag); these tests need two");
}

Rgb ShownDrawing::Background() const
{
    return ToRgb(m_drawing.Background());
}

bool ShownDrawing::Locate(const Image& client)
{
    const Rgb background = Background();
    // The bounds start inside out, so the first background pixel sets all four; left still at
    // INT_MAX afterwards means that none was found.
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    for (int y = client.Area().y; y < client.Area().Bottom(); ++y)
        for (int x = client.Area().x; x < client.Area().Right(); ++x)
            if (client.At(x, y) == background) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    if (left == INT_MAX)
        return false;
    // right and bottom are the last background pixels themselves, hence the + 1: background from x
    // = 10 to 409 is 400 wide. m_control is overwritten even when the check below then returns
    // false.
    m_control = {left, top, right - left + 1, bottom - top + 1};
    // Every button with its shadow must fit, or this is not the drawing.
    for (const drawcontrol::DrawObject* button : m_buttons) {
        const Rect area = ButtonArea(*button);
        if (area.Right() > m_control.Right() || area.Bottom() > m_control.Bottom())
            return false;
    }
    return true;
}

Rect ShownDrawing::OnScreen(const drawcontrol::Rect& area) const
{
    return {m_control.x + area.x, m_control.y + area.y, area.width, area.height};
}

Rect ShownDrawing::BoxOnScreen(const drawcontrol::DrawObject& object) const
{
    return OnScreen(object.Box());
}

Rect ShownDrawing::ButtonArea(const drawcontrol::DrawObject& button) const
{
    const drawcontrol::Rect box = button.Box();
    const drawcontrol::Point shadow = button.ShadowOffset();
    // Pressed, the button lies where its shadow was; the area holds both looks.
    const int dx = std::max(shadow.x, 0) * 2;
    const int dy = std::max(shadow.y, 0) * 2;
    // A 60x20 box at 10,10 with a shadow offset of 3,3 gives 68x28 at 9,9: twice the offset, and a
    // pixel on either side. A negative offset counts as zero.
    return OnScreen({box.x - 1, box.y - 1, box.width + dx + 2, box.height + dy + 2});
}

Rect ShownDrawing::TextBand() const
{
    int top = INT_MAX;
    for (const drawcontrol::DrawObject* button : m_buttons)
        top = std::min(top, button->Box().y);
    // The band stops one pixel row short of the area that ButtonArea gives the topmost button. The
    // constructor insists on two buttons, so top has been set here.
    return OnScreen({0, 0, m_control.width, top - 2});
}

std::pair<int, int> ShownDrawing::EmptyPoint() const
{
    const Rect text = TextBand();
    // Tries points on a 5-pixel grid, row by row below the text band, and takes the first that
    // keeps a 5-pixel margin from the objects in the file, buttons or not.
    for (int y = text.Bottom() + 5; y < m_control.Bottom() - 5; y += 5)
        for (int x = m_control.x + 5; x < m_control.Right() - 5; x += 5) {
            bool free = true;
            for (const drawcontrol::DrawObject& object : m_drawing.Objects()) {
                const Rect area = ButtonArea(object);
                if (x >= area.x - 5 && x < area.Right() + 5 && y >= area.y - 5 && y < area.Bottom() + 5)
                    free = false;
            }
            if (free)
                return {x, y};
        }
    throw std::runtime_error("the drawing has no free place to press on");
}

}  // namespace e2e
