/*
 * Reaches the Qt widgets behind a Window through the surface of control 3, whose parent is the
 * client area and whose window() is the frame. Resizing, maximising and restoring act on the frame
 * and then run Qt's event loop until the new state shows. Picking a menu item triggers the action
 * directly, so its handlers have run when the call returns.
 */
#include "WindowDriverQt.h"

#include "platform/qt/NativeWindowQt.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <string>

namespace platform::testing {

namespace {

constexpr int OleControl = 3;

QWidget* ClientAreaOf(Window& window)
{
    QWidget* surface = AsWidget(ControlSurface(window, OleControl));
    if (surface == nullptr)
        throw std::logic_error("the window has no area for ?OLE; register the OLE control kind first");
    return surface->parentWidget();
}

// Lets Qt deliver what is pending until `done` holds, for at most two seconds.
void DeliverUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    // The body runs before the first test of `done`, so pending events are delivered even if the
    // state holds already. Running out of time raises nothing; callers check the state they asked
    // for.
    do {
        QCoreApplication::processEvents();
    } while (!done() && timer.elapsed() < 2000);
    QCoreApplication::processEvents();
}

}  // namespace

void ResizeClientTo(Window& window, const DialogUnits& units, Size size)
{
    QWidget* client = ClientAreaOf(window);
    QWidget* top = client->window();
    const PixelSize pixels = units.ToPixels(size);
    const QSize wanted(pixels.width, pixels.height);
    // The frame grows by what the client area lacks, which keeps borders and menu bar out of the
    // sum: a client width of 400 in a frame of 410, with 500 wanted, makes the frame 510.
    top->resize(top->size() + (wanted - client->size()));
    DeliverUntil([&] { return client->size() == wanted; });
}

void MaximizeWindow(Window& window)
{
    QWidget* top = ClientAreaOf(window)->window();
    top->showMaximized();
    DeliverUntil([&] { return top->isMaximized(); });
}

void RestoreWindow(Window& window)
{
    QWidget* top = ClientAreaOf(window)->window();
    top->showNormal();
    DeliverUntil([&] { return !top->isMaximized(); });
}

void PickMenuItem(Window& window, std::string_view text)
{
    QWidget* top = ClientAreaOf(window)->window();
    const QString wanted = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (QAction* action : top->findChildren<QAction*>()) {
        if (action->text() == wanted) {
            action->trigger();
            return;
        }
    }
    throw std::logic_error("the window has no menu item " + std::string(text));
}

}  // namespace platform::testing
