/*
 * Checks the geometry of drawing objects: which points hit them, how large they are, and which
 * object wins where several overlap. The first tests build one DrawObject and ask it directly,
 * while the fixture at the end puts three into a Drawing and queries that by point. A FakeMeasurer
 * stands in for real fonts, so expected sizes can be worked out by hand.
 */
#include "drawcontrol/DrawObject.h"
#include "drawcontrol/Drawing.h"

#include "Fakes.h"

#include <gtest/gtest.h>

namespace drawcontrol {
namespace {

using testing::FakeMeasurer;

struct HitCase {
    const char* what;
    ObjectKind kind;
    Point point;
    bool hits;
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

// Every shape in the box (0, 0, 100, 50); the rounded rectangle has radius 10.
TEST_P(HitTest, HitsTheShapeAsDrawn)
{
    const HitCase& c = GetParam();
    DrawObject object(c.kind, Rect{0, 0, 100, 50});
    object.SetCornerRadius(10);
    EXPECT_EQ(object.Hits(c.point, FakeMeasurer{}), c.hits) << c.what;
}

// The corner arc is centred on (10, 10) with radius 10. From (2, 2) the distance is 8 * 1.414 =
// 11.3, so it misses; from (3, 3) it is 9.9, so it hits. For the ellipse, (90, 5) gives (40/50)^2
// + (20/25)^2 = 1.28, which is over 1 and so outside.
INSTANTIATE_TEST_SUITE_P(Shapes, HitTest,
    ::testing::Values(HitCase{"rectangle, top-left pixel", ObjectKind::Rectangle, {0, 0}, true},
        HitCase{"rectangle, bottom-right pixel", ObjectKind::Rectangle, {99, 49}, true},
        HitCase{"rectangle, just right of it", ObjectKind::Rectangle, {100, 10}, false},
        HitCase{"rectangle, just above it", ObjectKind::Rectangle, {10, -1}, false},
        HitCase{"rounded, corner pixel is cut", ObjectKind::RoundedRectangle, {0, 0}, false},
        HitCase{"rounded, just outside the corner arc", ObjectKind::RoundedRectangle, {2, 2}, false},
        HitCase{"rounded, just inside the corner arc", ObjectKind::RoundedRectangle, {3, 3}, true},
        HitCase{"rounded, bottom-right corner cut", ObjectKind::RoundedRectangle, {98, 48}, false},
        HitCase{"rounded, middle of the left edge", ObjectKind::RoundedRectangle, {0, 25}, true},
        HitCase{"rounded, middle of the top edge", ObjectKind::RoundedRectangle, {50, 0}, true},
        HitCase{"ellipse, centre", ObjectKind::Ellipse, {50, 25}, true},
        HitCase{"ellipse, box corner", ObjectKind::Ellipse, {0, 0}, false},
        HitCase{"ellipse, end of the long axis", ObjectKind::Ellipse, {0, 25}, true},
        HitCase{"ellipse, inside the box, outside the curve", ObjectKind::Ellipse, {90, 5}, false}));

TEST(DrawObjectTest, ShadowIsInTheBoundsButIsNeverHit)
{
    // The shape covers 10..110 by 10..60 and its shadow 20..120 by 20..70. Together they are 110
    // by 60, and one unit on each side makes 112 by 62.
    DrawObject button(ObjectKind::RoundedRectangle, Rect{10, 10, 100, 50});
    button.SetShadowOffset({10, 10});
    const FakeMeasurer measurer;

    // The shape and its shadow, and one unit around them for antialiasing.
    EXPECT_EQ(button.Bounds(measurer), (Rect{9, 9, 112, 62}));
    EXPECT_FALSE(button.Hits({112, 50}, measurer)) << "in the shadow, right of the shape";
    EXPECT_FALSE(button.Hits({60, 65}, measurer)) << "in the shadow, below the shape";

    button.SetShadowOffset({0, 0});
    EXPECT_EQ(button.Bounds(measurer), (Rect{9, 9, 102, 52}));
}

TEST(DrawObjectTest, TextObjectGrowsToHoldItsText)
{
    const FakeMeasurer measurer;
    DrawObject text(ObjectKind::Text, Rect{50, 50, 0, 0});
    Font font;
    font.pointSize = 18;   // 24 units: each character 12 wide, the line 24 high
    text.SetFont(font);
    text.SetText("Harbour");

    // The box is empty, so the size comes from the text alone: 7 * 12 = 84 wide and 24 high, plus
    // padding on both sides.
    const Rect shape = text.ShapeRect(measurer);
    const int padding = 2 * DrawObject::TextPadding;
    EXPECT_EQ(shape, (Rect{50, 50, 7 * 12 + padding, 24 + padding}));
    EXPECT_TRUE(text.Hits({50 + 7 * 12, 60}, measurer)) << "the end of the text is part of the object";

    // A box larger than the text stays as large.
    text.SetBox(Rect{50, 50, 300, 40});
    EXPECT_EQ(text.ShapeRect(measurer), (Rect{50, 50, 300, 40}));
}

class DrawingHitTest : public ::testing::Test {
protected:
    // The order of the Add calls matters: it gives the objects the numbers 1, 2 and 3, and a later
    // one lies above an earlier one.
    DrawingHitTest()
    {
        DrawObject bottom(ObjectKind::Rectangle, Rect{0, 0, 100, 100});
        bottom.SetHotSpot(true);
        drawing.Add(bottom);
        DrawObject top(ObjectKind::Ellipse, Rect{50, 50, 100, 100});
        drawing.Add(top);
        DrawObject shadowed(ObjectKind::RoundedRectangle, Rect{200, 0, 50, 50});
        shadowed.SetShadowOffset({10, 10});
        shadowed.SetHotSpot(true);
        drawing.Add(shadowed);
    }

    FakeMeasurer measurer;
    Drawing drawing;
};

TEST_F(DrawingHitTest, TopMostObjectIsHitFirst)
{
    EXPECT_EQ(drawing.ObjectAt({10, 10}, measurer), 1);
    EXPECT_EQ(drawing.ObjectAt({90, 90}, measurer), 2) << "the ellipse, added later, lies on top";
    // The ellipse is a circle of radius 50 about (100, 100), and (52, 52) is about 68 away from
    // it.
    EXPECT_EQ(drawing.ObjectAt({52, 52}, measurer), 1) << "outside the ellipse's curve the rectangle shows";
    EXPECT_EQ(drawing.ObjectAt({180, 180}, measurer), 0);
    EXPECT_EQ(drawing.ObjectAt({255, 55}, measurer), 0) << "a shadow is not the object";
}

TEST_F(DrawingHitTest, ObjectThatIsNoHotSpotCoversTheHotSpotBeneath)
{
    EXPECT_EQ(drawing.HotSpotAt({10, 10}, measurer), 1);
    // The ellipse is the topmost object here, so the answer is 0; the search does not go on to the
    // hot spot below it.
    EXPECT_EQ(drawing.HotSpotAt({90, 90}, measurer), 0);
    EXPECT_EQ(drawing.HotSpotAt({220, 20}, measurer), 3);
}

}  // namespace
}  // namespace drawcontrol
