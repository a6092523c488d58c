#include "platform/text/TextToNumber.h"

#include <cstdint>
#include <limits>

namespace platform {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Exponents are clamped here while they are read: in any text shorter than a
// thousand million characters an exponent this large already moves every digit
// past the 32-bit range or below the point, so the clamp changes no result, and it
// keeps the arithmetic below free of overflow.
constexpr std::int64_t ExponentLimit = 1'000'000'000;

}  // namespace

// The number is not built in floating point: a text such as "2.3e2" must give 230,
// which 2.3 * 100 in binary floating point does not. Instead the digits are kept
// as written and the whole part is read off them at the place the exponent puts
// the point. Values beyond the 32-bit range saturate at its ends.
std::int32_t TextToNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;

    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }

    const std::size_t digitsBegin = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    const std::size_t integerEnd = i;
    std::size_t fractionBegin = i;
    std::size_t fractionEnd = i;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        fractionBegin = ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        fractionEnd = i;
    }
    const std::size_t integerDigits = integerEnd - digitsBegin;
    const std::size_t fractionDigits = fractionEnd - fractionBegin;
    if (integerDigits == 0 && fractionDigits == 0)
        return 0;

    // An "e" that no digit follows is not an exponent but the first character of
    // the text after the number.
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exponentNegative = text[j] == '-';
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            for (; j < text.size() && IsDigit(text[j]); ++j) {
                if (exponent < ExponentLimit)
                    exponent = exponent * 10 + (text[j] - '0');
            }
            if (exponent > ExponentLimit)
                exponent = ExponentLimit;
            if (exponentNegative)
                exponent = -exponent;
        }
    }

    // The digits of the whole part: the first `wholeDigits` of integer and fraction
    // digits taken together, filled up with zeros when the exponent reaches past them.
    const auto digitAt = [&](std::int64_t k) -> int {
        const auto index = static_cast<std::size_t>(k);
        if (index < integerDigits)
            return text[digitsBegin + index] - '0';
        if (index < integerDigits + fractionDigits)
            return text[fractionBegin + (index - integerDigits)] - '0';
        return 0;
    };
    const std::int64_t wholeDigits = static_cast<std::int64_t>(integerDigits) + exponent;

    // Accumulated as a negative number, whose range reaches INT32_MIN. The loop
    // stops as soon as the value has left the 32-bit range, so a huge exponent costs
    // at most ten steps past the last written digit.
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    const auto writtenDigits = static_cast<std::int64_t>(integerDigits + fractionDigits);
    std::int64_t value = 0;
    for (std::int64_t k = 0; k < wholeDigits; ++k) {
        // Past the written digits only zeros follow, and they leave a zero as it is.
        if (k >= writtenDigits && value == 0)
            break;
        value = value * 10 - digitAt(k);
        if (value < lowest)
            return negative ? static_cast<std::int32_t>(lowest) : static_cast<std::int32_t>(highest);
    }
    if (negative)
        return static_cast<std::int32_t>(value);
    return -value > highest ? static_cast<std::int32_t>(highest) : static_cast<std::int32_t>(-value);
}

}  // namespace platform
