/*
 * Counts the running threads under one mutex: Enter adds on the starting thread, Attach marks the
 * new one, and Leave or a halt takes a marked thread off once.
 */
#include "platform/runtime/ThreadRegistry.h"

#include "platform/runtime/Runtime.h"

namespace platform {

namespace {

// Whether the calling thread is one of the running threads that Halt waits for.
thread_local bool t_counted = false;

}  // namespace

ThreadRegistry& ThreadRegistry::Instance()
{
    static ThreadRegistry registry;
    return registry;
}

void ThreadRegistry::Enter()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_closed) {
            ++m_running;
            return;
        }
    }
    RuntimeError("A thread was started after the program's main code had ended. "
                 "Start every thread from the main code and let it finish before the main code returns.");
}

void ThreadRegistry::Attach()
{
    t_counted = true;
}

void ThreadRegistry::Leave()
{
    std::lock_guard lock(m_mutex);
    LeaveLocked();
}

void ThreadRegistry::Close()
{
    std::lock_guard lock(m_mutex);
    m_closed = true;
}

void ThreadRegistry::WaitForOthersBeforeHalt()
{
    std::unique_lock lock(m_mutex);
    const std::thread::id self = std::this_thread::get_id();
    if (m_haltingThread == self)
        return;
    LeaveLocked();
    // The predicate is never true, so a second halting thread stays here. It has already left the
    // count, so the first one does not wait for it.
    if (m_haltingThread)
        m_left.wait(lock, [] { return false; });
    m_haltingThread = self;
    m_left.wait(lock, [this] { return m_running == 0; });
    // Closing only after the wait lets threads that are still running start others, unless Close
    // came first; those are waited for too.
    m_closed = true;
}

void ThreadRegistry::LeaveLocked()
{
    if (!t_counted)
        return;
    t_counted = false;
    --m_running;
    m_left.notify_all();
}

}  // namespace platform
