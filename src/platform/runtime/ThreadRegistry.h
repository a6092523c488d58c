#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

// Keeps count of the ProgramThreads still running, so that Halt can let them
// finish before it tears the modules down, and closes the program to new threads
// once the main code has ended.
class ThreadRegistry {
public:
    static ThreadRegistry& Instance();

    // Counts a thread about to start; a runtime error once the program is closed.
    void Enter();
    // Called first on the new thread that Enter counted.
    void Attach();
    // Called on a counted thread once its thread tear-downs have run.
    void Leave();
    // No ProgramThread may start from now on.
    void Close();

    // Waits until every counted thread other than the calling one has left. The
    // calling thread stops counting, since the halt tears its copies down itself.
    // When another thread is already halting, the calling thread waits for the end
    // of the process instead and does not return; a second call on the halting
    // thread returns at once.
    void WaitForOthersBeforeHalt();

private:
    void LeaveLocked();

    std::mutex m_mutex;
    std::condition_variable m_left;
    int m_running = 0;
    bool m_closed = false;
    std::optional<std::thread::id> m_haltingThread;
};

}  // namespace platform
