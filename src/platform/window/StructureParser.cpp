/*
 * Reads a text that describes windows into a StructureFile, one line at a time. SplitLine cuts a
 * line into tokens, Line hands them out from left to right with checks of form and range, and
 * Parser::Take chooses the handler by the innermost open block. The handlers fill the last window
 * of m_file, while m_blocks records which blocks are still open. The first error throws a Failure,
 * which StructureParser::Parse turns into a line number and a reason, so a partly read file is not
 * handed out.
 */
#include "platform/window/StructureParser.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The flag keeps a text apart from a word with the same letters: "end" in quotes is not taken for
// the keyword, and an empty text in quotes still counts as a token.
struct Token {
    std::string text;
    bool quoted = false;
};

// Thrown inside the parser only, to leave a line that went wrong; Parse turns it
// into its result.
struct Failure {
    int line;
    std::string reason;
};

std::string Quote(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// Carriage returns count as blanks, so lines ending in CRLF read the same as others. A line that
// is blank or holds only a comment gives an empty list, which Parse skips.
std::vector<Token> SplitLine(std::string_view line, int lineNumber)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            // Only a # where a token would start begins a comment; inside a word or a text it is
            // an ordinary character, so a#b is one word.
            break;
        } else if (c == '"') {
            Token token{"", true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    // Here i is already past the backslash, which may have been the last character
                    // of the line, so the size is tested before line[i] is read.
                    if (i == line.size() || (line[i] != '"' && line[i] != '\\'))
                        throw Failure{lineNumber, "only \\\" and \\\\ may follow a backslash in a text"};
                    token.text += line[i++];
                } else {
                    token.text += d;
                }
            }
            if (!closed)
                throw Failure{lineNumber, "a text in quotes has no closing quote"};
            tokens.push_back(std::move(token));
        } else {
            // A quote ends a word even with no blank between: title"Main" gives the word title and
            // the text Main. A word is never empty, because its first character has been found to
            // be neither blank, quote nor #; UseLabel relies on that when it calls front().
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"')
                ++i;
            tokens.push_back({std::string(line.substr(start, i - start)), false});
        }
    }
    return tokens;
}

const std::map<std::string_view, bool WindowAttributes::*>& AttributeNames()
{
    // Pointers to members let WindowLine set the flag that belongs to a name without comparing the
    // names one by one.
    static const std::map<std::string_view, bool WindowAttributes::*> names{
        {"Center", &WindowAttributes::center}, {"Imm", &WindowAttributes::imm},
        {"Resize", &WindowAttributes::resize}, {"System", &WindowAttributes::system},
        {"Max", &WindowAttributes::max},       {"Gray", &WindowAttributes::gray},
        {"Auto", &WindowAttributes::autoRefresh},
    };
    return names;
}

// The arguments of one line, taken from left to right.
class Line {
public:
    // Needs at least one token, since Keyword reads the first without a check; Parse makes a Line
    // only from a list that is not empty.
    Line(std::vector<Token> tokens, int number) : m_tokens(std::move(tokens)), m_number(number) {}

    int Number() const { return m_number; }
    const std::string& Keyword() const { return m_tokens.front().text; }
    bool AtEnd() const { return m_next == m_tokens.size(); }

    [[noreturn]] void Fail(std::string reason) const { throw Failure{m_number, std::move(reason)}; }

    // Looks at the next token without consuming it, so that a caller can test for an optional
    // part; at the end of the line the answer is false.
    bool NextIs(std::string_view word) const
    {
        return !AtEnd() && !m_tokens[m_next].quoted && m_tokens[m_next].text == word;
    }

    std::string Text(std::string_view what)
    {
        if (AtEnd() || !m_tokens[m_next].quoted)
            Fail(Keyword() + " needs " + std::string(what) + " in double quotes");
        return m_tokens[m_next++].text;
    }

    std::string Word(std::string_view what)
    {
        if (AtEnd() || m_tokens[m_next].quoted)
            Fail(Keyword() + " needs " + std::string(what));
        return m_tokens[m_next++].text;
    }

