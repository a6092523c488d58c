#include "EventPump.h"

namespace testsupport {

namespace {

// A user event the program does not use.
constexpr int Sentinel = 1999;
int LastSentinel = 0;

}  // namespace

void ForEachWaitingEvent(platform::Window& window, const std::function<void()>& handle)
{
    // The sentinel marks the end of what is waiting now. It is posted again once
    // an event has been taken, in case the first found the window's queue full;
    // each carries a number of its own, so a leftover sentinel is passed by.
    const int sentinel = ++LastSentinel;
    platform::PostEvent(Sentinel, sentinel);
    bool first = true;
    while (platform::NextEvent(window)) {
        if (first) {
            platform::PostEvent(Sentinel, sentinel);
            first = false;
        }
        if (platform::CurrentEvent() == Sentinel) {
            if (platform::CurrentField() == sentinel)
                return;
            continue;
        }
        handle();
    }
}

}  // namespace testsupport
