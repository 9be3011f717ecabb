// The six read-only rows the platform services add after the global rows:
// the system, device and browser this game runs on.
#include "Graphics/Window.h"
#include "Support/OS.h"
#include "Variable/BuiltinVar_Instance.h"
#include "Variable/BuiltinVar_Values.h"
#include "Variable/Variable_PlatformRows.h"

namespace {

// os_linux: the system this runner is built for.
constexpr double kOsLinux = 6;
// browser_not_a_browser.
constexpr double kNotABrowser = -1;

BUILTIN_VAR_GETTER(GV_OsType)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, kOsLinux);
}

BUILTIN_VAR_GETTER(GV_OsDevice)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, OS_GetDeviceType());
}

BUILTIN_VAR_GETTER(GV_OsVersion)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, OS_GetVersion());
}

BUILTIN_VAR_GETTER(GV_OsBrowser)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, kNotABrowser);
}

BUILTIN_VAR_GETTER(GV_BrowserWidth)
{
    (void)self, (void)arrayIndex;
    int width = 0, height = 0;
    Window_GetSize(width, height);
    return BuiltinVar_OutReal(out, width);
}

BUILTIN_VAR_GETTER(GV_BrowserHeight)
{
    (void)self, (void)arrayIndex;
    int width = 0, height = 0;
    Window_GetSize(width, height);
    return BuiltinVar_OutReal(out, height);
}

} // namespace

void Platform_RegisterBuiltinVariables()
{
    BuiltinVar_Register("os_type", GV_OsType, nullptr);
    BuiltinVar_Register("os_device", GV_OsDevice, nullptr);
    BuiltinVar_Register("os_version", GV_OsVersion, nullptr);
    BuiltinVar_Register("os_browser", GV_OsBrowser, nullptr);
    BuiltinVar_Register("browser_width", GV_BrowserWidth, nullptr);
    BuiltinVar_Register("browser_height", GV_BrowserHeight, nullptr);
}
