/*
 * Opens a URL through a replaceable function pointer that starts xdg-open by default and is never
 * null, so it is called unchecked.
 */
#include "Host/Host_OpenUrl.h"

#include "Host/Host_Spawn.h"

namespace {

bool OpenWithDesktop(const std::string& url)
{
    return Host_Spawn({"xdg-open", url}, false, nullptr);
}

constinit HostUrlOpener s_opener = &OpenWithDesktop;

} // namespace

bool Host_OpenUrl(const std::string& url)
{
    return s_opener(url);
}

void Host_SetUrlOpener(HostUrlOpener opener)
{
    s_opener = opener ? opener : &OpenWithDesktop;
}
