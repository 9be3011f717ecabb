// ds_list_* builtins.
#include "Code/Builtin_Table.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsBuiltins.h"
#include "DataStructures/DsPrecision.h"
#include "Code/ValueConvert.h"

DS_BUILTIN(F_DsListCreate)
{
    int32_t id = DsList_NewSlot();
    g_DsListTable.entries[id] = new CDS_List();
    DsResult_Real(result, id);
}

DS_BUILTIN(F_DsListDestroy)
{
    int32_t id = Arg_GetInt32(args, 0);
    // An id outside the table is reported, but one inside it whose slot is empty returns quietly,
    // so a second destroy is silent while the slot stays unused.
    if (!g_DsListTable.InRange(id)) return DsError_BadId();
    CDS_List* list = g_DsListTable.entries[id];
    if (!list) return;
    // Emptied first, so a marked value that leads back here finds nothing.
    g_DsListTable.entries[id] = nullptr;
    delete list;
}

DS_BUILTIN(F_DsListSize)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) DsResult_Real(result, l->Size());
}

DS_BUILTIN(F_DsListFindValue)
{
    CDS_List* l = DsArg_Get(g_DsListTable, args, 0);
    if (!l) return;
    // When ValueAt gives null for the position, the result stays as the caller set it. A found
    // value is copied without its nested mark.
    if (RValue* v = l->ValueAt(Arg_GetInt32(args, 1))) DsResult_Copy(result, v, true);
}

namespace {
// The stamp ties the mark to the structure that the id names now.
uint32_t SerialOf(DsNested kind, const RValue* value)
{
    int32_t id = Real_TruncToInt32(value->val);
    if (kind == DsNested::Map) {
        CDS_KeyMap* map = g_DsMapTable.Get(id);
        // An id that names no live map gives serial 0; the list branch below does the same.
        return map ? map->m_serial : 0;
    }
    CDS_List* list = g_DsListTable.Get(id);
    return list ? list->m_serial : 0;
}

// Shared body of the two mark builtins: it changes the value stored in the list itself, then
// returns a copy of it without the mark.
void MarkAs(RValue* result, RValue* args, uint32_t bit)
{
    CDS_List* l = DsArg_Get(g_DsListTable, args, 0);
    if (!l) return;
    RValue* v = l->ValueAt(Arg_GetInt32(args, 1));
    if (!v) return;
    // The bit is added to whatever the kind word holds, so an earlier mark is not cleared. That is
    // why the nested kind is read back from the value below instead of being taken from the bit.
    v->kind |= bit;
    DsNested kind = DsNested_Kind(v);
    // The stamp must come from the table that matches the kind read back, since map and list ids
    // are counted separately and the same number can name one of each.
    if (kind != DsNested::None) DsNested_SetStamp(v, SerialOf(kind, v));
    DsResult_Copy(result, v, true);
}
} // namespace

DS_BUILTIN(F_DsListMarkAsMap)
{
    MarkAs(result, args, KIND_MARK_NESTED_MAP);
}

namespace {
DS_BUILTIN(F_DsListMarkAsList)
{
    MarkAs(result, args, KIND_MARK_NESTED_LIST);
}

DS_BUILTIN(F_DsListClear)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Clear();
}

DS_BUILTIN(F_DsListCopy)
{
    CDS_List* l = DsArg_Get(g_DsListTable, args, 0);
    if (!l) return;
    // The source is looked up only once the target is known, so a bad target gives one report and
    // not two.
    if (CDS_List* source = DsArg_Get(g_DsListTable, args, 1)) l->Copy(source);
}

DS_BUILTIN(F_DsListEmpty)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) DsResult_Real(result, l->Empty() ? 1.0 : 0.0);
}

DS_BUILTIN(F_DsListAdd)
{
    // The number of values varies from call to call, so the handler itself checks that there is an
    // id and at least one value.
    if (argc < 2) return DsError_BadId();
    CDS_List* l = DsArg_Get(g_DsListTable, args, 0);
    if (!l) return;
    // With argc 4, args[1], args[2] and args[3] are appended in that order.
    for (int32_t i = 1; i < argc; ++i) l->Add(&args[i]);
}

DS_BUILTIN(F_DsListInsert)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Insert(Arg_GetInt32(args, 1), &args[2]);
}

DS_BUILTIN(F_DsListReplace)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Replace(Arg_GetInt32(args, 1), &args[2]);
}

DS_BUILTIN(F_DsListDelete)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Delete(Arg_GetInt32(args, 1));
}

DS_BUILTIN(F_DsListFindIndex)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) DsResult_Real(result, l->FindIndex(&args[1]));
}

DS_BUILTIN(F_DsListSort)
{
    // The direction is reduced to 1 or 0 here, whatever number the script passed as true.
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Sort(Arg_GetBool(args, 1) ? 1 : 0);
}

DS_BUILTIN(F_DsListShuffle)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Shuffle();
}

DS_BUILTIN(F_DsListWrite)
{
    CDS_List* l = DsArg_Get(g_DsListTable, args, 0);
    if (!l) return;
    // WriteText hands back a text buffer through the pointer, and DsResult_TakeText copies it into
    // the result and frees it, so it must not be used after that.
    char* text = nullptr;
    l->WriteText(&text);
    DsResult_TakeText(result, text);
}

DS_BUILTIN(F_DsListRead)
{
    const char* text = Arg_GetString(args, 1);
    bool legacy = DsArg_LegacyFlag(argc, args);
    CDS_List* l = DsArg_Get(g_DsListTable, args, 0);
    // A null text leaves the list as it was; a bad id has been reported by then.
    if (l && text) l->ReadText(text, legacy);
}

DS_BUILTIN(F_DsListSet)
{
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Set(Arg_GetInt32(args, 1), &args[2], nullptr);
}

DS_BUILTIN(F_DsListSetPost)
{
    // The result goes to Set as its third argument, where the plain form passes null and gives the
    // script nothing back.
    if (CDS_List* l = DsArg_Get(g_DsListTable, args, 0)) l->Set(Arg_GetInt32(args, 1), &args[2], result);
}

DS_BUILTIN(F_DsListSetPre)
{
    CDS_List* l = DsArg_Get(g_DsListTable, args, 0);
    if (!l) return;
    l->Set(Arg_GetInt32(args, 1), &args[2], nullptr);
    // The result is a copy of the argument, not of anything read from the list, and is given
    // whatever Set did with the position. Passing false keeps the top byte of its kind.
    DsResult_Copy(result, &args[2], false);
}
} // namespace

// Handlers in the unnamed namespaces can be reached from other files only through the addresses
// handed over here; the five outside them are declared in the header as well.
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
