#pragma once

#include "platform/runtime/PerThread.h"

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class ErrorStatus;

// The class library's error reporter: one object shared by all threads, recording
// each thread's errors in that thread's error state and keeping each thread's
// current procedure name.
class ErrorReporter {
public:
    ErrorReporter();
    // Frees, under CRITSECT, the procedure names it keeps; it does not touch any
    // thread's error state, which may be gone already.
    ~ErrorReporter();
    ErrorReporter(const ErrorReporter&) = delete;
    ErrorReporter& operator=(const ErrorReporter&) = delete;

    // Keeps a reference to the per-thread variable; each use takes the copy of the
    // thread using the reporter.
    void Init(PerThread<ErrorStatus>& state);
    // restore off: name becomes the calling thread's current procedure. restore on:
    // the name recorded last for the thread is taken back and name is not used.
    void SetCurrentProcedure(std::string_view name, bool restore);
    // The calling thread's current procedure; empty when none is recorded.
    std::string CurrentProcedure();

    // Records the error, with the calling thread's current procedure, in the calling
    // thread's error state. False when Init has not given the reporter one.
    bool ReportError(int code, std::string_view text);

    std::mutex CRITSECT;

private:
    std::string CurrentProcedureLocked() const;

    PerThread<ErrorStatus>* m_state = nullptr;
    // The names recorded by each thread, by thread number, the current one last.
    std::unordered_map<int, std::vector<std::string>> m_procedures;
};

}  // namespace platform
