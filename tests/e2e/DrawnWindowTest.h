#pragma once

#include "ShownDrawing.h"
#include "VellamoreTest.h"

#include <functional>
#include <optional>

namespace e2e {

// A test that starts with the program's window open and its drawing painted: the
// drawing control is located on the screen and a first, settled picture of the
// client area is taken.
class DrawnWindowTest : public VellamoreTest {
protected:
    void SetUp() override;

    const ShownDrawing& Shown() const { return m_shown; }
    const Copy& Program() const { return m_program; }
    // The client area as it was before the test touched anything.
    const Image& Initial() const { return m_initial; }

    Image Client() const;
    // Waits until the client area shows what condition wants and gives the picture
    // that did; nullopt (with the last picture in last) when it never did.
    std::optional<Image> WaitForClient(const std::function<bool(const Image&)>& condition, Image& last) const;
    // Waits until the client area has not changed for a while, and gives it: for
    // checking that something did NOT happen.
    Image Settled() const;

    // The middle of a drawing object, on the screen.
    std::pair<int, int> Middle(const drawcontrol::DrawObject& object) const;

private:
    ShownDrawing m_shown;
    Copy m_program;
    Image m_initial;
};

}  // namespace e2e
