/*
 * Defines a library function for a script, reporting a failure as a runtime error before returning
 * the negative id.
 */
#include "Extension/DLL_Script.h"

#include "Debug/Error_Report.h"

int32_t DLL_DefineForScript(const DllKinds& kinds, int32_t resultKind, const char* library, const char* function)
{
    const int32_t id = DLL_Define(library, function, 0, kinds.count, kinds.kinds, resultKind == 1);
    if (id < 0) Error_ReportRuntime("Error defining an external function.", false);
    return id;
}
