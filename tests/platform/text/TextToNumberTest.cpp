/*
 * Runs texts through the conversion to a 32-bit whole number and compares what comes back. The
 * tables of cases feed one parameterised test, so a new rule of the syntax needs only a new case.
 * Between them they pin down blanks, signs, decimal marks, exponents and the clamping at both ends
 * of the range. A separate test uses texts of about a million digits, where repeated work over the
 * text would show as a long run.
 */
#include "platform/text/TextToNumber.h"

#include "PrintText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

struct Case {
    std::string text;
    std::int32_t expected;
};

// GoogleTest finds this overload through the namespace of Case and shows the text of a failing
// case. Without it the report would hold the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { PrintText(c.text, os); }

class TextToNumberTest : public testing::TestWithParam<Case> {};

TEST_P(TextToNumberTest, GivesTheWholePartCutTowardZero)
{
    EXPECT_EQ(platform::TextToNumber(GetParam().text), GetParam().expected);
}

// How event parameters arrive as text: whole numbers, reals with 15 digits,
// true "1", false "", and texts.
INSTANTIATE_TEST_SUITE_P(EventParameters, TextToNumberTest,
    testing::Values(Case{"7", 7}, Case{"2.9", 2}, Case{"-2.9", -2}, Case{"1", 1}, Case{"", 0},
        Case{"abc", 0}, Case{"0.1", 0}, Case{"-0.9", 0}, Case{"GetPropertyFailed", 0}));

// A plus is not taken as a sign, and a minus must stand directly before the number. A comma serves
// as decimal mark like a point, so "3,7" gives 3. Either side of the mark may lack digits: "-.5e1"
// is -0.5 times 10, which is -5.
INSTANTIATE_TEST_SUITE_P(Syntax, TextToNumberTest,
    testing::Values(Case{"+5", 0}, Case{"  12", 12}, Case{"\t 12", 12}, Case{" -7", -7},
        Case{"- 5", 0}, Case{"--5", 0}, Case{"-", 0}, Case{".", 0}, Case{"e5", 0},
        Case{"007", 7}, Case{"12abc", 12}, Case{"12 34", 12}, Case{"1.2.3", 1},
        Case{"3,7", 3}, Case{".5", 0}, Case{"-.5e1", -5}, Case{"1.", 1}, Case{"1.e1", 10}));

// The exponent moves the decimal mark before the fraction is cut: "25e-1" is 2.5 and gives 2,
// where cutting first would also have to lose nothing of "0.29e1", which is 2.9. An exponent
// without digits is ignored, so "1e+" gives 1.
INSTANTIATE_TEST_SUITE_P(Exponents, TextToNumberTest,
    testing::Values(Case{"1e3", 1000}, Case{"-1.5E+2", -150}, Case{"1,5e1", 15}, Case{"5e-1", 0},
        Case{"25e-1", 2}, Case{"1e", 1}, Case{"1e+", 1}, Case{"1e-", 1}, Case{"1ex", 1},
        // Floating point would give 229 for 2.3 * 100.
        Case{"2.3e2", 230}, Case{"0.29e1", 2}, Case{"123456e-3", 123}));

// Results outside the range stop at its nearer end: "21474836.48e2" is 2147483648, one above Max,
// and gives Max. Zero digits stay 0 however large the exponent is, so a huge exponent alone must
// not lead to the clamp.
INSTANTIATE_TEST_SUITE_P(BeyondThirtyTwoBits, TextToNumberTest,
    testing::Values(Case{"2147483647", Max}, Case{"2147483648", Max}, Case{"-2147483648", Min},
        Case{"-2147483649", Min}, Case{"99999999999999999999999999", Max},
        Case{"-99999999999999999999999999", Min}, Case{"2147483647.999", Max},
        Case{"1e10", Max}, Case{"-1e10", Min}, Case{"21474836.48e2", Max},
        Case{"1e999999999999999999999", Max}, Case{"-1e999999999999999999999", Min},
        Case{"0e999999999999999999999", 0}, Case{"0.0000e2000000000", 0},
        Case{"1e-999999999999999999999", 0}, Case{"000000000000000000000001", 1}));

TEST(TextToNumberLongText, StaysLinearInTheLengthOfTheText)
{
    const std::string digits(1'000'000, '9');
    EXPECT_EQ(platform::TextToNumber(digits), Max);
    // The exponent moves the mark far past the million nines, so the result is clamped although
    // the number starts with "0.".
    EXPECT_EQ(platform::TextToNumber("0." + digits + "e999999999"), Max);
    // Leading zeros do not count towards overflow, however many there are.
    EXPECT_EQ(platform::TextToNumber(std::string(1'000'000, '0') + "42"), 42);
}

}  // namespace
