// The press, release and click behaviour of the drawn buttons, driven by MQ
// entries against a recording drawing control.
#include "WindowModuleFixture.h"

#include "platform/text/FixedString.h"
#include "platform/window/Event.h"

#include <gmock/gmock.h>

#include <algorithm>

#include <ostream>

using namespace platform;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// The pair OverHotSpot and ButtonPressed, compared as one value so that a failed case shows both
// flags.
struct PressState {
    std::int32_t over;
    std::int32_t pressed;
    friend bool operator==(const PressState&, const PressState&) = default;
};
constexpr PressState Away{0, 0};
constexpr PressState Over{1, 0};
constexpr PressState Pressed{1, 1};
// Pressed, then left: the button stays down until the release.
constexpr PressState PressedAway{0, 1};

struct Transition {
    const char* name;
    PressState from;
    const char* entry;
    // For OnHotSpot, 1 means the pointer left; 0 and 2 both count as entering.
    std::int32_t lparam3;
    // The object entered. It becomes HotObject on entering and is ignored on leaving, where
    // HotObject stays 7.
    std::int32_t lparam4;
    std::vector<std::string> calls;
    PressState to;
    std::int32_t hotObject;     // HotObject afterwards; it starts at 7
    // Names the case in test listings instead of dumping its bytes.
    friend void PrintTo(const Transition& c, std::ostream* out) { *out << c.name; }
};

// A press selects the hot object, shifts it by 10 both ways and takes its shadow away. The lift is
// the exact reverse, so a press and a release leave the object where it was. The lift selects
// nothing itself and so works on the object that is current.
const std::vector<std::string> PressCalls{"Current=7", "MoveObjects(10,10,4096)", "ObjShadowOfsX=0", "ObjShadowOfsY=0"};
const std::vector<std::string> LiftCalls{"MoveObjects(-10,-10,4096)", "ObjShadowOfsX=10", "ObjShadowOfsY=10"};

class ButtonStateTable : public WindowModuleFixture, public ::testing::WithParamInterface<Transition> {};

// The flags are set directly, so a row does not depend on how its starting state would be reached.
TEST_P(ButtonStateTable, EntryMovesTheStateAndCallsTheControlAsTheTableSays)
{
    const Transition& t = GetParam();
    OverHotSpot = t.from.over;
    ButtonPressed = t.from.pressed;
    HotObject = 7;

    QueueEntry(t.entry, t.lparam3, t.lparam4);
    HandleWaitingEvents();

    EXPECT_THAT(TakeCalls(), ElementsAreArray(t.calls));
    EXPECT_EQ((PressState{OverHotSpot, ButtonPressed}), t.to);
    EXPECT_EQ(HotObject, t.hotObject);
    EXPECT_EQ(Records(MQEntries), 0u) << "every DrawingEvent deletes the entry it read";
}

