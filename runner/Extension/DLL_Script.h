// Definitions of library functions as scripts make them by a fixed
// signature: the argument kinds read from the script, then the definition.
#pragma once
#include <cstdint>

#include "Extension/DLL_Table.h"

// A definition's argument kinds (1 string, anything else real).
struct DllKinds {
    int32_t count = 0;
    int32_t kinds[DLL_KindSlots] = {};
};

// Defines the function with those kinds, its result a string when
// resultKind is 1: the new id, or -1 after a runtime error.
int32_t DLL_DefineForScript(const DllKinds& kinds, int32_t resultKind, const char* library, const char* function);
