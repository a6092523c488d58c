// The window module's tests run inside the program's own start-up: the platform's
// modules and the program's are set up before the tests and torn down after.
#include "Vella001.h"
#include "Vellamore.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no platform (and may run without a display).
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (!platform::RuntimeStartup(platform::MakeProgramDescriptor({ProgramModuleRecord(), WindowModuleRecord()})))
        return 1;
    Errors->Init(ThreadErrorState);
    const int result = RUN_ALL_TESTS();
    platform::Halt(result);
}
