/*
 * Connects the controller to a widget in the control's area. CreateDrawView builds the widget,
 * lays it out and gives the controller the desktop's double-click limits; the view then passes on
 * repaint requests.
 */
#include "drawcontrol/DrawViewQt.h"

#include "drawcontrol/DrawingController.h"
#include "platform/qt/NativeWindowQt.h"

#include <QGuiApplication>
#include <QLayout>
#include <QStyleHints>
#include <QVBoxLayout>

namespace drawcontrol {

DrawViewQt::~DrawViewQt()
{
    // The QPointer is null once Qt has destroyed the widget, and deleting null does nothing.
    delete m_widget.data();
}

void DrawViewQt::Invalidate(const Rect& area)
{
    // update only schedules a paint event, so Qt can merge several changes into one repaint.
    if (m_widget)
        m_widget->update(area.x, area.y, area.width, area.height);
}

void DrawViewQt::InvalidateAll()
{
    if (m_widget)
        m_widget->update();
}

std::unique_ptr<DrawView> CreateDrawView(platform::NativeWindow* surface, DrawingController& controller)
{
    QWidget* area = platform::AsWidget(surface);
    if (!area)
        return nullptr;
    auto* widget = new DrawWidgetQt(controller, area);
    // The window runtime gives every control area a layout without margins, in
    // which the widget fills the area and follows its size.
    QLayout* layout = area->layout();
    if (!layout) {
        layout = new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(widget);
    widget->show();

    const QStyleHints* hints = QGuiApplication::styleHints();
    controller.SetDoubleClickLimits(DoubleClickLimits{static_cast<std::uint64_t>(hints->mouseDoubleClickInterval()),
        hints->mouseDoubleClickDistance()});
    return std::make_unique<DrawViewQt>(widget);
}

}  // namespace drawcontrol
