// The platform builtin families, registered by Platform_RegisterBuiltins in
// this order (the order fixes their ids).
#pragma once
// get_timer, os_*, window_has_focus, display_get_dpi_*, device_mouse_raw_*
void Function_PlatformQueries_Register();
void Function_Achievement_Register(); // achievement_*, cloud_*: no service on this platform
void Function_Digest_Register(); // md5_*, sha1_*, base64_encode, base64_decode
void Function_Url_Register();    // url_open and its variants, url_get_domain
void Function_DeviceMouse_Register(); // device_mouse_*, virtual_key_*
// ads_*, clickable_*, facebook_*, openfeint_*, device_get_tilt_*, os_*
// permissions and orientation, analytics_*, winphone_tile_*, then the console
// family
void Function_PlatformStubs_Register();
void Function_ConsoleStubs_Register();
// zug_player_*: starting another game
void Function_GameSwitch_Register();
// Registered apart: before the platform builtins, and right after them.
void Function_PushStubs_Register();
void Function_Win8Stubs_Register();
// display_*_gui_*, device_mouse_*_to_gui, application_*; called by the
// pointer registration before the virtual keys.
void Function_GuiSpace_Register();
