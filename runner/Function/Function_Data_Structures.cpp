#include "Code/Builtin_Groups.h"
#include "DataStructures/DsBuiltins.h"

// The 130 builtins of the data-structure family, in table order.
void Function_Data_Structures_Register()
{
    DsBuiltins_RegisterCommon();
    DsBuiltins_RegisterStack();
    DsBuiltins_RegisterQueue();
    DsBuiltins_RegisterList();
    DsBuiltins_RegisterMap();
    DsBuiltins_RegisterPriority();
    DsBuiltins_RegisterGrid();
}
