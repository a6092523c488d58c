#pragma once

// Key codes, as EVENT::AlertKey reports them and Alert registers them: the key in
// the low byte (a letter or digit as its upper-case character, the other keys as
// the values below) plus one bit for each modifier held down.
namespace platform {

inline constexpr int ShiftBit = 0x100;
inline constexpr int CtrlBit = 0x200;
inline constexpr int AltBit = 0x400;

inline constexpr int BSKey = 0x08;
inline constexpr int TabKey = 0x09;
inline constexpr int EnterKey = 0x0D;
inline constexpr int EscKey = 0x1B;
inline constexpr int SpaceKey = 0x20;
inline constexpr int PgUpKey = 0x21;
inline constexpr int PgDnKey = 0x22;
inline constexpr int EndKey = 0x23;
inline constexpr int HomeKey = 0x24;
inline constexpr int LeftKey = 0x25;
inline constexpr int UpKey = 0x26;
inline constexpr int RightKey = 0x27;
inline constexpr int DownKey = 0x28;
inline constexpr int InsertKey = 0x2D;
inline constexpr int DeleteKey = 0x2E;
inline constexpr int F1Key = 0x70;   // F2Key .. F12Key follow in order

inline constexpr int CtrlH = CtrlBit | 'H';

}  // namespace platform
