// The drawing control's event procedure: which events reach MQ, what each entry
// carries through the shared record buffer, and what is posted to the window.
#include "WindowModuleFixture.h"

#include "platform/text/FixedString.h"
#include "platform/window/Event.h"

#include <gmock/gmock.h>

#include <ostream>

using namespace platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr std::int32_t OnHotSpotId = 1;
constexpr std::int32_t HitObjectId = 2;

struct Entry {
    std::string name;
    std::int32_t lparam1, lparam2, lparam3, lparam4;
    friend bool operator==(const Entry&, const Entry&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Entry& e)
    {
        return out << e.name << "(" << e.lparam1 << "," << e.lparam2 << "," << e.lparam3 << "," << e.lparam4 << ")";
    }
};

class DrawingEvents : public WindowModuleFixture {
protected:
    // The entries waiting in MQ, oldest first; the record buffer is left as it was.
    std::vector<Entry> Entries()
    {
        // QueueGetByPosition reads into MQ itself. Without the copy, looking at the entries would
        // change what the next fired event carries over from the buffer.
        const MQRecord saved = MQ;
        std::vector<Entry> entries;
        // Positions count from 1, so the last one equals Records. Nothing is taken out, and a test
        // may call this repeatedly.
        for (std::size_t n = 1; n <= Records(MQEntries); ++n) {
            QueueGetByPosition(MQEntries, n);
            EXPECT_EQ(MQ.TAG.view(), std::string(20, ' '));
            entries.push_back({std::string(MQ.MESSAGENAME.Clipped()), MQ.LPARAM1, MQ.LPARAM2, MQ.LPARAM3, MQ.LPARAM4});
        }
        MQ = saved;
        return entries;
    }

    // How many DrawingEvents are waiting, counted by handling the window's queue
    // with the entries put aside.
    int PostedDrawingEvents()
    {
        int count = 0;
        // Counting uses the events up: a second call gives 0, and a counted DrawingEvent can no
        // longer reach the controller. The entries in MQEntries stay, since nothing is dispatched.
        ForEachWaitingEvent([&count] { count += CurrentEvent() == DrawingEvent ? 1 : 0; });
        return count;
    }
};

TEST_F(DrawingEvents, AMouseMoveCostsNothing)
{
    control().Fire(DISPID::MouseMove, "MouseMove", {std::int32_t{1}, std::int32_t{0}, std::int32_t{30}, std::int32_t{40}});
    EXPECT_THAT(Entries(), IsEmpty());
    EXPECT_EQ(PostedDrawingEvents(), 0);
    EXPECT_THAT(TakeCalls(), IsEmpty()) << "not even Current is read";
}

TEST_F(DrawingEvents, EntriesCarryWhatTheSharedBufferHeldLast)
{
    control().current = 6;
    control().Fire(HitObjectId, "HitObject");
    control().Fire(OnHotSpotId, "OnHotSpot", {std::int32_t{31}, std::int32_t{41}, std::int32_t{0}});
    control().Fire(HitObjectId, "HitObject");
    control().Fire(DISPID::MouseDown, "MouseDown", {std::int32_t{1}, std::int32_t{0}, std::int32_t{30}, std::int32_t{40}});
    control().Fire(DISPID::MouseUp, "MouseUp", {std::int32_t{2}});

    // SetUp clears MQ, so the first HitObject carries zeros. OnHotSpot fills three fields from its
    // parameters and lparam4 from Current, giving 31,41,0,6. The second HitObject sets just the
    // name and repeats them. MouseDown and MouseUp replace lparam1 alone, so 41,0,6 stays although
    // MouseDown was fired with 0,30,40 as its further parameters.
    EXPECT_THAT(Entries(), ElementsAre(Entry{"HitObject", 0, 0, 0, 0}, Entry{"OnHotSpot", 31, 41, 0, 6},
                               Entry{"HitObject", 31, 41, 0, 6}, Entry{"MouseDown", 1, 41, 0, 6},
                               Entry{"MouseUp", 2, 41, 0, 6}));
    EXPECT_EQ(PostedDrawingEvents(), 5);
}

struct Conversion {
    const char* name;
    Variant parameter;
    std::int32_t number;
    // Names the case in test listings instead of dumping its bytes.
    friend void PrintTo(const Conversion& c, std::ostream* out) { *out << c.name; }
};

class ParameterConversion : public DrawingEvents, public ::testing::WithParamInterface<Conversion> {};

TEST_P(ParameterConversion, AParameterBecomesAWholeNumber)
{
    control().Fire(OnHotSpotId, "OnHotSpot", {GetParam().parameter, GetParam().parameter, GetParam().parameter});
    // Stops the test on failure, because indexing an empty vector below would be undefined.
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].lparam1, GetParam().number);
    EXPECT_EQ(Entries()[0].lparam3, GetParam().number);
}

