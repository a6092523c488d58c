#pragma once

#include "platform/runtime/Runtime.h"

#include <initializer_list>
#include <string>
#include <string_view>

// Module records whose routines write what ran ("window up", "Vellamore thread-down")
// to standard error as they run, so that a death test can read the order back from
// the output of the process it ended. A scenario can make one of them halt or fail.
namespace recording {

enum class Module { Runtime, Window, Ole, Vellamore, Vella001, ClassLib, Low, Bad };

// A record of the module, with thread routines when perThread is set.
platform::ModuleRecord Record(Module module, int priority, bool perThread);

// The routine that writes the given step halts with exitCode, or takes the runtime
// error road, instead of returning.
void HaltAt(std::string_view step, int exitCode);
void RuntimeErrorAt(std::string_view step);

// Writes one step line, as the routines do.
void Write(std::string_view step);

// A death-test pattern that matches exactly these lines and nothing else.
std::string Exactly(std::initializer_list<std::string_view> lines);

}  // namespace recording
