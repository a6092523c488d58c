/*
 * Paints the shipped drawing through the real Qt canvas into an image in memory and compares
 * single pixels with the drawing's colours. The fixture loads the drawing anew for each test; a
 * test then changes objects through the controller and calls Render to see the result. Text is
 * checked by counting pixels of its exact colour, as glyph shapes depend on the fonts at hand.
 */
#include "drawcontrol/CanvasQt.h"
#include "drawcontrol/DrawingController.h"
#include "drawcontrol/TextMeasurerQt.h"

#include "Fakes.h"
#include "TestApplicationQt.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace drawcontrol {
namespace {

// The shipped drawing's colours.
const QColor Background(0xEE, 0xF1, 0xEC);
const QColor HarbourFill(0x2E, 0x7D, 0xAF);
const QColor Shadow(0x8E, 0x97, 0x9C);

class PaintingTest : public ::testing::Test {
protected:
    // Runs once, before any fixture is built, so the application object exists by the time the
    // measurer and painter need fonts.
    static void SetUpTestSuite() { testing::EnsureApplication(); }

    PaintingTest()
    {
        // The controller takes the sink when it is built, so the pointer back can only be set
        // afterwards; it is set before the load.
        sink.controller = &control;
        EXPECT_TRUE(control.LoadPicture(VELLAMORE_RESOURCES_DIR "/Vellamore.mdp")) << errors.str();
    }

    QImage Render() const
    {
        QImage image(540, 460, QImage::Format_RGB32);
        // Magenta is none of the colours compared, so a pixel left unpainted cannot pass for
        // background.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        CanvasQt canvas(painter);
        control.Paint(canvas, Rect{0, 0, image.width(), image.height()});
        return image;
    }

    static QColor At(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

    // The measurer, sink and error stream come before control because its initializer uses all
    // three.
    TextMeasurerQt measurer;
    testing::RecordingSink sink;
    std::ostringstream errors;
    DrawingController control{measurer, sink, errors};
};

TEST_F(PaintingTest, ButtonPaintsOverItsShadowOnTheBackground)
{
    const QImage image = Render();
    // Harbour: box (50, 130, 200, 100), radius 18, shadow (10, 10).
    EXPECT_EQ(At(image, 20, 20), Background);
    // The box covers x 50 to 249 and y 130 to 229, its shadow x 60 to 259 and y 140 to 239. So
    // (255, 200) and (150, 235) lie in the shadow alone, and (55, 235) lies left of it.
    EXPECT_EQ(At(image, 70, 150), HarbourFill);
    EXPECT_EQ(At(image, 51, 131), Background) << "the rounded corner is cut";
    EXPECT_EQ(At(image, 255, 200), Shadow) << "the shadow shows right of the button";
    EXPECT_EQ(At(image, 150, 235), Shadow) << "and below it";
    EXPECT_EQ(At(image, 55, 235), Background) << "the shadow is offset, not grown";

    // The white label in the middle of the button.
    int white = 0;
    // This area is centred on the button's middle, (150, 180). Blended glyph edges do not count as
    // white.
    for (int y = 165; y < 195; ++y) {
        for (int x = 90; x < 210; ++x)
            white += At(image, x, y) == QColor(Qt::white) ? 1 : 0;
    }
    EXPECT_GT(white, 40);
}

TEST_F(PaintingTest, PressedButtonPaintsMovedWithoutShadow)
{
    ASSERT_TRUE(control.SetCurrent(1).ok());
    // The pressed look is built by hand, without pointer input: the box moves to (60, 140) and the
    // shadow offsets become 0.
    ASSERT_TRUE(control.MoveObjects(10, 10, 4096).ok());
    ASSERT_TRUE(control.SetShadowOffsetX(0).ok());
    ASSERT_TRUE(control.SetShadowOffsetY(0).ok());

    const QImage image = Render();
    EXPECT_EQ(At(image, 255, 200), HarbourFill) << "the button lies where its shadow was";
    EXPECT_EQ(At(image, 150, 234), HarbourFill);
    EXPECT_EQ(At(image, 52, 200), Background) << "its old left edge is background now";
    // A shadow still offset by 10 would reach down to y 249 and cover this point.
    EXPECT_EQ(At(image, 150, 245), Background) << "no shadow below it";
}

TEST_F(PaintingTest, ProgramsTextObjectStaysClearOfTheButtons)
{
    ASSERT_TRUE(control.AddObject(10, 50, 50, 50, 50).ok());
    ASSERT_TRUE(control.SetFontBold(true).ok());
    ASSERT_TRUE(control.SetFontSize(18).ok());
    ASSERT_TRUE(control.SetTextColor(0).ok());
    // A run of 32 wide letters stands for a long name, to stretch the text's bounds.
    ASSERT_TRUE(control.SetText("The  button last clicked: " + std::string(32, 'W')).ok());

    const Drawing& drawing = control.Drawing();
    const Rect text = drawing.Find(control.Current())->Bounds(measurer);
    // The added object has the highest number, so the numbers below Current are the drawing's
    // buttons.
    for (int button = 1; button < control.Current(); ++button)
        EXPECT_FALSE(text.Intersects(drawing.Find(button)->Bounds(measurer))) << "button " << button;

    const QImage image = Render();
    int black = 0;
    for (int y = 50; y < 85; ++y) {
        for (int x = 50; x < 200; ++x)
            black += At(image, x, y) == QColor(Qt::black) ? 1 : 0;
    }
    EXPECT_GT(black, 40) << "the text shows in black";
}

}  // namespace
}  // namespace drawcontrol
