#pragma once

#include "platform/qt/NativeInputFilterQt.h"
#include "platform/window/NativeMessage.h"

#include <QEvent>
#include <QPointer>

#include <memory>

namespace platform {

// A copy of one input event that NativeInputFilterQt took from its window.
class NativeMessageQt final : public NativeMessage {
public:
    NativeMessageQt(NativeInputFilterQt* filter, std::unique_ptr<QEvent> event);

    void Dispatch() override;

private:
    // Gone with its window: the message then goes nowhere.
    QPointer<NativeInputFilterQt> m_filter;
    std::unique_ptr<QEvent> m_event;
};

}  // namespace platform
