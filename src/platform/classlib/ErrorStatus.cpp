/*
 * Overwrites the previous error with the newest, keeping copies of its texts.
 */
#include "platform/classlib/ErrorStatus.h"

namespace platform {

void ErrorStatus::Record(int code, std::string_view text, std::string_view procedure)
{
    m_hasError = true;
    m_code = code;
    m_text = text;
    m_procedure = procedure;
}

}  // namespace platform
