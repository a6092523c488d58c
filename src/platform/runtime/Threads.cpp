#include "platform/runtime/Threads.h"

#include "platform/runtime/ModuleTable.h"
#include "platform/runtime/ThreadRegistry.h"

#include <unistd.h>

#include <atomic>
#include <thread>
#include <utility>

namespace platform {

namespace {

constexpr int MainThreadNumber = 1;

std::atomic<int> g_nextThreadNumber = MainThreadNumber + 1;
thread_local int t_threadNumber = 0;

}  // namespace

int ThreadNumber()
{
    if (t_threadNumber == 0) {
        // The process's first thread has the process id as its thread id; asking
        // the system keeps that right whichever thread happens to ask first.
        t_threadNumber = gettid() == getpid() ? MainThreadNumber : g_nextThreadNumber++;
    }
    return t_threadNumber;
}

struct ProgramThread::State {
    std::thread thread;
};

ProgramThread::ProgramThread(std::function<void()> body)
    : m_state(std::make_unique<State>())
{
    ThreadRegistry::Instance().Enter();
    const int number = g_nextThreadNumber++;
    m_state->thread = std::thread([number, body = std::move(body)] {
        t_threadNumber = number;
        ThreadRegistry::Instance().Attach();
        ProgramModules().RunThreadSetUps();
        body();
        ProgramModules().RunThreadTearDowns();
        ThreadRegistry::Instance().Leave();
    });
}

ProgramThread::~ProgramThread()
{
    Join();
}

void ProgramThread::Join()
{
    if (m_state->thread.joinable())
        m_state->thread.join();
}

}  // namespace platform
