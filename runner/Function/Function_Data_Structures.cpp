#include "DataStructures/DsGCRoots.h"
#include "Function/Function_Data_Structures.h"
#include "Function/Function_Groups.h"

// The 130 builtins of the data-structure family, in table order. The
// structures also become roots of the script-object collector.
void Function_Data_Structures_Register()
{
    DataStructures_RegisterGCRoots();
    DsBuiltins_RegisterCommon();
    DsBuiltins_RegisterStack();
    DsBuiltins_RegisterQueue();
    DsBuiltins_RegisterList();
    DsBuiltins_RegisterMap();
    DsBuiltins_RegisterPriority();
    DsBuiltins_RegisterGrid();
}
