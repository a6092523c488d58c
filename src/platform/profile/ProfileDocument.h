#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// The text of a Windows profile (INI) file, held so that rewriting it changes
// nothing but what was set.
//
// A line "[name]" starts a section; "key=value" is an entry of the section above it;
// a line that begins with ';' is a comment. Section and key names compare without
// regard to ASCII case, and the white space around names and values does not count.
// A value written in single or double quotes is read without them; anything after
// the value, a ';' included, is part of it. When a section or a key is there more
// than once, the first one counts.
//
// Every line keeps its bytes and its line ending. Setting a value changes only the
// value's own bytes in its line, or adds one line at the end of the section (after
// its last entry), or adds the section at the end of the text.
class ProfileDocument {
public:
    // An empty text.
    ProfileDocument();

    // Any bytes make a document; a line that is none of the above is kept as it is.
    static ProfileDocument Parse(std::string_view text);

    // The whole text, as read with the changes made since.
    std::string Text() const;

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // The names of the section's entries in the order they stand, as written.
    std::vector<std::string> Keys(std::string_view section) const;

    // Sets the value, quoting it where reading it back would change it. Nothing
    // changes when the value is already the one stored. False, and nothing changes,
    // when the names or the value cannot be stored in a line: a line break anywhere,
    // an empty name or one with white space around it, a section name with ']', a key
    // with '=' or beginning with ';' or '['.
    [[nodiscard]] bool SetValue(std::string_view section, std::string_view key, std::string_view value);

private:
    struct Line {
        std::string text;          // as stored, its line ending included
        std::size_t keyBegin = 0;  // the name of an entry line, as written
        std::size_t keyEnd = 0;
        std::size_t valueBegin = 0;  // the stored value of an entry line, quotes included
        std::size_t valueEnd = 0;
        bool isEntry = false;

        std::string_view Key() const { return std::string_view(text).substr(keyBegin, keyEnd - keyBegin); }
        std::string_view StoredValue() const { return std::string_view(text).substr(valueBegin, valueEnd - valueBegin); }
    };

    struct Section {
        std::vector<Line> lines;   // the header line first, except for the lines before the first header
        std::unordered_map<std::string, std::size_t> entryByKey;  // folded key -> first entry line
        std::size_t lastEntry = 0;  // the line after which a new entry goes
    };

    static Line ParseLine(std::string line);
    const Line* FindEntry(std::string_view section, std::string_view key) const;
    void AddEntry(Section& section, std::string content);
    void EndLastLine();

    std::vector<Section> m_sections;  // the lines before the first header come first
    std::unordered_map<std::string, std::size_t> m_sectionByName;  // folded name -> first section
    std::string m_lineEnding;          // the text's first line ending, for the lines added
};

}  // namespace platform
