/*
 * Builds a table of members once, in the constructor, and serves it to the host through Members().
 * The handlers in the table record the call first and then give a fixed or preset result. They
 * capture `this`, so the object has to stay at its address for as long as the table is used.
 */
#pragma once

#include "tests/platform/ole/CallRecorder.h"
#include "platform/ole/OleObject.h"

#include <cstdint>
#include <string>
#include <vector>

// A stand-in for the drawing control: it answers to the members the binding uses
// and records every call that reaches it.
class RecordingDrawing final : public platform::OleObject, public CallRecorder {
public:

    RecordingDrawing()
    {
        using platform::OleResult;
        using platform::Variant;
        // All properties made here read the same m_current, and a write is recorded without
        // changing it: after writing 12 to Current, a read still gives what SetCurrentValue set,
        // or 0.
        const auto property = [this](const char* name, std::int32_t dispid) {
            return platform::OleMember{name, dispid,
                [this, name](const std::vector<Variant>& index) {
                    Record(name, index);
                    return OleResult{m_current, {}};
                },
                [this, name](const Variant& value) {
                    Record(name, {value});
                    return OleResult{};
                },
                {}};
        };
        const auto method = [this](const char* name, std::int32_t dispid, Variant result) {
            return platform::OleMember{name, dispid, {}, {},
                [this, name, result](std::vector<Variant>& args) {
                    // Has to come before the loop: the record copies the values behind the
                    // references, and afterwards those would all be -999.
                    Record(name, args);
                    // Writes through every reference it is given, as a control may.
                    for (Variant& arg : args) {
                        if (arg.type() == Variant::Type::ByRef)
                            arg.Deref() = Variant(-999);
                    }
                    return OleResult{result, {}};
                }};
        };
        // ObjTags is spelled out because it reads as a fixed padded text and has no handler for
        // writing or calling.
        m_members = {property("Current", 1), property("EventMask", 2), property("HotSpots", 3),
            property("FontBold", 4), property("FontSize", 5), property("TextColor", 6), property("Text", 7),
            property("ObjShadowOfsX", 9), property("ObjShadowOfsY", 10),
            {"ObjTags", 8,
                [this](const std::vector<Variant>& index) {
                    Record("ObjTags", index);
                    return OleResult{"Play                            ", {}};
                },
                {}, {}},
            method("LoadPicture", 20, 1), method("AddObject", 21, {}), method("MoveObjects", 22, 1)};
    }

    const std::vector<platform::OleMember>& Members() const override { return m_members; }
    // The site is not kept, so this control never fires events.
    void Attach(platform::OleSite&) override {}

    void SetCurrentValue(std::int32_t value) { m_current = value; }

private:
    std::vector<platform::OleMember> m_members;
    std::int32_t m_current = 0;
};
