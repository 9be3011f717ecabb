// The ds_list_* builtins, one declaration row each.
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsScriptOps.h"
#include "Function/Bind_DataStructures.h"
#include "Function/Function_Data_Structures.h"

using namespace binding;
using ds_bind::At;
using ds_bind::LegacyFlag;

namespace {
// Stays hand-written: any number of values after the id; with the id alone it reports a bad id.
FUNCTION_BUILTIN(F_DsListAdd)
{
    // A call with no arguments at all also ends here, before args[0] is read below.
    if (argc < 2) return DsError_BadId();
    // argc includes the id, so a call with an id and two values has argc 3 and passes on a count
    // of 2, starting at args[1].
    DsListOp_Add(Arg_GetInt32(args, 0), &args[1], argc - 1);
}
} // namespace

void DsBuiltins_RegisterList()
{
    Bind<DsList_CreateEmpty>("ds_list_create", 0, 1);
    Bind<DsListOp_Destroy>("ds_list_destroy", 1, 1);
    Bind<DsListOp_Clear>("ds_list_clear", 1, 1);
    Bind<DsListOp_Copy>("ds_list_copy", 2, 1);
    Bind<DsListOp_Size>("ds_list_size", 1, 1);
    Bind<DsListOp_Empty>("ds_list_empty", 1, 1);
    // Declared with -1 instead of a count because the handler takes a varying number of values and
    // tests argc itself.
    Builtin_Register("ds_list_add", F_DsListAdd, -1, 1);
    Bind<DsListOp_Insert, Always, Int, Int, Value>("ds_list_insert", 3, 1);
    Bind<DsListOp_Replace, Always, Int, Int, Value>("ds_list_replace", 3, 1);
    Bind<DsListOp_Delete>("ds_list_delete", 2, 1);
    Bind<DsListOp_FindIndex, Always, Int, Value>("ds_list_find_index", 2, 1);
    Bind<DsListOp_FindValue>("ds_list_find_value", 2, 1);
    // The row fixes which kind of nested structure is marked, so the script passes just two
    // arguments.
    Bind<DsListOp_MarkAs, Always, Int, Int, Fixed<DsNested::List>>("ds_list_mark_as_list", 2, 1);
    Bind<DsListOp_MarkAs, Always, Int, Int, Fixed<DsNested::Map>>("ds_list_mark_as_map", 2, 1);
    Bind<DsListOp_Sort>("ds_list_sort", 2, 1);
    Bind<DsListOp_Shuffle>("ds_list_shuffle", 1, 1);
    Bind<DsListOp_Write>("ds_list_write", 1, 1);
    // At ties each kind to an argument index, while the listed order is the order of the
    // function's parameters: text, flag, id. Reordering the kinds would mean changing
    // DsListOp_Read too.
    Bind<DsListOp_Read, Always, At<1, Text>, At<2, LegacyFlag>, At<0, Int>>("ds_list_read", 2, 1);
    Bind<DsListOp_Set, Always, Int, Int, Value>("ds_list_set", 3, 1);
    Bind<DsListOp_SetPost, Always, Int, Int, Value>("ds_list_set_post", 3, 1);
    Bind<DsListOp_SetPre, Always, Int, Int, Value>("ds_list_set_pre", 3, 1);
}
