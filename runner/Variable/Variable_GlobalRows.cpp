// The rows of the built-in global variables (room, score, fps, ...),
// registered after the instance rows.
#include "Variable/Variable_BuiltIn.h"

void Variable_RegisterGlobalBuiltins()
{
}
