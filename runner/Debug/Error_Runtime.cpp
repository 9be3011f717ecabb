/*
 * Raises a printf-style error as fatal with exit code 1, or only sets runError while errors are
 * suppressed.
 */
#include "Debug/Error_Runtime.h"

#include <cstdarg>

#include "Debug/ErrorState.h"
#include "Debug/Error_Report.h"

void Error_Runtime(const char* format, ...)
{
    if (Error_GetState().suppressed) {
        Error_GetState().runError = true;
        return;
    }
    va_list args;
    va_start(args, format);
    Error_RaiseFatal(format, args, 1);
    va_end(args);
}
