#pragma once

namespace platform {

// One native input message (a mouse press, a key, ...) that the backend took from
// one of the runtime's windows and holds back until the event loop dispatches it.
class NativeMessage {
public:
    virtual ~NativeMessage() = default;
    // Delivers the message where it was going; a message whose window is gone
    // does nothing.
    virtual void Dispatch() = 0;
};

}  // namespace platform
