/*
 * Checks OleContainer against a RecordingControl: finding members, passing values, reporting
 * errors and delivering events. The fixture hands the control to the container and keeps a plain
 * pointer to it, so a test can act through the container and then read what arrived. Message boxes
 * are collected by a handler. For events the direction turns round: invoking the control's Fire
 * makes it raise an event, which comes back through the container to RecordEvent before Invoke
 * returns.
 */
#include "platform/ole/OleContainer.h"
#include "platform/ole/OleHost.h"
#include "platform/window/MessageBox.h"

#include "RecordingControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::OleContainer;
using platform::Variant;

struct Box {
    std::string text;
    std::string caption;
    platform::MessageIcon icon;
};

class OleContainerTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMessageBoxHandler([this](std::string_view text, std::string_view caption, platform::MessageIcon icon) {
            m_boxes.push_back({std::string(text), std::string(caption), icon});
        });
        auto control = std::make_unique<RecordingControl>();
        // Taken before the move, after which `control` is null. The container owns the object from
        // then on.
        m_control = control.get();
        m_container.SetObject(std::move(control));
    }
    void TearDown() override { platform::SetMessageBoxHandler(nullptr); }

    // Needs at least one recorded call; back() on an empty list is undefined.
    const RecordingControl::Call& LastCall() const { return m_control->calls().back(); }

    OleContainer m_container{nullptr, 3};
    RecordingControl* m_control = nullptr;
    std::vector<Box> m_boxes;
};

// The write and both reads spell the name differently but must meet the same property.
TEST_F(OleContainerTest, FindsMembersByNameWithoutRegardToCase)
{
    m_container.Set("current", 5);
    EXPECT_EQ(m_container.Get("CURRENT", {}), Variant(5));
    EXPECT_EQ(m_container.Get("Current", {}), Variant(5));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(OleContainerTest, TextWrittenReachesTheControlWithoutTrailingSpaces)
{
    Variant target("by reference  ");
    struct Case {
        Variant written;
        Variant received;
    };
    // Only spaces at the end go: those in front and inside stay, and text of spaces alone becomes
    // empty. Text given by reference arrives as plain trimmed text, while the variable behind it
    // keeps its spaces, as checked after the loop. Numbers pass unchanged in value and type.
    for (const auto& [written, received] : {Case{"The  button last clicked: ", "The  button last clicked:"},
             Case{"    ", ""}, Case{" a  b  ", " a  b"}, Case{"none", "none"}, Case{Variant::ByRef(target), "by reference"},
             Case{7, 7}, Case{2.5, 2.5}}) {
        m_container.Set("Text", written);
        EXPECT_EQ(LastCall().values.at(0), received) << written.ToText();
        EXPECT_EQ(LastCall().types.at(0), received.type());
    }
    EXPECT_EQ(target, Variant("by reference  "));
}

TEST_F(OleContainerTest, IndexedReadPassesTheIndex)
{
    EXPECT_EQ(m_container.Get("ObjTags", {"VellName"}), Variant("tag of VellName"));
    EXPECT_EQ(LastCall().values, std::vector<Variant>{"VellName"});
}

TEST_F(OleContainerTest, ByReferenceArgumentsReachTheirTargets)
{
    Variant dx(10);
    Variant dy(-10);
    std::vector<Variant> args{Variant::ByRef(dx), Variant::ByRef(dy), 4096};
    EXPECT_EQ(m_container.Invoke("MoveObjects", args), Variant());   // no such member
    // Drops the box that the unknown name has caused. That failed call left the arguments alone,
    // as the values recorded next show.
    m_boxes.clear();

    // Move adds 100 to what each reference points to, so 10 becomes 110 and -10 becomes 90. The
    // record below still has 10 and -10, the values on arrival.
    EXPECT_EQ(m_container.Invoke("Move", args), Variant(1));
    EXPECT_EQ(LastCall().values, (std::vector<Variant>{10, -10, 4096}));
    EXPECT_EQ(LastCall().types,
        (std::vector{Variant::Type::ByRef, Variant::Type::ByRef, Variant::Type::Int32}));
    EXPECT_EQ(dx, Variant(110));
    EXPECT_EQ(dy, Variant(90));
}

// A call that must fail, with the member name and the piece of error text its box has to contain,
// and the value the caller gets back.
struct FailingCall {
    const char* what;
    std::function<Variant(OleContainer&)> call;
    std::string member;
    std::string error;
    Variant result;
};

void PrintTo(const FailingCall& c, std::ostream* os) { *os << c.what; }

Variant Read(OleContainer& container, const char* name) { return container.Get(name, {}); }
Variant Write(OleContainer& container, const char* name)
{
    container.Set(name, 1);
    return {};
}
Variant Call(OleContainer& container, const char* name)
{
    // Invoke takes the arguments as a list it may change, so they need a named variable.
    std::vector<Variant> args{1};
    return container.Invoke(name, args);
}

class FailingCallTest : public OleContainerTest, public testing::WithParamInterface<std::tuple<FailingCall, bool>> {};

TEST_P(FailingCallTest, ReachesNothingAndIsReportedWhenReportingIsOn)
{
    const auto& [c, reporting] = GetParam();
    // Turning reports off silences the box only; the result is the same either way.
    m_container.ReportErrors(reporting);
    const std::size_t callsBefore = m_control->calls().size();

    const Variant result = c.call(m_container);

    EXPECT_EQ(result, c.result);
    // A member that exists but fails leaves no record either, so the count holds for all cases.
    EXPECT_EQ(m_control->calls().size(), callsBefore);
    if (!reporting) {
        EXPECT_TRUE(m_boxes.empty());
        return;
    }
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "OLE Automation Error");
    EXPECT_EQ(m_boxes[0].icon, platform::MessageIcon::Error);
    EXPECT_NE(m_boxes[0].text.find('"' + c.member + '"'), std::string::npos) << m_boxes[0].text;
    EXPECT_NE(m_boxes[0].text.find(c.error), std::string::npos) << m_boxes[0].text;
}

