#pragma once

#include "platform/runtime/Runtime.h"
#include "platform/text/FixedString.h"

#include <concepts>
#include <cstddef>
#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <tuple>

// The platform's in-memory queues: each queue is bound to one record buffer, and
// every operation copies between that buffer and the queue's entries.
namespace platform {

// Each operation sets the calling thread's platform error code: NoError when it
// did what was asked, NotEnoughMemory or EntryNotFound when it did nothing.
// The allocator is there for tests that need an append to run out of memory.
template <typename Record, typename Allocator = std::allocator<Record>>
class Queue {
public:
    constexpr explicit Queue(Record& buffer, const Allocator& allocator = Allocator())
        : m_buffer(buffer), m_allocator(allocator)
    {
    }
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    // Appends a copy of the record buffer as the new last entry. The first append
    // after construction or QueueRelease makes the queue's store. When memory
    // cannot be had, nothing is appended.
    friend void QueueAdd(Queue& queue)
    {
        try {
            if (!queue.m_entries)
                queue.m_entries.emplace(queue.m_allocator);
            // push_back at the end either appends the whole copy or leaves the
            // entries exactly as they were.
            queue.m_entries->push_back(queue.m_buffer);
        } catch (const std::bad_alloc&) {
            SetErrorCode(NotEnoughMemory);
            return;
        }
        SetErrorCode(NoError);
    }

    // Copies entry `position` (1 is the oldest) into the record buffer and makes it
    // the entry that QueueDeleteCurrent removes. Without such an entry the buffer
    // keeps its contents and QueueDeleteCurrent removes nothing.
    friend void QueueGetByPosition(Queue& queue, std::size_t position)
    {
        if (position == 0 || position > Records(queue)) {
            queue.m_current.reset();
            SetErrorCode(EntryNotFound);
            return;
        }
        queue.m_buffer = (*queue.m_entries)[position - 1];
        queue.m_current = position - 1;
        SetErrorCode(NoError);
    }

    // Removes the entry that the last QueueGetByPosition copied, once. Entries
    // appended since that get do not move it, as appends only go to the end.
    friend void QueueDeleteCurrent(Queue& queue)
    {
        if (!queue.m_current || *queue.m_current >= Records(queue)) {
            queue.m_current.reset();
            SetErrorCode(EntryNotFound);
            return;
        }
        auto& entries = *queue.m_entries;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(*queue.m_current));
        queue.m_current.reset();
        SetErrorCode(NoError);
    }

    // Drops every entry and gives back the queue's store. The record buffer keeps
    // its contents, and the queue can be used again.
    friend void QueueRelease(Queue& queue)
    {
        queue.m_entries.reset();
        queue.m_current.reset();
        SetErrorCode(NoError);
    }

    friend std::size_t Records(const Queue& queue) { return queue.m_entries ? queue.m_entries->size() : 0; }

private:
    Record& m_buffer;
    Allocator m_allocator;
    std::optional<std::deque<Record, Allocator>> m_entries;
    std::optional<std::size_t> m_current;
};

namespace detail {

template <std::size_t N>
constexpr void ClearField(FixedString<N>& field)
{
    field.Clear();
}

template <std::integral Number>
constexpr void ClearField(Number& field)
{
    field = 0;
}

}  // namespace detail

// A record type names its fields for ClearByDescriptor through a member
// `auto Fields() { return std::tie(...); }`.
template <typename Record>
concept DescribedRecord = requires(Record& record) { std::apply([](auto&...) {}, record.Fields()); };

// Every text field of the record becomes all spaces and every number 0.
template <DescribedRecord Record>
constexpr void ClearByDescriptor(Record& record)
{
    std::apply([](auto&... field) { (detail::ClearField(field), ...); }, record.Fields());
}

}  // namespace platform
