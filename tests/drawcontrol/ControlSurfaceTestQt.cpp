/*
 * Checks how the drawing control's view lives in a control area: it fills the area, follows its
 * size, and either of the two may be destroyed first. Each test attaches a control from
 * CreateMDrawControl to an AreaSite, which stands in for the window runtime, and looks for the
 * view among the area's child widgets.
 */
#include "drawcontrol/DrawWidgetQt.h"
#include "drawcontrol/MDrawControl.h"
#include "platform/qt/NativeWindowQt.h"

#include "TestApplicationQt.h"

#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace drawcontrol {
namespace {

// A control area as the window runtime makes it: a widget with a layout without
// margins.
class AreaSite final : public platform::OleSite {
public:
    AreaSite()
    {
        area = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(area.get());
        layout->setContentsMargins(0, 0, 0, 0);
        area->resize(540, 460);
    }
    platform::NativeWindow* Surface() override { return platform::AsNativeWindow(area.get()); }
    void FireEvent(std::int32_t, std::string_view, std::vector<platform::Variant>&) override {}

    std::unique_ptr<QWidget> area;
};

DrawWidgetQt* ViewIn(QWidget& area)
{
    const auto views = area.findChildren<DrawWidgetQt*>();
    // Null for several views as well as for none, so a duplicate fails the test too.
    return views.size() == 1 ? views.front() : nullptr;
}

TEST(ControlSurfaceTest, ViewFillsTheAreaAndFollowsItsSize)
{
    // Qt needs its application object before the first QWidget, which AreaSite makes.
    testing::EnsureApplication();
    AreaSite site;
    const std::unique_ptr<platform::OleObject> control = CreateMDrawControl();
    control->Attach(site);

    DrawWidgetQt* view = ViewIn(*site.area);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(site.area->layout()->indexOf(view), 0);
    site.area->show();
    site.area->resize(600, 300);
    // Applies the layout at once, so the geometry can be compared without running an event loop.
    site.area->layout()->activate();
    EXPECT_EQ(view->geometry(), site.area->rect());
}

TEST(ControlSurfaceTest, AreaMayGoBeforeTheControlOrAfterIt)
{
    testing::EnsureApplication();
    {
        AreaSite site;
        const std::unique_ptr<platform::OleObject> control = CreateMDrawControl();
        control->Attach(site);
        // A QWidget deletes its children, so the view goes with the area while the control lives
        // on.
        site.area.reset();
        // The control still takes calls; its repaints reach nothing.
        std::vector<platform::Variant> args{10, 0, 0, 50, 50};
        for (const platform::OleMember& member : control->Members()) {
            if (member.name == "AddObject") {
                EXPECT_TRUE(member.invoke(args).ok());
            }
        }
    }
    {
        AreaSite site;
        std::unique_ptr<platform::OleObject> control = CreateMDrawControl();
        control->Attach(site);
        control.reset();
        EXPECT_EQ(ViewIn(*site.area), nullptr) << "the control takes its view with it";
    }
}

}  // namespace
}  // namespace drawcontrol
