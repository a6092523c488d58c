#pragma once

#include "platform/window/NativeWindow.h"

class QWidget;

// For code that draws with Qt (the Qt backend and the controls' *Qt.cpp files):
// the Qt widget behind a native window. Only *Qt.cpp files include this header.
namespace platform {

QWidget* AsWidget(NativeWindow* window);
NativeWindow* AsNativeWindow(QWidget* widget);

}  // namespace platform
