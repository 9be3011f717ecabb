#include "Debug/Error_Runtime.h"

#include <cstdarg>

#include "Debug/ErrorState.h"
#include "Debug/Error_Report.h"

void Error_Runtime(const char* format, ...)
{
    if (g_ErrorSuppressed) {
        g_RunError = true;
        return;
    }
    va_list args;
    va_start(args, format);
    Error_RaiseFatal(format, args, 1);
    va_end(args);
}
