// The program's window as the window manager sees it: its title, its place on
// the screen, and which of the frame's actions it allows.
#include "VellamoreTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace e2e {
namespace {

using Window = VellamoreTest;

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return "[" + text + "]";
}

TEST_F(Window, OpensCentredInTheWorkAreaWithItsTitle)
{
    const Copy program = StartWithWindow();
    EXPECT_EQ(Display().Title(program.window), WindowTitle);

    // Whether the program centres its frame or its client area, the two differ by
    // the frame's extents; either counts, within a few pixels.
    const Rect work = Display().WorkArea();
    const Rect frame = Display().Frame(program.window);
    const Rect client = Display().ClientArea(program.window);
    auto offCentre = [&](const Rect& r) {
        return std::max(std::abs(2 * r.x + r.width - (2 * work.x + work.width)),
                   std::abs(2 * r.y + r.height - (2 * work.y + work.height)))
            / 2;
    };
    constexpr int Tolerance = 3;
    EXPECT_TRUE(offCentre(frame) <= Tolerance || offCentre(client) <= Tolerance)
        << "work area " << Describe(work) << ", frame " << Describe(frame) << " (" << offCentre(frame)
        << " px off centre), client area " << Describe(client) << " (" << offCentre(client) << " px off centre); "
        << Keep(Display().Screenshot(Display().Screen()), "screen");
}

// The window asks for its functions and buttons through the Motif hints, which
// toolkits and window managers share. openbox reflects neither a missing minimise
// function nor a missing minimise button (it keeps both whatever the hints say),
// so the hints are what the program can be held to.
struct MotifHints {
    static constexpr unsigned long FunctionsGiven = 1;
    static constexpr unsigned long DecorationsGiven = 2;
    static constexpr unsigned long AllFunctions = 1;
    static constexpr unsigned long MinimiseFunction = 8;
    static constexpr unsigned long MaximiseFunction = 16;
    static constexpr unsigned long CloseFunction = 32;
    static constexpr unsigned long AllDecorations = 1;
    static constexpr unsigned long MinimiseButton = 32;
    static constexpr unsigned long MaximiseButton = 64;
};

TEST_F(Window, AsksForNoMinimiseButOffersMaximiseAndClose)
{
    const Copy program = StartWithWindow();
    const std::vector<unsigned long> hints = Display().Property(program.window, "_MOTIF_WM_HINTS");
    ASSERT_GE(hints.size(), 3u) << "the window sets no Motif hints, so every window manager offers a minimise box";
    const unsigned long flags = hints[0];
    const unsigned long functions = hints[1];
    const unsigned long decorations = hints[2];

    ASSERT_TRUE(flags & MotifHints::FunctionsGiven) << "the hints leave the functions open";
    EXPECT_FALSE(functions & MotifHints::AllFunctions) << "functions " << functions;
    EXPECT_FALSE(functions & MotifHints::MinimiseFunction) << "functions " << functions;
    EXPECT_TRUE(functions & MotifHints::MaximiseFunction) << "functions " << functions;
    EXPECT_TRUE(functions & MotifHints::CloseFunction) << "functions " << functions;
    if (flags & MotifHints::DecorationsGiven) {
        EXPECT_FALSE(decorations & MotifHints::AllDecorations) << "decorations " << decorations;
        EXPECT_FALSE(decorations & MotifHints::MinimiseButton) << "decorations " << decorations;
        EXPECT_TRUE(decorations & MotifHints::MaximiseButton) << "decorations " << decorations;
    }

    const std::vector<std::string> actions = Display().AllowedActions(program.window);
    EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ") && Has(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"))
        << "allowed actions " << Listed(actions);
    EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_CLOSE")) << "allowed actions " << Listed(actions);
}

TEST_F(Window, CanBeMaximised)
{
    const Copy program = StartWithWindow();
    Display().RequestMaximise(program.window);
    const Rect work = Display().WorkArea();
    const bool maximised = Poll(
        [&] {
            const auto states = Display().States(program.window);
            return Has(states, "_NET_WM_STATE_MAXIMIZED_VERT") && Has(states, "_NET_WM_STATE_MAXIMIZED_HORZ")
                && Display().Frame(program.window) == work;
        },
        ReactTimeout);
    EXPECT_TRUE(maximised) << "states " << Listed(Display().States(program.window)) << ", frame "
                           << Describe(Display().Frame(program.window)) << ", work area " << Describe(work) << "; "
                           << Keep(Display().Screenshot(Display().Screen()), "screen");
}

}  // namespace
}  // namespace e2e
