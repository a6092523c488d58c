// The drawn buttons under a real mouse: pressed they move by their shadow offset
// and lose the shadow, released they come back up exactly as they were, and a
// click writes the button's name into the text object.
#include "DrawnWindowTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace e2e {
namespace {

using drawcontrol::DrawObject;

// How far from its edge a button's antialiased outline blends with what lies
// beneath it (the box is grown by one pixel already).
constexpr int EdgeBlend = 3;

// The pixels of area that do not show the pressed look: the button's picture from
// before moved by its shadow offset, and the drawing's background wherever the
// button and its shadow were. Where the shadow showed through at the button's
// right and bottom edges and around its rounded corners, the button's own
// picture from before holds shadow colour that the pressed look rightly lacks;
// those pixels are not counted.
int PressedLookMismatches(const ShownDrawing& shown, const DrawObject& button, const Image& before, const Image& now)
{
    const int dx = button.ShadowOffset().x;
    const int dy = button.ShadowOffset().y;
    const int corner = button.CornerRadius() + EdgeBlend;
    const Rect area = shown.ButtonArea(button);
    const Rect box = shown.BoxOnScreen(button);
    const Rect shape{box.x - 1, box.y - 1, box.width + 2, box.height + 2};
    const Rect pressed = shape.Translated(dx, dy);
    int count = 0;
    for (int y = area.y; y < area.Bottom(); ++y)
        for (int x = area.x; x < area.Right(); ++x) {
            const Rgb seen = now.At(x, y);
            if (!pressed.Contains(x, y)) {
                if (!(seen == shown.Background()))
                    ++count;
                continue;
            }
            const int qx = x - dx;
            const int qy = y - dy;
            if (seen == before.At(qx, qy))
                continue;
            const bool underShadow = pressed.Contains(qx, qy);
            const bool nearRightOrBottom = qx >= shape.Right() - EdgeBlend || qy >= shape.Bottom() - EdgeBlend;
            const bool inCorner = (qx >= shape.Right() - corner || qx < shape.x + corner)
                && (qy >= shape.Bottom() - corner || qy < shape.y + corner);
            if (!(underShadow && (nearRightOrBottom || inCorner)))
                ++count;
        }
    return count;
}

class Click : public DrawnWindowTest {
protected:
    // Moves the pointer onto the button from a place beside it and presses; gives
    // whether the pressed look showed.
    bool PressOn(const DrawObject& button, const Image& before)
    {
        const auto [emptyX, emptyY] = Shown().EmptyPoint();
        const auto [x, y] = Middle(button);
        Display().MoveMouse(emptyX, emptyY);
        Display().MoveMouse(x, y);
        Display().MouseDown();
        return ShowsPressed(button, before);
    }

    bool ShowsPressed(const DrawObject& button, const Image& before)
    {
        Image last;
        const bool pressed = WaitForClient(
            [&](const Image& shot) { return PressedLookMismatches(Shown(), button, before, shot) == 0; }, last)
                                 .has_value();
        EXPECT_TRUE(pressed) << "button \"" << Shown().Name(button) << "\" does not show pressed: "
                             << PressedLookMismatches(Shown(), button, before, last) << " pixels of "
                             << Describe(Shown().ButtonArea(button)) << " differ; before: " << Keep(before, "before")
                             << "; pressed: " << Keep(last, "pressed");
        return pressed;
    }

    // Waits until the button's area shows exactly what it showed in before.
    bool ShowsLifted(const DrawObject& button, const Image& before, const char* when)
    {
        const Rect area = Shown().ButtonArea(button);
        Image last;
        const bool lifted = WaitForClient(
            [&](const Image& shot) { return CountDifferentPixels(shot.Region(area), before.Region(area)) == 0; },
            last)
                                .has_value();
        EXPECT_TRUE(lifted) << "button \"" << Shown().Name(button) << "\" is not back up " << when << ": "
                            << CountDifferentPixels(last.Region(area), before.Region(area)) << " pixels of "
                            << Describe(area) << " differ; before: " << Keep(before, "before")
                            << "; after: " << Keep(last, "after");
        return lifted;
    }

