/*
 * Checks that each program thread has its own copy of a per-thread variable, a number of its own,
 * and thread set-up and tear-down routines run on it. The first tests run in the test process
 * itself. Those that need a started runtime, or that end the program, run in a child process and
 * are judged by the lines written to standard error and by the exit code.
 */
#include "RecordingModules.h"

#include "platform/runtime/PerThread.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Threads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using namespace platform;

namespace {

PerThread<int> Counter;
PerThread<std::string> Name;

TEST(PerThreadTest, EachThreadStartsWithAFreshCopyOfItsOwn)
{
    ThreadInstance(Counter) = 42;
    ThreadInstance(Name) = "main";
    int seenCounter = -1;
    std::string seenName = "unset";
    ProgramThread thread([&] {
        seenCounter = ThreadInstance(Counter);
        seenName = ThreadInstance(Name);
        ThreadInstance(Counter) = 7;
    });
    // The thread writes to locals of this function, so it must have ended before they are read.
    thread.Join();
    EXPECT_EQ(seenCounter, 0);
    EXPECT_EQ(seenName, "");
    EXPECT_EQ(ThreadInstance(Counter), 42);
    EXPECT_EQ(ThreadInstance(Name), "main");
}

TEST(PerThreadTest, ConstructAndDestroyStartTheCallingThreadsCopyAfresh)
{
    ThreadInstance(Name) = "kept";
    // Construct gives back the fresh copy, so "kept" must be gone already.
    EXPECT_EQ(Name.Construct(), "");
    ThreadInstance(Name) = "dropped";
    Name.Destroy();
    EXPECT_EQ(ThreadInstance(Name), "");
}

TEST(PerThreadTest, AVariableThatEndedLeavesNothingForTheNextOne)
{
    // The second round's variable may well take the address of the first, so a copy left behind
    // would show up as 99 instead of 0.
    for (int round = 0; round < 2; ++round) {
        PerThread<int> local;
        EXPECT_EQ(ThreadInstance(local), 0) << "round " << round;
        ThreadInstance(local) = 99;
    }
}

TEST(ThreadNumberTest, MainThreadIsOneAndProgramThreadsCountOnInStartOrder)
{
    EXPECT_EQ(ThreadNumber(), 1);
    int first = 0;
    int second = 0;
    {
        // Both objects end with this block, and the numbers are read right after it, which relies
        // on their destructors waiting for the threads.
        ProgramThread a([&] { first = ThreadNumber(); });
        ProgramThread b([&] { second = ThreadNumber(); });
    }
    // Only the order is checked, because earlier tests in the same process may have started
    // threads and used up numbers.
    EXPECT_GT(first, 1);
    EXPECT_GT(second, first);
}

PerThread<int> Code;

// The thread routines of a program module: the set-up reports what the thread's
// copy held before it and gives it a value that tells the threads apart.
void CodeSetUp()
{
    recording::Write("set-up on " + std::to_string(ThreadNumber()) + " found " + std::to_string(ThreadInstance(Code)));
    // Thread 1 gets 1001 and thread 2 gets 1002.
    ThreadInstance(Code) = 1000 + ThreadNumber();
}

void CodeTearDown()
{
    recording::Write("tear-down on " + std::to_string(ThreadNumber()));
}

ProgramDescriptor CodeModule()
{
    // The module routines are null, so only the two thread routines write lines.
    return {{{"codes", 5, nullptr, nullptr, CodeSetUp, CodeTearDown}}};
}

class ProgramThreadDeathTest : public testing::Test {
protected:
    // A fresh process per death test also restarts the thread numbers, which is why the expected
    // lines can name threads 1 and 2.
    ProgramThreadDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ProgramThreadDeathTest, SecondThreadHasItsOwnCopiesSetUpAndTornDownOnceOnIt)
{
    // The main thread changes its copy to 99 before the second thread starts. That thread still
    // finds 0 in its set-up and sees 1002 in its body, and the main thread's 99 survives.
    EXPECT_EXIT(
        {
            RuntimeStartup(CodeModule());
            ThreadInstance(Code) = 99;
            ProgramThread thread([] { recording::Write("body on 2 sees " + std::to_string(ThreadInstance(Code))); });
            thread.Join();
            recording::Write("main sees " + std::to_string(ThreadInstance(Code)));
            Halt(0);
        },
        testing::ExitedWithCode(0),
        recording::Exactly({"set-up on 1 found 0", "set-up on 2 found 0", "body on 2 sees 1002", "tear-down on 2",
            "main sees 99", "tear-down on 1"}));
}

TEST_F(ProgramThreadDeathTest, HaltLetsARunningThreadFinishBeforeTheTearDowns)
{
    EXPECT_EXIT(
        {
            RuntimeStartup(CodeModule());
            new ProgramThread([] {
                // Long enough for the main thread to reach Halt while this body is still running.
                // The object is never deleted, so no destructor waits for it and the wait has to
                // come from Halt.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                recording::Write("body done");
            });
            Halt(0);
        },
        testing::ExitedWithCode(0),
        recording::Exactly({"set-up on 1 found 0", "set-up on 2 found 0", "body done", "tear-down on 2",
            "tear-down on 1"}));
}

TEST_F(ProgramThreadDeathTest, HaltOnAProgramThreadTearsDownThatThreadsCopies)
{
    // Only thread 2 is torn down, since it is the one that called Halt; no "tear-down on 1" may
    // appear.
    EXPECT_EXIT(
        {
            RuntimeStartup(CodeModule());
            ProgramThread thread([] { Halt(5); });
            thread.Join();
        },
        testing::ExitedWithCode(5), recording::Exactly({"set-up on 1 found 0", "set-up on 2 found 0", "tear-down on 2"}));
}

TEST_F(ProgramThreadDeathTest, StartingAThreadAfterTheMainCodeIsARuntimeError)
{
    EXPECT_EXIT(
        {
            ProgramExit();
            ProgramThread thread([] {});
        },
        testing::ExitedWithCode(RuntimeErrorExitCode), "after the program's main code had ended");
}

}  // namespace
