#pragma once

#include "platform/runtime/Runtime.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The module table that the start-up was given, kept in set-up order, and which of
// its routines have run: the module set-ups once for the process, the thread
// set-ups for each thread. Tear-downs run only where the matching set-up ran, and
// each is marked done before it is called, so that a tear-down that halts the
// process again does not run a second time.
class ModuleTable {
public:
    // Why the table cannot be used, or nothing when it can.
    static std::optional<std::string> Problem(const ProgramDescriptor& descriptor);

    void Install(const ProgramDescriptor& descriptor);

    // For each record in set-up order: its module set-up, then its thread set-up
    // for the calling thread.
    void RunModuleInitialisers();
    // For each record whose set-ups ran, in reverse set-up order: its thread
    // tear-down for the calling thread, then its module tear-down.
    void RunModuleFinalisers();

    // The thread set-ups and tear-downs of a thread that starts or ends while the
    // modules are set up.
    void RunThreadSetUps();
    void RunThreadTearDowns();

private:
    std::mutex m_mutex;
    std::vector<ModuleRecord> m_records;
    std::size_t m_moduleSetUpsRun = 0;
};

// The one table of the process.
ModuleTable& ProgramModules();

}  // namespace platform
