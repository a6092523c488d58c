/*
 * Converts drawings to and from their line-based text form. ReadDrawingFile examines the path and
 * reads the bytes, ParseDrawing runs one Parser over them, and WriteDrawing builds text for the
 * same reader. A line is checked as text, split into tokens and then handed to the header,
 * top-level or object handler, depending on whether the header has been seen and an object is
 * open. The first error ends the reading, and the caller gets an empty drawing with a message,
 * never one that is half read.
 */
#include "drawcontrol/DrawingFile.h"

#include "drawcontrol/Limits.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

namespace drawcontrol {

namespace {

// Used by the reader and the writer alike, so a change here alters which files are accepted as
// well as what is written.
constexpr std::string_view Header = "mdraw";
constexpr int Version = 1;
// Has no full stop at its end, because DescribeLoadFailure puts one after every advice.
constexpr std::string_view ParseAdvice =
    "Correct that line (docs/drawing-format.md describes the format) and load the file again";

struct KindName {
    ObjectKind kind;
    std::string_view name;
};
// Serves both directions: TopLine goes from word to kind and NameOf from kind to word. A new kind
// needs an entry here before files can hold it. The words are compared exactly, so "Ellipse" is
// not accepted.
constexpr std::array<KindName, 4> KindNames{{
    {ObjectKind::Rectangle, "rectangle"},
    {ObjectKind::RoundedRectangle, "roundrect"},
    {ObjectKind::Ellipse, "ellipse"},
    {ObjectKind::Text, "text"},
}};

// Gives an empty name for a kind without an entry in KindNames; an object line written with it
// would lack its value and be refused on reading.
std::string_view NameOf(ObjectKind kind)
{
    for (const KindName& entry : KindNames) {
        if (entry.kind == kind)
            return entry.name;
    }
    return {};
}

// For error messages: the text goes in as it is, without escapes. Texts in a drawing file are
// written with Escaped instead.
std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

// A parse error. The reader throws it from deep inside a line and catches it once
// in ParseDrawing, which turns it into the DrawingFileError value callers see.
struct Failure {
    // Worded without a final full stop, which DescribeLoadFailure adds.
    std::string message;
};

// Marked noreturn so that a function may end in a call to it without a return value, and code
// after a failed check can rely on the check having held.
[[noreturn]] void Fail(std::string message)
{
    throw Failure{std::move(message)};
}

// A word or a text of a line. For a text, the quotes are already removed and the escapes replaced
// by the bytes they stand for.
struct Token {
    std::string text;
    // Keeps the keyword none apart from the text "none": keywords, numbers and colours are refused
    // when quoted, and texts are refused when not.
    bool quoted = false;
};

// The length of the UTF-8 sequence that starts at text[i], or 0 when no valid one
// does (stray continuation bytes, overlong forms, surrogates, beyond U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // The range allowed for the second byte. It is narrower than 80 to BF after the lead bytes E0,
    // ED, F0 and F4, and that is how overlong forms, surrogates and values beyond U+10FFFF are
    // kept out.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 followed by less than A0 would be an overlong form of something below U+0800, and ED
        // followed by more than 9F would be a surrogate. The euro sign, E2 82 AC, has neither
        // lead, so 80 to BF applies and the length is 3.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 followed by less than 90 would be overlong, and F4 followed by more than 8F would lie
        // beyond U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Must come before the following bytes are read, as a sequence cut off by the end of the text
    // would be read past its end.
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

// A file with control characters or bytes that are no UTF-8 is not a text at
// all (a picture, an archive, a file cut in the middle of a character): it is
// refused as a whole rather than read as nonsense keywords.
void CheckText(std::string_view line)
{
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) {
            // The tab passes because it separates words. A carriage return at the end of a line
            // was already removed by NextLine, so one found here stands inside the line and is
            // refused.
            if ((c < 0x20 && c != '\t') || c == 0x7F) {
                char code[8];
                std::snprintf(code, sizeof code, "0x%02X", c);
                Fail(std::string("the line holds the control character ") + code
                    + ", so this is no drawing text file (is it a binary file or a damaged copy?)");
            }
            ++i;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(line, i);
        if (length == 0)
            Fail("the line holds bytes that are not UTF-8 text, so this is no drawing text file "
                 "(is it a binary file, or saved in another encoding?)");
        i += length;
    }
}

// Gives -1 for anything that is no hexadecimal digit, so callers test the sign before they use the
// value; 'b' and 'B' both give 11.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Splits a line into words and quoted texts. A text is limited as it is read, so
// a line of megabytes in quotes is refused without building its value.
std::vector<Token> Tokenize(std::string_view line)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (i < line.size() && isBlank(line[i]))
        ++i;
    // A # opens a comment only as the first character after the blanks. Further on it belongs to a
    // word, which is what lets colours such as #3D7EA6 through. Comments and blank lines both give
    // no tokens.
    if (i < line.size() && line[i] == '#')
        return tokens;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash as the last character of a line has nothing to escape; leaving
                    // the loop here gets the line reported as a text without its closing quote.
                    if (i >= line.size())
                        break;
                    const char escape = line[i++];
                    switch (escape) {
                    case '"': c = '"'; break;
                    case '\\': c = '\\'; break;
                    case 'n': c = '\n'; break;
                    case 't': c = '\t'; break;
                    case 'r': c = '\r'; break;
                    case 'x': {
                        // Each position is checked against the end of the line before it is read,
                        // so a line ending in \x1 gives -1 for the missing digit.
                        const int high = i < line.size() ? HexDigit(line[i]) : -1;
                        const int low = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
                        if (high < 0 || low < 0)
                            Fail("\\x in a text must be followed by two hexadecimal digits, as in \\x1F");
                        // \x1F gives 1 * 16 + 15 = 31. Such an escape can put any byte into a
                        // text, even one that CheckText refuses when it stands in the file itself.
                        c = static_cast<char>(high * 16 + low);
                        i += 2;
                        break;
                    }
                    default:
                        Fail(std::string("unknown escape \\") + escape
                            + " in a text; the escapes are \\\", \\\\, \\n, \\t, \\r and \\xHH");
                    }
                }
                // Tested before the byte is added, so a text of exactly the limit passes. An
                // escape counts as the one byte it stands for. Values with a smaller limit of
                // their own are tested again in TextValue.
                if (token.text.size() >= limits::MaxTextBytes)
                    Fail("a text is longer than " + std::to_string(limits::MaxTextBytes)
                        + " bytes; shorten it");
                token.text += c;
            }
            if (!closed)
                Fail("a text has no closing quote; texts are written in double quotes on one line, "
                     "as in \"Harbour\"");
            // Without this, "a""b" would be taken as two texts, and "a"bold as a text and a word.
            if (i < line.size() && !isBlank(line[i]))
                Fail("a closing quote must be followed by a blank or the end of the line");
        } else {
            const std::size_t start = i;
            while (i < line.size() && !isBlank(line[i])) {
                if (line[i] == '"')
                    Fail("a quote inside a word; put a blank before a text in quotes");
                ++i;
            }
            token.text = std::string(line.substr(start, i - start));
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Reads one text, once. It keeps a view of that text and no copy, so the text must outlive the
// parser. Whether m_object holds a value decides if a line belongs to an object or to the drawing
// itself.
class Parser {
public:
    explicit Parser(std::string_view text) : m_rest(text) {}

    Drawing Run();
    // After Run has thrown, this is the line to blame, or 0 when the fault lies with the file as a
    // whole.
    int LineNumber() const { return m_lineNumber; }

private:
    bool NextLine(std::string_view& line);
    void HeaderLine(const std::vector<Token>& tokens);
    void TopLine(const std::vector<Token>& tokens);
    void ObjectLine(const std::vector<Token>& tokens);
    void EndObject();

    std::string_view m_rest;
    int m_lineNumber = 0;
    bool m_sawHeader = false;
    bool m_sawBackground = false;
    Drawing m_drawing;
    // The object being read, between its "object" and "end" lines.
    std::optional<DrawObject> m_object;
    int m_objectLine = 0;
    bool m_sawBox = false;
    // The keywords met so far in the open object, used to refuse a second one. Emptied at each
    // object line.
    std::set<std::string, std::less<>> m_seen;
};

// A line feed at the end of the text does not yield one more empty line: "a\nb\n" gives two lines,
// just as "a\nb" does.
bool Parser::NextLine(std::string_view& line)
{
    if (m_rest.empty())
        return false;
    const std::size_t end = m_rest.find('\n');
    line = m_rest.substr(0, end);
    // The case without a line feed needs its own branch: npos + 1 wraps to 0, so the last line
    // would be handed out again without end.
    m_rest = end == std::string_view::npos ? std::string_view{} : m_rest.substr(end + 1);
    // Takes files with Windows line ends, whose carriage return would otherwise fail CheckText.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Counts blank and comment lines too, so the number in an error matches the one an editor
    // shows.
    ++m_lineNumber;
    return true;
}

// count leaves out the keyword, which is itself a token: box has 4 values and so 5 tokens.
void ExpectValues(const std::vector<Token>& tokens, std::size_t count, std::string_view usage)
{
    if (tokens.size() != count + 1)
        Fail(std::string(usage));
}

int Number(const Token& token, std::string_view what, int min, int max)
{
    int value = 0;
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars takes a minus sign but no plus sign, and it stops at the first character that
    // does not fit, so "12a" leaves end short of last and is a bad number. A number too large for
    // int, such as 99999999999, is still all digits and goes on to the range message below.
    const bool digitsOnly = !token.quoted && end == last && error != std::errc::invalid_argument;
    if (!digitsOnly)
        Fail("bad number " + Quoted(token.text) + " for " + std::string(what)
            + ": write a whole number in digits, such as 120 or -5");
    // The error must be tested along with the value, because after an overflow value is still 0,
    // which may well lie within the range.
    if (error == std::errc::result_out_of_range || value < min || value > max)
        Fail(std::string(what) + " " + token.text + " is out of range: it must lie from " + std::to_string(min)
            + " to " + std::to_string(max));
    return value;
}

Color ColorValue(const Token& token, std::string_view what)
{
    const std::string& text = token.text;
    bool valid = !token.quoted && text.size() == 7 && text[0] == '#';
    // The && with valid stops at the first bad digit and skips the loop altogether when the length
    // or the # was wrong, so only text of the expected length is indexed.
    for (std::size_t i = 1; valid && i < text.size(); ++i)
        valid = HexDigit(text[i]) >= 0;
    if (!valid)
        Fail("bad colour " + Quoted(text) + " for " + std::string(what)
            + ": write # and six hexadecimal digits for red, green and blue, such as #3D7EA6");
    const auto channel = [&](std::size_t at) {
        return static_cast<std::uint8_t>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1]));
    };
    // The channels start behind the #: #3D7EA6 gives 3 * 16 + 13 = 61 for red, 126 for green and
    // 166 for blue.
    return Color{channel(1), channel(3), channel(5)};
}

