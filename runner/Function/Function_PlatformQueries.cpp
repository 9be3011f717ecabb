// What a game may ask about the machine it runs on: the clock, focus and
// pause state, configuration, language, region, network, display density,
// the adapters and the machine's identity, and raw pointer positions.
#include <cstdio>
#include <string>
#include <vector>

#include "Archive/GameHeader.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsSecure.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Platform.h"
#include "Function/Function_ReleaseMode.h"
#include "Graphics/Display_Adapters.h"
#include "Graphics/Window.h"
#include "Host/Host_Touch.h"
#include "IO/Input_State.h"
#include "Platform/Timer.h"
#include "Run/Platform_Step.h"
#include "Support/OS.h"

namespace {

// The longest machine identity os_get_info hands on.
constexpr size_t kMaxUdid = 2047;

} // namespace

// The microsecond count is handed over as a double, which holds whole numbers exactly up to 2^53,
// about 285 years of microseconds.
FUNCTION_BUILTIN(F_GetTimer)
{
    RValue_SetReal(result, double(Timer_GetMicroseconds()));
}

FUNCTION_BUILTIN(F_WindowHasFocus)
{
    RValue_SetReal(result, Window_IsActive() ? 1 : 0);
}

FUNCTION_BUILTIN(F_OsIsPaused)
{
    RValue_SetReal(result, Platform_IsPaused() ? 1 : 0);
}

FUNCTION_BUILTIN(F_CodeIsCompiled)
{
    RValue_SetReal(result, 1);
}

// The argument is tested the other way round: anything below 0.5 passes true, so 0 passes true
// while 0.5 and 1 pass false. No result is written.
FUNCTION_BUILTIN(F_ReleaseMode)
{
    Runner_SetReleaseMode(Arg_GetReal(args, 0) < 0.5);
}

FUNCTION_BUILTIN(F_OsGetConfig)
{
    RValue_SetString(result, g_GameHeader.configName.c_str());
}

// A new map: name, device name, driver version and identifier of each
// adapter, then the machine's identity as "udid". A GL driver gives no
// driver version or device identifier: they read 0 and the empty GUID.
FUNCTION_BUILTIN(F_OsGetInfo)
{
    // The pairs below point straight into these records' strings, so the list has to stay
    // unchanged until the map is made.
    const std::vector<AdapterRecord>& adapters = Display_GetAdapters();
    // Owns the key texts, since a pair holds only pointers. Both vectors grow in step, so keys[i]
    // belongs to pairs[i].
    std::vector<std::string> keys;
    // Five entries per adapter plus the closing "udid": two adapters make 11.
    keys.reserve(adapters.size() * 5 + 1);
    std::vector<DsMapPair> pairs;
    pairs.reserve(adapters.size() * 5 + 1);
    static const char* const kNoIdentifier = "{00000000-0000-0000-0000-000000000000}";
    // Room for the longest key: "video_adapter_%d_driver_version_high" is 34 characters plus the
    // digits of the index.
    char key[64];
    for (size_t i = 0; i < adapters.size(); ++i) {
        const auto add = [&](const char* format, double real, const char* text) {
            std::snprintf(key, sizeof key, format, int(i));
            keys.emplace_back(key);
            // The key stays null for now, because keys may still grow and move its strings.
            pairs.push_back(DsMapPair{nullptr, real, text});
        };
        add("video_adapter_%d_name", 0, adapters[i].description.c_str());
        add("video_adapter_%d_device_name", 0, adapters[i].deviceName.c_str());
        add("video_adapter_%d_driver_version_high", 0, nullptr);
        add("video_adapter_%d_driver_version_low", 0, nullptr);
        add("video_adapter_%d_device_identifier", 0, kNoIdentifier);
    }
    std::string udid = DsSecure_MachineId();
    // The cut comes before c_str() is taken, as changing a string can invalidate pointers into it.
    // The string itself must live until the map has been created.
    if (udid.size() > kMaxUdid) udid.resize(kMaxUdid);
    keys.emplace_back("udid");
    pairs.push_back(DsMapPair{nullptr, 0, udid.c_str()});
    // Only now is keys complete. A pointer taken earlier could dangle after a reallocation, above
    // all for short strings that are stored inside the string object.
    for (size_t i = 0; i < pairs.size(); ++i) pairs[i].key = keys[i].c_str();
    RValue_SetReal(result, DsMap_CreateFromPairs(pairs.data(), int32_t(pairs.size())));
}

