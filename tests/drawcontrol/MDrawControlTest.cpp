/*
 * Drives the control from outside, as a container does: members are found by name in its table and
 * called through their get, set and invoke functions, while a recording site collects the events
 * fired back. The fixture attaches the site before each test body runs. Where the table is not
 * enough, tests go through Controller() to check a box or feed in pointer input. Objects are
 * numbered from 1 and a Current of 0 means that none is selected. Tests on the drawing's objects
 * load the drawing first.
 */
#include "drawcontrol/MDrawControl.h"

#include "Fakes.h"
#include "platform/ole/Variant.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace drawcontrol {
namespace {

using platform::OleMember;
using platform::OleResult;
using platform::Variant;

// The macro must expand to a string literal, since the path is formed by joining adjacent
// literals.
const std::string Drawing = VELLAMORE_RESOURCES_DIR "/Vellamore.mdp";

// A site without an area, recording each event as "dispid Name(p1,p2,...)".
class RecordingSite final : public platform::OleSite {
public:
    platform::NativeWindow* Surface() override { return nullptr; }
    void FireEvent(std::int32_t dispid, std::string_view name, std::vector<Variant>& params) override
    {
        std::string text = std::to_string(dispid) + " " + std::string(name) + "(";
        // The comma goes before each parameter but the first, so an event without parameters reads
        // "102 HitObject()".
        for (std::size_t i = 0; i < params.size(); ++i)
            text += (i ? "," : "") + params[i].ToText();
        events.push_back(text + ")");
        // A test that sets no callback leaves the function empty, and calling an empty
        // std::function throws. The text is stored first, so events and whatever the callback
        // records stay in the same order.
        if (onEvent)
            onEvent(name);
    }

    std::vector<std::string> events;
    std::function<void(std::string_view)> onEvent;
};

class MDrawControlTest : public ::testing::Test {
protected:
    // Attaching waits for the constructor body because site is declared after control and is not
    // yet built when control is initialized.
    MDrawControlTest() { control.Attach(site); }

    // Searches the table in order and gives the first member of that name. An unknown name fails
    // the test but still returns a reference, to an empty member.
    const OleMember& Member(std::string_view name) const
    {
        for (const OleMember& member : control.Members()) {
            if (member.name == name)
                return member;
        }
        // A fatal assertion cannot be used here, because it returns without a value.
        ADD_FAILURE() << "no member " << name;
        // Static, so that the returned reference outlives the call.
        static const OleMember none;
        return none;
    }
    // Reads a property and fails the test if the read is refused. Use Member(name).get directly
    // where a refusal is expected. The index carries the arguments of a property such as ObjTags,
    // which takes a key.
    Variant Get(std::string_view name, std::vector<Variant> index = {}) const
    {
        const OleResult result = Member(name).get(index);
        EXPECT_TRUE(result.ok()) << name << ": " << result.error;
        return result.value;
    }
    OleResult Set(std::string_view name, const Variant& value) const { return Member(name).set(value); }
    OleResult Invoke(std::string_view name, std::vector<Variant> args) const { return Member(name).invoke(args); }

