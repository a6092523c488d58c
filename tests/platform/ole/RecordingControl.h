/*
 * Offers the host a table of members built once in the constructor, each entry pairing a name and
 * number with functions to read, write and call it. The host finds a member through Members() and
 * runs the matching function, which usually records its arguments before answering. Attach
 * supplies the site, which Fire later uses to send events the other way.
 */
#pragma once

#include "CallRecorder.h"
#include "platform/ole/OleObject.h"

#include <cstdint>
#include <string>
#include <vector>

// A control class for the host's tests: it records every call that reaches it, and
// fires events on request.
class RecordingControl final : public platform::OleObject, public CallRecorder {
public:

    RecordingControl()
    {
        using platform::OleResult;
        using platform::Variant;
        // The three functions of an entry stand in the order read, write, call, and an empty one
        // means the member does not support that use. Many capture this, so a copied control's
        // table would still act on the original object.
        m_members = {
            {"Current", 1,
                [this](const std::vector<Variant>& index) {
                    // A read records its index values and a write the new value, so a plain read
                    // leaves an empty list and writing 4 leaves {4}.
                    Record("Current", index);
                    return OleResult{m_current, {}};
                },
                [this](const Variant& value) {
                    Record("Current", {value});
                    m_current = value.ToInt32();
                    return OleResult{};
                },
                {}},
            {"Text", 2, {},
                [this](const Variant& value) {
                    // Nothing is stored and there is no read function, so the recorded call is the
                    // only trace of the value.
                    Record("Text", {value});
                    return OleResult{};
                },
                {}},
            {"ReadOnly", 3, [](const std::vector<Variant>&) { return OleResult{7, {}}; }, {}, {}},
            {"ObjTags", 4,
                [this](const std::vector<Variant>& index) {
                    Record("ObjTags", index);
                    // The index is optional: "VellName" gives "tag of VellName", and no index
                    // gives "tag of " without touching index[0].
                    return OleResult{"tag of " + (index.empty() ? std::string() : index[0].ToText()), {}};
                },
                {}, {}},
            {"Broken", 5, [](const std::vector<Variant>&) { return OleResult::Failure("out of order"); },
                [](const Variant&) { return OleResult::Failure("out of order"); },
                [](std::vector<Variant>&) { return OleResult::Failure("out of order"); }},
            // Adds 100 to each argument it receives by reference.
            {"Move", 6, {}, {},
                [this](std::vector<Variant>& args) {
                    Record("Move", args);
                    for (Variant& arg : args) {
                        // Assigning through Deref() changes the caller's variable; assigning to
                        // arg would only replace the entry in this list.
                        if (arg.type() == Variant::Type::ByRef)
                            arg.Deref() = Variant(arg.ToInt32() + 100);
                    }
                    return OleResult{1, {}};
                }},
            // Fire(name, dispid, parameters...): fires that event through the site.
            {"Fire", 7, {}, {},
                [this](std::vector<Variant>& args) {
                    // At least the name and number must be passed, as the rest starts at the third
                    // argument: {"HitObject", 5, 2.9} fires event 5 with {2.9}.
                    std::vector<Variant> params(args.begin() + 2, args.end());
                    m_site->FireEvent(args[1].ToInt32(), args[0].ToText(), params);
                    return OleResult{};
                }},
        };
    }

    const std::vector<platform::OleMember>& Members() const override { return m_members; }
    void Attach(platform::OleSite& site) override { m_site = &site; }

    platform::OleSite* site() const { return m_site; }

private:
    std::vector<platform::OleMember> m_members;
    // Not owned, and null until Attach has run, so Fire may only be called on an attached control.
    platform::OleSite* m_site = nullptr;
    std::int32_t m_current = 0;
};
