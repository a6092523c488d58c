#pragma once

#include "drawcontrol/DrawView.h"
#include "drawcontrol/DrawWidgetQt.h"

#include <QPointer>

namespace drawcontrol {

// The controller's view of the control's widget. The widget belongs to the
// control's area, which Qt may destroy first when the window closes; the view
// then reaches nothing. Otherwise the view destroys the widget with itself.
class DrawViewQt final : public DrawView {
public:
    explicit DrawViewQt(DrawWidgetQt* widget) : m_widget(widget) {}
    ~DrawViewQt() override;
    DrawViewQt(const DrawViewQt&) = delete;
    DrawViewQt& operator=(const DrawViewQt&) = delete;

    void Invalidate(const Rect& area) override;
    void InvalidateAll() override;
    DrawWidgetQt* Widget() const { return m_widget; }

private:
    QPointer<DrawWidgetQt> m_widget;
};

}  // namespace drawcontrol
