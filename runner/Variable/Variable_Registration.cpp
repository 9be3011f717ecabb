/*
 * Rebuilds the built-in variable table from empty, with the instance step before the global one.
 */
#include "Variable/Variable_Registration.h"

#include "Code/Variable_BuiltIn.h"

void Variable_InitBuiltins()
{
    Variable_ClearBuiltins();
    Variable_RegisterInstanceBuiltins();
    Variable_MarkFirstGlobalBuiltin();
    Variable_RegisterGlobalBuiltins();
}
