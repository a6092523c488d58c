// What the window shows before anyone touches it: the drawing file's buttons and
// the program's text object.
#include "DrawnWindowTest.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

using Drawing = DrawnWindowTest;

Rgb ToRgb(drawcontrol::Color colour)
{
    return {colour.red, colour.green, colour.blue};
}

int CountNear(const Image& image, Rgb colour, int tolerance)
{
    int count = 0;
    for (const auto& [shown, n] : image.Histogram())
        if (Near(shown, colour, tolerance))
            count += n;
    return count;
}

TEST_F(Drawing, ShowsEveryButtonInItsColourAndTheTextObject)
{
    const Image& client = Initial();
    EXPECT_GT(client.Histogram().size(), 10u) << "a flat picture; " << Keep(client, "client");

    for (const drawcontrol::DrawObject* button : Shown().Buttons()) {
        ASSERT_TRUE(button->Fill().has_value());
        const Image box = client.Region(Shown().BoxOnScreen(*button));
        // Most of the box is the button's fill; its text and outline take the rest.
        EXPECT_GT(CountNear(box, ToRgb(*button->Fill()), 0), box.Width() * box.Height() / 2)
            << "button \"" << Shown().Name(*button) << "\" at " << Describe(box.Area()) << " is not filled with "
            << Describe(ToRgb(*button->Fill())) << "; " << Keep(client, "client");
    }

    // The text object is black text on the drawing's background, above the buttons.
    const Image band = client.Region(Shown().TextBand());
    EXPECT_GT(CountNear(band, {0, 0, 0}, 40), 100)
        << "no text in " << Describe(band.Area()) << "; " << Keep(client, "client");
}

}  // namespace
}  // namespace e2e
