// Debugging builtins: printing to the output console and the script call
// stack.
#pragma once
#include "Function/Function_Builtin.h"

// The whole of show_debug_message; compiled code calls it directly.
void show_debug_message_direct(const RValue* value);

FUNCTION_BUILTIN(F_DebugGetCallstack);
