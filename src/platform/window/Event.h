#pragma once

// The window runtime's event numbers. Events up to 1022 are the platform's own;
// numbers from 1023 up are user events, which the event queue never merges.
namespace platform::EVENT {

inline constexpr int Accepted = 0x01;
inline constexpr int NewSelection = 0x02;
inline constexpr int Rejected = 0x03;
inline constexpr int Selected = 0x101;
inline constexpr int CloseWindow = 0x201;
inline constexpr int CloseDown = 0x202;
inline constexpr int OpenWindow = 0x203;
inline constexpr int LoseFocus = 0x205;
inline constexpr int GainFocus = 0x206;
inline constexpr int AlertKey = 0x20A;
inline constexpr int Moved = 0x220;
inline constexpr int Sized = 0x221;
inline constexpr int Restored = 0x222;
inline constexpr int Maximized = 0x223;
inline constexpr int Iconized = 0x224;

inline constexpr int FirstUser = 1023;
// Posted by the window controller's dispatcher on every EVENT::Sized: the resizer's cue.
inline constexpr int DoResize = 1023;

}  // namespace platform::EVENT
