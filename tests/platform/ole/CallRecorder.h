#pragma once

#include "platform/ole/Variant.h"

#include <string>
#include <utility>
#include <vector>

// What the tests' stand-in controls share: a record of every call that reached
// them, with the values as they arrived (references followed, their types kept).
class CallRecorder {
public:
    struct Call {
        std::string member;
        std::vector<platform::Variant> values;   // the value written, the index or the arguments
        std::vector<platform::Variant::Type> types;
        friend bool operator==(const Call&, const Call&) = default;
    };

    const std::vector<Call>& calls() const { return m_calls; }

protected:
    void Record(std::string member, const std::vector<platform::Variant>& values)
    {
        Call call{std::move(member), {}, {}};
        for (const auto& value : values) {
            call.values.push_back(value.Deref());
            call.types.push_back(value.type());
        }
        m_calls.push_back(std::move(call));
    }

private:
    std::vector<Call> m_calls;
};
