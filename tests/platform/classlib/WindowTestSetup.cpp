#include "WindowTestSetup.h"

#include "platform/qt/WindowLibrary.h"

namespace platform::testing {

namespace {

// The window library, set up once for the whole test program as the program's
// start-up does.
class WindowLibraryEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { WindowLibrarySetUp(); }
    void TearDown() override { WindowLibraryTearDown(); }
};

const ::testing::Environment* const g_windowLibrary =
    ::testing::AddGlobalTestEnvironment(new WindowLibraryEnvironment);

}  // namespace

}  // namespace platform::testing