    int Number(std::string_view what, int lowest, int highest)
    {
        if (AtEnd())
            Fail(Keyword() + " needs " + std::string(what));
        const Token& token = m_tokens[m_next++];
        int value = 0;
        const char* first = token.text.data();
        const char* last = first + token.text.size();
        // from_chars reads decimal digits with an optional minus, but no plus sign. It stops at
        // the first other character, so 12x leaves end before last and is refused; a number too
        // large for int sets error and gets the same message.
        const auto [end, error] = std::from_chars(first, last, value);
        if (token.quoted || error != std::errc() || end != last)
            Fail(std::string(what) + " of " + Keyword() + " must be a whole number, not " + Quote(token.text));
        if (value < lowest || value > highest)
            Fail(std::string(what) + " of " + Keyword() + " must lie between " + std::to_string(lowest) + " and " +
                 std::to_string(highest) + ", not " + std::to_string(value));
        return value;
    }

    void Expect(std::string_view word)
    {
        if (!NextIs(word))
            Fail(Keyword() + " needs \"" + std::string(word) + "\" here" +
                 (AtEnd() ? std::string() : ", not " + Quote(m_tokens[m_next].text)));
        ++m_next;
    }

    // A use label, when the next token is one.
    std::string UseLabel()
    {
        // A missing label is no error: the result is empty and nothing is consumed, so the caller
        // reads the same token as its next argument. The "?" stays part of a label that is
        // returned.
        if (AtEnd() || m_tokens[m_next].quoted || m_tokens[m_next].text.front() != '?')
            return {};
        if (m_tokens[m_next].text.size() == 1)
            Fail("a use label needs a name after the \"?\"");
        return m_tokens[m_next++].text;
    }

    void Done() const
    {
        if (!AtEnd())
            Fail("unexpected " + Quote(m_tokens[m_next].text) + " at the end of " + Keyword());
    }

    std::vector<std::string> Rest()
    {
        std::vector<std::string> words;
        while (!AtEnd())
            words.push_back(Word("names"));
        return words;
    }

private:
    std::vector<Token> m_tokens;
    int m_number;
    std::size_t m_next = 1;
};

constexpr int Largest = 32767;

class Parser {
public:
    StructureFile Parse(std::string_view text)
    {
        int number = 0;
        std::size_t start = 0;
        // With <= an empty text still counts as one line, so the number reported below is at least
        // 1. On the last line find gives npos, which min turns into the end of the text; start
        // then lies one past it and the loop ends.
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            ++number;
            std::vector<Token> tokens = SplitLine(text.substr(start, end - start), number);
            if (!tokens.empty()) {
                if (tokens.front().quoted)
                    throw Failure{number, "a line begins with a keyword, not with a text in quotes"};
                Line line(std::move(tokens), number);
                Take(line);
            }
            start = end + 1;
        }
        if (!m_moduleSeen)
            throw Failure{number, "the file holds no module tag; it must begin with module \"Program$Module\""};
        if (!m_blocks.empty()) {
            const Block& open = m_blocks.back();
            throw Failure{open.line, open.name + " is never closed with end"};
        }
        // Moves the result out of the parser, so one Parser serves one text.
        return std::move(m_file);
    }

