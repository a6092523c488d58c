#pragma once

#include "platform/ole/OleObject.h"

#include <cstdint>
#include <string>
#include <vector>

// A stand-in for the drawing control: it answers to the members the binding uses
// and records every call that reaches it.
class RecordingDrawing final : public platform::OleObject {
public:
    struct Call {
        std::string member;
        std::vector<platform::Variant> values;   // the value written, the index or the arguments
        std::vector<platform::Variant::Type> types;
        friend bool operator==(const Call&, const Call&) = default;
    };

    RecordingDrawing()
    {
        using platform::OleResult;
        using platform::Variant;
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
                    Record(name, args);
                    // Writes through every reference it is given, as a control may.
                    for (Variant& arg : args) {
                        if (arg.type() == Variant::Type::ByRef)
                            arg.Deref() = Variant(-999);
                    }
                    return OleResult{result, {}};
                }};
        };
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
    void Attach(platform::OleSite&) override {}

    void SetCurrentValue(std::int32_t value) { m_current = value; }
    const std::vector<Call>& calls() const { return m_calls; }

private:
    void Record(std::string member, const std::vector<platform::Variant>& values)
    {
        Call call{std::move(member), {}, {}};
        for (const auto& value : values) {
            call.values.push_back(value.Deref());
            call.types.push_back(value.type());
        }
        m_calls.push_back(std::move(call));
    }

    std::vector<platform::OleMember> m_members;
    std::int32_t m_current = 0;
    std::vector<Call> m_calls;
};
