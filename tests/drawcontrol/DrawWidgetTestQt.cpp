/*
 * Runs a real DrawWidgetQt on a DrawingController with the shipped drawing loaded, and checks both
 * directions between them. Painting is checked by grabbing the widget and reading pixels. Input is
 * checked by sending Qt events to the widget and comparing what the controller fires into the
 * RecordingSink.
 */
#include "drawcontrol/DrawWidgetQt.h"
#include "drawcontrol/DrawingController.h"
#include "drawcontrol/TextMeasurerQt.h"

#include "Fakes.h"
#include "TestApplicationQt.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace drawcontrol {
namespace {

using Events = std::vector<std::string>;

class DrawWidgetTest : public ::testing::Test {
protected:
    // Qt needs its application object before any widget is constructed, and this runs before the
    // first fixture is built.
    static void SetUpTestSuite() { testing::EnsureApplication(); }

    DrawWidgetTest()
    {
        sink.controller = &control;
        EXPECT_TRUE(control.LoadPicture(VELLAMORE_RESOURCES_DIR "/Vellamore.mdp")) << errors.str();
        control.SetHotSpots(true);
        // -1 sets every bit, so mouse moves are reported too.
        control.SetEventMask(-1);
        widget.resize(540, 460);
    }

    void Send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons, quint64 time)
    {
        // sendEvent delivers at once, so the sink can be read as soon as this returns. The
        // explicit timestamp decides what counts as a double click, with no real waiting.
        QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(&widget, &event);
    }

    // Declaration order matters: the controller is built on the three members above it, and the
    // widget on the controller.
    TextMeasurerQt measurer;
    testing::RecordingSink sink;
    std::ostringstream errors;
    DrawingController control{measurer, sink, errors};
    DrawWidgetQt widget{control, nullptr};
};

TEST_F(DrawWidgetTest, PaintsTheDrawing)
{
    const QImage image = widget.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(20, 20)), QColor(0xEE, 0xF1, 0xEC));
    EXPECT_EQ(QColor(image.pixel(70, 150)), QColor(0x2E, 0x7D, 0xAF));
}

TEST_F(DrawWidgetTest, MouseInputBecomesTheControlsEvents)
{
    EXPECT_TRUE(widget.hasMouseTracking()) << "every move is reported";
    // The fractions show that positions are cut, not rounded: 70.6 must arrive as 70.
    const QPointF harbour(70.6, 150.2);
    Send(QEvent::MouseMove, harbour, Qt::NoButton, Qt::NoButton, 900);
    Send(QEvent::MouseButtonPress, harbour, Qt::LeftButton, Qt::LeftButton, 1000);
    Send(QEvent::MouseButtonRelease, harbour, Qt::LeftButton, Qt::NoButton, 1050);
    // Qt delivers the second press as a press and again as a double click.
    Send(QEvent::MouseButtonPress, harbour, Qt::LeftButton, Qt::LeftButton, 1200);
    // Same timestamp as the press before it, so it must add nothing: one DblClick is expected in
    // all.
    Send(QEvent::MouseButtonDblClick, harbour, Qt::LeftButton, Qt::LeftButton, 1200);
    Send(QEvent::MouseButtonRelease, harbour, Qt::LeftButton, Qt::NoButton, 1250);
    Send(QEvent::MouseButtonPress, harbour, Qt::BackButton, Qt::BackButton, 3000);

    EXPECT_EQ(sink.Take(), (Events{"OnHotSpot(70,150,0)@1", "MouseMove(0,0,70,150)@0", "MouseDown(1,0,70,150)@0",
                               "HitObject()@1", "MouseUp(1,0,70,150)@1", "Click()@1", "DblClick()@1",
                               "HitObject()@1", "MouseUp(1,0,70,150)@1"}))
        << "a button the control does not know fires nothing";
}

TEST_F(DrawWidgetTest, LeavingTheWidgetLeavesTheHotSpot)
{
    Send(QEvent::MouseMove, QPointF(70, 150), Qt::NoButton, Qt::NoButton, 900);
    sink.Take();
    // A leave event carries no position, so the report repeats the last one, (70, 150), with 1 for
    // leaving.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &leave);
    EXPECT_EQ(sink.Take(), (Events{"OnHotSpot(70,150,1)@1"}));
}

}  // namespace
}  // namespace drawcontrol