// A failed read gives this text as its value, while failed writes and method calls give an empty
// Variant.
const Variant Failed("GetPropertyFailed");

// Nine failing calls, each with reporting off and on, make 18 tests.
INSTANTIATE_TEST_SUITE_P(Calls, FailingCallTest,
    testing::Combine(
        testing::Values(FailingCall{"unknown read", [](auto& c) { return Read(c, "Nope"); }, "Nope", "no member", Failed},
            FailingCall{"failing read", [](auto& c) { return Read(c, "Broken"); }, "Broken", "out of order", Failed},
            FailingCall{"read of a write-only property", [](auto& c) { return Read(c, "Text"); }, "Text", "cannot be read",
                Failed},
            FailingCall{"unknown write", [](auto& c) { return Write(c, "Nope"); }, "Nope", "no member", {}},
            FailingCall{"failing write", [](auto& c) { return Write(c, "Broken"); }, "Broken", "out of order", {}},
            FailingCall{"write of a read-only property", [](auto& c) { return Write(c, "ReadOnly"); }, "ReadOnly",
                "cannot be written", {}},
            FailingCall{"unknown method", [](auto& c) { return Call(c, "Nope"); }, "Nope", "no member", {}},
            FailingCall{"failing method", [](auto& c) { return Call(c, "Broken"); }, "Broken", "out of order", {}},
            FailingCall{"property called as a method", [](auto& c) { return Call(c, "Current"); }, "Current",
                "not a method", {}}),
        testing::Bool()));

// Without an object even a read gives an empty Variant, which converts to 0 and "", and not the
// text of a failed read.
TEST_F(OleContainerTest, ContainerWithoutObjectReachesNothing)
{
    m_container.SetObject(nullptr);
    EXPECT_FALSE(m_container.HasObject());

    for (const bool reporting : {false, true}) {
        m_boxes.clear();
        m_container.ReportErrors(reporting);
        const Variant read = m_container.Get("Current", {});
        EXPECT_EQ(read, Variant());
        EXPECT_EQ(read.ToInt32(), 0);
        EXPECT_EQ(read.ToText(), "");
        m_container.Set("Text", "x");
        std::vector<Variant> args;
        EXPECT_EQ(m_container.Invoke("Move", args), Variant());
        // One box for each of the read, the write and the method call.
        EXPECT_EQ(m_boxes.size(), reporting ? 3u : 0u);
    }
    // The round with reporting on runs last, so its boxes are still here.
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_NE(m_boxes[0].text.find("no object"), std::string::npos) << m_boxes[0].text;
}