    // Declared before control, whose initializer is handed this stream.
    std::ostringstream errors;
    MDrawControl control{std::make_unique<testing::FakeMeasurer>(), errors};
    RecordingSite site;
};

// The functions a member must offer: properties have get and perhaps set, methods have invoke
// alone.
struct MemberShape {
    const char* name;
    std::int32_t dispid;
    bool get;
    bool set;
    bool invoke;
};

TEST_F(MDrawControlTest, TableHoldsEachMemberOnceWithItsDispatchId)
{
    const std::vector<MemberShape> expected{{"Current", 1, true, true, false}, {"EventMask", 2, true, true, false},
        {"HotSpots", 3, true, true, false}, {"FontBold", 4, true, true, false}, {"FontSize", 5, true, true, false},
        {"TextColor", 6, true, true, false}, {"Text", 7, true, true, false}, {"ObjTags", 8, true, false, false},
        {"ObjShadowOfsX", 9, true, true, false}, {"ObjShadowOfsY", 10, true, true, false},
        {"LoadPicture", 20, false, false, true}, {"AddObject", 21, false, false, true},
        {"MoveObjects", 22, false, false, true}};
    // Equal sizes, together with finding each of the distinct expected names below, leave no room
    // for an extra or repeated entry.
    ASSERT_EQ(control.Members().size(), expected.size());
    for (const MemberShape& shape : expected) {
        const OleMember& member = Member(shape.name);
        EXPECT_EQ(member.dispid, shape.dispid) << shape.name;
        EXPECT_EQ(static_cast<bool>(member.get), shape.get) << shape.name;
        EXPECT_EQ(static_cast<bool>(member.set), shape.set) << shape.name;
        EXPECT_EQ(static_cast<bool>(member.invoke), shape.invoke) << shape.name;
    }
}

TEST_F(MDrawControlTest, ProgramsSetUpReadsBackThroughTheTable)
{
    ASSERT_TRUE(Set("EventMask", -1).ok());
    EXPECT_EQ(Invoke("LoadPicture", {Variant(Drawing), 0, 0}).value, Variant(1));
    ASSERT_TRUE(Set("HotSpots", 1).ok());
    // The new object becomes the current one, so the font, colour and text set next apply to it
    // without setting Current.
    ASSERT_TRUE(Invoke("AddObject", {10, 50, 50, 50, 50}).ok());
    ASSERT_TRUE(Set("FontBold", 1).ok());
    ASSERT_TRUE(Set("FontSize", 18).ok());
    ASSERT_TRUE(Set("TextColor", 0).ok());
    // The two spaces after "The" are deliberate: the text must read back unchanged.
    ASSERT_TRUE(Set("Text", "The  button last clicked:").ok());

    EXPECT_EQ(Get("EventMask"), Variant(-1));
    EXPECT_EQ(Get("HotSpots"), Variant(1));
    EXPECT_EQ(Get("Current"), Variant(5)) << "the text object follows the drawing's four buttons";
    EXPECT_EQ(Get("FontBold"), Variant(1));
    EXPECT_EQ(Get("FontSize"), Variant(18));
    EXPECT_EQ(Get("TextColor"), Variant(0));
    EXPECT_EQ(Get("Text"), Variant("The  button last clicked:"));
    // Get also expects success, so a tag the object lacks must read as empty text, not as an
    // error.
    EXPECT_EQ(Get("ObjTags", {"VellName"}), Variant("")) << "the text object has no name";

    ASSERT_TRUE(Set("Current", 2).ok());
    EXPECT_EQ(Get("ObjTags", {"VellName"}), Variant("Meadow"));
    // This offset comes from the drawing, as nothing has set it yet.
    EXPECT_EQ(Get("ObjShadowOfsX"), Variant(10));
    ASSERT_TRUE(Set("ObjShadowOfsX", 0).ok());
    ASSERT_TRUE(Set("ObjShadowOfsY", "3").ok()) << "a number as text converts";
    EXPECT_EQ(Get("ObjShadowOfsX"), Variant(0));
    EXPECT_EQ(Get("ObjShadowOfsY"), Variant(3));
}

TEST_F(MDrawControlTest, RefusalsAreAutomationErrorsThatSayWhy)
{
    ASSERT_EQ(Invoke("LoadPicture", {Variant(Drawing), 0, 0}).value, Variant(1));
    const OleResult unknown = Set("Current", 99);
    ASSERT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error.find("no object 99"), std::string::npos) << unknown.error;
    // The refused 99 leaves the selection as the load left it, with no object current.
    EXPECT_EQ(Get("Current"), Variant(0));

