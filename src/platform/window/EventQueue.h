#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

struct QueuedEvent {
    int event = 0;
    int control = 0;
    int keycode = 0;    // the key of an EVENT::AlertKey
    friend bool operator==(const QueuedEvent&, const QueuedEvent&) = default;
};

// The events waiting for one window, oldest first: a ring that grows as needed up
// to MaxSlots slots, of which one always stays free, so at most MaxSlots - 1 events
// wait. EVENT::Moved and EVENT::Sized are merged with one of the same kind and
// control that is already waiting: the handler reads the window's state when it
// takes the event, so one event stands for every change until then. Posting and
// taking are O(1). Not locked: the window runtime guards it.
class EventQueue {
public:
    static constexpr std::size_t MaxSlots = 4096;

    enum class PostResult { Queued, Merged, Full };
    PostResult Post(const QueuedEvent& event);
    std::optional<QueuedEvent> Take();

    std::size_t Size() const;
    bool Empty() const { return m_head == m_tail; }
    void Clear();

private:
    static bool Mergeable(int event);
    static std::uint64_t MergeKey(const QueuedEvent& event);
    void Grow();

    std::vector<QueuedEvent> m_slots;
    std::size_t m_head = 0;   // the oldest event
    std::size_t m_tail = 0;   // the next free slot
    // How many mergeable events of each kind and control are waiting.
    std::unordered_map<std::uint64_t, int> m_waitingMergeable;
};

}  // namespace platform
