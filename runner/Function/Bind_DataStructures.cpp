// The ds_* builtins common to every structure, and the stack, queue and
// priority families, one declaration row each. Maps, lists and grids are in
// their own files.
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsGCRoots.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsScriptOps.h"
#include "Function/Bind_DataStructures.h"
#include "Function/Function_Data_Structures.h"
#include "Function/Function_Groups.h"

using namespace binding;
using ds_bind::At;
using ds_bind::LegacyBoolFlag;
using ds_bind::LegacyFlag;

namespace {
// Stays hand-written: any number of values after the id; with the id alone it reports a bad id.
FUNCTION_BUILTIN(F_DsStackPush)
{
    if (argc < 2) return DsError_BadId();
    DsStackOp_Push(Arg_GetInt32(args, 0), &args[1], argc - 1);
}

// Stays hand-written: any number of values after the id; with the id alone it does nothing.
FUNCTION_BUILTIN(F_DsQueueEnqueue)
{
    if (argc < 2) return;
    DsQueueOp_Enqueue(Arg_GetInt32(args, 0), &args[1], argc - 1);
}
} // namespace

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

void DsBuiltins_RegisterCommon()
{
    Bind<DsOp_SetPrecision>("ds_set_precision", 1, 1);
    Bind<DsOp_Exists>("ds_exists", 2, 1);
}

void DsBuiltins_RegisterStack()
{
    Bind<DsStackOp_Create>("ds_stack_create", 0, 1);
    Bind<DsStackOp_Destroy>("ds_stack_destroy", 1, 1);
    Bind<DsStackOp_Clear>("ds_stack_clear", 1, 1);
    Bind<DsStackOp_Copy>("ds_stack_copy", 2, 1);
    Bind<DsStackOp_Size>("ds_stack_size", 1, 1);
    Bind<DsStackOp_Empty>("ds_stack_empty", 1, 1);
    Builtin_Register("ds_stack_push", F_DsStackPush, -1, 1);
    Bind<DsStackOp_Pop>("ds_stack_pop", 1, 1);
    Bind<DsStackOp_Top>("ds_stack_top", 1, 1);
    Bind<DsStackOp_Write>("ds_stack_write", 1, 1);
    Bind<DsStackOp_Read, Always, At<1, Text>, At<2, LegacyFlag>, At<0, Int>>("ds_stack_read", 2, 1);
}

void DsBuiltins_RegisterQueue()
{
    Bind<DsQueue_Create>("ds_queue_create", 0, 1);
    Bind<DsQueueOp_Destroy>("ds_queue_destroy", 1, 1);
    Bind<DsQueueOp_Clear>("ds_queue_clear", 1, 1);
    Bind<DsQueueOp_Copy>("ds_queue_copy", 2, 1);
    Bind<DsQueueOp_Size>("ds_queue_size", 1, 1);
    Bind<DsQueueOp_Empty>("ds_queue_empty", 1, 1);
    Builtin_Register("ds_queue_enqueue", F_DsQueueEnqueue, -1, 1);
    Bind<DsQueueOp_Dequeue>("ds_queue_dequeue", 1, 1);
    Bind<DsQueueOp_Head>("ds_queue_head", 1, 1);
    Bind<DsQueueOp_Tail>("ds_queue_tail", 1, 1);
    Bind<DsQueueOp_Write>("ds_queue_write", 1, 1);
    Bind<DsQueueOp_Read, Always, At<1, Text>, At<2, LegacyFlag>, At<0, Int>>("ds_queue_read", 2, 1);
}

void DsBuiltins_RegisterPriority()
{
    Bind<DsPriorityOp_Create>("ds_priority_create", 0, 1);
    Bind<DsPriorityOp_Destroy>("ds_priority_destroy", 1, 1);
    Bind<DsPriorityOp_Clear>("ds_priority_clear", 1, 1);
    Bind<DsPriorityOp_Copy>("ds_priority_copy", 2, 1);
    Bind<DsPriorityOp_Size>("ds_priority_size", 1, 1);
    Bind<DsPriorityOp_Empty>("ds_priority_empty", 1, 1);
    Bind<DsPriorityOp_Add, Always, Int, Value, Value>("ds_priority_add", 3, 1);
    Bind<DsPriorityOp_ChangePriority, Always, Int, Value, Value>("ds_priority_change_priority", 3, 1);
    Bind<DsPriorityOp_FindPriority, Always, Int, Value>("ds_priority_find_priority", 2, 1);
    Bind<DsPriorityOp_DeleteValue, Always, Int, Value>("ds_priority_delete_value", 2, 1);
    Bind<DsPriorityOp_DeleteMin>("ds_priority_delete_min", 1, 1);
    Bind<DsPriorityOp_FindMin>("ds_priority_find_min", 1, 1);
    Bind<DsPriorityOp_DeleteMax>("ds_priority_delete_max", 1, 1);
    Bind<DsPriorityOp_FindMax>("ds_priority_find_max", 1, 1);
    Bind<DsPriorityOp_Write>("ds_priority_write", 1, 1);
    Bind<DsPriorityOp_Read, Always, At<1, Text>, At<2, LegacyBoolFlag>, At<0, Int>>("ds_priority_read", 2, 1);
}