// Quotes are required even around a single word. The length is that of the bytes after the escapes
// were replaced.
std::string TextValue(const Token& token, std::string_view what, std::size_t maxBytes)
{
    if (!token.quoted)
        Fail(std::string(what) + " must be written in double quotes, as in \"Harbour\"");
    if (token.text.size() > maxBytes)
        Fail(std::string(what) + " is longer than " + std::to_string(maxBytes) + " bytes; shorten it");
    return token.text;
}

// WriteDrawing writes tag keys without quotes or escapes, so a key may hold only characters that
// can stand in a plain word.
bool IsKeyChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.'
        || c == '-';
}

Drawing Parser::Run()
{
    std::string_view line;
    while (NextLine(line)) {
        CheckText(line);
        const std::vector<Token> tokens = Tokenize(line);
        if (tokens.empty())
            continue;
        // Tested once for all handlers, which then compare the keyword's text without looking at
        // its quoted flag.
        if (tokens[0].quoted)
            Fail("a line must begin with a keyword, not with a text in quotes");
        // The header decides first, so nothing before a valid header line is taken for content. An
        // open object comes next, because its keywords differ from those outside.
        if (!m_sawHeader)
            HeaderLine(tokens);
        else if (m_object)
            ObjectLine(tokens);
        else
            TopLine(tokens);
    }
    if (!m_sawHeader) {
        m_lineNumber = 0;
        Fail("the file is empty: it holds no \"mdraw 1\" line, so it is no drawing file");
    }
    if (m_object) {
        // Points to the line where the object began; the last line of the file, where reading
        // stopped, would say little about what is missing.
        m_lineNumber = m_objectLine;
        Fail("the file ends inside the object begun on line " + std::to_string(m_objectLine)
            + ", which has no \"end\" line: the file is cut short, or that line was deleted");
    }
    // The move is needed to avoid a copy, since m_drawing is a member and not a local variable.
    // The parser is used up afterwards.
    return std::move(m_drawing);
}

