#include "Main/Runner_Hooks_Builtins.h"

#include "Code/Builtin_Table.h"
#include "DataStructures/DsGrid.h"
#include "Function/Function_Data_Structures.h"
#include "Main/Builtin_RegisterAll.h"

void Runner_InstallBuiltinHooks()
{
    Builtin_SetRegistrar(Builtin_RegisterAll);
    DsGrid_SetCheckSwitch(DsBuiltins_SetGridChecks);
}
