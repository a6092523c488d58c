/*
 * Keeps the waiting events in a ring from m_head to m_tail, with a count for mergeable ones beside
 * it. Post raises the count and Take lowers it, so ring and counts must change together.
 */
#include "platform/window/EventQueue.h"

#include "platform/window/Event.h"

#include <utility>

namespace platform {

namespace {

constexpr std::size_t FirstSlots = 16;

}  // namespace

bool EventQueue::Mergeable(int event)
{
    return event == EVENT::Moved || event == EVENT::Sized;
}

std::uint64_t EventQueue::MergeKey(const QueuedEvent& event)
{
    // The unsigned cast keeps a negative control from spreading its sign bits into the event's
    // half of the key.
    return (std::uint64_t{static_cast<std::uint32_t>(event.event)} << 32) | static_cast<std::uint32_t>(event.control);
}

EventQueue::PostResult EventQueue::Post(const QueuedEvent& event)
{
    const bool mergeable = Mergeable(event.event);
    if (mergeable) {
        // Tested before the space, so even a full queue can answer Merged. Take leaves counts of
        // zero in the map, hence the second condition.
        const auto waiting = m_waitingMergeable.find(MergeKey(event));
        if (waiting != m_waitingMergeable.end() && waiting->second > 0)
            return PostResult::Merged;
    }
    if (m_slots.empty() || (m_tail + 1) % m_slots.size() == m_head) {
        // FirstSlots doubled eight times is exactly MaxSlots, so testing for equality is enough.
        if (m_slots.size() == MaxSlots)
            return PostResult::Full;
        Grow();
    }
    m_slots[m_tail] = event;
    m_tail = (m_tail + 1) % m_slots.size();
    if (mergeable)
        ++m_waitingMergeable[MergeKey(event)];
    return PostResult::Queued;
}

std::optional<QueuedEvent> EventQueue::Take()
{
    if (Empty())
        return std::nullopt;
    const QueuedEvent event = m_slots[m_head];
    m_head = (m_head + 1) % m_slots.size();
    if (Mergeable(event.event))
        --m_waitingMergeable[MergeKey(event)];
    return event;
}

std::size_t EventQueue::Size() const
{
    // Adding the slot count first keeps the unsigned subtraction from wrapping: head 14 and tail 2
    // of 16 slots give 18 - 14 = 4.
    return m_slots.empty() ? 0 : (m_tail + m_slots.size() - m_head) % m_slots.size();
}

void EventQueue::Clear()
{
    m_head = 0;
    m_tail = 0;
    m_waitingMergeable.clear();
}

void EventQueue::Grow()
{
    const std::size_t size = Size();
    std::vector<QueuedEvent> slots(m_slots.empty() ? FirstSlots : m_slots.size() * 2);
    for (std::size_t i = 0; i < size; ++i)
        slots[i] = m_slots[(m_head + i) % m_slots.size()];
    m_slots = std::move(slots);
    m_head = 0;
    m_tail = size;
}

}  // namespace platform
