#pragma once

#include "platform/window/Window.h"

#include <functional>

namespace testsupport {

// Takes every event waiting in the window's queue at the moment of the call and
// hands each to handle, as the window's event loop would take them; returns when
// they are done instead of waiting for more.
void ForEachWaitingEvent(platform::Window& window, const std::function<void()>& handle);

}  // namespace testsupport