// Reals lose their fraction towards zero, so -2.9 gives -2 and not -3. Text counts by its leading
// digits: 12x gives 12, x12 gives 0.
INSTANTIATE_TEST_SUITE_P(WindowModule, ParameterConversion,
    ::testing::Values(Conversion{"Whole", Variant(std::int32_t{7}), 7}, Conversion{"Real", Variant(2.9), 2},
        Conversion{"NegativeReal", Variant(-2.9), -2}, Conversion{"True", Variant(true), 1},
        Conversion{"False", Variant(false), 0}, Conversion{"TextWithALetterFirst", Variant("x12"), 0},
        Conversion{"TextWithDigitsFirst", Variant("12x"), 12}, Conversion{"Empty", Variant(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawingEvents, MissingOnHotSpotParametersCountZero)
{
    control().current = 3;
    // One parameter reaches lparam1; the two absent ones count 0, while lparam4 still comes from
    // Current.
    control().Fire(OnHotSpotId, "OnHotSpot", {std::int32_t{5}});
    EXPECT_THAT(Entries(), ElementsAre(Entry{"OnHotSpot", 5, 0, 0, 3}));
}

TEST_F(DrawingEvents, NamesCompareExactlyButTrailingSpacesDoNotCount)
{
    // The id alone is not enough: each call here has the id of a known event, yet just the padded
    // HitObject matches by name and is queued.
    control().Fire(DISPID::MouseDown, "mousedown", {std::int32_t{1}});
    control().Fire(HitObjectId, "Hitobject");
    control().Fire(HitObjectId, "");
    control().Fire(HitObjectId, "HitObject   ");
    EXPECT_THAT(Entries(), ElementsAre(Entry{"HitObject", 0, 0, 0, 0}));
    EXPECT_EQ(PostedDrawingEvents(), 1);
}

TEST_F(DrawingEvents, ADoubleClickClearsThePressAtOnceAndQueuesNothing)
{
    for (std::int32_t before : {0, 1}) {
        ButtonPressed = before;
        // In the round that starts from 1, the 0 checked below has to come from DblClick acting
        // within Fire, as the queued MouseDown is not handled.
        control().Fire(DISPID::MouseDown, "MouseDown", {std::int32_t{1}});
        control().Fire(DISPID::DblClick, "DblClick");
        EXPECT_EQ(ButtonPressed, 0);
        EXPECT_EQ(Entries().size(), 1u) << "the waiting MouseDown is still there";
        EXPECT_EQ(PostedDrawingEvents(), 1);
        // PostedDrawingEvents has emptied the window's queue; the entry must go too, or the next
        // round would find two.
        QueueRelease(MQEntries);
    }
}

TEST_F(DrawingEvents, AFullWindowQueueLosesTheDrawingEventButKeepsTheEntry)
{
    // The window's queue holds 4095 events at most.
    for (int n = 0; n < 4095; ++n)
        PostEvent(1500);
    control().Fire(DISPID::MouseDown, "MouseDown", {std::int32_t{1}});
    EXPECT_EQ(Entries().size(), 1u);
    // The count also drains the 4095 events, which makes room for the MouseUp's event below.
    EXPECT_EQ(PostedDrawingEvents(), 0);

    // From now on each DrawingEvent takes the entry appended before its own.
    control().Fire(DISPID::MouseUp, "MouseUp", {std::int32_t{1}});
    OverHotSpot = 1;
    HotObject = 7;
    // One event is waiting against two entries. It takes the oldest, MouseDown, and MouseUp stays
    // behind without an event.
    HandleWaitingEvents();
    EXPECT_THAT(Entries(), ElementsAre(Entry{"MouseUp", 1, 0, 0, 0}));
    EXPECT_EQ(ButtonPressed, 1) << "the older MouseDown was handled";
}

TEST_F(DrawingEvents, ABurstIsHandledInFiringOrder)
{
    control().current = 7;
    control().Fire(OnHotSpotId, "OnHotSpot", {std::int32_t{1}, std::int32_t{1}, std::int32_t{0}});
    control().Fire(DISPID::MouseDown, "MouseDown", {std::int32_t{1}});
    control().Fire(HitObjectId, "HitObject");
    control().Fire(DISPID::MouseUp, "MouseUp", {std::int32_t{1}});
    control().Fire(OnHotSpotId, "OnHotSpot", {std::int32_t{1}, std::int32_t{1}, std::int32_t{1}});
    // Firing OnHotSpot already reads Current; dropping those calls leaves just the ones made while
    // handling.
    TakeCalls();
    HandleWaitingEvents();

    // The press moves object 7 by 10,10 and sets its shadow offsets to 0, HitObject then writes
    // the text, and the release undoes the move and the offsets.
    EXPECT_THAT(TakeCalls(), ElementsAre("Current=7", "MoveObjects(10,10,4096)", "ObjShadowOfsX=0", "ObjShadowOfsY=0",
                                 "Current?", "ObjTags(VellName)?", "Current=0",
                                 "Text=The  button last clicked:", "Current=7",
                                 "MoveObjects(-10,-10,4096)", "ObjShadowOfsX=10", "ObjShadowOfsY=10"));
    EXPECT_EQ(ButtonPressed, 0);
    EXPECT_EQ(OverHotSpot, 0);
    EXPECT_EQ(control().objects[7].x, 0);
}

}  // namespace