private:
    enum class BlockKind { Window, MenuBar, Menu };
    struct Block {
        BlockKind kind;
        std::string name;
        int line;
        int recordIndex;    // the menu bar's or menu's record; -1 for the window
    };

    WindowStructure& Current() { return m_file.windows.back(); }

    void Take(Line& line)
    {
        const std::string& keyword = line.Keyword();
        // The order of the tests matters: nothing is accepted before the module tag, and end is
        // handled before the block is looked at because it closes every kind. Outside a block only
        // window remains; inside one the innermost block decides.
        if (!m_moduleSeen) {
            if (keyword != "module")
                line.Fail("the file must begin with its module tag: module \"Program$Module\"");
            m_file.moduleTag = line.Text("the module tag");
            if (m_file.moduleTag.empty())
                line.Fail("the module tag is empty");
            line.Done();
            m_moduleSeen = true;
            return;
        }
        if (keyword == "module")
            line.Fail("the module tag is given twice");
        if (keyword == "end")
            return End(line);
        if (m_blocks.empty()) {
            if (keyword != "window")
                line.Fail(Quote(keyword) + " belongs inside a window block; windows begin with window LABEL");
            return Window(line);
        }
        switch (m_blocks.back().kind) {
        case BlockKind::Window:
            return WindowLine(line);
        case BlockKind::MenuBar:
            if (keyword != "menu")
                line.Fail("a menubar block holds only menu blocks, not " + Quote(keyword));
            return Menu(line);
        case BlockKind::Menu:
            if (keyword == "item")
                return Item(line);
            if (keyword == "separator") {
                line.Done();
                ControlRecord record;
                record.kind = ControlKind::MenuItem;
                record.separator = true;
                return Add(line, std::move(record));
            }
            line.Fail("a menu block holds only item and separator lines, not " + Quote(keyword));
        }
    }

    void Window(Line& line)
    {
        WindowStructure window;
        window.label = line.Word("the window's label");
        line.Done();
        for (const WindowStructure& other : m_file.windows) {
            if (other.label == window.label)
                line.Fail("the label " + window.label + " is given to two windows");
        }
        m_file.windows.push_back(std::move(window));
        // These belong to one window and start afresh with each; otherwise the size line of a
        // second window would count as given twice.
        m_properties.clear();
        m_useLabels.clear();
        m_nextNumber = 1;
        m_hasMenuBar = false;
        m_blocks.push_back({BlockKind::Window, "window " + Current().label, line.Number(), -1});
    }

    void WindowLine(Line& line)
    {
        const std::string keyword = line.Keyword();
        if (keyword == "window")
            line.Fail(m_blocks.back().name + " has no end before the next window");
        if (keyword == "menubar") {
            line.Done();
            if (m_hasMenuBar)
                line.Fail("a window has one menubar at most");
            m_hasMenuBar = true;
            ControlRecord record;
            record.kind = ControlKind::MenuBar;
            // Added before the block is pushed, so the menubar's own parent is the window, -1. The
            // index pushed next makes it the parent of its menus: a menubar at record 0 gives its
            // first menu, record 1, the parent 0, and the items of that menu the parent 1.
            Add(line, std::move(record));
            m_blocks.push_back({BlockKind::MenuBar, "menubar", line.Number(),
                                static_cast<int>(Current().records.size()) - 1});
            return;
        }
        if (keyword == "control")
            return Control(line);
        if (keyword == "menu" || keyword == "item" || keyword == "separator")
            line.Fail(Quote(keyword) + " belongs inside a " + (keyword == "menu" ? "menubar" : "menu") + " block");

        if (keyword != "title" && keyword != "size" && keyword != "font" && keyword != "attributes")
            line.Fail("unknown window property or element " + Quote(keyword) +
                      "; a window holds title, size, font, attributes, menubar and control lines");
        // The set refuses a repeated property here and tells End later whether size and font were
        // given.
        if (!m_properties.insert(keyword).second)
            line.Fail("the window's " + keyword + " is given twice");
        WindowStructure& window = Current();
        if (keyword == "title") {
            window.title = line.Text("the title");
        } else if (keyword == "size") {
            window.size.width = line.Number("the width", 0, Largest);
            window.size.height = line.Number("the height", 0, Largest);
        } else if (keyword == "font") {
            Font(line, window.font);
        } else {
            // A line without names is accepted and sets nothing; a repeated name sets the same
            // flag again.
            for (const std::string& name : line.Rest()) {
                const auto found = AttributeNames().find(name);
                if (found == AttributeNames().end())
                    line.Fail("unknown attribute " + Quote(name) +
                              "; the attributes are Center Imm Resize System Max Gray Auto");
                window.attributes.*(found->second) = true;
            }
        }
        line.Done();
    }

    // Family and point size come first, in that order; the other properties follow in any order,
    // each at most once. One that is left out keeps the value the font came in with.
    static void Font(Line& line, FontSpec& font)
    {
        font.family = line.Text("the font's family");
        if (font.family.empty())
            line.Fail("the font's family is empty");
        font.points = line.Number("the point size", 1, 1638);
        std::set<std::string> given;
        while (!line.AtEnd()) {
            const std::string name = line.Word("weight, charset or colour");
            if (!given.insert(name).second)
                line.Fail("the font's " + name + " is given twice");
            // Number reads decimal only, so the highest colour is written 16777215.
            if (name == "weight")
                font.weight = line.Number("the weight", 1, 1000);
            else if (name == "charset")
                font.charset = line.Number("the character set", 0, 255);
            else if (name == "colour")
                font.colour = line.Number("the colour", -1, 0xFFFFFF);
            else
                line.Fail("unknown font property " + Quote(name) + "; a font takes weight, charset and colour");
        }
    }

    void Menu(Line& line)
    {
        ControlRecord record;
        record.kind = ControlKind::Menu;
        record.useLabel = line.UseLabel();
        record.text = line.Text("the menu's text");
        line.Done();
        Add(line, std::move(record));
        m_blocks.push_back({BlockKind::Menu, "menu " + Current().records.back().text, line.Number(),
                            static_cast<int>(Current().records.size()) - 1});
    }

    void Item(Line& line)
    {
        ControlRecord record;
        record.kind = ControlKind::MenuItem;
        record.useLabel = line.UseLabel();
        record.text = line.Text("the item's text");
        if (line.NextIs("action")) {
            line.Expect("action");
            // Both limits are CloseWindowAction, so that is the one number accepted. Without the
            // word action the record keeps its default.
            record.standardAction = line.Number("the standard action", CloseWindowAction, CloseWindowAction);
        }
        line.Done();
        Add(line, std::move(record));
    }

    void Control(Line& line)
    {
        ControlRecord record;
        record.useLabel = line.UseLabel();
        line.Expect("kind");
        const int kind = line.Number("the record kind", 1, 255);
        // A control line stands directly in the window and opens no block, so a menu record made
        // here would have the window as its parent and could take no entries.
        if (kind == static_cast<int>(ControlKind::MenuBar) || kind == static_cast<int>(ControlKind::Menu) ||
            kind == static_cast<int>(ControlKind::MenuItem))
            line.Fail("record kind " + std::to_string(kind) + " is a menu's; menus are written as menubar, menu and item");
        record.kind = static_cast<ControlKind>(kind);
        line.Expect("at");
        Rect position;
        position.x = line.Number("x", -Largest, Largest);
        position.y = line.Number("y", -Largest, Largest);
        line.Expect("size");
        position.width = line.Number("the width", 0, Largest);
        position.height = line.Number("the height", 0, Largest);
        record.position = position;
        line.Done();
        Add(line, std::move(record));
    }

    void End(Line& line)
    {
        line.Done();
        if (m_blocks.empty())
            line.Fail("end without a window, menubar or menu to close");
        const Block block = m_blocks.back();
        m_blocks.pop_back();
        if (block.kind != BlockKind::Window)
            return;
        // Checked only when the window closes, because its lines may come in any order. Title and
        // attributes may be left out.
        if (m_properties.count("size") == 0)
            line.Fail(block.name + " has no size line");
        if (m_properties.count("font") == 0)
            line.Fail(block.name + " has no font line; its dialog units are measured in its font");
    }

    void Add(const Line& line, ControlRecord record)
    {
        // Only a record with a use label takes a number, counted from 1 in file order: ?Ok, a
        // control without a label and ?Cancel get 1, the default and 2. Labels are unique across
        // the whole window, menus included, so the message names the outermost block.
        if (!record.useLabel.empty()) {
            if (!m_useLabels.insert(record.useLabel).second)
                line.Fail("the use label " + record.useLabel + " is given twice in " + m_blocks.front().name);
            record.number = m_nextNumber++;
        }
        record.parentIndex = m_blocks.back().recordIndex;
        Current().records.push_back(std::move(record));
    }

    StructureFile m_file;
    bool m_moduleSeen = false;
    // The open blocks, outermost first: at most a window, its menubar and one menu. Empty between
    // windows.
    std::vector<Block> m_blocks;
    std::set<std::string> m_properties;
    std::set<std::string> m_useLabels;
    int m_nextNumber = 1;
    bool m_hasMenuBar = false;
};

}  // namespace

std::string StructureParser::Result::Report() const
{
    return "line " + std::to_string(line) + ": " + reason;
}

StructureParser::Result StructureParser::Parse(std::string_view text)
{
    Result result;
    try {
        // Assigned only when the whole text was read, so after a failure the file is as Result
        // made it. Exceptions other than Failure, such as std::bad_alloc, go on to the caller.
        result.file = Parser().Parse(text);
    } catch (const Failure& failure) {
        result.line = failure.line;
        result.reason = failure.reason;
    }
    return result;
}

}  // namespace platform
