// The platform builtin families, registered by Platform_RegisterBuiltins in
// this order (the order fixes their ids).
#pragma once
#include <string>

void Function_Digest_Register(); // md5_*, sha1_*, base64_encode, base64_decode
void Function_Url_Register();    // url_open and its variants, url_get_domain
void Function_DeviceMouse_Register(); // device_mouse_*, virtual_key_*
// display_*_gui_*, device_mouse_*_to_gui, application_*; called by the
// pointer registration before the virtual keys.
void Function_GuiSpace_Register();

// Backslashes become slashes, and doubled slashes lose one unless they
// follow a ':' (a scheme's two slashes).
std::string Url_RemoveDoubledSlashes(const std::string& url);
// Hands the URL (slashes tidied) to the desktop: 0 when the handler started,
// 1 after the "Could not launch openUrl" error.
double OpenURL(const char* url);
