// Feeds arbitrary bytes to the profile-file parser, sets one key and checks that the
// text comes back with nothing changed but that key's line.
#include "platform/profile/ProfileDocument.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// The part of before that after does not share at either end.
std::string_view ChangedPart(std::string_view before, std::string_view after)
{
    const std::size_t limit = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < limit && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < limit - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return before.substr(prefix, before.size() - prefix - suffix);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const std::string section = provider.ConsumeRandomLengthString(16);
    const std::string key = provider.ConsumeRandomLengthString(16);
    const std::string value = provider.ConsumeRandomLengthString(32);
    const std::string text = provider.ConsumeRemainingBytesAsString();

    platform::ProfileDocument document = platform::ProfileDocument::Parse(text);
    Check(document.Text() == text);
    for (const std::string& name : document.Keys(section))
        Check(document.Value(section, name).has_value());

    if (!document.SetValue(section, key, value)) {
        Check(document.Text() == text);
        return 0;
    }
    const std::string written = document.Text();
    // Every line but the one that holds the key keeps its bytes: whatever changed
    // lies within one line.
    Check(ChangedPart(text, written).find('\n') == std::string_view::npos);
    Check(platform::ProfileDocument::Parse(written).Value(section, key) == value);
    return 0;
}
