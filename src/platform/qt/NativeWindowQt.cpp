#include "platform/qt/NativeWindowQt.h"

#include <QWidget>

namespace platform {

// NativeWindow is never defined: a handle is the widget's own address, handed
// through the Qt-free layers unchanged and turned back here.
QWidget* AsWidget(NativeWindow* window)
{
    return reinterpret_cast<QWidget*>(window);
}

NativeWindow* AsNativeWindow(QWidget* widget)
{
    return reinterpret_cast<NativeWindow*>(widget);
}

}  // namespace platform
