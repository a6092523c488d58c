/*
 * Checks which set-up, exit and tear-down routines run, in which order and with which exit code,
 * for each way a program can end. Every case is a scenario that ends its own process; the
 * recording modules write their steps to standard error, and the parent matches that output and
 * the exit code. Most full runs share ProgramTable and StartRunHalt, with a halt or an error
 * planted beforehand at one step.
 */
#include "RecordingModules.h"

#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using namespace platform;
using recording::Exactly;
using recording::Module;
using recording::Record;

namespace {

// The platform's records of priority above 5 around the program's two priority-5
// records and the class library's priority-5 record that follows them; the
// runtime's record stands last in the table so that only its priority puts it first.
ProgramDescriptor ProgramTable()
{
    // Set-up goes by falling priority, 255 down to 1. The three records of priority 5 keep their
    // table order among themselves, and tear-down runs the whole sequence backwards.
    return {{
        Record(Module::Window, 200, false),
        Record(Module::Ole, 150, false),
        Record(Module::Vellamore, 5, true),
        Record(Module::Vella001, 5, false),
        Record(Module::ClassLib, 5, true),
        Record(Module::Low, 1, false),
        Record(Module::Runtime, 255, false),
    }};
}

void StartRunHalt()
{
    if (!RuntimeStartup(ProgramTable()))
        Halt(0);
    recording::Write("main code");
    Halt(0);
}

// One way to end a program. The name becomes part of the test's name, so it must be unique and
// hold only letters and digits; output is a regular expression.
struct ExitCase {
    const char* name;
    std::function<void()> scenario;
    int exitCode;
    std::string output;
};

void PrintTo(const ExitCase& exitCase, std::ostream* out)
{
    *out << exitCase.name;
}

class RuntimeExitTest : public testing::TestWithParam<ExitCase> {
protected:
    // In this style the child starts the test binary anew and runs just this death test, so
    // runtime state from the parent process cannot leak into a scenario.
    RuntimeExitTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(RuntimeExitTest, RunsTheRoutinesThatAreDueAndEndsWithTheCode)
{
    // The scenario runs in the child only, so a step planted by HaltAt or a reporter set there
    // does not reach the next case.
    EXPECT_EXIT(GetParam().scenario(), testing::ExitedWithCode(GetParam().exitCode), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Orders, RuntimeExitTest,
    testing::Values(
        ExitCase{"SetUpHighToLowTearDownLowToHigh", StartRunHalt, 0,
            Exactly({"runtime up", "window up", "ole up", "Vellamore up", "Vellamore thread-up", "Vella001 up",
                "classlib up", "classlib thread-up", "low up", "main code", "low down", "classlib thread-down",
                "classlib down", "Vella001 down", "Vellamore thread-down", "Vellamore down", "ole down",
                "window down", "runtime down"})},
        ExitCase{"ExitProceduresRunLastAddedFirstBeforeTheTearDowns",
            [] {
                RuntimeStartup({{Record(Module::Vellamore, 5, false)}});
                AddExitProcedure([] { recording::Write("first added"); });
                AddExitProcedure([] { recording::Write("second added"); });
                Halt(0);
            },
            0, Exactly({"Vellamore up", "second added", "first added", "Vellamore down"})},
        ExitCase{"HaltInAModuleSetUpTearsDownOnlyTheRecordsSetUpBefore",
            [] {
                // "Vellamore down" is missing from the expected lines because its set-up never
                // returned; "ole down" comes next. The exit code is 3, not the 0 that StartRunHalt
                // would give.
                recording::HaltAt("Vellamore up", 3);
                StartRunHalt();
            },
            3,
            Exactly({"runtime up", "window up", "ole up", "Vellamore up", "ole down", "window down",
                "runtime down"})},
        ExitCase{"HaltInAThreadSetUpSkipsOnlyThatThreadTearDown",
            [] {
                // The module's own set-up had returned by then, so "Vellamore down" is due and
                // only "Vellamore thread-down" is left out.
                recording::HaltAt("Vellamore thread-up", 4);
                StartRunHalt();
            },
            4,
            Exactly({"runtime up", "window up", "ole up", "Vellamore up", "Vellamore thread-up", "Vellamore down",
                "ole down", "window down", "runtime down"})},
        ExitCase{"HaltInATearDownRunsEveryOtherTearDownOnce",
            [] {
                // This halt comes during the tear-down that Halt(0) began. The remaining routines
                // carry on after "Vella001 down" without repeating it, and the later code, 6,
                // replaces 0.
                recording::HaltAt("Vella001 down", 6);
                StartRunHalt();
            },
            6,
            Exactly({"runtime up", "window up", "ole up", "Vellamore up", "Vellamore thread-up", "Vella001 up",
                "classlib up", "classlib thread-up", "low up", "main code", "low down", "classlib thread-down",
                "classlib down", "Vella001 down", "Vellamore thread-down", "Vellamore down", "ole down",
                "window down", "runtime down"})},
        ExitCase{"RuntimeErrorReportsAndSkipsEveryTearDown",
            [] {
                SetRuntimeErrorReporter([](std::string_view report) {
                    recording::Write("reporter shows: " + std::string(report));
                });
                // Added so that its absence from the expected output shows that a runtime error
                // skips exit procedures as well as tear-downs.
                AddExitProcedure([] { recording::Write("exit procedure"); });
                recording::RuntimeErrorAt("Vella001 up");
                StartRunHalt();
            },
            RuntimeErrorExitCode,
            Exactly({"runtime up", "window up", "ole up", "Vellamore up", "Vellamore thread-up", "Vella001 up",
                "runtime error in Vella001 up", "reporter shows: runtime error in Vella001 up"})},
        ExitCase{"StartUpFailureRunsNoRoutineAndHaltRunsNone",
            [] {
                // The faulty record stands last and has the lowest priority, yet no "window up" is
                // expected: the table is checked before any routine runs. The message counts
                // records from 1, hence "record 3".
                const bool started = RuntimeStartup({{Record(Module::Window, 200, false),
                    Record(Module::Vellamore, 5, true), Record(Module::Bad, 0, false)}});
                recording::Write(started ? "started" : "not started");
                Halt(0);
            },
            0,
            "^The program cannot start: module \"bad\" \\(record 3 of the module table\\) has priority 0; "
            "give it a priority from 1 to 255\\.\nnot started\n$"},
        ExitCase{"PriorityAbove255FailsTheStartToo",
            [] {
                // 256 is the first value above the range. The pattern has no closing anchor, so
                // the rest of the message is left open.
                if (!RuntimeStartup({{Record(Module::Bad, 256, false)}}))
                    Halt(0);
                recording::Write("started");
                Halt(1);
            },
            0, "^The program cannot start: module \"bad\" \\(record 1 of the module table\\) has priority 256;"},
        ExitCase{"APlatformThatCannotStartRunsNoRoutine",
            [] {
                ProgramDescriptor descriptor{{Record(Module::Window, 200, false), Record(Module::Vellamore, 5, true)}};
                // Returning false refuses the start, and the text put in reason ends up in the
                // message. Both records have valid priorities, so the refusal can come only from
                // here.
                descriptor.canStart = [](std::string& reason) {
                    reason = "no display";
                    return false;
                };
                if (!RuntimeStartup(descriptor))
                    Halt(0);
                recording::Write("started");
                // A start that wrongly succeeds ends with 1 and so fails the case by its exit code
                // too.
                Halt(1);
            },
            0, "^The program cannot start: no display\n$"}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace
