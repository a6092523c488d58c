#pragma once

#include "drawcontrol/ControlEvent.h"

namespace drawcontrol {

// Where the control's events go: the control's site in the program, a recording
// fake in tests. Fire returns once the program's event procedure has run.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void Fire(const ControlEvent& event) = 0;
};

}  // namespace drawcontrol
