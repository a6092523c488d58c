#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class Window;

// The binding of the drawing control: one object per control, with one operation
// per property and method of the control. It is constant-initialised and holds no
// resource, so a static DrawControl needs no construction and no destruction.
class DrawControl {
public:
    constexpr DrawControl() = default;

    // Binds to the control and creates the drawing control there. When it cannot be
    // created, shows "MetaDraw control not found! Check your MetaDraw installation"
    // (caption "Error"); the control stays empty, later writes reach nothing,
    // reads give 0 and none of them raises a further box.
    void Init(Window& window, int controlNumber);

    std::int32_t Current();
    void SetCurrent(std::int32_t object);
    void SetEventMask(std::int32_t mask);
    void SetHotSpots(std::int32_t on);
    void SetFontBold(std::int32_t on);
    void SetFontSize(std::int32_t points);
    void SetTextColor(std::int32_t color);
    // Returns the text written, as the property put gives it back.
    std::string SetText(std::string_view text);
    std::string ObjTags(std::string_view key);
    void SetObjShadowOfsX(std::int32_t offset);
    void SetObjShadowOfsY(std::int32_t offset);

    std::int32_t LoadPicture(std::string_view file, std::int32_t a, std::int32_t b);
    void AddObject(std::int32_t type, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
    // dx and dy go by reference as copies: the caller's values never change.
    std::int32_t MoveObjects(std::int32_t dx, std::int32_t dy, std::int32_t flags);

private:
    Window* m_window = nullptr;
    int m_control = 0;
};

}  // namespace platform
