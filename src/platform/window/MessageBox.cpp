#include "platform/window/MessageBox.h"

#include "platform/window/WindowBackend.h"

#include <iostream>
#include <mutex>
#include <string>
#include <utility>

namespace platform {

namespace {

std::mutex g_handlerLock;
MessageBoxHandler g_handler;

}  // namespace

void Message(std::string_view text, std::string_view caption, MessageIcon icon)
{
    MessageBoxHandler handler;
    {
        std::lock_guard lock(g_handlerLock);
        handler = g_handler;
    }
    if (handler) {
        handler(text, caption, icon);
        return;
    }
    if (WindowBackend* backend = InstalledWindowBackend()) {
        backend->ShowMessage(text, caption, icon);
        return;
    }
    // Without a window library the box cannot be shown; the message must still
    // reach someone.
    std::cerr << caption << ": " << text << std::endl;
}

void SetMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard lock(g_handlerLock);
    g_handler = std::move(handler);
}

}  // namespace platform
