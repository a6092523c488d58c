#pragma once

#include <functional>
#include <memory>

namespace platform {

// 1 for the main thread (the process's first thread, which runs RuntimeStartup);
// 2, 3, ... for the other threads in the order they got their number: a
// ProgramThread when it is started, any other thread when it first asks.
int ThreadNumber();

// A thread of the program: every module's thread set-up runs on it before body (in
// set-up order), and its thread tear-downs after body (in tear-down order). A Halt
// on another thread waits for it to get there; see Halt. Starting one after
// ProgramExit is a runtime error.
class ProgramThread {
public:
    explicit ProgramThread(std::function<void()> body);
    ~ProgramThread();                  // joins
    ProgramThread(const ProgramThread&) = delete;
    ProgramThread& operator=(const ProgramThread&) = delete;
    void Join();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform
