#pragma once

#include "drawcontrol/ControlEvent.h"
#include "drawcontrol/DrawView.h"
#include "drawcontrol/DrawingController.h"
#include "drawcontrol/EventSink.h"
#include "drawcontrol/TextMeasurer.h"
#include "platform/ole/OleObject.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string_view>
#include <vector>

namespace drawcontrol {

inline constexpr std::string_view MDrawProgId = "MDRAW.MDrawCtrl.3";

// The dispatch ids of the control's own members and events; the mouse events use
// the automation standard's stock ids (platform::DISPID).
namespace DispatchId {
inline constexpr std::int32_t Current = 1;
inline constexpr std::int32_t EventMask = 2;
inline constexpr std::int32_t HotSpots = 3;
inline constexpr std::int32_t FontBold = 4;
inline constexpr std::int32_t FontSize = 5;
inline constexpr std::int32_t TextColor = 6;
inline constexpr std::int32_t Text = 7;
inline constexpr std::int32_t ObjTags = 8;
inline constexpr std::int32_t ObjShadowOfsX = 9;
inline constexpr std::int32_t ObjShadowOfsY = 10;
inline constexpr std::int32_t LoadPicture = 20;
inline constexpr std::int32_t AddObject = 21;
inline constexpr std::int32_t MoveObjects = 22;
inline constexpr std::int32_t OnHotSpot = 101;
inline constexpr std::int32_t HitObject = 102;
}  // namespace DispatchId

// The drawing control as an automation object: a table of its properties and
// methods over the DrawingController, its events fired through the site, and
// its widget in the site's area.
class MDrawControl final : public platform::OleObject, private EventSink {
public:
    // measurer: how texts are measured (the Qt fonts' measurer in the program);
    // errors: where failed loads are reported.
    MDrawControl(std::unique_ptr<TextMeasurer> measurer, std::ostream& errors);
    ~MDrawControl() override;
    MDrawControl(const MDrawControl&) = delete;
    MDrawControl& operator=(const MDrawControl&) = delete;

    const std::vector<platform::OleMember>& Members() const override { return m_members; }
    // Shows the drawing in the site's area, when the site has one.
    void Attach(platform::OleSite& site) override;

    DrawingController& Controller() { return m_controller; }

private:
    void Fire(const ControlEvent& event) override;
    std::vector<platform::OleMember> BuildMembers();

    std::unique_ptr<TextMeasurer> m_measurer;
    DrawingController m_controller;
    platform::OleSite* m_site = nullptr;
    // Declared after the controller, so that the widget, which paints the
    // controller's drawing, goes first.
    std::unique_ptr<DrawView> m_view;
    std::vector<platform::OleMember> m_members;
};

// The factory the program registers under MDrawProgId.
std::unique_ptr<platform::OleObject> CreateMDrawControl();

}  // namespace drawcontrol
