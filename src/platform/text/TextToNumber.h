#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The platform's conversion of a text to a whole number: leading blanks, an
// optional minus sign, digits, an optional fraction after a point or a comma and
// an optional exponent; the whole part, cut toward zero. Anything after the number
// is ignored; a text that does not begin with one gives 0. A whole part beyond the
// 32-bit range gives the nearest end of the range, however large the exponent.
std::int32_t TextToNumber(std::string_view text);

}  // namespace platform
