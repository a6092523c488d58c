/*
 * Builds a table of named members whose handlers log each call as a line of text and answer from a
 * small map of objects. The constructor fills the table once, and the host then finds the handlers
 * through Members. Each handler logs first and changes state afterwards, so onCall sees the state
 * from before the call. Object data is read and written at objects[current], which makes the last
 * Current write or AddObject decide where later calls land. Fire works the other way, from the
 * test to the attached site.
 */
#include "RecordingDrawControl.h"

#include <string>

using platform::OleResult;
using platform::Variant;

RecordingDrawControl* RecordingDrawControl::last = nullptr;

namespace {

std::string Join(const std::vector<Variant>& values)
{
    std::string text;
    for (const Variant& value : values) {
        if (!text.empty())
            text += ",";
        text += value.Deref().ToText();
    }
    return text;
}

}  // namespace

RecordingDrawControl::RecordingDrawControl()
{
    last = this;
    // The member pointer lets one maker serve both shadow offsets. Name and field are captured by
    // value because the handlers outlive this call.
    auto property = [this](const std::string& name, std::int32_t Object::*field) {
        platform::OleMember member;
        member.name = name;
        member.get = [this, name, field](const std::vector<Variant>&) {
            Record(name + "?");
            return OleResult{Variant(objects[current].*field), {}};
        };
        member.set = [this, name, field](const Variant& value) {
            Record(name + "=" + value.ToText());
            objects[current].*field = value.ToInt32();
            return OleResult{};
        };
        return member;
    };
    // These members have no getter and keep no value; a write shows up in the log alone.
    auto plain = [this](const std::string& name) {
        platform::OleMember member;
        member.name = name;
        member.set = [this, name](const Variant& value) {
            Record(name + "=" + value.ToText());
            return OleResult{};
        };
        return member;
    };

    platform::OleMember currentMember;
    currentMember.name = "Current";
    currentMember.get = [this](const std::vector<Variant>&) {
        Record("Current?");
        return OleResult{Variant(current), {}};
    };
    currentMember.set = [this](const Variant& value) {
        Record("Current=" + value.ToText());
        current = value.ToInt32();
        return OleResult{};
    };
    m_members.push_back(currentMember);

    m_members.push_back(plain("EventMask"));
    m_members.push_back(plain("HotSpots"));
    m_members.push_back(plain("FontBold"));
    m_members.push_back(plain("FontSize"));
    m_members.push_back(plain("TextColor"));
    m_members.push_back(property("ObjShadowOfsX", &Object::shadowX));
    m_members.push_back(property("ObjShadowOfsY", &Object::shadowY));

    platform::OleMember text;
    text.name = "Text";
    text.set = [this](const Variant& value) {
        Record("Text=" + value.ToText());
        objects[current].text = value.ToText();
        return OleResult{Variant(value.ToText()), {}};
    };
    m_members.push_back(text);

    platform::OleMember tags;
    tags.name = "ObjTags";
    tags.get = [this](const std::vector<Variant>& index) {
        const std::string key = index.empty() ? "" : index.front().ToText();
        Record("ObjTags(" + key + ")?");
        return OleResult{Variant(objects[current].tags[key]), {}};
    };
    m_members.push_back(tags);

    platform::OleMember load;
    load.name = "LoadPicture";
    load.invoke = [this](std::vector<Variant>& args) {
        Record("LoadPicture(" + Join(args) + ")");
        return OleResult{Variant(std::int32_t{1}), {}};
    };
    m_members.push_back(load);

    platform::OleMember add;
    add.name = "AddObject";
    add.invoke = [this](std::vector<Variant>& args) {
        Record("AddObject(" + Join(args) + ")");
        // Numbers follow the highest key: an empty map gives 1, a highest key of 7 gives 8.
        // Reading an unknown object also creates it, so such a key counts here too.
        current = objects.empty() ? 1 : objects.rbegin()->first + 1;
        objects[current] = Object{};
        return OleResult{};
    };
    m_members.push_back(add);

    platform::OleMember move;
    move.name = "MoveObjects";
    move.invoke = [this](std::vector<Variant>& args) {
        Record("MoveObjects(" + Join(args) + ")");
        // Adds to the position, so 10,10 followed by -10,-10 returns to the start. The third
        // argument is logged but not used.
        if (args.size() == 3) {
            objects[current].x += args[0].Deref().ToInt32();
            objects[current].y += args[1].Deref().ToInt32();
        }
        return OleResult{Variant(std::int32_t{1}), {}};
    };
    m_members.push_back(move);
}

void RecordingDrawControl::Fire(std::int32_t dispid, const std::string& name, std::vector<Variant> params)
{
    // Needs Attach to have run first, as m_site is null until then.
    m_site->FireEvent(dispid, name, params);
}

void RecordingDrawControl::Record(const std::string& call)
{
    calls.push_back(call);
    // The line is already in calls when the callback runs.
    if (onCall)
        onCall(call);
}
