// Opening a web page, a mail link or one of the game's own files with the
// desktop's default handler.
#pragma once
#include <string>

// Backslashes become slashes, and doubled slashes lose one unless they
// follow a ':' (a scheme's two slashes).
std::string Url_RemoveDoubledSlashes(const std::string& url);
// Hands the URL (slashes tidied) to the desktop: 0 when the handler started,
// 1 after the "Could not launch openUrl" error.
double OpenURL(const char* url);
// What url_open does with its text: a name without a scheme opens the save
// area's or the bundle's file of that name, a "file:/" URL is refused, any
// other URL is handed on. 0 after a runtime error.
double Url_Open(const char* url);
