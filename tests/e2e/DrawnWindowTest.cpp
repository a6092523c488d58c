#include "DrawnWindowTest.h"

#include <stdexcept>

namespace e2e {

namespace {

// Nothing in the program animates: a picture that stays the same this long shows
// everything that the input before it has caused, even on a slow machine.
constexpr auto QuietTime = 500ms;
constexpr auto ShotInterval = 25ms;

}  // namespace

void DrawnWindowTest::SetUp()
{
    m_program = StartWithWindow();
    Image shot;
    if (!Poll([&] { return m_shown.Locate(shot = Client()); }, StartTimeout))
        throw std::runtime_error("the drawing (background " + Describe(m_shown.Background())
            + ") does not show whole in the client area " + Describe(Display().ClientArea(m_program.window))
            + " (the screen is " + Describe(Display().Screen()) + "); " + Keep(shot, "client"));
    m_initial = Settled();
    if (!m_shown.Locate(m_initial))
        throw std::runtime_error("the settled picture shows no drawing; " + Keep(m_initial, "client"));
}

Image DrawnWindowTest::Client() const
{
    return Display().Screenshot(Display().ClientArea(m_program.window));
}

std::optional<Image> DrawnWindowTest::WaitForClient(const std::function<bool(const Image&)>& condition,
    Image& last) const
{
    if (Poll([&] { return condition(last = Client()); }, ReactTimeout, ShotInterval))
        return last;
    return std::nullopt;
}

Image DrawnWindowTest::Settled() const
{
    return SettledClient(m_program.window, QuietTime);
}

std::pair<int, int> DrawnWindowTest::Middle(const drawcontrol::DrawObject& object) const
{
    const Rect box = m_shown.BoxOnScreen(object);
    return {box.x + box.width / 2, box.y + box.height / 2};
}

}  // namespace e2e
