/*
 * Puts together the module table from which the runtime starts the program. The OLE container
 * module makes the drawing control's class known under its ProgID from set-up to tear-down.
 */
#include "platform/Platform.h"

#include "drawcontrol/MDrawControl.h"
#include "platform/ole/OleHost.h"
#include "platform/qt/WindowLibrary.h"

#include <vector>

namespace platform {

namespace {

// The control classes installed on this system, by ProgID.
constexpr const char* DrawingControlProgId = "MDRAW.MDrawCtrl.3";

void OleContainerSetUp()
{
    RegisterControlClass(DrawingControlProgId, drawcontrol::CreateMDrawControl);
}

void OleContainerTearDown()
{
    UnregisterControlClass(DrawingControlProgId);
}

}  // namespace

ProgramDescriptor MakeProgramDescriptor(std::initializer_list<ModuleRecord> programModules)
{
    ProgramDescriptor descriptor;
    // Only stored here, for the runtime to call.
    descriptor.canStart = WindowLibraryCanStart;
    descriptor.modules.push_back({"window library", 200, WindowLibrarySetUp, WindowLibraryTearDown, nullptr, nullptr});
    descriptor.modules.push_back({"OLE container", 150, OleContainerSetUp, OleContainerTearDown, nullptr, nullptr});
    // The records are copied, so the caller's list may be a temporary.
    descriptor.modules.insert(descriptor.modules.end(), programModules.begin(), programModules.end());
    return descriptor;
}

}  // namespace platform
