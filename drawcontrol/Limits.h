#pragma once

#include <cstddef>

// The bounds of what a drawing may hold. The file reader refuses anything beyond
// them before it allocates, and the control's properties and methods refuse
// values that would take an object past them, so a drawing that loads can always
// be written back and read again.
namespace drawcontrol::limits {

inline constexpr std::size_t MaxFileBytes = 1024 * 1024;
inline constexpr int MaxObjects = 10000;
// Texts are counted in bytes of their UTF-8 form.
inline constexpr std::size_t MaxTextBytes = 4096;
inline constexpr std::size_t MaxTagKeyBytes = 64;
inline constexpr std::size_t MaxTagValueBytes = 1024;
inline constexpr int MaxTagsPerObject = 64;
inline constexpr std::size_t MaxFontFamilyBytes = 64;
// Left and top of a box lie within plus or minus MaxCoordinate; its width and
// height within 0 and MaxExtent.
inline constexpr int MaxCoordinate = 100000;
inline constexpr int MaxExtent = 100000;
inline constexpr int MaxCornerRadius = 100000;
inline constexpr int MaxLineWidth = 100;
inline constexpr int MinFontPoints = 1;
inline constexpr int MaxFontPoints = 400;
inline constexpr int MaxShadowOffset = 1000;

}  // namespace drawcontrol::limits
