#pragma once

#include "platform/window/Window.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

class QEvent;

namespace platform {

// Takes the native input of one window (mouse presses, releases, moves and double
// clicks, the wheel, keys) into the runtime's message queue as it arrives at the
// window's QWindow, and delivers it when the event loop dispatches it: to the same
// QWindow, so that Qt's own routing to child widgets, mouse grabs and focus
// handling work as ever. Input while a popup menu is open is the popup's and is
// left alone.
class NativeInputFilterQt final : public QObject {
public:
    NativeInputFilterQt(Window& window, QWindow* target, QObject* parent);

    // Delivers a message taken earlier, unless its key is one that the window has
    // alerted, which goes to the event loop instead.
    void Deliver(QEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Window& m_window;
    QPointer<QWindow> m_target;
    // The message being delivered, which the filter lets through; one at a time,
    // but a delivery may run a nested event loop that delivers another.
    static QEvent* s_delivering;
};

// The key code (platform/window/Keycode.h) of a key press; 0 for keys without one.
int KeycodeOf(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace platform