// A press needs the pointer over a hot spot and no press under way; a release needs only the
// press, so it lifts after leaving too. Names must match in case, and an unknown one changes
// nothing.
INSTANTIATE_TEST_SUITE_P(WindowModule, ButtonStateTable,
    ::testing::Values(
        Transition{"LeaveFromOver", Over, "OnHotSpot", 1, 4, {}, Away, 7},
        Transition{"LeaveFromAway", Away, "OnHotSpot", 1, 4, {}, Away, 7},
        Transition{"EnterFromAway", Away, "OnHotSpot", 0, 4, {}, Over, 4},
        Transition{"AnyOtherFlagIsOver", Away, "OnHotSpot", 2, 5, {}, Over, 5},
        Transition{"LeaveWhilePressed", Pressed, "OnHotSpot", 1, 4, {}, PressedAway, 7},
        Transition{"EnterWhilePressedAway", PressedAway, "OnHotSpot", 0, 5, {}, Pressed, 5},
        Transition{"PressOverAHotSpot", Over, "MouseDown", 0, 0, PressCalls, Pressed, 7},
        Transition{"PressAway", Away, "MouseDown", 0, 0, {}, Away, 7},
        Transition{"SecondPressWithoutRelease", Pressed, "MouseDown", 0, 0, {}, Pressed, 7},
        Transition{"PressWhilePressedAway", PressedAway, "MouseDown", 0, 0, {}, PressedAway, 7},
        Transition{"ReleaseOverTheButton", Pressed, "MouseUp", 0, 0, LiftCalls, Over, 7},
        Transition{"ReleaseAfterLeavingStillLifts", PressedAway, "MouseUp", 0, 0, LiftCalls, Away, 7},
        Transition{"ReleaseWithoutPress", Over, "MouseUp", 0, 0, {}, Over, 7},
        Transition{"ReleaseAway", Away, "MouseUp", 0, 0, {}, Away, 7},
        Transition{"UnknownName", Over, "Bogus", 0, 0, {}, Over, 7},
        Transition{"NameInOtherCase", Over, "mousedown", 0, 0, {}, Over, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowModuleFixture, HitObjectWritesTheTagIntoTheTextObjectAndRestoresCurrent)
{
    // The text goes to another object than the one clicked, so the handler has to read Current and
    // the tag first, select 9 for the write, and then go back to 4.
    TextObject = 9;
    control().current = 4;
    control().objects[4].tags["VellName"] = "Alpha";

    QueueEntry("HitObject");
    HandleWaitingEvents();

    // The control receives the 58 characters without their trailing spaces.
    EXPECT_THAT(TakeCalls(), ElementsAre("Current?", "ObjTags(VellName)?", "Current=9",
                                 "Text=The  button last clicked: Alpha", "Current=4"));
    EXPECT_EQ(control().current, 4);
}

TEST_F(WindowModuleFixture, HitObjectCutsALongTagTo32CharactersAndWritesThePrefixAloneForNone)
{
    TextObject = 9;
    control().current = 4;
    // The prefix takes 26 characters and the tag at most 32, which makes the 58; of these 40
    // characters the last eight are lost.
    control().objects[4].tags["VellName"] = "0123456789012345678901234567890123456789";
    QueueEntry("HitObject");
    // An object without a VellName tag, for the second half of the test.
    control().objects[5] = {};
    HandleWaitingEvents();
    EXPECT_EQ(control().objects[TextObject].text, "The  button last clicked: 01234567890123456789012345678901");

    control().current = 5;
    QueueEntry("HitObject");
    HandleWaitingEvents();
    // With an empty tag the space that ends the prefix is trimmed as well, so the text stops at
    // the colon.
    EXPECT_EQ(control().objects[TextObject].text, "The  button last clicked:");
}

TEST_F(WindowModuleFixture, OtherEventsTouchNeitherTheQueueNorTheState)
{
    // With the pointer over a hot spot the waiting MouseDown would press the button, so a wrongly
    // handled event could not go unseen.
    OverHotSpot = 1;
    StringAssign(MQ.MESSAGENAME, "MouseDown");
    QueueAdd(MQEntries);
    PostEvent(1500);
    PostEvent(EVENT::Moved);
    HandleWaitingEvents();

    EXPECT_EQ(Records(MQEntries), 1u);
    EXPECT_EQ(ButtonPressed, 0);
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

TEST_F(WindowModuleFixture, ADrawingEventWithoutAnEntryHandlesTheRecordInTheBufferAgain)
{
    OverHotSpot = 1;
    HotObject = 7;
    QueueEntry("MouseDown");
    HandleWaitingEvents();
    // Empties the record of calls, so that the check below sees only what the second event does.
    TakeCalls();

    // The buffer still holds "MouseDown": pressed already, so nothing happens.
    PostEvent(DrawingEvent);
    HandleWaitingEvents();
    EXPECT_THAT(TakeCalls(), IsEmpty());
    EXPECT_EQ(ButtonPressed, 1);

    // HitObject depends on no flag, so handling it twice shows as two writes. The press above left
    // object 7 current, and its tag is the one read.
    control().objects[7].tags["VellName"] = "Again";
    QueueEntry("HitObject");
    HandleWaitingEvents();
    PostEvent(DrawingEvent);
    HandleWaitingEvents();
    const std::vector<std::string> calls = TakeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Text=The  button last clicked: Again"), 2);
}

TEST_F(WindowModuleFixture, EachDrawingEventTakesTheOldestEntryAndSurplusEntriesWait)
{
    StringAssign(MQ.MESSAGENAME, "OnHotSpot");
    MQ.LPARAM3 = 0;
    MQ.LPARAM4 = 4;
    QueueAdd(MQEntries);
    // The queue holds a copy of the buffer, so this change leaves the first entry at 4.
    MQ.LPARAM4 = 5;
    QueueAdd(MQEntries);
    // QueueAdd posts no event, so one DrawingEvent here takes one entry and the other stays.
    PostEvent(DrawingEvent);
    HandleWaitingEvents();

    EXPECT_EQ(HotObject, 4);
    EXPECT_EQ(Records(MQEntries), 1u);
    PostEvent(DrawingEvent);
    HandleWaitingEvents();
    EXPECT_EQ(HotObject, 5);
}

TEST_F(WindowModuleFixture, ADoubleClickWhilePressedLeavesTheButtonDownUntilTheNextPress)
{
    OverHotSpot = 1;
    HotObject = 7;
    QueueEntry("MouseDown");
    HandleWaitingEvents();
    // Clears the pressed flag without lifting: the object stays at x = 10, and the MouseUp that
    // follows finds no press to end.
    control().Fire(DISPID::DblClick, "DblClick");
    EXPECT_EQ(ButtonPressed, 0);

    QueueEntry("MouseUp");
    HandleWaitingEvents();
    TakeCalls();
    EXPECT_EQ(control().objects[7].x, 10) << "the release after a double click does nothing";

    QueueEntry("MouseDown");
    HandleWaitingEvents();
    EXPECT_THAT(TakeCalls(), ElementsAreArray(PressCalls));
    // The press shifts an object that was never lifted, so x goes from 10 to 20.
    EXPECT_EQ(control().objects[7].x, 20);
}

}  // namespace