void Parser::HeaderLine(const std::vector<Token>& tokens)
{
    // Tested before the number of values, so that a foreign text file is told it is no drawing
    // file rather than that its first line has the wrong form.
    if (tokens[0].text != Header)
        Fail("the file does not begin with \"mdraw 1\", so it is no drawing file of this control");
    ExpectValues(tokens, 1, "the first line must be \"mdraw 1\": the keyword mdraw and the format's version");
    // The wide range lets a file of version 2 reach the message about versions below instead of
    // one about a number out of range.
    const int version = Number(tokens[1], "the format's version", 0, 1000000);
    if (version != Version)
        Fail("the file has format version " + std::to_string(version) + ", but this control reads version "
            + std::to_string(Version) + " only");
    m_sawHeader = true;
}

void Parser::TopLine(const std::vector<Token>& tokens)
{
    const std::string& keyword = tokens[0].text;
    if (keyword == "background") {
        if (m_sawBackground)
            Fail("the background is given twice; keep one background line");
        ExpectValues(tokens, 1, "background takes one colour: background #RRGGBB");
        // The line may stand before, between or after the objects. Without one the drawing keeps
        // its default background, white.
        m_drawing.SetBackground(ColorValue(tokens[1], "the background"));
        m_sawBackground = true;
    } else if (keyword == "object") {
        ExpectValues(tokens, 1, "object takes its kind: object rectangle, roundrect, ellipse or text");
        // Counts the finished objects, so the first object too many is refused at its opening
        // line, before its content is read.
        if (m_drawing.Count() >= limits::MaxObjects)
            Fail("the drawing has more than " + std::to_string(limits::MaxObjects)
                + " objects, more than this control holds");
        std::optional<ObjectKind> kind;
        for (const KindName& entry : KindNames) {
            if (tokens[1].text == entry.name && !tokens[1].quoted)
                kind = entry.kind;
        }
        if (!kind)
            Fail("unknown object kind " + Quoted(tokens[1].text)
                + "; the kinds are rectangle, roundrect, ellipse and text");
        // The empty box only fills the place until the box line comes. m_sawBox is cleared with
        // it, so that EndObject can tell an object that never got a box from one whose box was
        // given as all zeros.
        m_object.emplace(*kind, Rect{});
        m_objectLine = m_lineNumber;
        m_sawBox = false;
        m_seen.clear();
    } else if (keyword == "end") {
        Fail("\"end\" without an object to end");
    } else if (keyword == "mdraw") {
        Fail("a second \"mdraw\" line; it belongs on the first line only");
    } else {
        Fail("unknown keyword " + Quoted(keyword)
            + "; outside an object the keywords are background and object");
    }
}

