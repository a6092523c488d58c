#pragma once

#include "platform/window/NativeMessage.h"

#include <cstddef>
#include <deque>
#include <memory>

namespace platform {

// The native input of the runtime's windows, oldest first. The event loop takes one
// message at a time and handles every event that it caused before it takes the
// next, so that a burst of input is handled as if it had come slowly. Used on the
// thread that runs the windows only.
class NativeMessageQueue {
public:
    void Add(std::unique_ptr<NativeMessage> message);
    std::unique_ptr<NativeMessage> Take();
    bool Empty() const { return m_messages.empty(); }
    std::size_t Size() const { return m_messages.size(); }
    void Clear();

private:
    std::deque<std::unique_ptr<NativeMessage>> m_messages;
};

// The one queue of the window library.
NativeMessageQueue& NativeInput();

}  // namespace platform
