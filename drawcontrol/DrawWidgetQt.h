#pragma once

#include <QWidget>

class QMouseEvent;
class QPaintEvent;

namespace drawcontrol {

class DrawingController;

// The control's widget: it paints the controller's drawing and hands every mouse
// event to the controller, which turns it into the control's events. It keeps no
// state of its own.
class DrawWidgetQt final : public QWidget {
public:
    DrawWidgetQt(DrawingController& controller, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    DrawingController& m_controller;
};

}  // namespace drawcontrol
