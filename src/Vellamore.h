#pragma once

#include "platform/classlib/ErrorReporter.h"
#include "platform/classlib/ErrorStatus.h"
#include "platform/classlib/SettingsFile.h"
#include "platform/runtime/PerThread.h"
#include "platform/runtime/Runtime.h"

#include <cstdint>
#include <optional>

// The program module: the start-up and main code, the static error reporter and
// settings file, and the per-thread state of every thread.

// Built by ProgramModuleSetUp and destroyed by ProgramModuleTearDown, not by the
// language's static initialisation, so they live exactly between the two.
extern std::optional<platform::ErrorReporter> Errors;
extern std::optional<platform::SettingsFile> Settings;

extern platform::PerThread<platform::ErrorStatus> ThreadErrorState;
extern platform::PerThread<std::uint8_t> RequestCode;
extern platform::PerThread<std::uint8_t> ResponseCode;
extern platform::PerThread<std::int32_t> NavigationRequest;

// The desktop's full-window dragging setting as ProgramMain read it at start.
extern std::int32_t SavedDragFullWindows;

void ProgramModuleSetUp();
void ProgramModuleTearDown();
void ProgramThreadSetUp();
void ProgramThreadTearDown();

void ProgramMain();

// The program's module records, program module first.
platform::ModuleRecord ProgramModuleRecord();
