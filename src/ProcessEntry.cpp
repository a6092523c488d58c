/*
 * Starts the runtime with the program's modules, runs ProgramMain and ends the process.
 */
#include "Vella001.h"
#include "Vellamore.h"
#include "platform/Platform.h"

int main()
{
    using namespace platform;

    if (!RuntimeStartup(MakeProgramDescriptor({ProgramModuleRecord(), WindowModuleRecord()})))
        Halt(0);
    RunMainCode(ProgramMain);
    ProgramExit();
    Halt(0);
}
