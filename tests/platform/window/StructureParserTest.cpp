/*
 * Checks the parser that turns the text of a window structure file into windows and their control
 * records. One test reads a real structure file and compares what it describes, another reads a
 * small text with escapes, comments and defaults. A table of faulty texts then checks the other
 * outcome of a parse, in which there is no file but a line number and a reason. The two outcomes
 * exclude each other, so the tests look at whether a file is there before they use the rest.
 */
#include "platform/window/StructureParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace platform {
namespace {

// A file that cannot be opened gives an empty text. The parser rejects that for its lack of a
// module tag, so a wrong path shows as a parse error rather than as a read error.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(StructureParser, ReadsTheProgramsWindowStructure)
{
    const StructureParser::Result result = StructureParser::Parse(ReadFile(VELLA001_WINDOW_FILE));
    // The next line dereferences the optional, so the test must stop here on a failure, with the
    // parser's report as the message.
    ASSERT_TRUE(result.file) << result.Report();
    const StructureFile& file = *result.file;
    EXPECT_EQ(file.moduleTag, "Vellamore$Vella001");
    ASSERT_EQ(file.windows.size(), 1u);

    const WindowStructure* window = file.Find("P1$WINDOW");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title, "Yes! They are CLICKABLE!");
    EXPECT_EQ(window->size, (Size{380, 318}));
    EXPECT_EQ(window->font.family, "MS Sans Serif");
    EXPECT_EQ(window->font.points, 8);
    EXPECT_EQ(window->font.weight, 400);
    EXPECT_EQ(window->font.charset, 0);
    EXPECT_EQ(window->font.colour, -1);
    // The whole struct is compared, so an attribute that the parser overlooks fails the test just
    // as one set wrongly would.
    WindowAttributes all;
    all.center = all.imm = all.resize = all.system = all.max = all.gray = all.autoRefresh = true;
    EXPECT_EQ(window->attributes, all);

    struct Expected {
        ControlKind kind;
        // Records with a use label are numbered from 1 in the order of the file, and those without
        // one keep 0. The separator between ?FILE and ?FILEEXIT is therefore 0 and uses up no
        // number.
        int number;
        const char* useLabel;
        const char* text;
        // Index of the enclosing record in the same list, or -1 directly under the window. The
        // Exit item has 1, the File menu, which in turn has 0, the menu bar.
        int parentIndex;
    };
    const Expected expected[] = {
        {ControlKind::MenuBar, 0, "", "", -1},
        {ControlKind::Menu, 1, "?FILE", "&File", 0},
        {ControlKind::MenuItem, 0, "", "", 1},
        {ControlKind::MenuItem, 2, "?FILEEXIT", "&Exit", 1},
        {ControlKind::Ole, 3, "?OLE", "", -1},
    };
    // The loop indexes both lists by the same counter, so a difference in length has to end the
    // test first.
    ASSERT_EQ(window->records.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const ControlRecord& record = window->records[i];
        EXPECT_EQ(record.kind, expected[i].kind);
        EXPECT_EQ(record.number, expected[i].number);
        EXPECT_EQ(record.useLabel, expected[i].useLabel);
        EXPECT_EQ(record.text, expected[i].text);
        EXPECT_EQ(record.parentIndex, expected[i].parentIndex);
    }
    // The item without label and text is the separator line, which the table above cannot tell
    // apart from an ordinary item with an empty text.
    EXPECT_TRUE(window->records[2].separator);
    EXPECT_EQ(window->records[3].standardAction, CloseWindowAction);
    // A menu has no place of its own in the window, so its position is an empty optional rather
    // than a rectangle of zeros.
    EXPECT_FALSE(window->records[1].position);
    EXPECT_EQ(window->records[4].position, (Rect{2, 4, 375, 310}));
    EXPECT_EQ(window->records[4].standardAction, 0);
}

TEST(StructureParser, ReadsTextsWithEscapesAndIgnoresComments)
{
    const StructureParser::Result result = StructureParser::Parse(
        "# structures\n"
        "module \"A$B\"   # the tag\n"
        "window W\n"
        "  title \"Say \\\"hi\\\" \\\\ # not a comment\"\n"
        "  size 10 20\n"
        "  font \"F\" 9 colour 255 weight 700\n"
        "  control kind 40 at -1 0 size 5 5\n"
        "  control ?A kind 32 at 0 0 size 1 1\n"
        "end\n");
    ASSERT_TRUE(result.file) << result.Report();
    const WindowStructure& window = result.file->windows.front();
    EXPECT_EQ(window.title, "Say \"hi\" \\ # not a comment");
    EXPECT_EQ(window.font.weight, 700);
    EXPECT_EQ(window.font.colour, 255);
    EXPECT_EQ(window.font.charset, 0);
    // Without an attributes line the window has the defaults, as the font has charset 0 when none
    // is given.
    EXPECT_EQ(window.attributes, WindowAttributes{});
    // A record without a use label has no number, and takes none from the next.
    EXPECT_EQ(window.records[0].number, 0);
    // The number of the kind is carried into the enum as it stands in the file.
    EXPECT_EQ(window.records[0].kind, static_cast<ControlKind>(40));
    EXPECT_EQ(window.records[1].number, 1);
}

