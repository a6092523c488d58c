#pragma once

#include "platform/profile/ProfileDocument.h"

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace platform {

struct ProfileRead {
    ProfileDocument document;  // empty when the file is missing or could not be read
    std::error_code error;     // set when the file is there but could not be read
};

// A profile file on disk. A relative name is taken against the current directory
// at each read and write.
//
// A write never leaves the file half-written, whatever happens while it runs: the
// new text goes to a temporary file beside it, reaches the disk, and is then renamed
// into place, keeping the file's permissions. A file that exists but that we may not
// write is never replaced. A file reached through a symbolic link is written where
// the link points, so the link stays.
class ProfileFile {
public:
    // Backslashes in name are separators, as in Windows names (".\\Vellamore.INI").
    explicit ProfileFile(std::string_view name);

    const std::filesystem::path& Path() const { return m_path; }

    ProfileRead Read() const;
    [[nodiscard]] std::error_code Write(const ProfileDocument& document) const;

    // Reads the file, lets change edit the text and writes it back, holding the
    // file's lock throughout so that an update of another process cannot come in
    // between and be lost. Nothing is written when the file cannot be read (that
    // would lose what it holds) or when change gives false.
    [[nodiscard]] std::error_code Update(const std::function<bool(ProfileDocument&)>& change) const;

private:
    std::filesystem::path m_path;
};

}  // namespace platform
