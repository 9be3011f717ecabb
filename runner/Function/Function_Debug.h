// Debugging builtins: printing to the output console, the debug overlay,
// debug commands and the script call stack.
#pragma once
#include "Function/Function_Builtin.h"

// The whole of show_debug_message; compiled code calls it directly.
void show_debug_message_direct(const RValue* value);

FUNCTION_BUILTIN(F_ShowDebugMessage);
FUNCTION_BUILTIN(F_ShowDebugOverlay);
FUNCTION_BUILTIN(F_DebugEvent);
FUNCTION_BUILTIN(F_DebugGetCallstack);
