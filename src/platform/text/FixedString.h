#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

// The platform's fixed-length text: a field of a declared length, padded with
// spaces, 8-bit characters, no terminator.
namespace platform {

// The text without its trailing spaces.
constexpr std::string_view Clip(std::string_view text)
{
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

template <std::size_t N>
class FixedString {
public:
    static_assert(N > 0, "a text field holds at least one character");

    constexpr FixedString() { Clear(); }
    constexpr explicit FixedString(std::string_view text) { Assign(text); }

    // All N characters, padding included.
    constexpr std::string_view view() const { return {m_chars.data(), N}; }
    // Fields read as text wherever a text is expected (StringCompare, Clip, ...).
    constexpr operator std::string_view() const { return view(); }
    constexpr std::string_view Clipped() const { return Clip(view()); }

    static constexpr std::size_t size() { return N; }
    constexpr char& operator[](std::size_t i) { return m_chars[i]; }
    constexpr char operator[](std::size_t i) const { return m_chars[i]; }

    constexpr void Clear() { m_chars.fill(' '); }
    // Copies text, cut to N characters, and fills the rest with spaces.
    constexpr void Assign(std::string_view text)
    {
        const std::size_t count = std::min(text.size(), N);
        std::copy_n(text.data(), count, m_chars.data());
        std::fill(m_chars.begin() + static_cast<std::ptrdiff_t>(count), m_chars.end(), ' ');
    }

    // Exact equality of all N characters; StringCompare is the comparison that
    // ignores trailing spaces.
    friend constexpr bool operator==(const FixedString&, const FixedString&) = default;
    // A field compared with a text through its view would count its padding; texts
    // are compared with StringCompare.
    friend bool operator==(const FixedString&, std::string_view) = delete;

private:
    std::array<char, N> m_chars{};
};

template <std::size_t N>
constexpr void StringAssign(FixedString<N>& field, std::string_view text)
{
    field.Assign(text);
}

// 0 when a and b are equal, the shorter one counting as filled up with spaces, so
// trailing spaces never matter; every other character must match exactly, case
// included. Otherwise <0 when a sorts first (characters compared as unsigned
// 8-bit values), >0 when b does.
constexpr int StringCompare(std::string_view a, std::string_view b)
{
    const std::size_t length = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        const auto left = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
        const auto right = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

}  // namespace platform
