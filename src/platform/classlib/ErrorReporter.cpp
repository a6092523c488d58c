/*
 * Keeps a stack of procedure names for each thread and files errors in the calling thread's own
 * state. Init has to supply that state before ReportError can record anything.
 */
#include "platform/classlib/ErrorReporter.h"

#include "platform/classlib/ErrorStatus.h"
#include "platform/runtime/Threads.h"

namespace platform {

ErrorReporter::ErrorReporter() = default;

ErrorReporter::~ErrorReporter()
{
    std::lock_guard lock(CRITSECT);
    m_procedures.clear();
    m_state = nullptr;
}

void ErrorReporter::Init(PerThread<ErrorStatus>& state)
{
    std::lock_guard lock(CRITSECT);
    m_state = &state;
}

void ErrorReporter::SetCurrentProcedure(std::string_view name, bool restore)
{
    std::lock_guard lock(CRITSECT);
    const int thread = ThreadNumber();
    if (!restore) {
        m_procedures[thread].emplace_back(name);
        return;
    }
    const auto found = m_procedures.find(thread);
    if (found == m_procedures.end())
        return;
    // There is a name to remove, because a stack is erased as soon as it empties.
    found->second.pop_back();
    // A thread that has taken back all its names leaves nothing behind, so the
    // threads that come and go do not add up.
    if (found->second.empty())
        m_procedures.erase(found);
}

std::string ErrorReporter::CurrentProcedure()
{
    std::lock_guard lock(CRITSECT);
    // CRITSECT is not recursive, so code already holding it must call this Locked form; calling
    // CurrentProcedure there would deadlock.
    return CurrentProcedureLocked();
}

bool ErrorReporter::ReportError(int code, std::string_view text)
{
    std::lock_guard lock(CRITSECT);
    if (m_state == nullptr)
        return false;
    ThreadInstance(*m_state).Record(code, text, CurrentProcedureLocked());
    return true;
}

// The caller holds CRITSECT.
std::string ErrorReporter::CurrentProcedureLocked() const
{
    const auto found = m_procedures.find(ThreadNumber());
    return found != m_procedures.end() ? found->second.back() : std::string();
}

}  // namespace platform
