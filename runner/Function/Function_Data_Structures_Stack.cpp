// ds_stack_* builtins.
#include "Code/Builtin_Table.h"
#include "DataStructures/DS_Stack.h"
#include "Function/Function_Data_Structures.h"

namespace {
FUNCTION_BUILTIN(F_DsStackCreate)
{
    int32_t id = g_DsStackTable.Add(new CDS_Stack());
    // The answer is the table id, not a pointer, and every later stack call finds the object again
    // through that id.
    DsResult_Real(result, id);
}

FUNCTION_BUILTIN(F_DsStackDestroy)
{
    int32_t id = Arg_GetInt32(args, 0);
    CDS_Stack* stack = g_DsStackTable.Get(id);
    // A null from the table is reported and ends the call, so the release and the delete below
    // work on an existing stack.
    if (!stack) return DsError_BadId();
    // Released first, while the pointer is kept in a local; deleting first would leave the table
    // pointing at freed memory for a moment.
    g_DsStackTable.Release(id);
    delete stack;
}

FUNCTION_BUILTIN(F_DsStackClear)
{
    if (CDS_Stack* s = DsArg_Get(g_DsStackTable, args, 0)) s->Clear();
}

FUNCTION_BUILTIN(F_DsStackCopy)
{
    CDS_Stack* s = DsArg_Get(g_DsStackTable, args, 0);
    if (!s) return;
    // Target first, source second. The copy is skipped if either id gives no stack.
    if (CDS_Stack* source = DsArg_Get(g_DsStackTable, args, 1)) s->Copy(source);
}

FUNCTION_BUILTIN(F_DsStackSize)
{
    if (CDS_Stack* s = DsArg_Get(g_DsStackTable, args, 0)) DsResult_Real(result, s->Size());
}

FUNCTION_BUILTIN(F_DsStackEmpty)
{
    if (CDS_Stack* s = DsArg_Get(g_DsStackTable, args, 0)) DsResult_Real(result, s->Empty() ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_DsStackPush)
{
    // Needs the id and at least one value. A shorter call is reported as a bad id, even if the id
    // itself is good.
    if (argc < 2) return DsError_BadId();
    CDS_Stack* s = DsArg_Get(g_DsStackTable, args, 0);
    if (!s) return;
    // Pushes from left to right, so the last argument ends on top: after pushing 1, 2, 3 in one
    // call, the next pop gives 3.
    for (int32_t i = 1; i < argc; ++i) s->Push(&args[i]);
}

FUNCTION_BUILTIN(F_DsStackPop)
{
    Result_SetUndefined(result);
    CDS_Stack* s = DsArg_Get(g_DsStackTable, args, 0);
    if (!s) return;
    // The popped value is copied out of the pointer straight away. If Pop gives null, the
    // undefined set at the start remains the answer.
    if (RValue* v = s->Pop()) DsResult_Copy(result, v, false);
}

FUNCTION_BUILTIN(F_DsStackTop)
{
    Result_SetUndefined(result);
    CDS_Stack* s = DsArg_Get(g_DsStackTable, args, 0);
    if (!s) return;
    // Reads through Top instead of Pop, so the value is copied for the script and no removal is
    // asked for.
    if (RValue* v = s->Top()) DsResult_Copy(result, v, false);
}

FUNCTION_BUILTIN(F_DsStackWrite)
{
    CDS_Stack* s = DsArg_Get(g_DsStackTable, args, 0);
    if (!s) return;
    char* text = nullptr;
    s->WriteText(&text);
    // Hands over the text that WriteText produced; there is no free in this handler because the
    // pointer is passed on here.
    DsResult_TakeText(result, text);
}

FUNCTION_BUILTIN(F_DsStackRead)
{
    const char* text = Arg_GetString(args, 1);
    bool legacy = DsArg_LegacyFlag(argc, args);
    CDS_Stack* s = DsArg_Get(g_DsStackTable, args, 0);
    // Skips the read when the string is null, so the stack is not touched by a call without usable
    // text.
    if (s && text) s->ReadText(text, legacy);
}
} // namespace

// The push builtin takes any number of values and is registered with -1; the others have a set
// count, which their handlers rely on without testing argc.
void DsBuiltins_RegisterStack()
{
    Builtin_Register("ds_stack_create", F_DsStackCreate, 0, 1);
    Builtin_Register("ds_stack_destroy", F_DsStackDestroy, 1, 1);
    Builtin_Register("ds_stack_clear", F_DsStackClear, 1, 1);
    Builtin_Register("ds_stack_copy", F_DsStackCopy, 2, 1);
    Builtin_Register("ds_stack_size", F_DsStackSize, 1, 1);
    Builtin_Register("ds_stack_empty", F_DsStackEmpty, 1, 1);
    Builtin_Register("ds_stack_push", F_DsStackPush, -1, 1);
    Builtin_Register("ds_stack_pop", F_DsStackPop, 1, 1);
    Builtin_Register("ds_stack_top", F_DsStackTop, 1, 1);
    Builtin_Register("ds_stack_write", F_DsStackWrite, 1, 1);
    Builtin_Register("ds_stack_read", F_DsStackRead, 2, 1);
}