// What the event procedure saw, for the tests of event delivery.
struct Delivery {
    std::string name;
    std::vector<std::string> params;
    std::int32_t control;
    std::int32_t dispid;
    std::string nameAfterNested;
};
// RecordEvent is a plain function without access to the fixture, so what it needs and what it
// finds pass through these two globals.
std::vector<Delivery> g_deliveries;
OleContainer* g_container = nullptr;

std::int32_t RecordEvent(const platform::OleEventParams& params, std::int32_t control, std::int32_t dispid)
{
    // The name has to be read during the delivery, as it is empty again once the event is over.
    Delivery delivery{g_container->LastEventName(), {}, control, dispid, {}};
    for (int n = 1; n <= 4; ++n)
        delivery.params.push_back(platform::OleEventParam(params, n));
    // An index and not a reference: the nested event appends to the same vector, which may move
    // its elements. Storing the outer delivery before the nested call also keeps the outer one
    // first.
    const std::size_t index = g_deliveries.size();
    g_deliveries.push_back(delivery);
    // The outer event makes a call on the control that fires an event of its own.
    if (delivery.name == "Outer") {
        std::vector<Variant> args{"Inner", -605, 1};
        g_container->Invoke("Fire", args);
        g_deliveries[index].nameAfterNested = g_container->LastEventName();
    }
    return 1;
}

class OleEventTest : public OleContainerTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it gives the container its control. Every test has
        // its own container, so the global pointer is set anew each time.
        OleContainerTest::SetUp();
        g_deliveries.clear();
        g_container = &m_container;
    }
    // The first argument is the event's name, the second its dispid, and the rest become the
    // event's parameters.
    void Fire(std::vector<Variant> args) { m_container.Invoke("Fire", args); }
};

TEST_F(OleEventTest, WithoutProcedureNothingIsDelivered)
{
    Fire({"HitObject", 1});
    EXPECT_TRUE(g_deliveries.empty());
    EXPECT_EQ(m_container.LastEventName(), "");
}

// The values after the dispid count from 1: 7, then 2.9 read through the reference, then true as
// "1". The fourth was not given and reads as empty text. One delivery right after Fire shows that
// nothing waits in a queue.
TEST_F(OleEventTest, DeliversSynchronouslyWithNameAndParameters)
{
    m_container.SetEventProc(&RecordEvent);
    Variant target(2.9);
    Fire({"OnHotSpot", 1, 7, Variant::ByRef(target), true});

    ASSERT_EQ(g_deliveries.size(), 1u);
    const Delivery& delivery = g_deliveries[0];
    EXPECT_EQ(delivery.name, "OnHotSpot");
    EXPECT_EQ(delivery.params, (std::vector<std::string>{"7", "2.9", "1", ""}));
    EXPECT_EQ(delivery.control, 3);
    EXPECT_EQ(delivery.dispid, 1);
    EXPECT_EQ(m_container.LastEventName(), "");
}

// The outer event's only parameter, false, reads as "", just like a missing one. While the outer
// event is handled, the inner one replaces the name and must put "Outer" back when it ends; after
// both the name is empty.
TEST_F(OleEventTest, NestedEventRestoresTheOuterName)
{
    m_container.SetEventProc(&RecordEvent);
    Fire({"Outer", 2, false});

    ASSERT_EQ(g_deliveries.size(), 2u);
    EXPECT_EQ(g_deliveries[0].name, "Outer");
    EXPECT_EQ(g_deliveries[0].params, (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(g_deliveries[1].name, "Inner");
    EXPECT_EQ(g_deliveries[1].dispid, -605);
    EXPECT_EQ(g_deliveries[1].params[0], "1");
    EXPECT_EQ(g_deliveries[0].nameAfterNested, "Outer");
    EXPECT_EQ(m_container.LastEventName(), "");
}

// Parameters are numbered from 1, so with two of them both 0 and 3 lie outside and give empty
// text, as does any number when the params hold no list.
TEST(OleEventParam, EmptyBeyondTheLastAndWithoutBlock)
{
    const std::vector<Variant> args{7, "text"};
    const platform::OleEventParams params{&args};
    EXPECT_EQ(platform::OleEventParam(params, 0), "");
    EXPECT_EQ(platform::OleEventParam(params, 1), "7");
    EXPECT_EQ(platform::OleEventParam(params, 2), "text");
    EXPECT_EQ(platform::OleEventParam(params, 3), "");
    EXPECT_EQ(platform::OleEventParam(platform::OleEventParams{}, 1), "");
}

}  // namespace
