#pragma once

#include "platform/runtime/Runtime.h"

#include <initializer_list>

namespace platform {

// The program descriptor for the program's own module records: the platform's
// own modules (the window library, the OLE container with its installed control
// classes) stand before them in the table with priorities above 5, so they are
// set up before the program's modules and torn down after them.
ProgramDescriptor MakeProgramDescriptor(std::initializer_list<ModuleRecord> programModules);

}  // namespace platform
