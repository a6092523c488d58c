#pragma once

#include "platform/profile/ProfileFile.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One entry of a settings file's list: the three fields of a "Sectors_<n>" key.
struct SettingsSector {
    std::string FAMILY;
    std::string ITEM;
    std::string TYPE;
};

// The storage kinds of SettingsFile::Open.
inline constexpr int NamedProfileFile = 0;

// The class library's settings-file manager. Open reads the list of entries from
// the section "__Dont_Touch_Me__" of a profile file: "Sectors" holds their number,
// "Sectors_1", "Sectors_2", ... each entry's fields joined by ",". Close writes the
// list back and drops it. A file that cannot be read gives no entries; a write that
// fails leaves the file as it was and is not reported.
class SettingsFile {
public:
    SettingsFile() = default;
    // Frees the lock; writes nothing.
    ~SettingsFile() = default;
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // Kind NamedProfileFile, the only one, keeps fileName and reads the list from
    // that file; it takes no extra data. False for any other kind, which opens
    // nothing.
    bool Open(std::string_view fileName, int NVTYPE, int EXTRADATA);
    // Writes "Sectors" and the entries into the file that Open named, touching no
    // other key, and drops the list. Nothing happens when no file is open.
    void Close();

    std::vector<SettingsSector> SECTORS;
    std::mutex CRITSECT;

private:
    std::optional<ProfileFile> m_file;
};

}  // namespace platform
