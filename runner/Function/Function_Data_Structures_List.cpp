// ds_list_* builtins.
#include "Code/Builtin_Table.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DsEntryPoints.h"
#include "Function/Function_Data_Structures.h"

namespace {
FUNCTION_BUILTIN(F_DsListCreate)
{
    DsResult_Real(result, DsList_CreateEmpty());
}

FUNCTION_BUILTIN(F_DsListDestroy)
{
    int32_t id = Arg_GetInt32(args, 0);
    // Two misses are told apart: an id outside the table is reported, while an id in range whose
    // slot is empty returns in silence. Destroying the same list twice therefore says nothing the
    // second time, as long as the slot has not been filled again.
    if (!g_DsListTable.InRange(id)) return DsError_BadId();
    CDS_List* list = g_DsListTable.entries[id];
    if (!list) return;
    // Emptied first, so a marked value that leads back here finds nothing.
    g_DsListTable.Release(id);
    delete list;
}

FUNCTION_BUILTIN(F_DsListSize)
{
    // With no list found, result is not written here and keeps what the caller put in it; the
    // find, mark and set_post handlers set undefined first instead.
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) DsResult_Real(result, l->Size());
}

FUNCTION_BUILTIN(F_DsListFindValue)
{
    // Undefined is set before the lookup, so a missing list and a position for which ValueAt gives
    // null both end on it.
    Result_SetUndefined(result);
    CDS_List* l = DsArg_Get(g_DsListTable, args, 0);
    if (!l) return;
    if (RValue* v = l->ValueAt(Arg_GetInt32(args, 1))) DsResult_Copy(result, v, true);
}

// Shared body of the two mark builtins. DsList_MarkNested works on the element at the position in
// args[1]; if it gives null, the result stays undefined, otherwise the marked element is copied
// out.
void MarkAs(RValue* result, RValue* args, DsNested kind)
{
    Result_SetUndefined(result);
    CDS_List* l = DsArg_Get(g_DsListTable, args, 0);
    if (!l) return;
    if (RValue* v = DsList_MarkNested(l, Arg_GetInt32(args, 1), kind)) DsResult_Copy(result, v, true);
}

FUNCTION_BUILTIN(F_DsListMarkAsMap)
{
    MarkAs(result, args, DsNested::Map);
}

FUNCTION_BUILTIN(F_DsListMarkAsList)
{
    MarkAs(result, args, DsNested::List);
}

FUNCTION_BUILTIN(F_DsListClear)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Clear();
}

FUNCTION_BUILTIN(F_DsListCopy)
{
    // The first argument is the list written to and the second the one read from. Both are looked
    // up before Copy runs, so a bad source leaves the target as it was.
    CDS_List* l = DsArg_Get(g_DsListTable, args, 0);
    if (!l) return;
    if (CDS_List* source = DsArg_Get(g_DsListTable, args, 1)) l->Copy(source);
}

FUNCTION_BUILTIN(F_DsListEmpty)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) DsResult_Real(result, l->Empty() ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_DsListAdd)
{
    // Registered with -1, so the count is checked here: a call without a value to add is reported
    // through the same error as a bad id.
    if (argc < 2) return DsError_BadId();
    CDS_List* l = DsArg_Get(g_DsListTable, args, 0);
    if (!l) return;
    // Values go in one by one in argument order: with id, 4, 5, 6 argc is 4 and the loop passes
    // args[1] to args[3].
    for (int32_t i = 1; i < argc; ++i) l->Add(&args[i]);
}

FUNCTION_BUILTIN(F_DsListInsert)
{
    // args[1] is the position and args[2] the value, passed by address. argc is not tested, so the
    // handler counts on three arguments being there.
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Insert(Arg_GetInt32(args, 1), &args[2]);
}

FUNCTION_BUILTIN(F_DsListReplace)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Replace(Arg_GetInt32(args, 1), &args[2]);
}

FUNCTION_BUILTIN(F_DsListDelete)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Delete(Arg_GetInt32(args, 1));
}

