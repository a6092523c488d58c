#include "platform/ole/OleHost.h"
#include "platform/ole/OleObject.h"
#include "platform/qt/NativeWindowQt.h"
#include "platform/qt/WindowLibrary.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A control with a window of its own, put into the surface the site gives it, as
// the drawing control does.
class WidgetControl final : public platform::OleObject {
public:
    ~WidgetControl() override { delete m_widget.data(); }
    const std::vector<platform::OleMember>& Members() const override { return m_members; }
    void Attach(platform::OleSite& site) override
    {
        QWidget* surface = platform::AsWidget(site.Surface());
        m_widget = new QWidget(surface);
        surface->layout()->addWidget(m_widget);
    }
    QPointer<QWidget> m_widget;

private:
    std::vector<platform::OleMember> m_members;
};

TEST(OleSurface, ControlLivesInItsControlsAreaUntilTheWindowCloses)
{
    // The test needs no screen; a platform named from outside still wins.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::WindowLibrarySetUp();
    WidgetControl* control = nullptr;
    platform::RegisterControlClass("Tests.WidgetControl.1", [&control] {
        auto made = std::make_unique<WidgetControl>();
        control = made.get();
        return made;
    });
    platform::OleRegisterControlKind();
    platform::Window* window = platform::WindowResourceLoad("Vellamore$OleTests", "TESTWINDOW");
    platform::OpenWindow(*window, nullptr);

    ASSERT_TRUE(platform::OleCreate(*window, 3, "Tests.WidgetControl.1"));
    ASSERT_NE(control, nullptr);
    const QPointer<QWidget> widget = control->m_widget;
    ASSERT_FALSE(widget.isNull());
    QWidget* surface = platform::AsWidget(platform::ControlSurface(*window, 3));
    EXPECT_EQ(widget->parentWidget(), surface);
    EXPECT_NE(surface->window(), surface);

    // Closing the window destroys the control, and the control its own window.
    platform::WindowFree(window);
    EXPECT_TRUE(widget.isNull());

    platform::UnregisterControlClass("Tests.WidgetControl.1");
    platform::WindowLibraryTearDown();
}

}  // namespace
