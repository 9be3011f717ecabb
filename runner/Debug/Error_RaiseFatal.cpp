/*
 * Formats a fatal message into a local buffer, cut at 1023 characters, records it raw, then
 * reports it and ends the game or the process.
 */
#include <cstdio>

#include "Debug/ErrorHooks.h"
#include "Debug/Error_LastMessage.h"
#include "Debug/Error_Report.h"
#include "Host/Host_Process.h"

void Error_RaiseFatal(const char* format, va_list args, int exitCode)
{
    char message[1024] = {0};
    if (format) std::vsnprintf(message, sizeof message, format, args);
    Error_RecordRuntimeMessage(message);
    Error_ReportRuntime(message, true);
    if (ErrorHook_ExitGameSet()) {
        ErrorHook_EndGame(ErrorGameEnd::End);
        return;
    }
    Host_Exit(exitCode);
}
