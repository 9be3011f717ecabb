// Handing a URL to the desktop's default handler (a browser, a mail
// program, a file viewer). The URL is one argument of the handler's
// argument vector: no shell ever reads it.
#pragma once
#include <string>

// True when the handler was started; nothing waits for it.
bool Host_OpenUrl(const std::string& url);

// Tests put a recorder in place of the desktop handler; null restores it.
using HostUrlOpener = bool (*)(const std::string& url);
void Host_SetUrlOpener(HostUrlOpener opener);
