/*
 * Turns automation values into text and 32-bit integers, and follows references between them. Both
 * conversions call Deref first, so an argument passed by reference reads as the value at the end
 * of its chain. They then switch on type(), which is simply the index of the alternative that
 * m_value holds. An empty value takes part like the others and gives "" or 0.
 */
#include "platform/ole/Variant.h"

#include "platform/text/TextToNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

namespace platform {

Variant::Variant(std::int32_t value) : m_value(value) {}
Variant::Variant(double value) : m_value(value) {}
Variant::Variant(bool value) : m_value(value) {}
Variant::Variant(std::string value) : m_value(std::move(value)) {}
// Without this overload a string literal would become a bool, because C++ prefers the built-in
// pointer-to-bool conversion to building a std::string. The pointer must not be null.
Variant::Variant(const char* value) : m_value(std::string(value)) {}

Variant Variant::ByRef(Variant& target)
{
    Variant reference;
    reference.m_value = &target;
    return reference;
}

Variant::Type Variant::type() const
{
    // Type numbers the alternatives of m_value in their order.
    static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(Type::Text), decltype(m_value)>,
                      std::string>
        && std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(Type::ByRef), decltype(m_value)>,
            Variant*>);
    return static_cast<Type>(m_value.index());
}

// Loops until it meets a value that is no reference, so a reference to a reference ends at the
// same target. The result belongs to that target and lives only as long as it does.
const Variant& Variant::Deref() const
{
    const Variant* value = this;
    while (const auto* target = std::get_if<Variant*>(&value->m_value))
        value = *target;
    return *value;
}

// Assigning through the result changes the variable at the end of the chain and leaves the
// reference itself in place.
Variant& Variant::Deref()
{
    Variant* value = this;
    while (auto* target = std::get_if<Variant*>(&value->m_value))
        value = *target;
    return *value;
}

std::string Variant::ToText() const
{
    const Variant& value = Deref();
    switch (value.type()) {
    case Type::Empty:
    case Type::ByRef:
        return {};
    case Type::Int32:
        return std::to_string(std::get<std::int32_t>(value.m_value));
    case Type::Real: {
        // to_chars writes as printf's "%.15g" does, but never with the decimal comma
        // that the user's locale may have installed for printf.
        char text[32];
        // With 15 digits the sum 0.1 + 0.2 gives "0.3", while 1e15 switches to the exponent form
        // "1e+15".
        const auto result = std::to_chars(std::begin(text), std::end(text), std::get<double>(value.m_value),
            std::chars_format::general, 15);
        return result.ec == std::errc{} ? std::string(text, result.ptr) : std::string{};
    }
    case Type::Bool:
        return std::get<bool>(value.m_value) ? "1" : "";
    case Type::Text:
        return std::get<std::string>(value.m_value);
    }
    return {};
}

std::int32_t Variant::ToInt32() const
{
    const Variant& value = Deref();
    switch (value.type()) {
    case Type::Empty:
    case Type::ByRef:
        return 0;
    case Type::Int32:
        return std::get<std::int32_t>(value.m_value);
    case Type::Real: {
        // Converting a double outside the 32-bit range is undefined, so the ends of
        // the range are taken there, as the text conversion does; NaN reads 0.
        const double real = std::trunc(std::get<double>(value.m_value));
        if (std::isnan(real))
            return 0;
        if (real <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
            return std::numeric_limits<std::int32_t>::min();
        // 3e9 and positive infinity both end here as 2147483647.
        if (real >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
            return std::numeric_limits<std::int32_t>::max();
        // The value is whole and strictly inside the range by now, so the cast is exact: -2.7 was
        // already cut to -2.
        return static_cast<std::int32_t>(real);
    }
    case Type::Bool:
        return std::get<bool>(value.m_value) ? 1 : 0;
    case Type::Text:
        return TextToNumber(std::get<std::string>(value.m_value));
    }
    return 0;
}

}  // namespace platform
