#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using ModuleRoutine = void (*)();

// One record of the module table. Routines that a module does not need are null.
struct ModuleRecord {
    const char* name = "";
    int priority = 5;                      // 1..255: set up from high to low, torn down from low to high
    ModuleRoutine moduleSetUp = nullptr;
    ModuleRoutine moduleTearDown = nullptr;
    ModuleRoutine threadSetUp = nullptr;   // thread 1 right after moduleSetUp, later threads when they start
    ModuleRoutine threadTearDown = nullptr;
};

// What the process entry hands to the start-up: the whole module table in table
// order, the platform's own records included (see platform/Platform.h).
struct ProgramDescriptor {
    std::vector<ModuleRecord> modules;
    // The platform's own check that it can start at all (a display to open windows
    // on, say), made before any set-up; false with the reason stops the start.
    bool (*canStart)(std::string& reason) = nullptr;
};

// Sets up the platform and runs every module and thread-1 set-up: priorities from
// 255 down to 1, records of one priority in table order, for each record its module
// set-up and then its thread set-up. False means the start failed before any set-up
// ran (a record's priority is outside 1..255, or the platform's check failed); the
// reason has been written to standard error.
bool RuntimeStartup(const ProgramDescriptor& descriptor);

// Calls mainCode on the main thread and returns when it returns.
void RunMainCode(void (*mainCode)());

// The normal end after the main code: from now on starting a ProgramThread is a
// runtime error.
void ProgramExit();

// Ends the process with exitCode. First it waits until every other ProgramThread
// still running has finished its body and its thread tear-downs, so that no module
// is torn down under a thread that still uses it; a thread that never finishes
// keeps the process from ending. Then it runs the exit procedures, last added
// first, and then the tear-downs of the records whose set-ups ran: priorities from
// low to high, records of one priority in reverse table order, for each record its
// thread tear-down and then its module tear-down.
//
// The thread tear-downs of that pass concern the calling thread's copies, which are
// thread 1's when thread 1 halts, as the process entry does. A halt on another
// thread leaves thread 1's copies to the end of the process.
//
// Every exit procedure and tear-down runs at most once: a Halt called from one of
// them goes on with the ones still due and ends the process with its own code. A
// Halt on a second thread while one is under way waits for the process to end.
[[noreturn]] void Halt(int exitCode);

// The abort road for a fatal runtime error: the report is written to standard error
// and handed to the installed reporter, every tear-down is skipped and the process
// ends with exit code 2.
[[noreturn]] void RuntimeError(std::string_view report);

// The window library installs the message box that RuntimeError shows.
void SetRuntimeErrorReporter(std::function<void(std::string_view)> reporter);

// Procedures that Halt runs before the module tear-downs, last added first.
void AddExitProcedure(std::function<void()> procedure);

// The platform's error code of the calling thread (0 = no error), set by the
// platform's operations that fail without a result of their own (queues, ...).
int ErrorCode();
void SetErrorCode(int code);
inline constexpr int NoError = 0;
inline constexpr int EntryNotFound = 30;
inline constexpr int NotEnoughMemory = 8;

inline constexpr int RuntimeErrorExitCode = 2;

}  // namespace platform
