// The window procedure Main with its controller's set-up and shutdown, run whole
// against a recording drawing control that closes the window once the set-up
// has made its last call.
#include "ChildProcess.h"
#include "RecordingDrawControl.h"
#include "drawcontrol/MDrawControl.h"
#include "Vella001.h"
#include "Vellamore.h"
#include "platform/ole/OleHost.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using ::testing::ElementsAre;

namespace {

struct Box {
    std::string text;
    std::string caption;
};

class MainWindowRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        TextObject = HotObject = ShadowOfsX = ShadowOfsY = 0;
        ::WindowThread = 0;
        SetMessageBoxHandler([this](std::string_view text, std::string_view caption, MessageIcon) {
            m_boxes.push_back({std::string(text), std::string(caption)});
            // The set-up goes on once the box is closed; the window then closes.
            if (Window* window = CurrentWindow())
                RequestClose(*window);
        });
    }

    void TearDown() override
    {
        SetMessageBoxHandler(nullptr);
        UnregisterControlClass("MDRAW.MDrawCtrl.3");
    }

    void InstallRecordingControl()
    {
        RegisterControlClass("MDRAW.MDrawCtrl.3", [this] {
            auto control = std::make_unique<RecordingDrawControl>();
            control->onCall = [this](const std::string& call) {
                m_calls.push_back(call);
                m_requestCodeDuringWindow = ThreadInstance(RequestCode);
                m_responseCodeDuringWindow = ThreadInstance(ResponseCode);
                // Reading Current into TextObject is the set-up's last call.
                if (call == "Current?" && !m_closeRequested) {
                    m_closeRequested = true;
                    RequestClose(*CurrentWindow());
                }
            };
            return control;
        });
    }

    std::vector<Box> m_boxes;
    std::vector<std::string> m_calls;
    bool m_closeRequested = false;
    int m_requestCodeDuringWindow = -1;
    int m_responseCodeDuringWindow = -1;
};

TEST_F(MainWindowRun, SetsUpTheDrawingInOrderAndEndsWithResponseTwo)
{
    InstallRecordingControl();
    ThreadInstance(RequestCode) = 4;
    ThreadInstance(ResponseCode) = 9;

    Main();

    // The control went with the window; what it was told stays in m_calls.
    EXPECT_THAT(m_calls,
        ElementsAre("EventMask=-1", "LoadPicture(Vellamore.mdp,0,0)", "HotSpots=1", "AddObject(10,50,50,50,50)",
            "FontBold=1", "FontSize=18", "TextColor=0", "Text=The  button last clicked:", "Current?"));
    EXPECT_EQ(TextObject, 1);
    EXPECT_EQ(ShadowOfsX, 10);
    EXPECT_EQ(ShadowOfsY, 10);
    EXPECT_EQ(::WindowThread, 1);
    EXPECT_EQ(m_requestCodeDuringWindow, 0);
    EXPECT_EQ(m_responseCodeDuringWindow, 0);
    EXPECT_EQ(ThreadInstance(ResponseCode), 2);
    EXPECT_EQ(ThreadInstance(RequestCode), 0);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(MainWindowRun, WithoutTheDrawingControlReportsOnceAndStillRunsTheWindow)
{
    UnregisterControlClass("MDRAW.MDrawCtrl.3");
    Main();

    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "Error");
    EXPECT_EQ(m_boxes[0].text, "MetaDraw control not found! Check your MetaDraw installation");
    EXPECT_EQ(TextObject, 0);
    EXPECT_EQ(ShadowOfsX, 10);
    EXPECT_EQ(ShadowOfsY, 10);
    EXPECT_EQ(ThreadInstance(ResponseCode), 2);
}

TEST_F(MainWindowRun, WithoutTheDrawingFileTheSetUpGoesOnAndMakesTheTextObject)
{
    RegisterControlClass("MDRAW.MDrawCtrl.3", drawcontrol::CreateMDrawControl);
    testsupport::TemporaryDirectory empty;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(empty.path());
    // The polite end from outside, asked for before the window exists, closes it
    // as soon as it has opened.
    std::raise(SIGTERM);
    ::testing::internal::CaptureStderr();

    Main();

    const std::string errors = ::testing::internal::GetCapturedStderr();
    std::filesystem::current_path(before);
    EXPECT_NE(errors.find("Vellamore.mdp"), std::string::npos) << "the control says which file it could not load";
    EXPECT_EQ(TextObject, 1) << "the text object is the only object of the empty drawing";
    EXPECT_EQ(ShadowOfsX, 10);
    EXPECT_EQ(ThreadInstance(ResponseCode), 2);
    EXPECT_TRUE(m_boxes.empty());
}

}  // namespace
