#include "platform/qt/NativeInputFilterQt.h"

#include "platform/qt/NativeMessageQt.h"
#include "platform/window/Keycode.h"
#include "platform/window/NativeMessageQueue.h"
#include "platform/window/WindowBackend.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

#include <memory>
#include <utility>

namespace platform {

QEvent* NativeInputFilterQt::s_delivering = nullptr;

namespace {

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

int BaseKeycode(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;   // Qt's codes of these keys are their upper-case characters
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return F1Key + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return BSKey;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return TabKey;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return EnterKey;
    case Qt::Key_Escape:
        return EscKey;
    case Qt::Key_Space:
        return SpaceKey;
    case Qt::Key_PageUp:
        return PgUpKey;
    case Qt::Key_PageDown:
        return PgDnKey;
    case Qt::Key_End:
        return EndKey;
    case Qt::Key_Home:
        return HomeKey;
    case Qt::Key_Left:
        return LeftKey;
    case Qt::Key_Up:
        return UpKey;
    case Qt::Key_Right:
        return RightKey;
    case Qt::Key_Down:
        return DownKey;
    case Qt::Key_Insert:
        return InsertKey;
    case Qt::Key_Delete:
        return DeleteKey;
    default:
        return 0;
    }
}

}  // namespace

int KeycodeOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const int base = BaseKeycode(qtKey);
    if (base == 0)
        return 0;
    int code = base;
    if (modifiers.testFlag(Qt::ShiftModifier))
        code |= ShiftBit;
    if (modifiers.testFlag(Qt::ControlModifier))
        code |= CtrlBit;
    if (modifiers.testFlag(Qt::AltModifier))
        code |= AltBit;
    return code;
}

NativeInputFilterQt::NativeInputFilterQt(Window& window, QWindow* target, QObject* parent)
    : QObject(parent), m_window(window), m_target(target)
{
    target->installEventFilter(this);
}

namespace {

// Qt acts on a menu's shortcut (Alt+F) the moment the key arrives, ahead of the
// window's messages. The Alt key must reach the menu bar in step with that: held
// back, it would reach the menu only after the shortcut had opened it, and Alt
// closes an open menu. A modifier key on its own is no input the window's loop
// acts on, so it goes straight through.
bool IsModifierKey(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease)
        return false;
    switch (static_cast<const QKeyEvent&>(event).key()) {
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool NativeInputFilterQt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_target || !IsInput(event->type()) || event == s_delivering || IsModifierKey(*event))
        return false;
    if (QApplication::activePopupWidget())
        return false;
    NativeInput().Add(std::make_unique<NativeMessageQt>(this, std::unique_ptr<QEvent>(event->clone())));
    return true;
}

void NativeInputFilterQt::Deliver(QEvent& event)
{
    QWindow* target = m_target;
    if (!target)
        return;
    if (event.type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(event);
        if (const int code = KeycodeOf(key.key(), key.modifiers()); code != 0 && ReportKeyPress(m_window, code))
            return;
    }
    // Nothing of this object is touched after the delivery: it may close the window.
    QEvent* const previous = std::exchange(s_delivering, &event);
    QCoreApplication::sendEvent(target, &event);
    s_delivering = previous;
}

}  // namespace platform
