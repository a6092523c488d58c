// A program built without its window structures cannot open its window: it
// reports that on standard error and in a message box, and ends with exit code 2.
#include "VellamoreTest.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

using MissingWindowStructure = VellamoreTest;

TEST_F(MissingWindowStructure, EndsWithExitCodeTwoAndAReportOnStandardError)
{
    const Copy program = Start(1, VELLAMORE_WITHOUT_WINDOW);

    // The report also shows in a message box that waits for OK; Return answers it.
    std::optional<int> code;
    bool answered = false;
    Poll(
        [&] {
            code = program.process->Wait(0ms);
            if (code || answered)
                return code.has_value();
            for (WindowId window : Display().Clients())
                if (Display().Pid(window) == program.process->pid() && Display().IsShown(window)) {
                    Focus(Display(), window);
                    Display().Key("Return");
                    answered = true;
                }
            return false;
        },
        StartTimeout);
    ASSERT_TRUE(code.has_value()) << "the program did not end; "
                                  << Keep(Display().Screenshot(Display().Screen()), "screen");
    EXPECT_EQ(*code, 2);

    const std::string report = program.process->StandardError();
    EXPECT_NE(report.find("P1$WINDOW"), std::string::npos)
        << "the report names the missing window structure; standard error holds:\n" << report;
    EXPECT_FALSE(std::filesystem::exists(program.directory / "Vellamore.INI"))
        << "the settings file is written only on the normal way out";
}

}  // namespace
}  // namespace e2e
