/*
 * Fixes how a Variant turns into text and into a 32-bit integer, and how a reference to another
 * Variant behaves. Each table row is one value with both expected readings, checked by the same
 * parameterised test.
 */
#include "platform/ole/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using platform::Variant;

struct Case {
    const char* what;
    Variant value;
    std::string text;
    std::int32_t number;
};

// GoogleTest finds this by argument lookup and shows the label instead of the raw bytes of the
// case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class VariantConversionTest : public testing::TestWithParam<Case> {};

TEST_P(VariantConversionTest, ReadsAsAnEventParameterDoes)
{
    EXPECT_EQ(GetParam().value.ToText(), GetParam().text);
    EXPECT_EQ(GetParam().value.ToInt32(), GetParam().number);
}

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

// Reals lose their fraction toward zero (2.9 gives 2, -2.9 gives -2), are clamped at the integer
// limits (1e20 gives Max), and NaN gives 0. As text they keep fifteen significant digits, which
// turns 0.1 + 0.2 into "0.3". False is empty text, not "0". A text yields its leading digits, so
// "12abc  " is 12, and keeps its trailing blanks.
INSTANTIATE_TEST_SUITE_P(Values, VariantConversionTest,
    testing::Values(Case{"empty", Variant(), "", 0}, Case{"whole", Variant(7), "7", 7},
        Case{"negative", Variant(-2), "-2", -2}, Case{"lowest", Variant(Min), "-2147483648", Min},
        Case{"real", Variant(2.9), "2.9", 2}, Case{"negative real", Variant(-2.9), "-2.9", -2},
        Case{"whole real", Variant(7.0), "7", 7}, Case{"fifteen digits", Variant(1.0 / 3.0), "0.333333333333333", 0},
        Case{"rounded sum", Variant(0.1 + 0.2), "0.3", 0}, Case{"large real", Variant(1e20), "1e+20", Max},
        Case{"large negative real", Variant(-1e20), "-1e+20", Min},
        Case{"not a number", Variant(std::nan("")), "nan", 0}, Case{"true", Variant(true), "1", 1},
        Case{"false", Variant(false), "", 0}, Case{"text", Variant("12abc  "), "12abc  ", 12},
        Case{"failed read", Variant("GetPropertyFailed"), "GetPropertyFailed", 0}));

TEST(Variant, ByReferenceReadsTheValueItRefersTo)
{
    Variant target(5);
    Variant reference = Variant::ByRef(target);
    EXPECT_EQ(reference.type(), Variant::Type::ByRef);
    EXPECT_EQ(reference.ToText(), "5");

    reference.Deref() = Variant(2.5);
    EXPECT_EQ(target, Variant(2.5));
    EXPECT_EQ(reference.ToInt32(), 2);

    // A reference to a reference leads straight to the final target, so Deref() never returns
    // another reference.
    Variant outer = Variant::ByRef(reference);
    EXPECT_EQ(&outer.Deref(), &target);
}

}  // namespace
