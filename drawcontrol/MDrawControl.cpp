/*
 * Exposes a DrawingController to an automation host as a table of named properties and methods,
 * and carries the controller's events back out. A call from the host runs a lambda from the table,
 * which converts the Variants, calls the controller and turns its Result into an OleResult. Events
 * go the other way: the controller calls Fire, which looks up the dispatch id and name and hands
 * them to the site. The table works from construction on, but events and the widget need Attach
 * first.
 */
#include "drawcontrol/MDrawControl.h"

#include "platform/ole/Variant.h"

#include <iostream>
#include <type_traits>
#include <string>
#include <utility>

namespace drawcontrol {

namespace {

using platform::OleMember;
using platform::OleResult;
using platform::Variant;

// Overload resolution prefers this plain function to the template below for a Status, so no
// Variant is ever built from the empty Done; success carries no value.
OleResult ToOle(const Status& status)
{
    return status.ok() ? OleResult{} : OleResult::Failure(status.error());
}

template <typename T>
OleResult ToOle(const Result<T>& result)
{
    // Checked first because value() dereferences an optional that is empty after a refusal.
    if (!result.ok())
        return OleResult::Failure(result.error());
    // A bool crosses to the host as the 32-bit number 1 or 0, the same form HotSpots and
    // LoadPicture build by hand.
    if constexpr (std::is_same_v<T, bool>)
        return OleResult{Variant(std::int32_t{result.value() ? 1 : 0}), {}};
    else
        return OleResult{Variant(result.value()), {}};
}

// The usage text must read on into the count: four arguments to AddObject end the message with
// "bottom, but 4 were given".
OleResult WrongArguments(std::string_view usage, std::size_t given)
{
    return OleResult::Failure(std::string(usage) + ", but " + std::to_string(given) + " were given");
}

struct EventName {
    ControlEventKind kind;
    std::int32_t dispid;
    std::string_view name;
};

// Fire finds its row here by kind; a kind without a row is dropped silently, so a new event needs
// one.
constexpr EventName EventNames[] = {
    {ControlEventKind::MouseDown, platform::DISPID::MouseDown, "MouseDown"},
    {ControlEventKind::MouseUp, platform::DISPID::MouseUp, "MouseUp"},
    {ControlEventKind::MouseMove, platform::DISPID::MouseMove, "MouseMove"},
    {ControlEventKind::Click, platform::DISPID::Click, "Click"},
    {ControlEventKind::DblClick, platform::DISPID::DblClick, "DblClick"},
    {ControlEventKind::HitObject, DispatchId::HitObject, "HitObject"},
    {ControlEventKind::OnHotSpot, DispatchId::OnHotSpot, "OnHotSpot"},
};

}  // namespace

// Members initialise in the order the class declares them: the controller needs the measurer,
// which must not be null, and BuildMembers needs the controller.
MDrawControl::MDrawControl(std::unique_ptr<TextMeasurer> measurer, std::ostream& errors)
    : m_measurer(std::move(measurer)), m_controller(*m_measurer, *this, errors), m_members(BuildMembers())
{
}

MDrawControl::~MDrawControl() = default;

// The site is kept as a plain pointer and not owned, so it has to outlive any event fired later.
// The controller likewise gets only a borrowed pointer to the view, which m_view owns.
void MDrawControl::Attach(platform::OleSite& site)
{
    m_site = &site;
    m_view = CreateDrawView(site.Surface(), m_controller);
    m_controller.SetView(m_view.get());
}

void MDrawControl::Fire(const ControlEvent& event)
{
    // Before Attach there is nobody to tell, so the event is discarded, not queued.
    if (!m_site)
        return;
    for (const EventName& entry : EventNames) {
        if (entry.kind == event.kind) {
            std::vector<Variant> params(event.params.begin(), event.params.end());
            m_site->FireEvent(entry.dispid, entry.name, params);
            return;
        }
    }
}

std::vector<OleMember> MDrawControl::BuildMembers()
{
    // The lambdas capture what this reference is bound to, m_controller itself, so they stay valid
    // after the function returns, for as long as this object lives.
    DrawingController& control = m_controller;
    using Index = const std::vector<Variant>&;
    // Each row gives name, dispatch id, getter, setter and method, with {} for what the member
    // lacks.
    std::vector<OleMember> members;

    members.push_back({"Current", DispatchId::Current,
        [&control](Index) { return OleResult{Variant(control.Current()), {}}; },
        [&control](const Variant& value) { return ToOle(control.SetCurrent(value.ToInt32())); }, {}});
    members.push_back({"EventMask", DispatchId::EventMask,
        [&control](Index) { return OleResult{Variant(control.EventMask()), {}}; },
        [&control](const Variant& value) {
            control.SetEventMask(value.ToInt32());
            return OleResult{};
        },
        {}});
    // Any nonzero number switches it on, so automation's True, which is -1, works and reads back
    // as 1.
    members.push_back({"HotSpots", DispatchId::HotSpots,
        [&control](Index) { return OleResult{Variant(std::int32_t{control.HotSpots() ? 1 : 0}), {}}; },
        [&control](const Variant& value) {
            control.SetHotSpots(value.ToInt32() != 0);
            return OleResult{};
        },
        {}});
    members.push_back({"FontBold", DispatchId::FontBold, [&control](Index) { return ToOle(control.FontBold()); },
        [&control](const Variant& value) { return ToOle(control.SetFontBold(value.ToInt32() != 0)); }, {}});
    members.push_back({"FontSize", DispatchId::FontSize, [&control](Index) { return ToOle(control.FontSize()); },
        [&control](const Variant& value) { return ToOle(control.SetFontSize(value.ToInt32())); }, {}});
    members.push_back({"TextColor", DispatchId::TextColor, [&control](Index) { return ToOle(control.TextColor()); },
        [&control](const Variant& value) { return ToOle(control.SetTextColor(value.ToInt32())); }, {}});
    members.push_back({"Text", DispatchId::Text, [&control](Index) { return ToOle(control.Text()); },
        [&control](const Variant& value) { return ToOle(control.SetText(value.ToText())); }, {}});
    // The setter slot is empty, so tags can be read but not assigned through this table.
    members.push_back({"ObjTags", DispatchId::ObjTags,
        [&control](Index index) {
            if (index.size() != 1)
                return OleResult::Failure("ObjTags is read with one index, the tag's key, as in ObjTags(\"VellName\")");
            return ToOle(control.Tag(index[0].ToText()));
        },
        {}, {}});
    members.push_back({"ObjShadowOfsX", DispatchId::ObjShadowOfsX,
        [&control](Index) { return ToOle(control.ShadowOffsetX()); },
        [&control](const Variant& value) { return ToOle(control.SetShadowOffsetX(value.ToInt32())); }, {}});
    members.push_back({"ObjShadowOfsY", DispatchId::ObjShadowOfsY,
        [&control](Index) { return ToOle(control.ShadowOffsetY()); },
        [&control](const Variant& value) { return ToOle(control.SetShadowOffsetY(value.ToInt32())); }, {}});

    // The arguments are read through Variant's own dereferencing, so each may
    // come by value or by reference; none is written back.
    members.push_back({"LoadPicture", DispatchId::LoadPicture, {}, {}, [&control](std::vector<Variant>& args) {
        if (args.empty() || args.size() > 3)
            return WrongArguments("LoadPicture takes the file's name and two numbers that it does not use",
                args.size());
        // A failed load is an ordinary return value of 0, not an OleResult failure, so the host's
        // program has to test it.
        return OleResult{Variant(std::int32_t{control.LoadPicture(args[0].ToText()) ? 1 : 0}), {}};
    }});
    members.push_back({"AddObject", DispatchId::AddObject, {}, {}, [&control](std::vector<Variant>& args) {
        // The exact count is checked before args[0] to args[4] are indexed.
        if (args.size() != 5)
            return WrongArguments("AddObject takes five arguments: type, left, top, right, bottom", args.size());
        return ToOle(control.AddObject(
            args[0].ToInt32(), args[1].ToInt32(), args[2].ToInt32(), args[3].ToInt32(), args[4].ToInt32()));
    }});
    members.push_back({"MoveObjects", DispatchId::MoveObjects, {}, {}, [&control](std::vector<Variant>& args) {
        if (args.size() != 3)
            return WrongArguments("MoveObjects takes three arguments: dx, dy and the flags", args.size());
        return ToOle(control.MoveObjects(args[0].ToInt32(), args[1].ToInt32(), args[2].ToInt32()));
    }});
    return members;
}

std::unique_ptr<platform::OleObject> CreateMDrawControl()
{
    // The measurer needs the GUI's application object, so that must exist before this factory
    // runs.
    return std::make_unique<MDrawControl>(CreateTextMeasurer(), std::cerr);
}

}  // namespace drawcontrol
