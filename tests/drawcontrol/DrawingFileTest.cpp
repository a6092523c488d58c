/*
 * Checks the drawing file format in both directions and how its failures are reported. A sample
 * drawing is written to text, parsed and written again; a table of bad inputs must each be refused
 * with a line, a reason and advice. The shipped drawing is then read and held to what the program
 * needs from it. The last test covers files that cannot be read at all, and the sentence shown to
 * the user.
 */
#include "drawcontrol/DrawingFile.h"
#include "drawcontrol/Limits.h"

#include "Fakes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace drawcontrol {
namespace {

std::string WriteTempFile(const std::string& name, const std::string& text)
{
    // ctest runs each test in a process of its own, side by side: files of their own.
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "-" + name;
    // Binary mode keeps the bytes as given, and the unnamed stream closes at the end of the
    // statement, so the file is complete when the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The values are picked to be hard to write back: negative positions and offsets, an empty tag
// value, no fill, no line, and a last object left at its defaults.
Drawing SampleDrawing()
{
    Drawing drawing;
    drawing.SetBackground(Color{0x12, 0xAB, 0xEF});

    DrawObject button(ObjectKind::RoundedRectangle, Rect{-40, 120, 200, 100});
    button.SetCornerRadius(18);
    button.SetFill(Color{0x2E, 0x7D, 0xAF});
    button.SetLine(Outline{Color{1, 2, 3}, 3});
    // The parser refuses raw control characters and bytes that are not UTF-8, so \x01 and \xFF can
    // only come back if the writer turns them into escapes. The quotes, the backslash and the line
    // break need the same care.
    button.SetText("Say \"hi\"\\ now\n\tand\x01 then M\xC3\xB6we \xFF");
    button.SetFont(Font{"Noto Sans", 16, true});
    button.SetTextColor(Color{255, 255, 255});
    button.SetShadowOffset({10, -7});
    button.SetShadowColor(Color{0x8E, 0x97, 0x9C});
    button.SetHotSpot(true);
    button.SetTag("VellName", "Harbour");
    button.SetTag("note.2", "");
    drawing.Add(button);

    DrawObject text(ObjectKind::Text, Rect{50, 50, 0, 0});
    text.SetText("The  button last clicked:");
    drawing.Add(text);

    DrawObject ellipse(ObjectKind::Ellipse, Rect{0, 0, 30, 20});
    // Without a fill or line, which must read back as absent, not as some default colour.
    ellipse.SetFill(std::nullopt);
    ellipse.SetLine(std::nullopt);
    drawing.Add(ellipse);
    drawing.Add(DrawObject(ObjectKind::Rectangle, Rect{1, 2, 3, 4}));
    return drawing;
}

TEST(DrawingFileTest, WrittenDrawingReadsBackTheSame)
{
    const Drawing drawing = SampleDrawing();
    const std::string text = WriteDrawing(drawing);

    const DrawingFileResult read = ParseDrawing(text);
    ASSERT_TRUE(read.ok()) << read.error->line << ": " << read.error->message << "\n" << text;
    EXPECT_EQ(read.drawing, drawing);
    // Writing the result again must give the same text, so saving a loaded drawing does not alter
    // its file.
    EXPECT_EQ(WriteDrawing(read.drawing), text);
}

TEST(DrawingFileTest, ReadsCrLfLinesCommentsAndBlankLines)
{
    // Comments and blank lines may come even before the "mdraw 1" line, and a tab indents as well
    // as spaces do.
    const DrawingFileResult read = ParseDrawing(
        "# made by hand\r\n\r\nmdraw 1\r\n  # a comment\r\nobject text\r\n  box 1 2 3 4\r\n\ttext \"a\"\r\nend\r\n");
    ASSERT_TRUE(read.ok()) << read.error->message;
    ASSERT_EQ(read.drawing.Count(), 1);
    EXPECT_EQ(read.drawing.Objects()[0].Text(), "a");
    EXPECT_EQ(read.drawing.Objects()[0].Box(), (Rect{1, 2, 3, 4}));
}

struct BadInput {
    const char* what;
    std::string text;
    // Lines count from 1; 0 means that the failure belongs to the file as a whole.
    int line;
    // A part of the expected message, not all of it.
    const char* message;
};

std::string Repeated(const std::string& part, std::size_t times)
{
    std::string text;
    text.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, IsRefusedWithItsLineAndReason)
{
    const BadInput& c = GetParam();
    const DrawingFileResult read = ParseDrawing(c.text);
    // Must stop the test here, since the checks below read through error, which is set only on
    // failure.
    ASSERT_FALSE(read.ok()) << c.what;
    EXPECT_EQ(read.error->line, c.line) << c.what << ": " << read.error->message;
    EXPECT_NE(read.error->message.find(c.message), std::string::npos) << c.what << ": " << read.error->message;
    EXPECT_FALSE(read.error->advice.empty());
    EXPECT_EQ(read.drawing, Drawing{}) << "a bad file loads nothing";
}

// Head is one line and Object three, which the expected line numbers below build on.
const std::string Head = "mdraw 1\n";
const std::string Object = "object rectangle\n  box 0 0 10 10\nend\n";

INSTANTIATE_TEST_SUITE_P(Files, BadInputTest,
    ::testing::Values(BadInput{"empty file", "", 0, "empty"},
        BadInput{"only comments", "# nothing\n\n", 0, "empty"},
        BadInput{"not a drawing", "hello world\n", 1, "does not begin with \"mdraw 1\""},
        BadInput{"a later version", "mdraw 2\n", 1, "version 2"},
        BadInput{"cut short in an object", Head + Object + "object roundrect\n  box 1 2 3 4\n", 5,
            "ends inside the object begun on line 5"},
        BadInput{"cut short in a text", Head + "object text\n  box 1 2 3 4\n  text \"Harb", 4, "no closing quote"},
        BadInput{"unknown keyword in an object", Head + "object text\n  box 1 2 3 4\n  colour #FFFFFF\nend\n", 4,
            "unknown keyword \"colour\""},
        BadInput{"unknown keyword outside", Head + "picture 1\n", 2, "unknown keyword \"picture\""},
        BadInput{"bad number", Head + "object text\n  box 10 2O 30 40\nend\n", 3, "bad number \"2O\""},
        BadInput{"plus sign", Head + "object text\n  box +10 20 30 40\nend\n", 3, "bad number \"+10\""},
        BadInput{"huge size", Head + "object text\n  box 10 20 300000 40\nend\n", 3, "out of range"},
        BadInput{"number beyond 32 bits", Head + "object text\n  box 99999999999999999999 0 1 1\nend\n", 3,
            "out of range"},
        BadInput{"negative width", Head + "object text\n  box 0 0 -5 10\nend\n", 3, "out of range"},
        BadInput{"bad colour", Head + "background #12345\n", 2, "bad colour \"#12345\""},
        BadInput{"too few values", Head + "object text\n  box 1 2 3\nend\n", 3, "box needs four numbers"},
        BadInput{"huge text", Head + "object text\n  text \"" + std::string(5000, 'x') + "\"\nend\n", 3,
            "longer than 4096 bytes"},
        BadInput{"huge tag value", Head + "object text\n  tag VellName \"" + std::string(2000, 'x') + "\"\nend\n",
            3, "longer than 1024 bytes"},
        BadInput{"huge object count", Head + Repeated(Object, limits::MaxObjects + 1), 3 * limits::MaxObjects + 2,
            "more than 10000 objects"},
        BadInput{"too big a file", std::string(limits::MaxFileBytes + 1, '#'), 0, "larger than"},
        BadInput{"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1, "not UTF-8"},
        BadInput{"NUL bytes", std::string("mdraw 1\n\0\0\0\0", 12), 2, "control character"},
        BadInput{"not UTF-8", Head + "object text\n  text \"caf\xE9\"\nend\n", 3, "not UTF-8"},
        BadInput{"object without a box", Head + "object ellipse\n  fill #FFFFFF\nend\n", 4, "has no box"},
        BadInput{"keyword given twice", Head + "object text\n  box 1 2 3 4\n  box 1 2 3 4\nend\n", 4, "twice"},
        BadInput{"radius on a rectangle", Head + "object rectangle\n  radius 4\nend\n", 3, "roundrect objects only"},
        BadInput{"unknown kind", Head + "object star\n", 2, "unknown object kind \"star\""},
        BadInput{"end outside an object", Head + "end\n", 2, "without an object"},
        BadInput{"bad tag key", Head + "object text\n  tag \"Vell Name\" \"x\"\nend\n", 3, "bad tag key"},
        BadInput{"unknown escape", Head + "object text\n  text \"a\\qb\"\nend\n", 3, "unknown escape"}));

TEST(DrawingFileTest, ShippedDrawingHasFourDistinctButtonsClearOfTheText)
{
    const DrawingFileResult read = ReadDrawingFile(VELLAMORE_RESOURCES_DIR "/Vellamore.mdp");
    ASSERT_TRUE(read.ok()) << read.error->line << ": " << read.error->message;
    // Bounds can depend on the label, so the fake measurer keeps the result the same whatever
    // fonts are installed.
    const testing::FakeMeasurer measurer;

    std::set<std::string> names;
    // Without this an empty drawing would pass, as the loop would check nothing.
    ASSERT_GE(read.drawing.Count(), 4);
    for (const DrawObject& button : read.drawing.Objects()) {
        EXPECT_TRUE(button.Kind() == ObjectKind::RoundedRectangle || button.Kind() == ObjectKind::Ellipse);
        EXPECT_TRUE(button.IsHotSpot());
        EXPECT_EQ(button.ShadowOffset(), (Point{10, 10}));
        EXPECT_FALSE(button.Text().empty()) << "every button has a label";
        const std::string name = button.Tag("VellName");
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), 32u);
        names.insert(name);
        // The program's text object starts at (50, 50) and is about 30 high.
        const Rect bounds = button.Bounds(measurer);
        // Bounds reach one unit beyond the shape, so 119 lets a button begin at 120, clear of text
        // that ends near 80.
        EXPECT_GE(bounds.y, 119);
        EXPECT_LE(bounds.Right(), 540);
        EXPECT_LE(bounds.Bottom(), 460);
    }
    // The set drops repeated names, so the two counts agree only if no two buttons share one.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(read.drawing.Count())) << "the VellName tags are distinct";
}

TEST(DrawingFileTest, FileThatCannotBeReadIsReportedWithWhatToDo)
{
    const DrawingFileResult missing = ReadDrawingFile(::testing::TempDir() + "no-such-drawing.mdp");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error->line, 0);
    EXPECT_NE(missing.error->message.find("no such file"), std::string::npos);
    EXPECT_NE(missing.error->advice.find("current directory"), std::string::npos);

    const DrawingFileResult directory = ReadDrawingFile(::testing::TempDir());
    ASSERT_FALSE(directory.ok());
    EXPECT_NE(directory.error->message.find("not a regular file"), std::string::npos);

    // Apart from its size this file is valid, a header and one long comment, so only the size
    // limit can refuse it. It is over by the 8 bytes of Head.
    const std::string big = WriteTempFile("big.mdp", Head + std::string(limits::MaxFileBytes, '#'));
    const DrawingFileResult tooBig = ReadDrawingFile(big);
    ASSERT_FALSE(tooBig.ok());
    EXPECT_NE(tooBig.error->message.find("larger than"), std::string::npos);

    // The message and advice are passed without a full stop; DescribeLoadFailure adds both, and
    // puts the line number before the reason.
    const std::string report = DescribeLoadFailure("Vellamore.mdp", DrawingFileError{7, "bad colour", "Correct it"});
    EXPECT_EQ(report, "MDraw: the drawing file \"Vellamore.mdp\" was not loaded, line 7: bad colour. "
                      "The drawing is left empty. Correct it.");
}

}  // namespace
}  // namespace drawcontrol
