/*
 * Runs WindowLibraryCanStart against a table of environments and checks both its answer and the
 * reason it gives. A case fixes all three variables together, so the machine's own display
 * settings cannot leak into the result. The fixture saves them on construction, the test body
 * overwrites them and the destructor puts them back, since the environment is shared by the whole
 * process.
 */
#include "platform/qt/WindowLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace platform {
namespace {

// An empty optional means unset, which is kept apart from set to an empty string. The braced
// initializers below depend on this member order.
struct Environment {
    std::optional<std::string> platform;
    std::optional<std::string> display;
    std::optional<std::string> wayland;
};

struct StartCase {
    const char* name;
    Environment environment;
    bool canStart;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

void Set(const char* variable, const std::optional<std::string>& value)
{
    // The 1 lets setenv replace a value that is already there.
    if (value)
        setenv(variable, value->c_str(), 1);
    else
        unsetenv(variable);
}

std::optional<std::string> Get(const char* variable)
{
    // The pointer may go stale at the next setenv, so the text is copied at once.
    const char* value = std::getenv(variable);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

class WindowLibraryStart : public ::testing::TestWithParam<StartCase> {
protected:
    WindowLibraryStart() : m_saved{Get("QT_QPA_PLATFORM"), Get("DISPLAY"), Get("WAYLAND_DISPLAY")} {}
    ~WindowLibraryStart() override { Apply(m_saved); }

    static void Apply(const Environment& environment)
    {
        Set("QT_QPA_PLATFORM", environment.platform);
        Set("DISPLAY", environment.display);
        Set("WAYLAND_DISPLAY", environment.wayland);
    }

private:
    Environment m_saved;
};

TEST_P(WindowLibraryStart, NeedsADisplayUnlessThePlatformNeedsNone)
{
    const StartCase& c = GetParam();
    Apply(c.environment);
    std::string reason;
    EXPECT_EQ(WindowLibraryCanStart(reason), c.canStart);
    // A refusal must name both the cause and a way out; a success must leave the reason untouched.
    if (c.canStart) {
        EXPECT_TRUE(reason.empty());
    } else {
        EXPECT_NE(reason.find("no display"), std::string::npos) << reason;
        EXPECT_NE(reason.find("QT_QPA_PLATFORM=offscreen"), std::string::npos) << reason;
    }
}

// A named platform decides which variable counts: xcb is refused with only WAYLAND_DISPLAY set,
// wayland with only DISPLAY. In a list one usable entry is enough, so "wayland;xcb" starts on
// DISPLAY alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowLibraryStart,
    ::testing::Values(StartCase{"Nothing", {std::nullopt, std::nullopt, std::nullopt}, false},
                      StartCase{"EmptyDisplay", {std::nullopt, "", std::nullopt}, false},
                      StartCase{"X11OnAnotherMachine", {std::nullopt, "otherhost:0", std::nullopt}, true},
                      StartCase{"X11WithoutAServer", {std::nullopt, ":4242", std::nullopt}, false},
                      StartCase{"Wayland", {std::nullopt, std::nullopt, "wayland-0"}, true},
                      StartCase{"Offscreen", {"offscreen", std::nullopt, std::nullopt}, true},
                      StartCase{"MinimalWithOptions", {"minimal:enable_fonts", std::nullopt, std::nullopt}, true},
                      StartCase{"XcbWithoutDisplay", {"xcb", std::nullopt, "wayland-0"}, false},
                      StartCase{"XcbWithDisplay", {"xcb", ":1", std::nullopt}, true},
                      StartCase{"WaylandWithoutDisplay", {"wayland", ":0", std::nullopt}, false},
                      StartCase{"FallbackList", {"wayland;xcb", ":0", std::nullopt}, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace platform