FUNCTION_BUILTIN(F_OsGetLanguage)
{
    RValue_SetString(result, OS_GetLanguage());
}

FUNCTION_BUILTIN(F_OsGetRegion)
{
    // If the region comes back as a temporary string, it lives until the end of this statement, so
    // the pointer is good for the call. Keeping the pointer in a variable first would break that.
    RValue_SetString(result, OS_GetRegion().c_str());
}

FUNCTION_BUILTIN(F_OsIsNetworkConnected)
{
    RValue_SetReal(result, OS_IsNetworkConnected() ? 1 : 0);
}

FUNCTION_BUILTIN(F_DisplayGetDpiX)
{
    // Both start at 96, so an axis the host call does not write reads as 96 dots per inch.
    float x = 96, y = 96;
    Host_GetDisplayDpi(x, y);
    RValue_SetReal(result, x);
}

FUNCTION_BUILTIN(F_DisplayGetDpiY)
{
    float x = 96, y = 96;
    Host_GetDisplayDpi(x, y);
    RValue_SetReal(result, y);
}

// 0 for a device outside 0-9.
FUNCTION_BUILTIN(F_DeviceMouseRawX)
{
    RValue_SetReal(result, IO_GetDeviceRawX(Arg_GetInt32(args, 0)));
}

FUNCTION_BUILTIN(F_DeviceMouseRawY)
{
    RValue_SetReal(result, IO_GetDeviceRawY(Arg_GetInt32(args, 0)));
}

// Where two names share a handler, as get_timer and Zunder_GetTimer do, each is a separate
// registration with the same behaviour. Inserting a name in the middle moves the ones after it.
void Function_PlatformQueries_Register()
{
    Builtin_Register("get_timer", F_GetTimer, 0, 0);
    Builtin_Register("Zunder_GetTimer", F_GetTimer, 0, 0);
    Builtin_Register("window_has_focus", F_WindowHasFocus, 0, 0);
    Builtin_Register("os_is_paused", F_OsIsPaused, 0, 0);
    Builtin_Register("Zunder_OSPauseEvent", F_OsIsPaused, 0, 0);
    Builtin_Register("code_is_compiled", F_CodeIsCompiled, 0, 0);
    Builtin_Register("brl_release_mode", F_ReleaseMode, 1, 1);
    Builtin_Register("os_get_config", F_OsGetConfig, 0, 0);
    Builtin_Register("Zunder_GetConfig", F_OsGetConfig, 0, 0);
    Builtin_Register("os_get_info", F_OsGetInfo, 0, 0);
    Builtin_Register("os_get_language", F_OsGetLanguage, 0, 0);
    Builtin_Register("os_get_region", F_OsGetRegion, 0, 0);
    Builtin_Register("os_is_network_connected", F_OsIsNetworkConnected, 0, 0);
    Builtin_Register("display_get_dpi_x", F_DisplayGetDpiX, 0, 0);
    Builtin_Register("display_get_dpi_y", F_DisplayGetDpiY, 0, 0);
    Builtin_Register("device_mouse_raw_x", F_DeviceMouseRawX, 1, 0);
    Builtin_Register("Zunder_MouseXRaw", F_DeviceMouseRawX, 1, 0);
    Builtin_Register("device_mouse_raw_y", F_DeviceMouseRawY, 1, 0);
    Builtin_Register("Zunder_MouseYRaw", F_DeviceMouseRawY, 1, 0);
}
