/*
 * Checks the fixed-length string type, which pads with spaces, and the functions that assign,
 * compare and clip such text. Assignment is tested for cutting and filling, comparison for
 * treating missing characters as spaces, and clipping for removing only that padding.
 */
#include "platform/text/FixedString.h"

#include "PrintText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using platform::Clip;
using platform::FixedString;
using platform::StringAssign;
using platform::StringCompare;

TEST(FixedString, StartsAllSpaces)
{
    FixedString<5> field;
    EXPECT_EQ(field.view(), "     ");
    EXPECT_EQ(field.Clipped(), "");
}

struct AssignCase {
    std::string text;
    std::string_view field;
};

class StringAssignTest : public testing::TestWithParam<AssignCase> {};

TEST_P(StringAssignTest, CutsToTheFieldAndFillsWithSpaces)
{
    FixedString<5> field;
    // Fills the field first, so that leftovers would show: "abc" must give "abc  " and not
    // "abcxx".
    StringAssign(field, "xxxxx");
    StringAssign(field, GetParam().text);
    EXPECT_EQ(field.view(), GetParam().field);
}

// The last case passes explicit lengths because a plain literal would end at the embedded null
// character.
INSTANTIATE_TEST_SUITE_P(Cases, StringAssignTest,
    testing::Values(AssignCase{"abc", "abc  "}, AssignCase{"abcde", "abcde"},
        AssignCase{"abcdefg", "abcde"}, AssignCase{"", "     "}, AssignCase{" a ", " a   "},
        AssignCase{std::string("a\0b", 3), std::string_view("a\0b  ", 5)}));

struct CompareCase {
    std::string_view a;
    std::string_view b;
    int sign;
};

void PrintTo(const CompareCase& c, std::ostream* os)
{
    PrintText(c.a, os);
    *os << " vs ";
    PrintText(c.b, os);
}

// Reduces a result to -1, 0 or 1, since only its sign is checked and not its size.
int Sign(int value) { return (value > 0) - (value < 0); }

class StringCompareTest : public testing::TestWithParam<CompareCase> {};

TEST_P(StringCompareTest, PadsTheShorterSideWithSpaces)
{
    const auto& c = GetParam();
    EXPECT_EQ(Sign(StringCompare(c.a, c.b)), c.sign);
    // Swapping the sides must turn the sign round, so each case also covers its mirror image.
    EXPECT_EQ(Sign(StringCompare(c.b, c.a)), -c.sign);
}

// Padding is compared like any other character: "a\t" sorts before "a" because tab (9) meets a
// padding space (32).
INSTANTIATE_TEST_SUITE_P(Cases, StringCompareTest,
    testing::Values(CompareCase{"OnHotSpot", "OnHotSpot", 0},
        CompareCase{"OnHotSpot      ", "OnHotSpot", 0}, CompareCase{"", "   ", 0},
        CompareCase{"", "", 0}, CompareCase{"onhotspot", "OnHotSpot", 1},
        CompareCase{"MouseUp", "MouseDown", 1}, CompareCase{"Mouse", "MouseUp", -1},
        CompareCase{" x", "x", -1}, CompareCase{"a\t", "a", -1}, CompareCase{"ab", "a", 1},
        // Characters compare as unsigned 8-bit values.
        CompareCase{"\xe9", "e", 1}));

TEST(StringCompare, ReadsAFieldWithItsPadding)
{
    FixedString<64> name;
    StringAssign(name, "HitObject");
    EXPECT_EQ(StringCompare(name, "HitObject"), 0);
    // Padding must not turn the comparison into a prefix match.
    EXPECT_NE(StringCompare(name, "Hit"), 0);
}

TEST(Clip, DropsOnlyTrailingSpaces)
{
    EXPECT_EQ(Clip("abc  "), "abc");
    EXPECT_EQ(Clip(" a b "), " a b");
    EXPECT_EQ(Clip("   "), "");
    EXPECT_EQ(Clip(""), "");
    EXPECT_EQ(Clip("a\t"), "a\t");
}

}  // namespace
