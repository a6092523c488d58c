#include "platform/runtime/ModuleTable.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int LowestPriority = 1;
constexpr int HighestPriority = 255;

// How many records, counted in set-up order, have had their thread set-up run on
// this thread. A thread's set-ups and tear-downs run in strict order, so a count is
// all that needs keeping.
thread_local std::size_t t_threadSetUpsRun = 0;

void Call(ModuleRoutine routine)
{
    if (routine != nullptr)
        routine();
}

}  // namespace

std::optional<std::string> ModuleTable::Problem(const ProgramDescriptor& descriptor)
{
    for (std::size_t i = 0; i < descriptor.modules.size(); ++i) {
        const ModuleRecord& record = descriptor.modules[i];
        if (record.priority < LowestPriority || record.priority > HighestPriority) {
            const std::string name = record.name != nullptr ? record.name : "";
            return "The program cannot start: module \"" + name + "\" (record " + std::to_string(i + 1)
                + " of the module table) has priority " + std::to_string(record.priority)
                + "; give it a priority from 1 to 255.";
        }
    }
    return std::nullopt;
}

void ModuleTable::Install(const ProgramDescriptor& descriptor)
{
    std::vector<ModuleRecord> records = descriptor.modules;
    std::stable_sort(records.begin(), records.end(),
        [](const ModuleRecord& a, const ModuleRecord& b) { return a.priority > b.priority; });
    std::lock_guard lock(m_mutex);
    m_records = std::move(records);
    m_moduleSetUpsRun = 0;
}

void ModuleTable::RunModuleInitialisers()
{
    for (;;) {
        ModuleRecord record;
        {
            std::lock_guard lock(m_mutex);
            if (m_moduleSetUpsRun == m_records.size())
                return;
            record = m_records[m_moduleSetUpsRun];
        }
        Call(record.moduleSetUp);
        {
            std::lock_guard lock(m_mutex);
            ++m_moduleSetUpsRun;
        }
        Call(record.threadSetUp);
        ++t_threadSetUpsRun;
    }
}

void ModuleTable::RunModuleFinalisers()
{
    for (;;) {
        ModuleRoutine routine = nullptr;
        {
            std::lock_guard lock(m_mutex);
            // The calling thread never has more thread set-ups behind it than there
            // are module set-ups, so the record due next is the one at the larger
            // count, and its thread tear-down comes before its module tear-down.
            if (m_moduleSetUpsRun == 0)
                return;
            if (t_threadSetUpsRun == m_moduleSetUpsRun) {
                --t_threadSetUpsRun;
                routine = m_records[t_threadSetUpsRun].threadTearDown;
            } else {
                --m_moduleSetUpsRun;
                routine = m_records[m_moduleSetUpsRun].moduleTearDown;
            }
        }
        Call(routine);
    }
}

void ModuleTable::RunThreadSetUps()
{
    for (;;) {
        ModuleRoutine routine = nullptr;
        {
            std::lock_guard lock(m_mutex);
            if (t_threadSetUpsRun >= m_moduleSetUpsRun)
                return;
            routine = m_records[t_threadSetUpsRun].threadSetUp;
        }
        Call(routine);
        ++t_threadSetUpsRun;
    }
}

void ModuleTable::RunThreadTearDowns()
{
    for (;;) {
        ModuleRoutine routine = nullptr;
        {
            std::lock_guard lock(m_mutex);
            if (t_threadSetUpsRun == 0)
                return;
            --t_threadSetUpsRun;
            routine = m_records[t_threadSetUpsRun].threadTearDown;
        }
        Call(routine);
    }
}

ModuleTable& ProgramModules()
{
    static ModuleTable table;
    return table;
}

}  // namespace platform
