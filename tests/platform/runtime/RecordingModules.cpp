/*
 * Builds module records whose routines print one line per call to standard error and can then halt
 * or raise a runtime error at a chosen line. Record picks a template instantiation for a module
 * known only at run time, and the routines it installs all go through Visit. HaltAt and
 * RuntimeErrorAt merely store a step for Visit to compare, so they must be called before the
 * routine concerned runs.
 */
#include "RecordingModules.h"

#include <cstdio>

namespace recording {

namespace {

// Indexed by the enumerator's value, so the order must match that of Module.
constexpr const char* Names[] = {"runtime", "window", "ole", "Vellamore", "Vella001", "classlib", "low", "bad"};

std::string g_haltStep;
int g_haltCode = 0;
std::string g_errorStep;

void Visit(Module module, std::string_view what)
{
    const std::string step = std::string(Names[static_cast<int>(module)]) + " " + std::string(what);
    // Written before the checks, so a routine that halts or fails still shows in the output.
    Write(step);
    if (step == g_haltStep)
        platform::Halt(g_haltCode);
    if (step == g_errorStep)
        platform::RuntimeError("runtime error in " + step);
}

template <Module M>
void ModuleUp()
{
    Visit(M, "up");
}

template <Module M>
void ModuleDown()
{
    Visit(M, "down");
}

template <Module M>
void ThreadUp()
{
    Visit(M, "thread-up");
}

template <Module M>
void ThreadDown()
{
    Visit(M, "thread-down");
}

template <Module M>
platform::ModuleRecord RecordOf(int priority, bool perThread)
{
    // Null thread routines are how a record says that it has none.
    return {Names[static_cast<int>(M)], priority, ModuleUp<M>, ModuleDown<M>, perThread ? ThreadUp<M> : nullptr,
        perThread ? ThreadDown<M> : nullptr};
}

}  // namespace

platform::ModuleRecord Record(Module module, int priority, bool perThread)
{
    switch (module) {
    case Module::Runtime: return RecordOf<Module::Runtime>(priority, perThread);
    case Module::Window: return RecordOf<Module::Window>(priority, perThread);
    case Module::Ole: return RecordOf<Module::Ole>(priority, perThread);
    case Module::Vellamore: return RecordOf<Module::Vellamore>(priority, perThread);
    case Module::Vella001: return RecordOf<Module::Vella001>(priority, perThread);
    case Module::ClassLib: return RecordOf<Module::ClassLib>(priority, perThread);
    case Module::Low: return RecordOf<Module::Low>(priority, perThread);
    case Module::Bad: return RecordOf<Module::Bad>(priority, perThread);
    }
    return {};
}

void HaltAt(std::string_view step, int exitCode)
{
    g_haltStep = step;
    g_haltCode = exitCode;
}

void RuntimeErrorAt(std::string_view step)
{
    g_errorStep = step;
}

void Write(std::string_view step)
{
    // The length goes in as the precision because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(step.size()), step.data());
}

std::string Exactly(std::initializer_list<std::string_view> lines)
{
    constexpr std::string_view Special = R"(.[]{}()\*+?|^$)";
    std::string pattern = "^";
    for (std::string_view line : lines) {
        for (char c : line) {
            // A parenthesis or full stop in a line must match itself: "a.b" becomes "a\.b".
            if (Special.find(c) != std::string_view::npos)
                pattern += '\\';
            pattern += c;
        }
        pattern += '\n';
    }
    return pattern + "$";
}

}  // namespace recording
