/*
 * Connects the window runtime to Qt: resources, top-level windows, the wait for events and message
 * boxes. The constructor records the thread it runs on, and two methods depend on that: Wake looks
 * up that thread's event dispatcher to end a wait in WaitForInput, and ShowMessage opens a box
 * only there.
 */
#include "platform/qt/WindowBackendQt.h"

#include "platform/qt/TopLevelWindowQt.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QThread>

#include <iostream>

namespace platform {

namespace {

QString FromUtf8(std::string_view text)
{
    // A view need not end in a null character, so its length is passed along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon IconFor(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

WindowBackendQt::WindowBackendQt() : m_thread(QThread::currentThread())
{
}

std::optional<std::string> WindowBackendQt::ReadResource(std::string_view name)
{
    QFile file(QStringLiteral(":/") + FromUtf8(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The explicit size keeps zero bytes inside a resource from cutting it short.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::unique_ptr<BackendWindow> WindowBackendQt::MakeWindow(Window& window, const WindowStructure& structure)
{
    return std::make_unique<TopLevelWindowQt>(window, structure);
}

void WindowBackendQt::WaitForInput()
{
    // Sleeps only if nothing is pending, and may return after events that are not input.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void WindowBackendQt::Wake()
{
    // Level-triggered: a wake-up that comes before the wait still ends it.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(m_thread))
        dispatcher->wakeUp();
}

void WindowBackendQt::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon)
{
    if (QThread::currentThread() != m_thread) {
        std::cerr << caption << ": " << text << std::endl;
        return;
    }
    QMessageBox box(IconFor(icon), FromUtf8(caption), FromUtf8(text), QMessageBox::Ok, QApplication::activeWindow());
    // Runs a nested event loop, so other events are still handled before this call returns.
    box.exec();
}

}  // namespace platform
