/*
 * Hands native messages on in the order they were added; ownership moves in with Add and out with
 * Take, which returns null when none waits.
 */
#include "platform/window/NativeMessageQueue.h"

#include <utility>

namespace platform {

void NativeMessageQueue::Add(std::unique_ptr<NativeMessage> message)
{
    m_messages.push_back(std::move(message));
}

std::unique_ptr<NativeMessage> NativeMessageQueue::Take()
{
    if (m_messages.empty())
        return nullptr;
    std::unique_ptr<NativeMessage> message = std::move(m_messages.front());
    m_messages.pop_front();
    return message;
}

void NativeMessageQueue::Clear()
{
    // Moved out first: a message's destructor may touch the queue.
    std::deque<std::unique_ptr<NativeMessage>> messages;
    messages.swap(m_messages);
}

NativeMessageQueue& NativeInput()
{
    // Built on the first call and shared by every later one.
    static NativeMessageQueue queue;
    return queue;
}

}  // namespace platform
