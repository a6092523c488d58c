/*
 * Answers two desktop-setting actions from an ini file in the user's configuration folder.
 * SystemParametersInfoA picks the action: the get reads the stored text and parses it, the set
 * makes the folder and updates the one key. Each call builds its ProfileFile anew, and no state is
 * kept here between calls. Every failure on the way, whatever its cause, comes out as 0.
 */
#include "platform/sysparams/SystemParameters.h"

#include "platform/profile/ProfileFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

namespace {

constexpr int Failed = 0;
constexpr int Succeeded = 1;

constexpr std::string_view DesktopSection = "Desktop";
constexpr std::string_view DragFullWindowsKey = "DragFullWindows";
constexpr std::int32_t DragFullWindowsDefault = 1;
constexpr const char* ProfileFileName = "system-parameters.ini";
constexpr mode_t ConfigFolderMode = 0700;

// An empty variable counts as unset: with XDG_CONFIG_HOME empty and HOME set to /home/u the result
// is /home/u/.config. With neither set there is no folder, and both actions fail.
std::optional<std::filesystem::path> ConfigFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && *config != '\0')
        return std::filesystem::path(config);
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".config";
    return std::nullopt;
}

std::optional<ProfileFile> DesktopProfile()
{
    const auto folder = ConfigFolder();
    if (!folder)
        return std::nullopt;
    return ProfileFile((*folder / ProfileFileName).string());
}

// Makes the folder and the missing folders above it, private to the user as
// configuration folders are.
bool MakeFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    // Parents come first, since mkdir makes one level only: for a/b/c with just a present, b is
    // made before c. The comparison with the parent ends the recursion at the root, which is its
    // own parent.
    if (folder.has_parent_path() && folder.parent_path() != folder && !MakeFolder(folder.parent_path()))
        return false;
    // EEXIST counts as success because another process may have made the folder since the check
    // above.
    return ::mkdir(folder.c_str(), ConfigFolderMode) == 0 || errno == EEXIST;
}

std::optional<std::int32_t> WholeNumber(std::string_view text)
{
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character that does not fit, so the end check is what refuses
    // "12x". "-1" passes, while " 1", "+1" and 2147483648 fail.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return number;
}

int DragFullWindows(void* pvParam)
{
    const auto profile = DesktopProfile();
    if (!profile || pvParam == nullptr)
        return Failed;
    const ProfileRead read = profile->Read();
    if (read.error)
        return Failed;
    std::int32_t setting = DragFullWindowsDefault;
    if (const auto text = read.document.Value(DesktopSection, DragFullWindowsKey)) {
        const auto number = WholeNumber(*text);
        if (!number)
            return Failed;
        setting = *number;
    }
    // Written only after every check has passed, so a failed call leaves the caller's value as it
    // was; memcpy also asks no alignment of pvParam.
    std::memcpy(pvParam, &setting, sizeof setting);
    return Succeeded;
}

int SetDragFullWindows(unsigned uiParam, unsigned fWinIni)
{
    if ((fWinIni & SPIF_UPDATEINIFILE) == 0)
        return Failed;
    const auto profile = DesktopProfile();
    if (!profile || !MakeFolder(profile->Path().parent_path()))
        return Failed;
    // No program on this system listens for a settings-change broadcast, so
    // SPIF_SENDCHANGE asks for nothing beyond the write.
    const std::string_view value = uiParam != 0 ? "1" : "0";
    const std::error_code error = profile->Update(
        [value](ProfileDocument& document) { return document.SetValue(DesktopSection, DragFullWindowsKey, value); });
    return error ? Failed : Succeeded;
}

}  // namespace

int SystemParametersInfoA(unsigned uiAction, unsigned uiParam, void* pvParam, unsigned fWinIni)
{
    switch (uiAction) {
    case SPI_GETDRAGFULLWINDOWS:
        return DragFullWindows(pvParam);
    case SPI_SETDRAGFULLWINDOWS:
        return SetDragFullWindows(uiParam, fWinIni);
    default:
        return Failed;
    }
}

}  // namespace platform
