/*
 * Checks the queue that stores copies of one record buffer and hands them back through that same
 * buffer. Add fills the buffer and appends it, a get by position copies an entry back and makes it
 * current, and a delete removes the current entry. Success or failure is read from the platform's
 * error code afterwards, so each check of that code must directly follow the call it judges. A
 * separate test starves the queue of memory through its allocator.
 */
#include "platform/runtime/Runtime.h"
#include "platform/text/FixedString.h"
#include "platform/text/Queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <tuple>

namespace {

using platform::FixedString;

struct MQRecord {
    FixedString<64> MESSAGENAME;
    std::int32_t LPARAM1, LPARAM2, LPARAM3, LPARAM4;
    FixedString<20> TAG;
    // The tuple holds references, so writing through it changes the record itself. A new member
    // has to be added here as well.
    auto Fields() { return std::tie(MESSAGENAME, LPARAM1, LPARAM2, LPARAM3, LPARAM4, TAG); }
};

// An allocator that can be told to run out of memory; copies share the switch,
// as the queue's store rebinds it for its own bookkeeping.
template <typename T>
struct ExhaustibleAllocator {
    using value_type = T;
    // Held by pointer so that the copy inside the queue sees a change made later through the
    // test's own copy.
    std::shared_ptr<bool> exhausted = std::make_shared<bool>(false);

    ExhaustibleAllocator() = default;
    // Containers turn an allocator for one type into one for another; this conversion passes the
    // same switch on.
    template <typename U>
    ExhaustibleAllocator(const ExhaustibleAllocator<U>& other) : exhausted(other.exhausted)
    {
    }
    T* allocate(std::size_t n)
    {
        // Only new memory is refused; deallocate ignores the switch, so entries can still be
        // released while it is on.
        if (*exhausted)
            throw std::bad_alloc();
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) { std::allocator<T>().deallocate(p, n); }
    template <typename U>
    bool operator==(const ExhaustibleAllocator<U>& other) const
    {
        return exhausted == other.exhausted;
    }
};

class QueueTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::ClearByDescriptor(m_record);
        // The error code outlives a test, so one left by an earlier test is cleared here.
        platform::SetErrorCode(platform::NoError);
    }

    // Sets only the name and LPARAM1; the other fields go in with whatever the buffer holds at the
    // time.
    void Add(std::string_view name, std::int32_t lparam1)
    {
        platform::StringAssign(m_record.MESSAGENAME, name);
        m_record.LPARAM1 = lparam1;
        QueueAdd(m_queue);
    }

    // Must be declared before m_queue, which is constructed from it.
    MQRecord m_record{};
    platform::Queue<MQRecord> m_queue{m_record};
};

TEST_F(QueueTest, TakesEntriesOldestFirst)
{
    Add("OnHotSpot", 1);
    Add("MouseDown", 2);
    Add("MouseUp", 3);
    ASSERT_EQ(Records(m_queue), 3u);

    for (const auto& [name, lparam1] : {std::pair{"OnHotSpot", 1}, {"MouseDown", 2}, {"MouseUp", 3}}) {
        // Always position 1, since each delete moves the next entry to the front.
        QueueGetByPosition(m_queue, 1);
        EXPECT_EQ(platform::ErrorCode(), platform::NoError);
        EXPECT_EQ(m_record.MESSAGENAME.Clipped(), name);
        EXPECT_EQ(m_record.LPARAM1, lparam1);
        QueueDeleteCurrent(m_queue);
    }
    EXPECT_EQ(Records(m_queue), 0u);
}

TEST_F(QueueTest, AddCopiesTheWholeBuffer)
{
    Add("OnHotSpot", 1);
    // Set after the first append, so the first entry must still hold 0. Add does not touch this
    // field, so the second entry carries 99.
    m_record.LPARAM4 = 99;
    Add("HitObject", 2);
    QueueGetByPosition(m_queue, 1);
    EXPECT_EQ(m_record.LPARAM4, 0);
    EXPECT_EQ(m_record.TAG.view(), std::string(20, ' '));
    QueueGetByPosition(m_queue, 2);
    EXPECT_EQ(m_record.LPARAM4, 99);
}

TEST_F(QueueTest, GetWithoutSuchEntryLeavesTheBufferAndTheNextDeleteRemovesNothing)
{
    struct Case {
        std::size_t entries;
        std::size_t position;
    };
    // Positions count from 1: an empty queue has no first entry, and for two entries both 3 and 0
    // lie outside.
    for (const auto [entries, position] : {Case{0, 1}, Case{2, 3}, Case{2, 0}}) {
        SCOPED_TRACE(testing::Message() << entries << " entries, position " << position);
        QueueRelease(m_queue);
        for (std::size_t i = 0; i < entries; ++i)
            Add("Stored", 1);
        // A successful get first, so that a delete falling back on it would show.
        QueueGetByPosition(m_queue, 1);
        StringAssign(m_record.MESSAGENAME, "InBuffer");
        m_record.LPARAM1 = 7;

        QueueGetByPosition(m_queue, position);
        EXPECT_EQ(platform::ErrorCode(), platform::EntryNotFound);
        EXPECT_EQ(m_record.MESSAGENAME.Clipped(), "InBuffer");
        EXPECT_EQ(m_record.LPARAM1, 7);

        // The failed get must also have cleared the current entry set by the successful one, or
        // this delete would remove the first entry.
        QueueDeleteCurrent(m_queue);
        EXPECT_EQ(platform::ErrorCode(), platform::EntryNotFound);
        EXPECT_EQ(Records(m_queue), entries);
    }
}

