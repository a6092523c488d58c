#pragma once

#include <ostream>
#include <string_view>

// Test names carry the case, so characters outside printable ASCII are escaped.
inline void PrintText(std::string_view text, std::ostream* os)
{
    *os << '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f)
            *os << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
        else
            *os << c;
    }
    *os << '"';
}
