/*
 * Checks the queue that holds posted events until the window's loop takes them. Events come out in
 * the order they went in, up to a limit of 4095, and a post reports whether it was queued, merged
 * with a waiting event or refused. The merging tests show that a move or size joins one of the
 * same event and control that still waits, and that taking the event or clearing the queue ends
 * this.
 */
#include "platform/window/Event.h"
#include "platform/window/EventQueue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace platform {
namespace {

using Result = EventQueue::PostResult;

// Empties the queue through Take, whose empty optional marks the end, so the queue is empty when
// this returns.
std::vector<QueuedEvent> Drain(EventQueue& queue)
{
    std::vector<QueuedEvent> taken;
    while (const auto event = queue.Take())
        taken.push_back(*event);
    return taken;
}

TEST(EventQueue, TakesEventsInTheOrderTheyWerePosted)
{
    EventQueue queue;
    EXPECT_FALSE(queue.Take());
    // Enough to make the ring grow while it has wrapped round.
    std::vector<QueuedEvent> posted;
    for (int i = 0; i < 10; ++i) {
        queue.Post({1024 + i, 0, 0});
        posted.push_back({1024 + i, 0, 0});
    }
    std::vector<QueuedEvent> taken;
    // Eight of the ten are taken, so two still wait and the front has moved on when the next
    // ninety arrive. An error in copying a wrapped ring would show as a wrong order below.
    for (int i = 0; i < 8; ++i)
        taken.push_back(*queue.Take());
    // The second value runs through 0 to 3, so the comparison also notices events whose parts were
    // mixed up.
    for (int i = 10; i < 100; ++i) {
        queue.Post({1024 + i, i % 4, 0});
        posted.push_back({1024 + i, i % 4, 0});
    }
    for (const QueuedEvent& event : Drain(queue))
        taken.push_back(event);
    EXPECT_EQ(taken, posted);
    EXPECT_TRUE(queue.Empty());
}

TEST(EventQueue, HoldsAtMost4095EventsAndDropsThoseBeyond)
{
    EventQueue queue;
    for (int i = 0; i < 4095; ++i)
        ASSERT_EQ(queue.Post({1024, 0, 0}), Result::Queued) << i;
    EXPECT_EQ(queue.Size(), 4095u);
    EXPECT_EQ(queue.Post({1025, 0, 0}), Result::Full);
    // Even a close request gets no reserved place in a full queue.
    EXPECT_EQ(queue.Post({EVENT::CloseWindow, 0, 0}), Result::Full);
    EXPECT_EQ(queue.Size(), 4095u);

    // Taking one makes room for one.
    queue.Take();
    EXPECT_EQ(queue.Post({1026, 0, 0}), Result::Queued);
    EXPECT_EQ(queue.Post({1027, 0, 0}), Result::Full);
    // The 1026 posted into the freed place must come out last, behind the 4094 older events.
    const std::vector<QueuedEvent> rest = Drain(queue);
    ASSERT_EQ(rest.size(), 4095u);
    EXPECT_EQ(rest.back().event, 1026);
}

struct MergeCase {
    const char* name;
    QueuedEvent waiting;
    QueuedEvent posted;
    Result result;
    friend void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }
};

class EventQueueMerging : public ::testing::TestWithParam<MergeCase> {};

// A GainFocus is posted between the two events, so a merge has to work when the waiting event is
// no longer the newest. A merge leaves two events in the queue, anything else three. In the
// GainFocusTwice case all three are GainFocus and none of them merge.
TEST_P(EventQueueMerging, MergesOnlyThePlatformsMovesAndSizesOfOneControl)
{
    const MergeCase& c = GetParam();
    EventQueue queue;
    queue.Post(c.waiting);
    queue.Post({EVENT::GainFocus, 0, 0});
    EXPECT_EQ(queue.Post(c.posted), c.result);
    EXPECT_EQ(queue.Size(), c.result == Result::Merged ? 2u : 3u);
}

// The lambda at the end names the tests after their cases. GoogleTest accepts only letters, digits
// and underscores there, and the names must differ within the suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventQueueMerging,
    ::testing::Values(MergeCase{"MovedWithMoved", {EVENT::Moved, 0, 0}, {EVENT::Moved, 0, 0}, Result::Merged},
                      MergeCase{"SizedWithSized", {EVENT::Sized, 0, 0}, {EVENT::Sized, 0, 0}, Result::Merged},
                      MergeCase{"SizedOfAnotherControl", {EVENT::Sized, 0, 0}, {EVENT::Sized, 3, 0}, Result::Queued},
                      MergeCase{"SizedAfterMoved", {EVENT::Moved, 0, 0}, {EVENT::Sized, 0, 0}, Result::Queued},
                      MergeCase{"GainFocusTwice", {EVENT::GainFocus, 0, 0}, {EVENT::GainFocus, 0, 0}, Result::Queued},
                      MergeCase{"UserEvent1023", {1023, 0, 0}, {1023, 0, 0}, Result::Queued},
                      MergeCase{"UserEvent1024", {1024, 0, 0}, {1024, 0, 0}, Result::Queued}),
    [](const auto& info) { return info.param.name; });

TEST(EventQueue, AMergedEventKeepsTheEarlierOnesPlace)
{
    EventQueue queue;
    queue.Post({EVENT::Sized, 0, 0});
    queue.Post({1024, 0, 0});
    queue.Post({EVENT::Sized, 0, 0});
    // The second Sized adds nothing behind 1024; the first one keeps standing in front of it.
    EXPECT_EQ(Drain(queue), (std::vector<QueuedEvent>{{EVENT::Sized, 0, 0}, {1024, 0, 0}}));

    // Once taken, the next one waits on its own.
    queue.Post({EVENT::Sized, 0, 0});
    EXPECT_EQ(queue.Take(), (QueuedEvent{EVENT::Sized, 0, 0}));
    EXPECT_EQ(queue.Post({EVENT::Sized, 0, 0}), Result::Queued);
}

TEST(EventQueue, AFullQueueStillTakesAMoveThatMerges)
{
    EventQueue queue;
    queue.Post({EVENT::Moved, 0, 0});
    // Counting starts at 1 because the Moved already holds a place: 1 + 4094 fills the queue.
    for (int i = 1; i < 4095; ++i)
        queue.Post({1024, 0, 0});
    // A merge needs no new place, so it has to be tried before the queue is found full. The Sized
    // after it has nothing to merge with and is refused.
    EXPECT_EQ(queue.Post({EVENT::Moved, 0, 0}), Result::Merged);
    EXPECT_EQ(queue.Post({EVENT::Sized, 0, 0}), Result::Full);
}

TEST(EventQueue, ClearForgetsWaitingMovesToo)
{
    EventQueue queue;
    queue.Post({EVENT::Moved, 0, 0});
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    // If Clear emptied the ring but kept the note that a move is waiting, this post would be
    // merged into nothing and the move would be lost.
    EXPECT_EQ(queue.Post({EVENT::Moved, 0, 0}), Result::Queued);
}

}  // namespace
}  // namespace platform
