#include "Vellamore.h"

#include "Vella001.h"
#include "platform/sysparams/SystemParameters.h"

std::optional<platform::ErrorReporter> Errors;
std::optional<platform::SettingsFile> Settings;

platform::PerThread<platform::ErrorStatus> ThreadErrorState;
platform::PerThread<std::uint8_t> RequestCode;
platform::PerThread<std::uint8_t> ResponseCode;
platform::PerThread<std::int32_t> NavigationRequest;

std::int32_t SavedDragFullWindows = 0;

void ProgramModuleSetUp()
{
    Errors.emplace();
    Settings.emplace();
}

void ProgramModuleTearDown()
{
    Settings.reset();
    Errors.reset();
}

void ProgramThreadSetUp()
{
    ThreadErrorState.Construct();
    platform::ThreadInstance(RequestCode) = 0;
    platform::ThreadInstance(ResponseCode) = 0;
    platform::ThreadInstance(NavigationRequest) = 0;
}

void ProgramThreadTearDown()
{
    ThreadErrorState.Destroy();
}

void ProgramMain()
{
    using namespace platform;

    Errors->Init(ThreadErrorState);
    Settings->Open(".\\Vellamore.INI", 0, 0);

    // Nothing is reported when the read fails: SavedDragFullWindows then keeps 0
    // and the setting is left alone in both directions.
    SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &SavedDragFullWindows, 0);
    if (SavedDragFullWindows == 1)
        SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, 0, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);

    Main();

    // The value read at start decides; the setting is not read again, so a change
    // the user made while the window was open is switched back on only when the
    // start read 1.
    if (SavedDragFullWindows == 1)
        SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, 1, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);

    Settings->Close();
}

platform::ModuleRecord ProgramModuleRecord()
{
    return {"Vellamore", 5, ProgramModuleSetUp, ProgramModuleTearDown, ProgramThreadSetUp, ProgramThreadTearDown};
}
