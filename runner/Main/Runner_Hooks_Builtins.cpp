#include "Main/Runner_Hooks_Builtins.h"

#include "DataStructures/DsGrid.h"
#include "Function/Function_Data_Structures.h"

void Runner_InstallBuiltinHooks()
{
    DsGrid_SetCheckSwitch(DsBuiltins_SetGridChecks);
}