void Parser::ObjectLine(const std::vector<Token>& tokens)
{
    const std::string& keyword = tokens[0].text;
    DrawObject& object = *m_object;
    if (keyword == "end") {
        ExpectValues(tokens, 0, "end takes no values");
        EndObject();
        // EndObject has emptied m_object, so the reference object refers to nothing any more and
        // must not be used after this.
        return;
    }
    // An object may have several tag lines; their keys are compared with one another further down.
    if (keyword != "tag") {
        if (m_seen.contains(keyword))
            Fail(Quoted(keyword) + " is given twice in this object; keep one");
    }
    if (keyword == "box") {
        ExpectValues(tokens, 4, "box needs four numbers: box LEFT TOP WIDTH HEIGHT");
        const int left = Number(tokens[1], "the box's left", -limits::MaxCoordinate, limits::MaxCoordinate);
        const int top = Number(tokens[2], "the box's top", -limits::MaxCoordinate, limits::MaxCoordinate);
        const int width = Number(tokens[3], "the box's width", 0, limits::MaxExtent);
        const int height = Number(tokens[4], "the box's height", 0, limits::MaxExtent);
        object.SetBox(Rect{left, top, width, height});
        m_sawBox = true;
    } else if (keyword == "radius") {
        // The kind is fixed by the object line, so this test does not depend on where the radius
        // line stands within the object.
        if (object.Kind() != ObjectKind::RoundedRectangle)
            Fail("radius is for roundrect objects only; this object is a "
                + std::string(NameOf(object.Kind())));
        ExpectValues(tokens, 1, "radius takes one number: radius CORNER-RADIUS");
        object.SetCornerRadius(Number(tokens[1], "the radius", 0, limits::MaxCornerRadius));
    } else if (keyword == "fill") {
        ExpectValues(tokens, 1, "fill takes one value: fill #RRGGBB or fill none");
        // A quoted "none" goes to ColorValue and is refused there as a bad colour.
        if (tokens[1].text == "none" && !tokens[1].quoted)
            object.SetFill(std::nullopt);
        else
            object.SetFill(ColorValue(tokens[1], "the fill"));
    } else if (keyword == "line") {
        // The number of tokens is part of the test because it has not been checked yet at this
        // point, and tokens[1] may not exist.
        if (tokens.size() == 2 && tokens[1].text == "none" && !tokens[1].quoted) {
            object.SetLine(std::nullopt);
        } else {
            ExpectValues(tokens, 2, "line takes a colour and a width: line #RRGGBB WIDTH, or line none");
            const Color color = ColorValue(tokens[1], "the line");
            // The width starts at 1; an object without an outline is written as line none and not
            // with a width of 0.
            object.SetLine(Outline{color, Number(tokens[2], "the line's width", 1, limits::MaxLineWidth)});
        }
    } else if (keyword == "text") {
        ExpectValues(tokens, 1, "text takes one text in quotes: text \"Harbour\"");
        object.SetText(TextValue(tokens[1], "the text", limits::MaxTextBytes));
    } else if (keyword == "font") {
        if (tokens.size() != 3 && tokens.size() != 4)
            Fail("font takes a family, a size in points and optionally bold: font \"DejaVu Sans\" 14 bold");
        Font font;
        font.family = TextValue(tokens[1], "the font's family", limits::MaxFontFamilyBytes);
        if (font.family.empty())
            Fail("the font's family is empty; name one, such as \"DejaVu Sans\"");
        font.pointSize = Number(tokens[2], "the font's size", limits::MinFontPoints, limits::MaxFontPoints);
        if (tokens.size() == 4) {
            // Tokens are compared whole and exactly, so "Bold" and a quoted "bold" are both
            // refused.
            if (tokens[3].text != "bold" || tokens[3].quoted)
                Fail("the font's last value may only be bold, not " + Quoted(tokens[3].text));
            font.bold = true;
        }
        object.SetFont(std::move(font));
    } else if (keyword == "textcolor") {
        ExpectValues(tokens, 1, "textcolor takes one colour: textcolor #RRGGBB");
        object.SetTextColor(ColorValue(tokens[1], "the text colour"));
    } else if (keyword == "shadow") {
        ExpectValues(tokens, 3, "shadow takes two offsets and a colour: shadow DX DY #RRGGBB");
        const int dx = Number(tokens[1], "the shadow's x offset", -limits::MaxShadowOffset, limits::MaxShadowOffset);
        const int dy = Number(tokens[2], "the shadow's y offset", -limits::MaxShadowOffset, limits::MaxShadowOffset);
        object.SetShadowOffset(Point{dx, dy});
        object.SetShadowColor(ColorValue(tokens[3], "the shadow"));
    } else if (keyword == "hotspot") {
        ExpectValues(tokens, 0, "hotspot takes no values: the line alone makes the object a hot spot");
        object.SetHotSpot(true);
    } else if (keyword == "tag") {
        ExpectValues(tokens, 2, "tag takes a key and a text: tag VellName \"Harbour\"");
        const Token& key = tokens[1];
        // Stays false once it is false: the loop below can only take validity away, so a key that
        // is empty, quoted or too long fails whatever its characters are.
        bool validKey = !key.quoted && !key.text.empty() && key.text.size() <= limits::MaxTagKeyBytes;
        for (const char c : key.text)
            validKey = validKey && IsKeyChar(c);
        if (!validKey)
            Fail("bad tag key " + Quoted(key.text) + ": write 1 to " + std::to_string(limits::MaxTagKeyBytes)
                + " letters, digits, '_', '.' or '-', without quotes");
        if (object.Tags().contains(key.text))
            Fail("the tag " + key.text + " is given twice in this object; keep one");
        // Tested before the tag is added, so an object may hold exactly the limit, and the next
        // tag line fails.
        if (static_cast<int>(object.Tags().size()) >= limits::MaxTagsPerObject)
            Fail("the object has more than " + std::to_string(limits::MaxTagsPerObject) + " tags");
        object.SetTag(key.text, TextValue(tokens[2], "the tag's value", limits::MaxTagValueBytes));
    } else {
        Fail("unknown keyword " + Quoted(keyword)
            + "; in an object the keywords are box, radius, fill, line, text, font, textcolor, shadow, "
              "hotspot, tag and end");
    }
    // Reached only by lines that were accepted, as a bad one has thrown. The end line returned
    // earlier and is not recorded.
    m_seen.insert(keyword);
}

