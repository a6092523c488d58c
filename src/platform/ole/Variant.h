#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace platform {

// An automation value: what passes to and from a control's properties, methods
// and events.
class Variant {
public:
    enum class Type { Empty, Int32, Real, Bool, Text, ByRef };

    Variant() = default;
    Variant(std::int32_t value);
    Variant(double value);
    Variant(bool value);
    Variant(std::string value);
    Variant(const char* value);
    // Refers to target, which must outlive the Variant.
    static Variant ByRef(Variant& target);

    Type type() const;
    // The value this one refers to (itself unless by reference).
    const Variant& Deref() const;
    Variant& Deref();

    // As text, the way an event parameter reads: whole numbers as digits, reals
    // with 15 significant digits, true "1", false "", text unchanged, empty "".
    std::string ToText() const;
    // As a 32-bit integer: numbers cut toward zero, true 1, text by the platform's
    // text-to-number conversion, empty 0.
    std::int32_t ToInt32() const;

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    std::variant<std::monostate, std::int32_t, double, bool, std::string, Variant*> m_value;
};

}  // namespace platform
