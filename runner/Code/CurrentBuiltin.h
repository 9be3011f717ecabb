// The builtin whose handler runs now. The builtin call paths set its name
// before calling a handler; the argument readers print it in their messages.
#pragma once
#include "Code/Code_State.h"

// The name to print: "" while no builtin runs.
inline const char* CurrentBuiltin_Name()
{
    return g_Code.currentBuiltinName ? g_Code.currentBuiltinName : "";
}
// Sets the name the argument readers print (null: no builtin runs).
inline void CurrentBuiltin_Set(const char* name)
{
    g_Code.currentBuiltinName = name;
}