struct BadCase {
    const char* name;
    std::string text;
    // Line the parser blames, counted from 1. A block still open at the end of the text is blamed
    // on the line that opens it, not on the last one.
    int line;
    const char* reason;   // a part of the reason
    // Shows the short name in reports instead of a text of several lines.
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class StructureParserErrors : public ::testing::TestWithParam<BadCase> {};

// Looks for a part of the reason, so wording around it may change without breaking the case. The
// line number and the form of the report are compared exactly.
TEST_P(StructureParserErrors, NameTheLineAndWhatIsWrong)
{
    const BadCase& c = GetParam();
    const StructureParser::Result result = StructureParser::Parse(c.text);
    ASSERT_FALSE(result.file);
    EXPECT_EQ(result.line, c.line);
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    // Searching backwards from position 0 can match at the very start only, so this tests that the
    // report begins with the line number.
    EXPECT_EQ(result.Report().rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << result.Report();
}

// A window that lacks nothing, for the cases that go wrong after it.
const std::string Head = "module \"A$B\"\nwindow W\n size 10 10\n font \"F\" 8\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, StructureParserErrors,
    ::testing::Values(
        BadCase{"Empty", "", 1, "holds no module tag"},
        BadCase{"NoModuleFirst", "window W\nend\n", 1, "must begin with its module tag"},
        BadCase{"ModuleTwice", "module \"A$B\"\nmodule \"A$B\"\n", 2, "given twice"},
        BadCase{"UnclosedText", "module \"A$B\n", 1, "no closing quote"},
        BadCase{"BadEscape", "module \"A\\nB\"\n", 1, "backslash"},
        BadCase{"QuotedKeyword", "module \"A$B\"\n\"window\" W\n", 2, "begins with a keyword"},
        BadCase{"OutsideWindow", "module \"A$B\"\ntitle \"x\"\n", 2, "belongs inside a window block"},
        BadCase{"UnknownProperty", Head + " colour 3\nend\n", 5, "unknown window property or element \"colour\""},
        BadCase{"UnknownAttribute", Head + " attributes Center Centre\nend\n", 5, "unknown attribute \"Centre\""},
        BadCase{"TitleTwice", Head + " title \"a\"\n title \"b\"\nend\n", 6, "title is given twice"},
        BadCase{"TitleNotQuoted", Head + " title Hello\nend\n", 5, "title needs the title in double quotes"},
        BadCase{"SizeNotANumber", "module \"A$B\"\nwindow W\n size 10 ten\n", 3, "not \"ten\""},
        BadCase{"SizeMissing", "module \"A$B\"\nwindow W\n size 10\n", 3, "size needs the height"},
        BadCase{"NegativeSize", "module \"A$B\"\nwindow W\n size -1 10\n", 3, "between 0 and"},
        BadCase{"TrailingWords", Head + " title \"a\" \"b\"\nend\n", 5, "unexpected \"b\""},
        BadCase{"FontTwice", Head + " attributes\n font \"G\" 9\nend\n", 6, "font is given twice"},
        BadCase{"UnknownFontProperty", "module \"A$B\"\nwindow W\n font \"F\" 8 italic 1\n", 3,
                "unknown font property \"italic\""},
        BadCase{"NoSize", "module \"A$B\"\nwindow W\n font \"F\" 8\nend\n", 4, "has no size line"},
        BadCase{"NoFont", "module \"A$B\"\nwindow W\n size 1 1\nend\n", 4, "has no font line"},
        BadCase{"NeverClosed", Head + " menubar\n", 5, "menubar is never closed"},
        BadCase{"WindowNeverClosed", Head, 2, "window W is never closed"},
        BadCase{"NextWindowBeforeEnd", Head + "window V\n", 5, "window W has no end before the next window"},
        BadCase{"EndWithoutBlock", "module \"A$B\"\nend\n", 2, "end without"},
        BadCase{"ItemOutsideMenu", Head + " item ?X \"x\"\nend\n", 5, "belongs inside a menu block"},
        BadCase{"ControlInMenuBar", Head + " menubar\n  control kind 32 at 0 0 size 1 1\n", 6,
                "holds only menu blocks"},
        BadCase{"TwoMenuBars", Head + " menubar\n end\n menubar\n", 7, "one menubar at most"},
        BadCase{"UnknownAction", Head + " menubar\n  menu \"m\"\n   item \"x\" action 3\n", 7, "standard action"},
        BadCase{"MenuKindAsControl", Head + " control kind 2 at 0 0 size 1 1\n", 5, "is a menu's"},
        BadCase{"ControlWithoutAt", Head + " control ?X kind 32 size 1 1\n", 5, "needs \"at\" here, not \"size\""},
        BadCase{"EmptyUseLabel", Head + " control ? kind 32 at 0 0 size 1 1\n", 5, "needs a name"},
        BadCase{"UseLabelTwice", Head + " menubar\n  menu ?X \"m\"\n  end\n end\n control ?X kind 32 at 0 0 size 1 1\n",
                9, "use label ?X is given twice"},
        BadCase{"LabelTwice", Head + "end\nwindow W\n", 6, "given to two windows"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace platform
