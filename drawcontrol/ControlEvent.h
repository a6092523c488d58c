#pragma once

#include <cstdint>
#include <vector>

namespace drawcontrol {

enum class ControlEventKind {
    MouseDown,
    MouseUp,
    MouseMove,
    Click,
    DblClick,
    HitObject,
    OnHotSpot,
};

// The bits of the EventMask property: an event fires only while its bit is set.
// -1 sets every bit.
enum class EventMaskBit : std::int32_t {
    MouseDown = 0x01,
    MouseUp = 0x02,
    MouseMove = 0x04,
    Click = 0x08,
    DblClick = 0x10,
    HitObject = 0x20,
    OnHotSpot = 0x40,
};

inline constexpr std::int32_t MaskBit(EventMaskBit bit)
{
    return static_cast<std::int32_t>(bit);
}

// Every event but the mouse moves, which come by the hundred and are wanted only
// by a program that asks for them.
inline constexpr std::int32_t DefaultEventMask = MaskBit(EventMaskBit::MouseDown) | MaskBit(EventMaskBit::MouseUp)
    | MaskBit(EventMaskBit::Click) | MaskBit(EventMaskBit::DblClick) | MaskBit(EventMaskBit::HitObject)
    | MaskBit(EventMaskBit::OnHotSpot);

inline constexpr EventMaskBit MaskBitOf(ControlEventKind kind)
{
    switch (kind) {
    case ControlEventKind::MouseDown: return EventMaskBit::MouseDown;
    case ControlEventKind::MouseUp: return EventMaskBit::MouseUp;
    case ControlEventKind::MouseMove: return EventMaskBit::MouseMove;
    case ControlEventKind::Click: return EventMaskBit::Click;
    case ControlEventKind::DblClick: return EventMaskBit::DblClick;
    case ControlEventKind::HitObject: return EventMaskBit::HitObject;
    case ControlEventKind::OnHotSpot: return EventMaskBit::OnHotSpot;
    }
    return EventMaskBit::MouseMove;
}

// The mouse buttons and shift keys of the mouse events' first two parameters,
// as the automation standard numbers them; both are bit sets.
namespace mouse {
inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 2;
inline constexpr int MiddleButton = 4;
inline constexpr int ShiftKey = 1;
inline constexpr int ControlKey = 2;
inline constexpr int AltKey = 4;
}  // namespace mouse

struct ControlEvent {
    ControlEventKind kind;
    std::vector<std::int32_t> params;
    friend bool operator==(const ControlEvent&, const ControlEvent&) = default;
};

}  // namespace drawcontrol
