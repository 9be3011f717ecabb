/*
 * Calling these four functions has no effect, in whatever order they come.
 */
#include "Variable/Variable_Builtin.h"

void Variable_InitBuiltins() {}
void Variable_FreeBuiltins() {}
void Variable_ResetGlobalFlags() {}
void Code_Variable_Free() {}
