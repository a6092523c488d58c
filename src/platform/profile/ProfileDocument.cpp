/*
 * Splits profile text into lines grouped by section, answers lookups by name, and edits single
 * lines in place. Parse fills the sections and two kinds of index, from folded section name to
 * section and from folded key to line. Value and SetValue go through these indexes, and Text joins
 * the stored lines again. Lines that mean nothing to the parser stay in their section, which is
 * how they survive a rewrite. An edit has to keep the indexes and the offsets inside each line in
 * step with the text.
 */
#include "platform/profile/ProfileDocument.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// The newline is absent because it ends a line; a carriage return that is not part of "\r\n"
// counts as white space.
constexpr std::string_view WhiteSpace = " \t\r\v\f";
constexpr std::string_view DefaultLineEnding = "\n";

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(WhiteSpace);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(WhiteSpace);
    return text.substr(first, last - first + 1);
}

// Changes only the ASCII letters, independently of the locale, so bytes above 127 must match
// exactly.
std::string Fold(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

// A single quote character is not a quoted value: the two ends must be different characters of the
// text.
bool IsQuoted(std::string_view text)
{
    return text.size() >= 2 && IsQuote(text.front()) && text.back() == text.front();
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Lookups trim the names they are given, so a name with outer white space could never be told from
// the trimmed one.
bool IsStorableName(std::string_view name)
{
    return !name.empty() && Trim(name) == name && !HasLineBreak(name);
}

// Returns a view of a literal, not of the line, so the result stays valid when the line is moved
// or changed.
std::string_view LineEnding(std::string_view line)
{
    if (line.ends_with("\r\n"))
        return "\r\n";
    if (line.ends_with('\n'))
        return "\n";
    return {};
}

// The line without its line ending.
std::string_view Content(std::string_view line)
{
    return line.substr(0, line.size() - LineEnding(line).size());
}

// The name of the section that the line starts, if it is a header line.
std::optional<std::string_view> HeaderName(std::string_view content)
{
    const std::size_t open = content.find_first_not_of(WhiteSpace);
    if (open == std::string_view::npos || content[open] != '[')
        return std::nullopt;
    // Whatever follows the first ']' is ignored: "[ Main ] x" starts the section "Main". Without a
    // ']' the line is no header, and ParseLine will not take it for an entry either.
    const std::size_t close = content.find(']', open + 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    return Trim(content.substr(open + 1, close - open - 1));
}

}  // namespace

// The first section exists from the start, without a header or a name, so Parse has a place for
// lines that come before a header. It is not in m_sectionByName, so lookups do not reach its
// entries.
ProfileDocument::ProfileDocument()
    : m_sections(1)
    , m_lineEnding(DefaultLineEnding)
{
}

ProfileDocument ProfileDocument::Parse(std::string_view text)
{
    ProfileDocument document;
    bool foundLineEnding = false;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t newline = text.find('\n', position);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
        std::string raw(text.substr(position, end - position));
        position = end;
        if (!foundLineEnding && !LineEnding(raw).empty()) {
            document.m_lineEnding = LineEnding(raw);
            foundLineEnding = true;
        }

        if (const auto name = HeaderName(Content(raw))) {
            // emplace keeps an index that is already there, which makes the first of two equal
            // sections count. The name is a view into raw, so it has to be folded before raw is
            // moved below.
            document.m_sectionByName.emplace(Fold(*name), document.m_sections.size());
            Section& section = document.m_sections.emplace_back();
            section.lines.push_back(Line{std::move(raw)});
            continue;
        }
        Section& section = document.m_sections.back();
        const Line& line = section.lines.emplace_back(ParseLine(std::move(raw)));
        if (line.isEntry) {
            const std::size_t index = section.lines.size() - 1;
            // A repeated key keeps its first index, but lastEntry still moves on to the repeated
            // line, so that new entries go after it.
            section.entryByKey.emplace(Fold(line.Key()), index);
            section.lastEntry = index;
        }
    }
    return document;
}

// Records offsets rather than views, so they stay right when the line is moved within its vector.
// For " Name = Bob " the key is the range 1 to 5 and the value 8 to 11, the ends being exclusive.
ProfileDocument::Line ProfileDocument::ParseLine(std::string raw)
{
    Line line{std::move(raw)};
    const std::string_view content = Content(line.text);
    const std::size_t first = content.find_first_not_of(WhiteSpace);
    if (first == std::string_view::npos || content[first] == ';' || content[first] == '[')
        return line;
    // A line without '=' or with nothing before it, such as "=x", has no key and is kept as plain
    // text.
    const std::size_t equals = content.find('=', first);
    if (equals == std::string_view::npos || equals == first)
        return line;
    const std::size_t keyEnd = content.find_last_not_of(WhiteSpace, equals - 1) + 1;

    line.isEntry = true;
    line.keyBegin = first;
    line.keyEnd = keyEnd;
    const std::size_t valueBegin = content.find_first_not_of(WhiteSpace, equals + 1);
    if (valueBegin == std::string_view::npos) {
        // An empty value: a new one goes straight after the '='.
        line.valueBegin = line.valueEnd = equals + 1;
    } else {
        line.valueBegin = valueBegin;
        line.valueEnd = content.find_last_not_of(WhiteSpace) + 1;
    }
    return line;
}

std::string ProfileDocument::Text() const
{
    std::size_t size = 0;
    for (const Section& section : m_sections) {
        for (const Line& line : section.lines)
            size += line.text.size();
    }
    std::string text;
    text.reserve(size);
    for (const Section& section : m_sections) {
        for (const Line& line : section.lines)
            text += line.text;
    }
    return text;
}

// The pointer leads into the section's vector and is good only until the document is next changed.
const ProfileDocument::Line* ProfileDocument::FindEntry(std::string_view section, std::string_view key) const
{
    const auto foundSection = m_sectionByName.find(Fold(Trim(section)));
    if (foundSection == m_sectionByName.end())
        return nullptr;
    const Section& lines = m_sections[foundSection->second];
    const auto foundEntry = lines.entryByKey.find(Fold(Trim(key)));
    return foundEntry != lines.entryByKey.end() ? &lines.lines[foundEntry->second] : nullptr;
}

std::optional<std::string> ProfileDocument::Value(std::string_view section, std::string_view key) const
{
    const Line* line = FindEntry(section, key);
    if (line == nullptr)
        return std::nullopt;
    std::string_view value = line->StoredValue();
    // Just one pair of quotes comes off, so ""x"" is read as "x" with its inner quotes, which is
    // what SetValue relies on.
    if (IsQuoted(value))
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// A key that stands twice in the section is listed twice. Entries of a later section with the same
// name are left out.
std::vector<std::string> ProfileDocument::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    const auto found = m_sectionByName.find(Fold(Trim(section)));
    if (found == m_sectionByName.end())
        return keys;
    for (const Line& line : m_sections[found->second].lines) {
        if (line.isEntry)
            keys.emplace_back(line.Key());
    }
    return keys;
}

// Checks everything before the first change, so a refusal leaves the text as it was. The names
// must come already trimmed, unlike in Value.
bool ProfileDocument::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    if (!IsStorableName(section) || section.find(']') != std::string_view::npos)
        return false;
    if (!IsStorableName(key) || key.find('=') != std::string_view::npos || key.front() == ';' || key.front() == '[')
        return false;
    if (HasLineBreak(value))
        return false;

    // Quotes keep what trimming or unquoting would otherwise take from the value.
    const bool needsQuotes = Trim(value) != value || IsQuoted(value);
    const std::string stored = needsQuotes ? "\"" + std::string(value) + "\"" : std::string(value);

    auto foundSection = m_sectionByName.find(Fold(section));
    if (foundSection == m_sectionByName.end()) {
        // The header needs a line of its own, so the text's last line must be ended before the
        // section is added.
        EndLastLine();
        foundSection = m_sectionByName.emplace(Fold(section), m_sections.size()).first;
        Section& added = m_sections.emplace_back();
        added.lines.push_back(Line{"[" + std::string(section) + "]" + m_lineEnding});
    }
    Section& target = m_sections[foundSection->second];

    const auto foundEntry = target.entryByKey.find(Fold(key));
    if (foundEntry == target.entryByKey.end()) {
        AddEntry(target, std::string(key) + "=" + stored);
        // AddEntry has left lastEntry at the new line, so that is the index to store.
        target.entryByKey.emplace(Fold(key), target.lastEntry);
        return true;
    }
    // Compares what a reader would get, so a value stored as 'x' in single quotes keeps them when
    // x is set again.
    if (Value(section, key) == value)
        return true;
    Line& line = target.lines[foundEntry->second];
    line.text.replace(line.valueBegin, line.valueEnd - line.valueBegin, stored);
    // The key stands before the value, so only this offset shifts: replacing Bob at 8 to 11 by
    // Alice moves the end to 13.
    line.valueEnd = line.valueBegin + stored.size();
    return true;
}

// Needs a section with at least one line. SetValue finds sections by name, and those have their
// header; with no entries yet, lastEntry is 0 and the new line goes right below it.
void ProfileDocument::AddEntry(Section& section, std::string content)
{
    // Only the last line of a text can lack a line ending; the new line has to
    // start on a line of its own.
    std::string& previous = section.lines[section.lastEntry].text;
    if (LineEnding(previous).empty())
        previous += m_lineEnding;
    // The new line ends like its neighbour, even in a text of mixed line endings. The reference
    // must not be used after the insert, which may move the lines.
    content += LineEnding(previous);
    ++section.lastEntry;
    // Indexed entries all stand at or before the old lastEntry, so the insert shifts only lines
    // without an index and entryByKey stays right.
    section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(section.lastEntry),
        ParseLine(std::move(content)));
}

void ProfileDocument::EndLastLine()
{
    // Searches backward because the unnamed first section can be empty. In a wholly empty text
    // nothing is added, so a new header becomes the first line.
    for (auto section = m_sections.rbegin(); section != m_sections.rend(); ++section) {
        if (!section->lines.empty()) {
            std::string& last = section->lines.back().text;
            if (LineEnding(last).empty())
                last += m_lineEnding;
            return;
        }
    }
}

}  // namespace platform