void Parser::EndObject()
{
    if (!m_sawBox)
        Fail("the object begun on line " + std::to_string(m_objectLine)
            + " has no box; give it one: box LEFT TOP WIDTH HEIGHT");
    m_drawing.Add(std::move(*m_object));
    // Moving from m_object leaves it holding a value, so without the reset Run would go on
    // treating the following lines as part of this object.
    m_object.reset();
}

// The reverse of ColorValue: 61, 126, 166 gives #3D7EA6. The seven characters and the terminating
// zero fill the buffer exactly.
std::string ColorText(Color color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color.red, color.green, color.blue);
    return text;
}

// Control characters and bytes that are no UTF-8 are written as \xHH, so that
// any text the control was given reads back from the file unchanged.
std::string Escaped(std::string_view text)
{
    std::string escaped = "\"";
    const auto hex = [&](unsigned char byte) {
        // Room for the backslash, the x, two digits and the terminating zero. There are always two
        // digits and the reader takes exactly two, so byte 01 followed by the character 2 becomes
        // \x012 and reads back as the same two bytes.
        char code[5];
        std::snprintf(code, sizeof code, "\\x%02X", byte);
        escaped += code;
    };
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': escaped += "\\\""; break;
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        default:
            if (byte >= 0x80) {
                // A valid sequence is copied whole, so C3 A9 stays a readable letter in the file.
                // A byte that begins none, such as FF, is written as \xFF, and the search goes on
                // with the next byte.
                const std::size_t length = Utf8SequenceLength(text, i);
                if (length == 0) {
                    hex(byte);
                    ++i;
                } else {
                    escaped += text.substr(i, length);
                    i += length;
                }
                // Goes on with the for loop, past the ++i below the switch, because i has already
                // been moved on here.
                continue;
            }
            if (byte < 0x20 || byte == 0x7F)
                hex(byte);
            else
                escaped += c;
        }
        ++i;
    }
    escaped += '"';
    return escaped;
}

}  // namespace

