/*
 * Pins down the rules for reading and editing INI text in memory. One table parses a text and
 * looks up a single value; the other sets a value and compares the whole resulting text, so an
 * unwanted change to any other line shows up. The remaining tests cover refused input, byte-exact
 * round trips and key listing.
 */
#include "platform/profile/ProfileDocument.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

using platform::ProfileDocument;

namespace {

struct ReadCase {
    // Also serves as the test's name, so it must be unique within the table and made of letters
    // and digits.
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    // Empty optional means there is no such entry; an empty string means the entry exists with
    // nothing after the equals sign.
    std::optional<std::string> value;
};

void PrintTo(const ReadCase& readCase, std::ostream* out)
{
    *out << readCase.name;
}

class ProfileReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileReadTest, FindsTheValue)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(ProfileDocument::Parse(c.text).Value(c.section, c.key), c.value);
}

// Blanks around names and values are dropped, and after that one matching pair of quotes, so
// quotes can protect outer blanks. Only the first equals sign separates, and a semicolon starts a
// comment only at the start of a line. With duplicates the first wins, for sections as a whole: in
// "[S] A=1 [s] Key=2" the key is not found, because the second section is never consulted.
INSTANTIATE_TEST_SUITE_P(Rules, ProfileReadTest,
    testing::Values(
        ReadCase{"Plain", "[Desktop]\nDragFullWindows=1\n", "Desktop", "DragFullWindows", "1"},
        ReadCase{"NamesIgnoreCase", "[DESKTOP]\ndragfullwindows=0\n", "Desktop", "DragFullWindows", "0"},
        ReadCase{"WhiteSpaceAroundNamesAndValue", "  [ Desktop ]  \r\n\t Key \t=\t two words \t\r\n", "Desktop",
            "Key", "two words"},
        ReadCase{"DoubleQuotesKeepWhatTheyHold", "[S]\nKey = \" padded \" \n", "S", "Key", " padded "},
        ReadCase{"SingleQuotes", "[S]\nKey='x'\n", "S", "Key", "x"},
        ReadCase{"QuotesThatDoNotMatchStay", "[S]\nKey=\"x'\n", "S", "Key", "\"x'"},
        ReadCase{"SemicolonAfterValueIsPartOfIt", "[S]\nKey=a ; b\n", "S", "Key", "a ; b"},
        ReadCase{"EqualsInValue", "[S]\nKey=a=b\n", "S", "Key", "a=b"},
        ReadCase{"EmptyValue", "[S]\nKey=\n", "S", "Key", ""},
        ReadCase{"CommentLineIsNoEntry", "[S]\n;Key=1\n", "S", "Key", std::nullopt},
        ReadCase{"EntryBeforeAnySectionBelongsToNone", "Key=1\n[S]\n", "S", "Key", std::nullopt},
        ReadCase{"LineWithoutEqualsIsNoEntry", "[S]\nKey\n", "S", "Key", std::nullopt},
        ReadCase{"UnclosedHeaderStartsNoSection", "[S]\n[T\nKey=1\n", "T", "Key", std::nullopt},
        ReadCase{"FirstOfTwoKeysCounts", "[S]\nKey=1\nkey=2\n", "S", "Key", "1"},
        ReadCase{"FirstOfTwoSectionsCounts", "[S]\nA=1\n[s]\nKey=2\n", "S", "Key", std::nullopt},
        ReadCase{"LastLineWithoutEnding", "[S]\nKey=1", "S", "Key", "1"},
        ReadCase{"MissingSection", "[S]\nKey=1\n", "T", "Key", std::nullopt}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

struct SetCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
};

void PrintTo(const SetCase& setCase, std::ostream* out)
{
    *out << setCase.name;
}

class ProfileSetTest : public testing::TestWithParam<SetCase> {};

TEST_P(ProfileSetTest, ChangesOnlyWhatIsSet)
{
    const SetCase& c = GetParam();
    ProfileDocument document = ProfileDocument::Parse(c.text);
    ASSERT_TRUE(document.SetValue(c.section, c.key, c.value));
    EXPECT_EQ(document.Text(), c.expected);
    // Parsing the result again shows that any quotes added on writing disappear on reading: "
    // padded " is stored in quotes and comes back without them.
    EXPECT_EQ(ProfileDocument::Parse(document.Text()).Value(c.section, c.key), c.value);
}

// Replacing touches just the value: in "  Key = old ; x " the indent, the blanks around the equals
// sign and the final blank stay. A new entry goes directly after the section's last entry, or
// after its header if it has none, so blank lines and comments leading to the next section stay
// with that section. An unfinished last line is ended first, using the line ending of the file, or
// \n if there is none to follow. A value is quoted when reading would otherwise strip its outer
// blanks or quotes.
INSTANTIATE_TEST_SUITE_P(Rules, ProfileSetTest,
    testing::Values(
        SetCase{"ReplacesTheValueInPlace", "; top\r\n[S]\r\n  Key = old ; x \r\n[T]\r\nKey=1\r\n", "S", "Key", "new",
            "; top\r\n[S]\r\n  Key = new \r\n[T]\r\nKey=1\r\n"},
        SetCase{"KeepsTheFilesSpellingOfNames", "[sEcTiOn]\nKEY=1\n", "Section", "key", "2", "[sEcTiOn]\nKEY=2\n"},
        SetCase{"SameValueLeavesTheLineAlone", "[S]\nKey = 'v' \n", "S", "Key", "v", "[S]\nKey = 'v' \n"},
        SetCase{"FillsAnEmptyValue", "[S]\nKey=\nNext=1\n", "S", "Key", "x", "[S]\nKey=x\nNext=1\n"},
        SetCase{"AppendsAfterTheSectionsLastEntry", "[S]\nA=1\n\n; about T\n[T]\nB=2\n", "S", "C", "3",
            "[S]\nA=1\nC=3\n\n; about T\n[T]\nB=2\n"},
        SetCase{"AppendsUnderTheHeaderOfAnEmptySection", "[S]\n; note\n[T]\n", "S", "A", "1",
            "[S]\nA=1\n; note\n[T]\n"},
        SetCase{"AppendsToALastLineWithoutEnding", "[S]\nA=1", "S", "B", "2", "[S]\nA=1\nB=2\n"},
        SetCase{"AppendsAMissingSectionAtTheEnd", "[S]\nA=1", "T", "B", "2", "[S]\nA=1\n[T]\nB=2\n"},
        SetCase{"NewLinesTakeTheFilesLineEnding", "[S]\r\nA=1\r\n", "T", "B", "2", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n"},
        SetCase{"StartsAnEmptyText", "", "S", "A", "1", "[S]\nA=1\n"},
        SetCase{"QuotesAValueWithWhiteSpaceAround", "[S]\nA=1\n", "S", "A", " padded ", "[S]\nA=\" padded \"\n"},
        SetCase{"QuotesAValueThatIsQuoted", "[S]\n", "S", "A", "'q'", "[S]\nA=\"'q'\"\n"},
        SetCase{"DuplicateSectionGetsTheEntryInTheFirst", "[S]\nA=1\n[S]\nB=2\n", "S", "B", "3",
            "[S]\nA=1\nB=3\n[S]\nB=2\n"}),
    [](const testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

TEST(ProfileDocumentTest, RefusesWhatCannotBeStoredInALine)
{
    const std::string text = "[S]\nA=1\n";
    // Each of these would read back as something else: an equals sign would split the key early, a
    // leading semicolon or bracket would make a comment or header, a leading blank would be
    // trimmed, a closing bracket would end the section name, and a line break would start a new
    // line. Empty names are refused too.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } refused[] = {
        {"S", "A=B", "1"}, {"S", "", "1"}, {"S", " A", "1"}, {"S", ";A", "1"}, {"S", "[A", "1"}, {"S", "A\nB", "1"},
        {"S]", "A", "1"}, {"", "A", "1"}, {"S\n", "A", "1"}, {"S", "A", "x\ny"}, {"S", "A", "x\r"},
    };
    for (const auto& r : refused) {
        ProfileDocument document = ProfileDocument::Parse(text);
        EXPECT_FALSE(document.SetValue(r.section, r.key, r.value)) << r.section << "/" << r.key << "/" << r.value;
        // A refusal must leave the document untouched, with no half-made edit.
        EXPECT_EQ(document.Text(), text);
    }
}

TEST(ProfileDocumentTest, KeepsEveryByteOfWhatItParses)
{
    using namespace std::string_literals;
    // The s suffix keeps the length of the literal, so the text with a zero byte is passed whole
    // and not cut off at "a".
    for (const std::string& text : {""s, "\n"s, "\r\r\n"s, "["s, "="s, "[]=\n"s, "a\0=b\n"s, "x\r"s, "[S]x=1"s})
        EXPECT_EQ(ProfileDocument::Parse(text).Text(), text);
}

TEST(ProfileDocumentTest, ListsTheKeysOfASectionAsWritten)
{
    const ProfileDocument document = ProfileDocument::Parse("[S]\nOne=1\n; two=2\n  Three = 3\n[T]\nFour=4\n");
    // Keys come in file order and in their own spelling, without the indent. The section is
    // matched regardless of case, and the commented-out "two" is skipped.
    EXPECT_EQ(document.Keys("s"), (std::vector<std::string>{"One", "Three"}));
    EXPECT_TRUE(document.Keys("U").empty());
}

}  // namespace
