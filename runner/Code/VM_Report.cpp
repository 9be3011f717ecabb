/*
 * Formats an error into one stack buffer, which the observer and then VM_Error read.
 */
#include "Code/VM_Report.h"

#include <cstdarg>
#include <cstdio>

#include "Debug/VM_Error.h"

namespace {
VMReportObserver s_observer = nullptr;
}

void VM_Report(VMFrame* frame, const char* format, ...)
{
    // Longer messages are cut to 1023 bytes.
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (s_observer) s_observer(message);
    // The "%s" keeps percent signs in the message from being formatted again.
    VM_Error(frame, "%s", message);
}

void VM_SetReportObserver(VMReportObserver observer)
{
    s_observer = observer;
}