FUNCTION_BUILTIN(F_DsListFindIndex)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) DsResult_Real(result, l->FindIndex(&args[1]));
}

FUNCTION_BUILTIN(F_DsListSort)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Sort(Arg_GetBool(args, 1) ? 1 : 0);
}

FUNCTION_BUILTIN(F_DsListShuffle)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Shuffle();
}

FUNCTION_BUILTIN(F_DsListWrite)
{
    CDS_List* l = DsArg_Get(g_DsListTable, args, 0);
    if (!l) return;
    char* text = nullptr;
    // WriteText sets the pointer it is given. The text is then handed to DsResult_TakeText and not
    // freed in this handler.
    l->WriteText(&text);
    DsResult_TakeText(result, text);
}

FUNCTION_BUILTIN(F_DsListRead)
{
    const char* text = Arg_GetString(args, 1);
    bool legacy = DsArg_LegacyFlag(argc, args);
    CDS_List* l = DsArg_Get(g_DsListTable, args, 0);
    // ReadText runs only with both a list and a string, so a null string leaves the list's
    // contents alone.
    if (l && text) l->ReadText(text, legacy);
}

FUNCTION_BUILTIN(F_DsListSet)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Set(Arg_GetInt32(args, 1), &args[2], nullptr);
}

FUNCTION_BUILTIN(F_DsListSetPost)
{
    Result_SetUndefined(result);
    // result goes into Set as its third argument, where the plain set passes nullptr. It starts as
    // undefined, which is what a missing list answers.
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Set(Arg_GetInt32(args, 1), &args[2], result);
}

FUNCTION_BUILTIN(F_DsListSetPre)
{
    CDS_List* l = DsArg_Get(g_DsListTable, args, 0);
    if (!l) return;
    l->Set(Arg_GetInt32(args, 1), &args[2], nullptr);
    // Answers the value just passed in, not one read back from the list. The early return above
    // means a missing list leaves result unwritten, while ds_map_set_pre copies the value before
    // its lookup.
    DsResult_Copy(result, &args[2], false);
}
} // namespace

// Binds each script name to its handler. The third argument matches the arguments a handler reads
// without testing argc; -1 goes with ds_list_add, which takes any number of values.
void DsBuiltins_RegisterList()
{
    Builtin_Register("ds_list_create", F_DsListCreate, 0, 1);
    Builtin_Register("ds_list_destroy", F_DsListDestroy, 1, 1);
    Builtin_Register("ds_list_clear", F_DsListClear, 1, 1);
    Builtin_Register("ds_list_copy", F_DsListCopy, 2, 1);
    Builtin_Register("ds_list_size", F_DsListSize, 1, 1);
    Builtin_Register("ds_list_empty", F_DsListEmpty, 1, 1);
    Builtin_Register("ds_list_add", F_DsListAdd, -1, 1);
    Builtin_Register("ds_list_insert", F_DsListInsert, 3, 1);
    Builtin_Register("ds_list_replace", F_DsListReplace, 3, 1);
    Builtin_Register("ds_list_delete", F_DsListDelete, 2, 1);
    Builtin_Register("ds_list_find_index", F_DsListFindIndex, 2, 1);
    Builtin_Register("ds_list_find_value", F_DsListFindValue, 2, 1);
    Builtin_Register("ds_list_mark_as_list", F_DsListMarkAsList, 2, 1);
    Builtin_Register("ds_list_mark_as_map", F_DsListMarkAsMap, 2, 1);
    Builtin_Register("ds_list_sort", F_DsListSort, 2, 1);
    Builtin_Register("ds_list_shuffle", F_DsListShuffle, 1, 1);
    Builtin_Register("ds_list_write", F_DsListWrite, 1, 1);
    Builtin_Register("ds_list_read", F_DsListRead, 2, 1);
    Builtin_Register("ds_list_set", F_DsListSet, 3, 1);
    Builtin_Register("ds_list_set_post", F_DsListSetPost, 3, 1);
    Builtin_Register("ds_list_set_pre", F_DsListSetPre, 3, 1);
}
