// ds_queue operations.
#include "DataStructures/DS_Queue.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsScriptOps.h"

namespace {
CDS_Queue* Find(int32_t id)
{
    return DsIdTable_Find(Ds_QueueTable(), id);
}
} // namespace

void DsQueueOp_Clear(int32_t id)
{
    if (CDS_Queue* q = Find(id)) q->Clear();
}

// The id is released before the object is deleted, so no lookup can return a dangling pointer in
// between.
void DsQueueOp_Destroy(int32_t id)
{
    CDS_Queue* q = Find(id);
    if (!q) return;
    Ds_QueueTable().Release(id);
    delete q;
}

// The target keeps its contents when the source id is unknown.
void DsQueueOp_Copy(int32_t id, int32_t sourceId)
{
    CDS_Queue* q = Find(id);
    if (!q) return;
    if (CDS_Queue* source = Find(sourceId)) q->Copy(source);
}

DsAnswer DsQueueOp_Size(int32_t id)
{
    CDS_Queue* q = Find(id);
    return q ? DsAnswer::Number(q->Size()) : DsAnswer::Keep();
}

DsAnswer DsQueueOp_Empty(int32_t id)
{
    CDS_Queue* q = Find(id);
    return q ? DsAnswer::Flag(q->Empty()) : DsAnswer::Keep();
}

// Values go in by array order, so values[0] is the first of them to be dequeued. A count of 0 or
// less adds nothing.
void DsQueueOp_Enqueue(int32_t id, const RValue* values, int32_t count)
{
    CDS_Queue* q = Find(id);
    if (!q) return;
    for (int32_t i = 0; i < count; ++i) q->Enqueue(&values[i]);
}

// An unknown id is passed to Stored as null, as is a null result from Dequeue.
DsAnswer DsQueueOp_Dequeue(int32_t id)
{
    CDS_Queue* q = Find(id);
    return DsAnswer::Stored(q ? q->Dequeue() : nullptr);
}

DsAnswer DsQueueOp_Head(int32_t id)
{
    CDS_Queue* q = Find(id);
    return DsAnswer::Stored(q ? q->Head() : nullptr);
}

DsAnswer DsQueueOp_Tail(int32_t id)
{
    CDS_Queue* q = Find(id);
    return DsAnswer::Stored(q ? q->Tail() : nullptr);
}

// Ownership of the allocated text moves to the answer.
DsAnswer DsQueueOp_Write(int32_t id)
{
    CDS_Queue* q = Find(id);
    if (!q) return DsAnswer::Keep();
    char* text = nullptr;
    q->WriteText(&text);
    return DsAnswer::TakeText(text);
}

// A record that fails to parse leaves the queue unchanged, and the caller is not told.
void DsQueueOp_Read(const char* text, bool legacy, int32_t id)
{
    CDS_Queue* q = Find(id);
    if (q && text) q->ReadText(text, legacy);
}
