#include <cstdio>

#include "Debug/Error_Report.h"
#include "Physics/Physics.h"

namespace {
bool g_Installed = false;
// The context text of a failed check; emptied at installation and never
// filled, so a report is the check's text and one space.
char g_Context[256];
} // namespace

void Physics_InstallAssertHandler()
{
    g_Context[0] = '\0';
    g_Installed = true;
}

bool Physics_AssertHandlerInstalled()
{
    return g_Installed;
}

void Physics_Assert(bool condition, const char* text)
{
    if (condition || !g_Installed) return;
    char message[1024];
    std::snprintf(message, sizeof message, "%s %s", text, g_Context);
    Error_ReportRuntime(message, false);
}
