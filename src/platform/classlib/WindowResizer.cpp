#include "platform/classlib/WindowResizer.h"

#include "platform/window/Event.h"

#include <cassert>
#include <cstdint>

namespace platform {

namespace {

bool IsMenuKind(ControlKind kind)
{
    return kind == ControlKind::MenuBar || kind == ControlKind::Menu || kind == ControlKind::MenuItem;
}

bool Holds(const Rect& area, int x, int y)
{
    return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

std::int64_t Area(const Rect& r)
{
    return std::int64_t{r.width} * r.height;
}

// value * now / atOpen to the nearest whole unit, halves away from zero. atOpen is
// never 0: a control only scales when the window had an area at Init.
int Scale(int value, int now, int atOpen)
{
    const std::int64_t product = std::int64_t{value} * now;
    const std::int64_t half = atOpen / 2;
    const std::int64_t scaled = product >= 0 ? (product + half) / atOpen : -((-product + half) / atOpen);
    return static_cast<int>(scaled);
}

}  // namespace

void WindowResizer::Init(std::uint8_t strategy, bool setMinSize, bool setMaxSize)
{
    assert(!setMinSize && !setMaxSize && "the window runtime keeps no size limits");
    static_cast<void>(setMinSize);
    static_cast<void>(setMaxSize);

    Release();
    m_window = CurrentWindow();
    if (m_window == nullptr)
        return;

    SetImmediate(*m_window, true);
    m_openSize = ClientSize(*m_window);
    m_lastSize = m_openSize;

    // Scaling divides by the size at open, so a window that opened without an area
    // leaves every control where it is.
    const bool scalable = m_openSize.width > 0 && m_openSize.height > 0;
    for (const Control& control : Controls(*m_window)) {
        // A control without a number cannot be moved, and menus have no place in
        // the client area.
        if (control.number == 0 || IsMenuKind(control.kind))
            continue;
        const std::optional<Rect> position = ControlPosition(*m_window, control.number);
        if (!position)
            continue;
        const bool proportional = strategy == ProportionalStrategy && control.kind == ControlKind::Ole && scalable;
        m_controls.push_back({control.number, *position, proportional ? Follow::Proportional : Follow::Fixed, 0});
    }
}

void WindowResizer::AssignParents()
{
    // A control only follows a larger one, or one of the same size earlier in window
    // order, so no two controls can follow each other.
    for (ManagedControl& control : m_controls) {
        const ManagedControl* best = nullptr;
        for (const ManagedControl& candidate : m_controls) {
            if (&candidate == &control || !Holds(candidate.atOpen, control.atOpen.x, control.atOpen.y))
                continue;
            const std::int64_t area = Area(candidate.atOpen);
            const std::int64_t own = Area(control.atOpen);
            if (area < own || (area == own && &candidate > &control))
                continue;
            if (best == nullptr || area < Area(best->atOpen))
                best = &candidate;
        }
        control.parent = best != nullptr ? best->number : 0;
    }
}

void WindowResizer::OnEvent(int event)
{
    switch (event) {
    case EVENT::DoResize:
    case EVENT::Restored:
    case EVENT::Maximized:
    case EVENT::GainFocus:
        Pass();
        break;
    default:
        break;
    }
}

void WindowResizer::Pass()
{
    if (m_window == nullptr || !IsOpen(*m_window))
        return;
    const Size now = ClientSize(*m_window);
    if (now == m_lastSize)
        return;
    m_lastSize = now;

    // Scaling is exact at a factor of 1, so at the size at open every control goes
    // back exactly where it opened, as large as it opened.
    std::vector<ControlMove> moves;
    moves.reserve(m_controls.size());
    for (const ManagedControl& control : m_controls) {
        if (control.follow != Follow::Proportional)
            continue;
        const Rect& r = control.atOpen;
        moves.push_back({control.number,
                         {Scale(r.x, now.width, m_openSize.width), Scale(r.y, now.height, m_openSize.height),
                          Scale(r.width, now.width, m_openSize.width),
                          Scale(r.height, now.height, m_openSize.height)}});
    }
    if (!moves.empty())
        SetControlPositions(*m_window, moves);
}

void WindowResizer::Release()
{
    // Swapping with an empty vector gives the memory back, which clear() need not.
    std::vector<ManagedControl>().swap(m_controls);
    m_window = nullptr;
}

}  // namespace platform
