/*
 * Creates the script callback queue's lock, then registers the platform builtins family by family;
 * moving a call shifts the ids that follow from registration order.
 */
#include "Function/Function_Groups.h"
#include "Function/Function_Platform.h"

#include "Extension/ScriptCallbackQueue.h"

// The platform builtins are registered here.
void Platform_RegisterBuiltins()
{
    ScriptCallbackQueue_CreateLock();
    Function_PlatformQueries_Register();
    Function_Digest_Register();
    Function_Achievement_Register();
    Function_Url_Register();
    Function_DeviceMouse_Register();
    Function_PlatformStubs_Register();
    Function_GameSwitch_Register();
}
