/*
 * Checks that the reporter keeps a separate stack of procedure names for each thread and stamps
 * the innermost name on the error it records. Init hands the reporter the per-thread error state,
 * and the test's own thread calls Construct before it reads its instance. A worker thread then
 * uses the same reporter, and both sides are compared after it has been joined.
 */
#include "platform/classlib/ErrorReporter.h"
#include "platform/classlib/ErrorStatus.h"
#include "platform/runtime/Threads.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

PerThread<ErrorStatus> ThreadErrorState;

TEST(ErrorReporterTest, TakesBackTheProcedureNamesLastFirst)
{
    ErrorReporter reporter;
    EXPECT_EQ(reporter.CurrentProcedure(), "");
    reporter.SetCurrentProcedure("Main", false);
    reporter.SetCurrentProcedure("Inner", false);
    EXPECT_EQ(reporter.CurrentProcedure(), "Inner");
    // With true as the second argument the call takes a name off and ignores the text it was
    // given: Main, Inner becomes Main.
    reporter.SetCurrentProcedure("not used", true);
    EXPECT_EQ(reporter.CurrentProcedure(), "Main");
    reporter.SetCurrentProcedure("", true);
    EXPECT_EQ(reporter.CurrentProcedure(), "");
    // One removal more than there were names is harmless and leaves the name empty.
    reporter.SetCurrentProcedure("", true);
    EXPECT_EQ(reporter.CurrentProcedure(), "");
}

TEST(ErrorReporterTest, EachThreadHasItsOwnProcedureAndErrorState)
{
    ErrorReporter reporter;
    reporter.Init(ThreadErrorState);
    ThreadErrorState.Construct();
    reporter.SetCurrentProcedure("Main", false);

    std::string otherBefore = "unset";
    ErrorStatus otherStatus;
    ProgramThread other([&] {
        otherBefore = reporter.CurrentProcedure();
        reporter.SetCurrentProcedure("Worker", false);
        reporter.ReportError(3, "worker failed");
        // ThreadInstance gives the calling thread's own instance, so the worker has to copy its
        // status out itself.
        otherStatus = ThreadInstance(ThreadErrorState);
    });
    // The join comes before the checks because the worker writes both variables without a lock.
    other.Join();

    EXPECT_EQ(otherBefore, "");
    EXPECT_TRUE(otherStatus.HasError());
    EXPECT_EQ(otherStatus.Code(), 3);
    EXPECT_EQ(otherStatus.Text(), "worker failed");
    EXPECT_EQ(otherStatus.Procedure(), "Worker");

    EXPECT_EQ(reporter.CurrentProcedure(), "Main");
    EXPECT_FALSE(ThreadInstance(ThreadErrorState).HasError());
    EXPECT_TRUE(reporter.ReportError(5, "main failed"));
    EXPECT_EQ(ThreadInstance(ThreadErrorState).Procedure(), "Main");
    EXPECT_EQ(ThreadInstance(ThreadErrorState).Code(), 5);
}

TEST(ErrorReporterTest, ReportBeforeInitHasNowhereToGo)
{
    ErrorReporter reporter;
    EXPECT_FALSE(reporter.ReportError(1, "lost"));
}

TEST(ErrorStatusTest, StartsWithNoErrorRecorded)
{
    const ErrorStatus status;
    EXPECT_FALSE(status.HasError());
    EXPECT_EQ(status.Code(), 0);
    EXPECT_EQ(status.Text(), "");
    EXPECT_EQ(status.Procedure(), "");
}

}  // namespace
