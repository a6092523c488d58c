/*
 * Carries a copied input event through the message queue and, on dispatch, returns it to its
 * filter.
 */
#include "platform/qt/NativeMessageQt.h"

#include <utility>

namespace platform {

NativeMessageQt::NativeMessageQt(NativeInputFilterQt* filter, std::unique_ptr<QEvent> event)
    : m_filter(filter), m_event(std::move(event))
{
}

void NativeMessageQt::Dispatch()
{
    if (m_filter)
        m_filter->Deliver(*m_event);
}

}  // namespace platform