TEST_F(QueueTest, DeleteRemovesTheEntryReadOnce)
{
    Add("A", 1);
    Add("B", 2);
    Add("C", 3);
    QueueGetByPosition(m_queue, 2);
    QueueDeleteCurrent(m_queue);
    // The first delete used up the current entry, so this one must not go on to take "C", which
    // has moved into position 2.
    QueueDeleteCurrent(m_queue);
    EXPECT_EQ(platform::ErrorCode(), platform::EntryNotFound);
    ASSERT_EQ(Records(m_queue), 2u);
    QueueGetByPosition(m_queue, 2);
    EXPECT_EQ(m_record.MESSAGENAME.Clipped(), "C");
}

// An event fired from inside the handling of an entry appends while that entry
// is current; the handler's delete must still remove the entry it read.
TEST_F(QueueTest, AppendBetweenGetAndDeleteKeepsTheCurrentEntry)
{
    Add("First", 1);
    QueueGetByPosition(m_queue, 1);
    Add("Nested", 2);
    // Adding "Nested" left "First" current, although the buffer now holds the newer text.
    QueueDeleteCurrent(m_queue);
    ASSERT_EQ(Records(m_queue), 1u);
    QueueGetByPosition(m_queue, 1);
    EXPECT_EQ(m_record.MESSAGENAME.Clipped(), "Nested");
}

TEST_F(QueueTest, ReleaseKeepsTheBufferAndTheQueueUsable)
{
    Add("A", 1);
    Add("B", 2);
    QueueGetByPosition(m_queue, 1);
    QueueRelease(m_queue);
    EXPECT_EQ(Records(m_queue), 0u);
    EXPECT_EQ(m_record.MESSAGENAME.Clipped(), "A");

    // Release also forgets the current entry, even though the buffer still shows "A".
    QueueDeleteCurrent(m_queue);
    EXPECT_EQ(platform::ErrorCode(), platform::EntryNotFound);

    Add("C", 3);
    ASSERT_EQ(Records(m_queue), 1u);
    QueueGetByPosition(m_queue, 1);
    EXPECT_EQ(m_record.MESSAGENAME.Clipped(), "C");
    QueueRelease(m_queue);
    // Releasing a queue that is already empty must do no harm.
    QueueRelease(m_queue);
    EXPECT_EQ(Records(m_queue), 0u);
}

TEST(QueueMemory, AddThatFindsNoMemoryAppendsNothingAndSetsTheErrorCode)
{
    MQRecord record{};
    ExhaustibleAllocator<MQRecord> allocator;
    // The queue gets its own copy of the allocator, but the switch is shared, so the assignments
    // below take effect inside it.
    platform::Queue<MQRecord, ExhaustibleAllocator<MQRecord>> queue(record, allocator);

    // The very first append, which has to make the store, and later ones.
    *allocator.exhausted = true;
    QueueAdd(queue);
    EXPECT_EQ(platform::ErrorCode(), platform::NotEnoughMemory);
    EXPECT_EQ(Records(queue), 0u);

    *allocator.exhausted = false;
    for (std::int32_t i = 1; i <= 200; ++i) {
        record.LPARAM1 = i;
        QueueAdd(queue);
    }
    // A successful append resets the code, which still said NotEnoughMemory before this loop.
    EXPECT_EQ(platform::ErrorCode(), platform::NoError);

    *allocator.exhausted = true;
    std::size_t appended = 0;
    for (std::int32_t i = 0; i < 200; ++i) {
        // Marks these entries with -1, apart from the values 1 to 200 stored above.
        record.LPARAM1 = -1;
        QueueAdd(queue);
        if (platform::ErrorCode() == platform::NoError)
            ++appended;
        else
            EXPECT_EQ(platform::ErrorCode(), platform::NotEnoughMemory);
    }
    // The store grows in blocks, so a few appends may still fit; the rest fail.
    EXPECT_LT(appended, 200u);
    // The queue must have grown by exactly the appends that reported success.
    EXPECT_EQ(Records(queue), 200u + appended);

    *allocator.exhausted = false;
    // The first 200 entries come out in order and unharmed, so the failed appends damaged nothing
    // stored earlier.
    for (std::int32_t i = 1; i <= 200; ++i) {
        QueueGetByPosition(queue, 1);
        ASSERT_EQ(record.LPARAM1, i);
        QueueDeleteCurrent(queue);
    }
}

TEST(ClearByDescriptor, BlanksTextAndZeroesNumbers)
{
    MQRecord record{};
    platform::StringAssign(record.MESSAGENAME, "MouseDown");
    platform::StringAssign(record.TAG, "tag");
    record.LPARAM1 = 1;
    record.LPARAM2 = -2;
    record.LPARAM3 = 3;
    record.LPARAM4 = 4;

    platform::ClearByDescriptor(record);

    EXPECT_EQ(record.MESSAGENAME.view(), std::string(64, ' '));
    EXPECT_EQ(record.TAG.view(), std::string(20, ' '));
    EXPECT_EQ(std::tie(record.LPARAM1, record.LPARAM2, record.LPARAM3, record.LPARAM4), std::tuple(0, 0, 0, 0));
    // 64 + 4 * 4 + 20 = 100 bytes: the fields lie end to end, with no length stored beside the
    // text and no gaps.
    static_assert(sizeof(MQRecord) == 100);
}

}  // namespace