    // Called on the member directly, because Get would count the expected refusal as a test
    // failure.
    EXPECT_FALSE(Member("Text").get({}).ok()) << "no current object";
    EXPECT_FALSE(Member("ObjTags").get({}).ok()) << "no key";
    // Three arguments where the set-up above passes five; the next two calls are short of
    // arguments as well.
    EXPECT_FALSE(Invoke("AddObject", {10, 50, 50}).ok());
    EXPECT_FALSE(Invoke("MoveObjects", {10, 10}).ok());
    EXPECT_FALSE(Invoke("LoadPicture", {}).ok());
}

TEST_F(MDrawControlTest, FailedLoadIsANumericResultNotAnError)
{
    // The call itself succeeds and reports the failed load as 0, where a successful load gives 1.
    // The file name goes to the error stream.
    const OleResult result = Invoke("LoadPicture", {"no-such-drawing.mdp", 0, 0});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value, Variant(0));
    EXPECT_NE(errors.str().find("no-such-drawing.mdp"), std::string::npos);
}

TEST_F(MDrawControlTest, MoveObjectsReadsByReferenceArgumentsAndLeavesThem)
{
    ASSERT_EQ(Invoke("LoadPicture", {Variant(Drawing), 0, 0}).value, Variant(1));
    ASSERT_TRUE(Set("Current", 1).ok());
    Variant dx(10);
    Variant dy(-4);
    const OleResult moved = Invoke("MoveObjects", {Variant::ByRef(dx), Variant::ByRef(dy), 4096});
    ASSERT_TRUE(moved.ok()) << moved.error;
    EXPECT_EQ(moved.value, Variant(1));
    EXPECT_EQ(dx, Variant(10));
    EXPECT_EQ(dy, Variant(-4));
    // The first object starts at (50, 130), so moving by 10 and -4 gives (60, 126) with the size
    // unchanged. The extra parentheses keep the macro from splitting its arguments at the commas
    // in the braces.
    EXPECT_EQ(control.Controller().Drawing().Find(1)->Box(), (Rect{60, 126, 200, 100}));
}

TEST_F(MDrawControlTest, EventsReachTheSiteWithStockAndOwnDispatchIds)
{
    ASSERT_EQ(Invoke("LoadPicture", {Variant(Drawing), 0, 0}).value, Variant(1));
    ASSERT_TRUE(Set("HotSpots", 1).ok());
    ASSERT_TRUE(Set("EventMask", -1).ok());
    // The event procedure reads Current during each event.
    std::vector<std::string> current;
    // Get is called while the control is still firing the event, so this records what a handler
    // would see at that moment, not the state afterwards.
    site.onEvent = [&](std::string_view name) { current.push_back(std::string(name) + "@" + Get("Current").ToText()); };

    DrawingController& input = control.Controller();
    input.PointerMove({70, 150}, 0, 0);
    input.PointerPress({70, 150}, mouse::LeftButton, 0, 1000);
    input.PointerRelease({70, 150}, mouse::LeftButton, 0, true);
    // The last argument is only 100 above that of the first press, and this press arrives as
    // DblClick in place of a second MouseDown.
    input.PointerPress({70, 150}, mouse::LeftButton, 0, 1100);

    // The negative ids are the standard OLE ones for mouse events; 101 and 102 are the control's
    // own.
    EXPECT_EQ(site.events, (std::vector<std::string>{"101 OnHotSpot(70,150,0)", "-606 MouseMove(0,0,70,150)",
                               "-605 MouseDown(1,0,70,150)", "102 HitObject()", "-607 MouseUp(1,0,70,150)",
                               "-600 Click()", "-601 DblClick()", "102 HitObject()"}));
    // OnHotSpot sees object 1 as current only during its own event, since MouseMove reads 0 right
    // after it. From HitObject on, the pressed object stays current.
    EXPECT_EQ(current, (std::vector<std::string>{"OnHotSpot@1", "MouseMove@0", "MouseDown@0", "HitObject@1",
                           "MouseUp@1", "Click@1", "DblClick@1", "HitObject@1"}));
}

}  // namespace
}  // namespace drawcontrol
