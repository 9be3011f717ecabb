#include "Debug/Error_Runtime.h"

#include <cstdarg>
#include <cstdio>

#include "Debug/ErrorHooks.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_LastMessage.h"
#include "Debug/Error_Report.h"
#include "Host/Host_Process.h"

void Error_Runtime(const char* format, ...)
{
    if (g_ErrorSuppressed) {
        g_RunError = true;
        return;
    }
    char message[1024] = {0};
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(message, sizeof message, format, args);
        va_end(args);
    }
    Error_RecordRuntimeMessage(message);
    Error_ReportRuntime(message, true);
    if (ErrorHook_ExitGameSet()) {
        ErrorHook_SetPendingRoom(-100);
        return;
    }
    Host_Exit(1);
}
