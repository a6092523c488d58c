#include "drawcontrol/DrawWidgetQt.h"

#include "drawcontrol/CanvasQt.h"
#include "drawcontrol/ControlEvent.h"
#include "drawcontrol/DrawingController.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace drawcontrol {

namespace {

int ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return mouse::LeftButton;
    case Qt::RightButton: return mouse::RightButton;
    case Qt::MiddleButton: return mouse::MiddleButton;
    default: return 0;
    }
}

int ButtonsOf(Qt::MouseButtons buttons)
{
    return (buttons.testFlag(Qt::LeftButton) ? mouse::LeftButton : 0)
        | (buttons.testFlag(Qt::RightButton) ? mouse::RightButton : 0)
        | (buttons.testFlag(Qt::MiddleButton) ? mouse::MiddleButton : 0);
}

int ShiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? mouse::ShiftKey : 0)
        | (modifiers.testFlag(Qt::ControlModifier) ? mouse::ControlKey : 0)
        | (modifiers.testFlag(Qt::AltModifier) ? mouse::AltKey : 0);
}

// The drawing unit that holds the pointer: the widget shows the drawing unscaled
// from its top-left corner.
Point PositionOf(const QMouseEvent& event)
{
    const QPointF position = event.position();
    return Point{static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y()))};
}

}  // namespace

DrawWidgetQt::DrawWidgetQt(DrawingController& controller, QWidget* parent) : QWidget(parent), m_controller(controller)
{
    setMouseTracking(true);
    // Every paint covers its whole area with the drawing's background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void DrawWidgetQt::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    CanvasQt canvas(painter);
    const QRect area = event->rect();
    m_controller.Paint(canvas, Rect{area.x(), area.y(), area.width(), area.height()});
}

void DrawWidgetQt::mouseMoveEvent(QMouseEvent* event)
{
    m_controller.PointerMove(PositionOf(*event), ButtonsOf(event->buttons()), ShiftOf(event->modifiers()));
}

void DrawWidgetQt::mousePressEvent(QMouseEvent* event)
{
    const int button = ButtonOf(event->button());
    if (button != 0)
        m_controller.PointerPress(PositionOf(*event), button, ShiftOf(event->modifiers()), event->timestamp());
}

// The controller tells double clicks by itself, from the presses' times and
// places; Qt's double-click event is one more delivery of the second press, which
// the controller recognises by its timestamp.
void DrawWidgetQt::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void DrawWidgetQt::mouseReleaseEvent(QMouseEvent* event)
{
    const int button = ButtonOf(event->button());
    if (button != 0) {
        m_controller.PointerRelease(PositionOf(*event), button, ShiftOf(event->modifiers()),
            rect().contains(event->position().toPoint()));
    }
}

void DrawWidgetQt::leaveEvent(QEvent* event)
{
    m_controller.PointerLeave();
    QWidget::leaveEvent(event);
}

}  // namespace drawcontrol
