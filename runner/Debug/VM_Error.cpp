#include "Debug/VM_Error.h"

#include <cstdarg>

#include "Debug/ErrorHooks.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_Report.h"

void VM_Error(VMFrame* frame, const char* format, ...)
{
    Error_GetState().runError = true;
    if (Error_GetState().suppressed) {
        // The VM loop sees the frame finished and leaves.
        ErrorHook_StopVMFrame(frame);
        return;
    }
    va_list args;
    va_start(args, format);
    Error_RaiseFatal(format, args, -1);
    va_end(args);
}
