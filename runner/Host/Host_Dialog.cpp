#include "Host/Host_Dialog.h"

#include <cstdio>

namespace {
bool g_headless = true;
}

void Host_SetDialogsHeadless(bool headless)
{
    g_headless = headless;
}

HostBoxResult Host_ShowMessageBox(const std::string& caption, const std::string& text,
                                  HostBoxButtons buttons)
{
    (void)g_headless;
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    switch (buttons) {
    case HostBoxButtons::Ok: return HostBoxResult::Ok;
    case HostBoxButtons::OkCancel: return HostBoxResult::Ok;
    case HostBoxButtons::YesNo: return HostBoxResult::Yes;
    case HostBoxButtons::AbortRetryIgnore: return HostBoxResult::Ignore;
    }
    return HostBoxResult::Ok;
}
