// The builtin whose handler runs now. The builtin call paths set its name
// before calling a handler; the argument readers print it in their messages.
#pragma once

extern const char* g_CurrentBuiltinName;

// The name to print: "" while no builtin runs.
inline const char* CurrentBuiltin_Name()
{
    return g_CurrentBuiltinName ? g_CurrentBuiltinName : "";
}