    // Clicks the button and gives the text band once the text has changed from
    // what previous shows and the picture has settled.
    Image ClickForText(const DrawObject& button, const Image& previous)
    {
        if (PressOn(button, Initial())) {
            Display().MouseUp();
            ShowsLifted(button, Initial(), "after the click");
        }
        const Rect band = Shown().TextBand();
        Image last;
        WaitForClient([&](const Image& shot) { return CountDifferentPixels(shot.Region(band), previous) != 0; }, last);
        return Settled().Region(band);
    }
};

TEST_F(Click, PressMovesTheButtonByItsShadowAndReleaseLiftsItAndNamesIt)
{
    const Rect band = Shown().TextBand();
    std::vector<Image> texts{Initial().Region(band)};
    for (const DrawObject* button : Shown().Buttons()) {
        SCOPED_TRACE("button \"" + Shown().Name(*button) + "\"");
        ASSERT_TRUE(PressOn(*button, Initial()));
        Display().MouseUp();
        ASSERT_TRUE(ShowsLifted(*button, Initial(), "after the release"));

        // The name goes into the text object: a text unlike every one before.
        Image last;
        const bool named = WaitForClient(
            [&](const Image& shot) {
                const Image text = shot.Region(band);
                return std::none_of(texts.begin(), texts.end(),
                    [&](const Image& seen) { return CountDifferentPixels(seen, text) == 0; });
            },
            last)
                               .has_value();
        EXPECT_TRUE(named) << "the text object does not show a new text; " << Keep(last, "text");
        texts.push_back(Settled().Region(band));
    }
}

TEST_F(Click, TheSameButtonTwiceShowsTheSameTextAndAnotherButtonAnother)
{
    const DrawObject& first = *Shown().Buttons()[0];
    const DrawObject& second = *Shown().Buttons()[1];
    const Image initialText = Initial().Region(Shown().TextBand());

    const Image firstText = ClickForText(first, initialText);
    ASSERT_NE(CountDifferentPixels(firstText, initialText), 0) << "the first click wrote no name; "
                                                               << Keep(Client(), "client");
    // The same name again: the text does not change, so there is nothing to wait
    // for but the picture to settle.
    if (PressOn(first, Initial())) {
        Display().MouseUp();
        ShowsLifted(first, Initial(), "after the second click");
    }
    const Image againText = Settled().Region(Shown().TextBand());
    EXPECT_EQ(CountDifferentPixels(againText, firstText), 0)
        << "clicking \"" << Shown().Name(first) << "\" again changed the text; " << Keep(firstText, "first-text")
        << "; " << Keep(againText, "again-text");

    const Image secondText = ClickForText(second, firstText);
    EXPECT_NE(CountDifferentPixels(secondText, firstText), 0)
        << "clicking \"" << Shown().Name(second) << "\" left the text of \"" << Shown().Name(first) << "\"; "
        << Keep(secondText, "second-text");
}

TEST_F(Click, PressOnTheBackgroundMovesNothing)
{
    const auto [x, y] = Shown().EmptyPoint();
    Display().MoveMouse(x, y);
    Display().MouseDown();
    const Image held = Settled();
    EXPECT_EQ(CountDifferentPixels(held, Initial()), 0)
        << "with the button held on the background at " << x << "," << y << "; before: " << Keep(Initial(), "before")
        << "; held: " << Keep(held, "held");
    Display().MouseUp();
    const Image released = Settled();
    EXPECT_EQ(CountDifferentPixels(released, Initial()), 0)
        << "after the release; before: " << Keep(Initial(), "before") << "; released: " << Keep(released, "released");
}

TEST_F(Click, ReleaseAfterLeavingTheButtonStillLiftsIt)
{
    const DrawObject& button = *Shown().Buttons().front();
    ASSERT_TRUE(PressOn(button, Initial()));
    const auto [x, y] = Shown().EmptyPoint();
    Display().MoveMouse(x, y);
    // Still held, away from the button: still pressed.
    const Image away = Settled();
    EXPECT_EQ(PressedLookMismatches(Shown(), button, Initial(), away), 0)
        << "the button came up before the release; " << Keep(away, "away");
    Display().MouseUp();
    ShowsLifted(button, Initial(), "after the release away from it");
}

class DoubleClick : public Click, public ::testing::WithParamInterface<int> {};

TEST_P(DoubleClick, LeavesNoButtonPressedOrMoved)
{
    const DrawObject& button = *Shown().Buttons().front();
    const auto [emptyX, emptyY] = Shown().EmptyPoint();
    const auto [x, y] = Middle(button);
    Display().MoveMouse(emptyX, emptyY);
    Display().MoveMouse(x, y);
    Display().Xdotool({"click", "--repeat", "2", "--delay", std::to_string(GetParam()), "1"});

    const Rect area = Shown().ButtonArea(button);
    const Image after = Settled();
    EXPECT_EQ(CountDifferentPixels(after.Region(area), Initial().Region(area)), 0)
        << "button \"" << Shown().Name(button) << "\" stayed down after a double click; before: "
        << Keep(Initial(), "before") << "; after: " << Keep(after, "after");

    // Nothing is left held either: the next press moves the button once, by its
    // shadow offset, and the release lifts it.
    if (PressOn(button, after)) {
        Display().MouseUp();
        ShowsLifted(button, after, "after the press that followed the double click");
    }
}

INSTANTIATE_TEST_SUITE_P(Delays, DoubleClick, ::testing::Values(30, 1),
    [](const auto& info) { return std::to_string(info.param) + "ms"; });

}  // namespace
}  // namespace e2e
