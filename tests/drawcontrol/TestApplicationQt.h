#pragma once

#include <QApplication>

namespace drawcontrol::testing {

// Fonts and widgets need the application object; one is made for the whole test
// run, on the offscreen platform the test runner selects.
inline void EnsureApplication()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "drawcontrol_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

}  // namespace drawcontrol::testing
