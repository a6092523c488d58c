#include "platform/classlib/SettingsFile.h"

#include "platform/text/TextToNumber.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace platform {

namespace {

constexpr std::string_view Section = "__Dont_Touch_Me__";
constexpr std::string_view CountKey = "Sectors";
constexpr std::string_view EntryKeyPrefix = "Sectors_";
constexpr std::size_t FieldCount = 3;

std::string EntryKey(std::size_t number)
{
    return std::string(EntryKeyPrefix) + std::to_string(number);
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) { return Lower(a) == Lower(b); });
}

// The number of a key that a look-up of EntryKey(number) finds, or 0 for any other
// key.
std::int32_t EntryNumber(std::string_view key)
{
    if (!StartsWithIgnoringCase(key, EntryKeyPrefix) || key.size() == EntryKeyPrefix.size())
        return 0;
    const std::string_view digits = key.substr(EntryKeyPrefix.size());
    if (digits.front() == '0')
        return 0;
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size() ? number : 0;
}

// How many entries to read. A count beyond the last entry key that the file holds
// would only add empty entries, as many as the count says, so it goes no further
// than that key: a count that is far too large cannot hold up the start or fill the
// file with empty entries, while every entry the file holds is still read.
std::int32_t EntriesToRead(const ProfileDocument& document)
{
    const std::int32_t count = TextToNumber(document.Value(Section, CountKey).value_or(""));
    std::int32_t lastKey = 0;
    for (const std::string& key : document.Keys(Section))
        lastKey = std::max(lastKey, EntryNumber(key));
    return std::clamp(count, 0, lastKey);
}

SettingsSector SplitEntry(std::string_view value)
{
    std::string fields[FieldCount];
    for (std::string& field : fields) {
        const std::size_t comma = value.find(',');
        field = value.substr(0, comma);
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    }
    return {std::move(fields[0]), std::move(fields[1]), std::move(fields[2])};
}

std::string JoinEntry(const SettingsSector& entry)
{
    return entry.FAMILY + "," + entry.ITEM + "," + entry.TYPE;
}

}  // namespace

bool SettingsFile::Open(std::string_view fileName, int NVTYPE, [[maybe_unused]] int EXTRADATA)
{
    std::lock_guard lock(CRITSECT);
    SECTORS.clear();
    m_file.reset();
    if (NVTYPE != NamedProfileFile)
        return false;

    m_file.emplace(fileName);
    const ProfileDocument document = m_file->Read().document;
    const std::int32_t entries = EntriesToRead(document);
    for (std::int32_t number = 1; number <= entries; ++number)
        SECTORS.push_back(SplitEntry(document.Value(Section, EntryKey(static_cast<std::size_t>(number))).value_or("")));
    return true;
}

void SettingsFile::Close()
{
    std::lock_guard lock(CRITSECT);
    if (!m_file)
        return;
    // Nothing here looks at the outcome: a file that cannot be written keeps what
    // it held, and the program goes on as it would have.
    [[maybe_unused]] const std::error_code ignored = m_file->Update([this](ProfileDocument& document) {
        bool stored = document.SetValue(Section, CountKey, std::to_string(SECTORS.size()));
        for (std::size_t i = 0; i < SECTORS.size(); ++i)
            stored = document.SetValue(Section, EntryKey(i + 1), JoinEntry(SECTORS[i])) && stored;
        return stored;
    });
    SECTORS.clear();
    m_file.reset();
}

}  // namespace platform
