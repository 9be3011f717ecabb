// ds_queue_* builtins.
#include "Code/Builtin_Table.h"
#include "DataStructures/DS_Queue.h"
#include "DataStructures/DsEntryPoints.h"
#include "Function/Function_Data_Structures.h"

namespace {
FUNCTION_BUILTIN(F_DsQueueCreate)
{
    // Creation goes through the DsQueue_Create entry point, which returns the id; the stack and
    // priority handlers allocate and add to their tables themselves.
    DsResult_Real(result, DsQueue_Create());
}

FUNCTION_BUILTIN(F_DsQueueClear)
{
    if (CDS_Queue* q = DsArg_Get(g_DsQueueTable, args, 0)) q->Clear();
}

FUNCTION_BUILTIN(F_DsQueueSize)
{
    if (CDS_Queue* q = DsArg_Get(g_DsQueueTable, args, 0)) DsResult_Real(result, q->Size());
}

FUNCTION_BUILTIN(F_DsQueueEnqueue)
{
    // A call with no value to enqueue is dropped without an error, while ds_list_add and
    // ds_stack_push report the same case.
    if (argc < 2) return;
    CDS_Queue* q = DsArg_Get(g_DsQueueTable, args, 0);
    if (!q) return;
    // Enqueues in argument order, so with id, 1, 2 the value 1 goes in ahead of 2.
    for (int32_t i = 1; i < argc; ++i) q->Enqueue(&args[i]);
}

FUNCTION_BUILTIN(F_DsQueueDequeue)
{
    Result_SetUndefined(result);
    CDS_Queue* q = DsArg_Get(g_DsQueueTable, args, 0);
    if (!q) return;
    // Dequeue hands back a pointer, so the value is copied to result at once, before anything else
    // touches the queue. A null pointer leaves undefined as the answer.
    if (RValue* v = q->Dequeue()) DsResult_Copy(result, v, false);
}

FUNCTION_BUILTIN(F_DsQueueDestroy)
{
    int32_t id = Arg_GetInt32(args, 0);
    CDS_Queue* q = g_DsQueueTable.Get(id);
    // The id is checked through the table's Get, and a null is reported whatever its cause.
    // Nothing is released or deleted in that case.
    if (!q) return DsError_BadId();
    // Clearing the table entry comes before the delete so that a lookup by this id cannot reach
    // the freed queue.
    g_DsQueueTable.Release(id);
    delete q;
}

FUNCTION_BUILTIN(F_DsQueueCopy)
{
    CDS_Queue* q = DsArg_Get(g_DsQueueTable, args, 0);
    if (!q) return;
    // The queue named by args[0] is overwritten from the one named by args[1]; both must exist or
    // nothing happens.
    if (CDS_Queue* source = DsArg_Get(g_DsQueueTable, args, 1)) q->Copy(source);
}

FUNCTION_BUILTIN(F_DsQueueEmpty)
{
    if (CDS_Queue* q = DsArg_Get(g_DsQueueTable, args, 0)) DsResult_Real(result, q->Empty() ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_DsQueueHead)
{
    Result_SetUndefined(result);
    CDS_Queue* q = DsArg_Get(g_DsQueueTable, args, 0);
    if (!q) return;
    // Uses Head where the dequeue builtin uses Dequeue, so a script can look at the next value
    // without asking for its removal. Undefined answers a null.
    if (RValue* v = q->Head()) DsResult_Copy(result, v, false);
}

FUNCTION_BUILTIN(F_DsQueueTail)
{
    Result_SetUndefined(result);
    CDS_Queue* q = DsArg_Get(g_DsQueueTable, args, 0);
    if (!q) return;
    // The same pattern at the other end of the queue; the value is copied, so result does not hold
    // the queue's own RValue.
    if (RValue* v = q->Tail()) DsResult_Copy(result, v, false);
}

FUNCTION_BUILTIN(F_DsQueueWrite)
{
    CDS_Queue* q = DsArg_Get(g_DsQueueTable, args, 0);
    if (!q) return;
    char* text = nullptr;
    // The pointer filled in here is passed to DsResult_TakeText, so it must not be freed or used
    // after that call.
    q->WriteText(&text);
    DsResult_TakeText(result, text);
}

FUNCTION_BUILTIN(F_DsQueueRead)
{
    const char* text = Arg_GetString(args, 1);
    bool legacy = DsArg_LegacyFlag(argc, args);
    CDS_Queue* q = DsArg_Get(g_DsQueueTable, args, 0);
    // Both tests matter: q guards against a bad id, text against an argument that gave no string.
    if (q && text) q->ReadText(text, legacy);
}
} // namespace

// Only enqueue is registered with -1, for its open-ended list of values; its handler therefore
// checks argc itself.
void DsBuiltins_RegisterQueue()
{
    Builtin_Register("ds_queue_create", F_DsQueueCreate, 0, 1);
    Builtin_Register("ds_queue_destroy", F_DsQueueDestroy, 1, 1);
    Builtin_Register("ds_queue_clear", F_DsQueueClear, 1, 1);
    Builtin_Register("ds_queue_copy", F_DsQueueCopy, 2, 1);
    Builtin_Register("ds_queue_size", F_DsQueueSize, 1, 1);
    Builtin_Register("ds_queue_empty", F_DsQueueEmpty, 1, 1);
    Builtin_Register("ds_queue_enqueue", F_DsQueueEnqueue, -1, 1);
    Builtin_Register("ds_queue_dequeue", F_DsQueueDequeue, 1, 1);
    Builtin_Register("ds_queue_head", F_DsQueueHead, 1, 1);
    Builtin_Register("ds_queue_tail", F_DsQueueTail, 1, 1);
    Builtin_Register("ds_queue_write", F_DsQueueWrite, 1, 1);
    Builtin_Register("ds_queue_read", F_DsQueueRead, 2, 1);
}
