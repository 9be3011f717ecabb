// ds_priority_* builtins.
#include "Code/Builtin_Table.h"
#include "DataStructures/DS_Priority.h"
#include "Function/Function_Data_Structures.h"

namespace {
// Looks up the structure whose id is in args[index]. The default of 0 serves the usual first
// argument; the copy builtin passes 1 for its source. Callers must test for null.
CDS_Priority* Get(const RValue* args, int index = 0)
{
    return DsArg_Get(g_DsPriorityTable, args, index);
}

FUNCTION_BUILTIN(F_DsPriorityCreate)
{
    // The table is given the new object and answers with its id. The object stays allocated until
    // the destroy builtin deletes it.
    int32_t id = g_DsPriorityTable.Add(new CDS_Priority());
    DsResult_Real(result, id);
}

FUNCTION_BUILTIN(F_DsPriorityDestroy)
{
    int32_t id = Arg_GetInt32(args, 0);
    CDS_Priority* p = g_DsPriorityTable.Get(id);
    // Any id for which the table has no object is reported, where ds_list_destroy stays silent for
    // an empty slot.
    if (!p) return DsError_BadId();
    // The slot is released before the delete, so the table does not hold a pointer to a freed
    // object at any point.
    g_DsPriorityTable.Release(id);
    delete p;
}

FUNCTION_BUILTIN(F_DsPriorityClear)
{
    if (CDS_Priority* p = Get(args)) p->Clear();
}

FUNCTION_BUILTIN(F_DsPriorityCopy)
{
    CDS_Priority* p = Get(args);
    if (!p) return;
    // Copies from the second id into the first. A bad source stops before Copy, so the target
    // keeps its contents.
    if (CDS_Priority* source = Get(args, 1)) p->Copy(source);
}

FUNCTION_BUILTIN(F_DsPrioritySize)
{
    if (CDS_Priority* p = Get(args)) DsResult_Real(result, p->Size());
}

FUNCTION_BUILTIN(F_DsPriorityEmpty)
{
    if (CDS_Priority* p = Get(args)) DsResult_Real(result, p->Empty() ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_DsPriorityAdd)
{
    // The value comes first and its priority second. Change uses the same order, and the find and
    // delete-value handlers search by the same args[1].
    if (CDS_Priority* p = Get(args)) p->Add(&args[1], &args[2]);
}

FUNCTION_BUILTIN(F_DsPriorityChangePriority)
{
    if (CDS_Priority* p = Get(args)) p->ChangePriority(&args[1], &args[2]);
}

FUNCTION_BUILTIN(F_DsPriorityFindPriority)
{
    Result_SetUndefined(result);
    CDS_Priority* p = Get(args);
    if (!p) return;
    // FindPriority returns a pointer, null when there is nothing to give, in which case the
    // undefined set above stands. What it points to is copied into result.
    if (RValue* v = p->FindPriority(&args[1])) DsResult_Copy(result, v, false);
}

FUNCTION_BUILTIN(F_DsPriorityDeleteValue)
{
    if (CDS_Priority* p = Get(args)) p->DeleteValue(&args[1]);
}

FUNCTION_BUILTIN(F_DsPriorityDeleteMin)
{
    // DeleteMin is handed result to fill, unlike FindMin, which returns a pointer to be copied
    // here. Nothing is preset, so with a bad id result keeps what it held on entry.
    if (CDS_Priority* p = Get(args)) p->DeleteMin(result);
}

FUNCTION_BUILTIN(F_DsPriorityFindMin)
{
    Result_SetUndefined(result);
    CDS_Priority* p = Get(args);
    if (!p) return;
    // An empty structure and a bad id look the same to the script if FindMin gives null: both
    // answer undefined.
    if (RValue* v = p->FindMin()) DsResult_Copy(result, v, false);
}

FUNCTION_BUILTIN(F_DsPriorityDeleteMax)
{
    if (CDS_Priority* p = Get(args)) p->DeleteMax(result);
}

FUNCTION_BUILTIN(F_DsPriorityFindMax)
{
    Result_SetUndefined(result);
    CDS_Priority* p = Get(args);
    if (!p) return;
    // Like the find for the minimum, this goes through a pointer and a copy; taking the entry out
    // is left to the delete builtin.
    if (RValue* v = p->FindMax()) DsResult_Copy(result, v, false);
}

FUNCTION_BUILTIN(F_DsPriorityWrite)
{
    CDS_Priority* p = Get(args);
    if (!p) return;
    char* text = nullptr;
    // The structure produces the text through the pointer, and DsResult_TakeText gets it next;
    // this handler keeps no claim on it.
    p->WriteText(&text);
    DsResult_TakeText(result, text);
}

FUNCTION_BUILTIN(F_DsPriorityRead)
{
    const char* text = Arg_GetString(args, 1);
    // Unlike the other readers, the flag is read as a bool (true above 0.5).
    bool legacy = argc == 3 && Arg_GetBool(args, 2);
    CDS_Priority* p = Get(args);
    // A null string or a missing structure skips the read altogether, leaving existing contents in
    // place.
    if (p && text) p->ReadText(text, legacy);
}
} // namespace

// The read builtin is registered with 2 although its handler also looks at a third argument, which
// is why that handler tests argc before touching args[2].
void DsBuiltins_RegisterPriority()
{
    Builtin_Register("ds_priority_create", F_DsPriorityCreate, 0, 1);
    Builtin_Register("ds_priority_destroy", F_DsPriorityDestroy, 1, 1);
    Builtin_Register("ds_priority_clear", F_DsPriorityClear, 1, 1);
    Builtin_Register("ds_priority_copy", F_DsPriorityCopy, 2, 1);
    Builtin_Register("ds_priority_size", F_DsPrioritySize, 1, 1);
    Builtin_Register("ds_priority_empty", F_DsPriorityEmpty, 1, 1);
    Builtin_Register("ds_priority_add", F_DsPriorityAdd, 3, 1);
    Builtin_Register("ds_priority_change_priority", F_DsPriorityChangePriority, 3, 1);
    Builtin_Register("ds_priority_find_priority", F_DsPriorityFindPriority, 2, 1);
    Builtin_Register("ds_priority_delete_value", F_DsPriorityDeleteValue, 2, 1);
    Builtin_Register("ds_priority_delete_min", F_DsPriorityDeleteMin, 1, 1);
    Builtin_Register("ds_priority_find_min", F_DsPriorityFindMin, 1, 1);
    Builtin_Register("ds_priority_delete_max", F_DsPriorityDeleteMax, 1, 1);
    Builtin_Register("ds_priority_find_max", F_DsPriorityFindMax, 1, 1);
    Builtin_Register("ds_priority_write", F_DsPriorityWrite, 1, 1);
    Builtin_Register("ds_priority_read", F_DsPriorityRead, 2, 1);
}