DrawingFileResult ParseDrawing(std::string_view text)
{
    // ReadDrawingFile stops reading soon after the limit is passed and relies on this test to
    // refuse what it read.
    if (text.size() > limits::MaxFileBytes) {
        return {Drawing{}, DrawingFileError{0,
            "the file is larger than " + std::to_string(limits::MaxFileBytes) + " bytes, more than a drawing may be",
            "Check that the name is the right file"}};
    }
    Parser parser(text);
    try {
        return {parser.Run(), std::nullopt};
    } catch (const Failure& failure) {
        // The line number is taken from the parser, which outlives the throw. What it had read of
        // the drawing is dropped with it, and an empty drawing is returned.
        return {Drawing{}, DrawingFileError{parser.LineNumber(), failure.message, std::string(ParseAdvice)}};
    }
}

DrawingFileResult ReadDrawingFile(const std::string& path)
{
    const auto fileError = [](std::string message, std::string advice) {
        return DrawingFileResult{Drawing{}, DrawingFileError{0, std::move(message), std::move(advice)}};
    };
    // The current directory only serves the advice in the messages; if it cannot be found, the
    // path is empty and the load goes on.
    std::error_code ignored;
    const std::filesystem::path current = std::filesystem::current_path(ignored);
    const std::string where = "the name is taken from the current directory, " + current.string()
        + "; put the file there, or give its full path";

    std::error_code status;
    const std::filesystem::file_status file = std::filesystem::status(path, status);
    // Tested before the error code, which may be set for a missing file as well; the other way
    // round, a mistyped name would be reported as a file that cannot be examined.
    if (file.type() == std::filesystem::file_type::not_found)
        return fileError("there is no such file", "Check the name; " + where);
    if (status)
        return fileError("it cannot be examined: " + status.message(), "Check that you may read it");
    // A directory, a pipe or a device would fail to read, block or never end.
    if (!std::filesystem::is_regular_file(file))
        return fileError("it is not a regular file", "Give the name of a drawing file; " + where);

    // The pointer closes the file on every way out of the function, and calls nothing when the
    // open failed. Binary mode passes the bytes on as they are, so NextLine deals with the line
    // ends itself.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!stream)
        return fileError(std::string("it cannot be opened: ") + std::strerror(errno),
            "Check that you may read it");
    // One byte past the limit is enough to know that the file is too big; nothing
    // more of it is read.
    std::string text;
    std::array<char, 65536> chunk;
    while (text.size() <= limits::MaxFileBytes) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), stream.get());
        text.append(chunk.data(), got);
        // A short read means the end of the file or an error; ferror below tells the two apart, so
        // a file that broke off is not parsed as if it were complete.
        if (got < chunk.size())
            break;
    }
    if (std::ferror(stream.get()))
        return fileError(std::string("it cannot be read: ") + std::strerror(errno), "Check the file and the disk");
    return ParseDrawing(text);
}

