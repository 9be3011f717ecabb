// The ds_map_* builtins, one declaration row each (the common ones with a
// direct form the VM answers from its stack); the secure maps' are a
// map's JSON text behind the machine tag, in a file of the save area or at a
// buffer's position.
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsMapDirect.h"
#include "DataStructures/DsScriptOps.h"
#include "DataStructures/DsSecure.h"
#include "Function/Bind_DataStructures.h"
#include "Function/Function_Data_Structures.h"

using namespace binding;
using ds_bind::At;
using ds_bind::BindInPlace;
using ds_bind::Id;

namespace {
// Stays hand-written: the argument count decides: with exactly one argument
// that is the bucket count, else the map has the default size.
FUNCTION_BUILTIN(F_DsMapCreate)
{
    DsResult_Real(result, argc == 1 ? DsMap_CreateSized(Arg_GetInt32(args, 0)) : DsMap_CreateEmpty());
}
} // namespace

void DsBuiltins_RegisterMap()
{
    Builtin_Register("ds_map_create", F_DsMapCreate, 0, 1);
    BindInPlace<DsMap_Destroy, Always, Id>("ds_map_destroy", 1, 1);
    BindInPlace<DsMap_Clear, Always, Id>("ds_map_clear", 1, 1);
    BindInPlace<DsMapOp_Copy, Always, Id, Id>("ds_map_copy", 2, 1);
    BindInPlace<DsMapOp_Size, Always, Id>("ds_map_size", 1, 1);
    Builtin_SetLastDirect(&DsMapDirect_Size);
    BindInPlace<DsMapOp_Empty, Always, Id>("ds_map_empty", 1, 1);
    BindInPlace<DsMap_Add, Always, Id, Value, Value>("ds_map_add", 3, 1);
    Builtin_SetLastDirect(&DsMapDirect_Add);
    BindInPlace<DsMapOp_Set, Always, Id, Value, Value>("ds_map_set", 3, 1);
    Builtin_SetLastDirect(&DsMapDirect_Set);
    BindInPlace<DsMapOp_SetPre, Always, Id, Value, Value>("ds_map_set_pre", 3, 1);
    BindInPlace<DsMapOp_SetPost, Always, Id, Value, Value>("ds_map_set_post", 3, 1);
    BindInPlace<DsMapOp_AddNested, Always, Id, Value, Value, Fixed<DsNested::List>>("ds_map_add_list", 3, 1);
    BindInPlace<DsMapOp_AddNested, Always, Id, Value, Value, Fixed<DsNested::Map>>("ds_map_add_map", 3, 1);
    BindInPlace<DsMapOp_Replace, Always, Id, Value, Value>("ds_map_replace", 3, 1);
    Builtin_SetLastDirect(&DsMapDirect_Replace);
    BindInPlace<DsMapOp_ReplaceNested, Always, Id, Value, Value, At<2, Int>, Fixed<DsNested::List>>("ds_map_replace_list", 3, 1);
    BindInPlace<DsMapOp_ReplaceNested, Always, Id, Value, Value, At<2, Int>, Fixed<DsNested::Map>>("ds_map_replace_map", 3, 1);
    BindInPlace<DsMapOp_Delete, Always, Id, Value>("ds_map_delete", 2, 1);
    BindInPlace<DsMapOp_Exists, Always, Id, Value>("ds_map_exists", 2, 1);
    Builtin_SetLastDirect(&DsMapDirect_Exists);
    BindInPlace<DsMapOp_FindValue, Always, Id, Value>("ds_map_find_value", 2, 1);
    Builtin_SetLastDirect(&DsMapDirect_FindValue);
    BindInPlace<DsMapOp_FindPrevious, Always, Id, Value>("ds_map_find_previous", 2, 1);
    BindInPlace<DsMapOp_FindNext, Always, Id, Value>("ds_map_find_next", 2, 1);
    BindInPlace<DsMapOp_FindFirst, Always, Id>("ds_map_find_first", 1, 1);
    BindInPlace<DsMapOp_FindLast, Always, Id>("ds_map_find_last", 1, 1);
    BindInPlace<DsMapOp_Write, Always, Id>("ds_map_write", 1, 1);
    Bind<DsMapOp_Read>("ds_map_read", 2, 1);
    Bind<DsSecure_SaveFile>("ds_map_secure_save", 2, 1);
    Bind<DsSecure_LoadFile>("ds_map_secure_load", 1, 1);
    Bind<DsSecure_LoadBuffer>("ds_map_secure_load_buffer", 1, 1);
    Bind<DsSecure_SaveBuffer>("ds_map_secure_save_buffer", 2, 1);
}
