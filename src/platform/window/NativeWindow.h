#pragma once

namespace platform {

// A native window of the window backend (a top-level window or the area of one
// control), opaque outside the backend. platform/qt/NativeWindowQt.h turns it into
// the backend's own type for code that draws with the backend.
struct NativeWindow;

}  // namespace platform