std::string WriteDrawing(const Drawing& drawing)
{
    std::string out;
    out += std::string(Header) + " " + std::to_string(Version) + "\n";
    out += "background " + ColorText(drawing.Background()) + "\n";
    // Bottom-most first, the order in which reading adds them again, so the objects keep their
    // numbers.
    for (const DrawObject& object : drawing.Objects()) {
        const Rect& box = object.Box();
        out += "\nobject " + std::string(NameOf(object.Kind())) + "\n";
        out += "  box " + std::to_string(box.x) + " " + std::to_string(box.y) + " " + std::to_string(box.width) + " "
            + std::to_string(box.height) + "\n";
        // Written for rounded rectangles alone, since the reader refuses a radius line in an
        // object of another kind.
        if (object.Kind() == ObjectKind::RoundedRectangle)
            out += "  radius " + std::to_string(object.CornerRadius()) + "\n";
        out += "  fill " + (object.Fill() ? ColorText(*object.Fill()) : std::string("none")) + "\n";
        if (object.Line())
            out += "  line " + ColorText(object.Line()->color) + " " + std::to_string(object.Line()->width) + "\n";
        else
            out += "  line none\n";
        out += "  text " + Escaped(object.Text()) + "\n";
        const Font& font = object.Font();
        out += "  font " + Escaped(font.family) + " " + std::to_string(font.pointSize) + (font.bold ? " bold" : "")
            + "\n";
        out += "  textcolor " + ColorText(object.TextColor()) + "\n";
        // Written even when both offsets are 0, so that the shadow's colour is kept.
        out += "  shadow " + std::to_string(object.ShadowOffset().x) + " " + std::to_string(object.ShadowOffset().y)
            + " " + ColorText(object.ShadowColor()) + "\n";
        // The line has no value: its presence alone makes a hot spot, so it is left out for other
        // objects.
        if (object.IsHotSpot())
            out += "  hotspot\n";
        for (const auto& [key, value] : object.Tags())
            out += "  tag " + key + " " + Escaped(value) + "\n";
        out += "end\n";
    }
    return out;
}

std::string DescribeLoadFailure(std::string_view path, const DrawingFileError& error)
{
    std::string text = "MDraw: the drawing file \"" + std::string(path) + "\" was not loaded";
    if (error.line > 0)
        text += ", line " + std::to_string(error.line);
    text += ": " + error.message + ". The drawing is left empty. " + error.advice + ".";
    return text;
}

}  // namespace drawcontrol
