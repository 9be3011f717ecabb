// What a game may ask about the machine it runs on: the clock, focus and
// pause state, configuration, language, region, network, display density,
// the adapters and the machine's identity, and raw pointer positions.
#include "Archive/GameHeader.h"
#include "Function/Bind.h"
#include "Function/Function_Platform.h"
#include "Function/Function_ReleaseMode.h"
#include "Graphics/Display_Info.h"
#include "Graphics/Window.h"
#include "IO/Input_State.h"
#include "Platform/Timer.h"
#include "Run/Platform_Step.h"
#include "Support/OS.h"

namespace {

int32_t One()
{
    return 1;
}

// Below one half: release mode.
void SetReleaseMode(double flag)
{
    Runner_SetReleaseMode(flag < 0.5);
}

const char* ConfigName()
{
    return GameHeader_Get().configName.c_str();
}

} // namespace

void Function_PlatformQueries_Register()
{
    Bind<Timer_GetMicroseconds>("get_timer", 0, 0);
    Bind<Timer_GetMicroseconds>("Zunder_GetTimer", 0, 0);
    Bind<Window_IsActive>("window_has_focus", 0, 0);
    Bind<Platform_IsPaused>("os_is_paused", 0, 0);
    Bind<Platform_IsPaused>("Zunder_OSPauseEvent", 0, 0);
    Bind<One>("code_is_compiled", 0, 0);
    Bind<SetReleaseMode>("brl_release_mode", 1, 1);
    Bind<ConfigName>("os_get_config", 0, 0);
    Bind<ConfigName>("Zunder_GetConfig", 0, 0);
    Bind<Display_InfoMap>("os_get_info", 0, 0);
    Bind<OS_GetLanguage>("os_get_language", 0, 0);
    Bind<OS_GetRegion>("os_get_region", 0, 0);
    Bind<OS_IsNetworkConnected>("os_is_network_connected", 0, 0);
    Bind<Display_GetDpiX>("display_get_dpi_x", 0, 0);
    Bind<Display_GetDpiY>("display_get_dpi_y", 0, 0);
    // 0 for a device outside 0-9.
    Bind<IO_GetDeviceRawX>("device_mouse_raw_x", 1, 0);
    Bind<IO_GetDeviceRawX>("Zunder_MouseXRaw", 1, 0);
    Bind<IO_GetDeviceRawY>("device_mouse_raw_y", 1, 0);
    Bind<IO_GetDeviceRawY>("Zunder_MouseYRaw", 1, 0);
}
