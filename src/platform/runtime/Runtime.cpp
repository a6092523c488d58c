/*
 * Starts the process, runs its main code and ends it by one of two roads. RuntimeStartup makes
 * both checks before it installs the module table, while Halt waits for the other threads, empties
 * the exit procedures and then tears the modules down. RuntimeError skips all of that. One mutex
 * guards the exit procedures and the reporter; the error code is kept per thread.
 */
#include "platform/runtime/Runtime.h"

#include "platform/runtime/ModuleTable.h"
#include "platform/runtime/ThreadRegistry.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <utility>

namespace platform {

namespace {

std::mutex g_mutex;
std::vector<std::function<void()>> g_exitProcedures;
std::function<void(std::string_view)> g_runtimeErrorReporter;
std::atomic<bool> g_reportingRuntimeError = false;

thread_local int t_errorCode = NoError;

void RunExitProcedures()
{
    // Each procedure is taken off the list under the lock but called without it, so it may itself
    // call AddExitProcedure or Halt. With A and then B added, B runs first, and a procedure that B
    // adds runs before A.
    for (;;) {
        std::function<void()> procedure;
        {
            std::lock_guard lock(g_mutex);
            if (g_exitProcedures.empty())
                return;
            procedure = std::move(g_exitProcedures.back());
            g_exitProcedures.pop_back();
        }
        procedure();
    }
}

void FlushOutput()
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

}  // namespace

bool RuntimeStartup(const ProgramDescriptor& descriptor)
{
    if (auto problem = ModuleTable::Problem(descriptor)) {
        std::cerr << *problem << std::endl;
        return false;
    }
    if (std::string reason; descriptor.canStart != nullptr && !descriptor.canStart(reason)) {
        std::cerr << "The program cannot start: " << reason << std::endl;
        return false;
    }
    ProgramModules().Install(descriptor);
    ProgramModules().RunModuleInitialisers();
    return true;
}

void RunMainCode(void (*mainCode)())
{
    mainCode();
}

void ProgramExit()
{
    ThreadRegistry::Instance().Close();
}

void Halt(int exitCode)
{
    ThreadRegistry::Instance().WaitForOthersBeforeHalt();
    RunExitProcedures();
    ProgramModules().RunModuleFinalisers();
    FlushOutput();
    std::exit(exitCode);
}

void RuntimeError(std::string_view report)
{
    std::cerr << report << std::endl;
    // A reporter that fails in its turn ends up here again; its report has been
    // written, and showing it through the reporter once more would only loop.
    if (!g_reportingRuntimeError.exchange(true)) {
        std::function<void(std::string_view)> reporter;
        {
            // The reporter is copied out so that it runs with the mutex free.
            std::lock_guard lock(g_mutex);
            reporter = g_runtimeErrorReporter;
        }
        if (reporter)
            reporter(report);
    }
    FlushOutput();
    // _Exit runs no atexit handlers or static destructors, which is why the output is flushed just
    // before.
    std::_Exit(RuntimeErrorExitCode);
}

void SetRuntimeErrorReporter(std::function<void(std::string_view)> reporter)
{
    std::lock_guard lock(g_mutex);
    g_runtimeErrorReporter = std::move(reporter);
}

void AddExitProcedure(std::function<void()> procedure)
{
    std::lock_guard lock(g_mutex);
    g_exitProcedures.push_back(std::move(procedure));
}

int ErrorCode()
{
    return t_errorCode;
}

void SetErrorCode(int code)
{
    t_errorCode = code;
}

}  // namespace platform
