#pragma once

namespace platform {

inline constexpr unsigned SPI_SETDRAGFULLWINDOWS = 37;
inline constexpr unsigned SPI_GETDRAGFULLWINDOWS = 38;

inline constexpr unsigned SPIF_UPDATEINIFILE = 1;
inline constexpr unsigned SPIF_SENDCHANGE = 2;

// The desktop's system-wide settings, kept in the user's profile file
// ${XDG_CONFIG_HOME:-$HOME/.config}/system-parameters.ini. Nonzero on success, 0 on
// failure; an action other than these fails.
//
// SPI_GETDRAGFULLWINDOWS: pvParam points to a 32-bit int that receives the
// full-window dragging setting of section [Desktop], key DragFullWindows: 1 on, 0
// off, any other whole number as it stands. A missing file, section or key is the
// desktop's default, on. An unreadable file, or a value that is not a whole number,
// fails and leaves *pvParam alone.
//
// SPI_SETDRAGFULLWINDOWS: uiParam 0 switches it off, any other value on. The
// desktop's setting is its profile file alone, with no copy for the session that a
// change could go to without it, so the call fails unless fWinIni holds
// SPIF_UPDATEINIFILE. The file is then rewritten with its other contents kept and
// the folder made when it is missing.
int SystemParametersInfoA(unsigned uiAction, unsigned uiParam, void* pvParam, unsigned fWinIni);

}  // namespace platform
