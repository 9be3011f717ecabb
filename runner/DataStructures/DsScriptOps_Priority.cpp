// ds_priority operations.
#include "DataStructures/DS_Priority.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsScriptOps.h"

namespace {
CDS_Priority* Find(int32_t id)
{
    return DsIdTable_Find(Ds_PriorityTable(), id);
}
} // namespace

// The table keeps the pointer under the returned id until DsPriorityOp_Destroy releases the id and
// deletes the object.
int32_t DsPriorityOp_Create()
{
    return Ds_PriorityTable().Add(new CDS_Priority());
}

void DsPriorityOp_Destroy(int32_t id)
{
    CDS_Priority* p = Find(id);
    if (!p) return;
    // The id goes first, so the table never holds a pointer to a deleted object.
    Ds_PriorityTable().Release(id);
    delete p;
}

void DsPriorityOp_Clear(int32_t id)
{
    if (CDS_Priority* p = Find(id)) p->Clear();
}

// Nothing changes unless both ids are known.
void DsPriorityOp_Copy(int32_t id, int32_t sourceId)
{
    CDS_Priority* p = Find(id);
    if (!p) return;
    if (CDS_Priority* source = Find(sourceId)) p->Copy(source);
}

DsAnswer DsPriorityOp_Size(int32_t id)
{
    CDS_Priority* p = Find(id);
    return p ? DsAnswer::Number(p->Size()) : DsAnswer::Keep();
}

DsAnswer DsPriorityOp_Empty(int32_t id)
{
    CDS_Priority* p = Find(id);
    return p ? DsAnswer::Flag(p->Empty()) : DsAnswer::Keep();
}

void DsPriorityOp_Add(int32_t id, const RValue* value, const RValue* priority)
{
    if (CDS_Priority* p = Find(id)) p->Add(value, priority);
}

void DsPriorityOp_ChangePriority(int32_t id, const RValue* value, const RValue* priority)
{
    if (CDS_Priority* p = Find(id)) p->ChangePriority(value, priority);
}

// An unknown queue and a null result from FindPriority take the same path: both reach Stored as
// null.
DsAnswer DsPriorityOp_FindPriority(int32_t id, const RValue* value)
{
    CDS_Priority* p = Find(id);
    return DsAnswer::Stored(p ? p->FindPriority(value) : nullptr);
}

void DsPriorityOp_DeleteValue(int32_t id, const RValue* value)
{
    if (CDS_Priority* p = Find(id)) p->DeleteValue(value);
}

namespace {
// Shared by DeleteMin and DeleteMax, which write the removed value straight into the answer. An
// unknown id gives Keep, so it differs from a removal that had nothing to return.
DsAnswer Removed(int32_t id, bool max)
{
    CDS_Priority* p = Find(id);
    if (!p) return DsAnswer::Keep();
    DsAnswer a;
    a.kind = DsAnswer::Kind::Value;
    // The real 0 is the answer whenever the delete call leaves the slot unwritten.
    RValue_SetReal(&a.value, 0.0);
    if (max) p->DeleteMax(&a.value);
    else p->DeleteMin(&a.value);
    return a;
}
} // namespace

DsAnswer DsPriorityOp_DeleteMin(int32_t id)
{
    return Removed(id, false);
}

DsAnswer DsPriorityOp_DeleteMax(int32_t id)
{
    return Removed(id, true);
}

DsAnswer DsPriorityOp_FindMin(int32_t id)
{
    CDS_Priority* p = Find(id);
    return DsAnswer::Stored(p ? p->FindMin() : nullptr);
}

DsAnswer DsPriorityOp_FindMax(int32_t id)
{
    CDS_Priority* p = Find(id);
    return DsAnswer::Stored(p ? p->FindMax() : nullptr);
}

// WriteText allocates the block and the answer takes it over, so it must not be freed here.
DsAnswer DsPriorityOp_Write(int32_t id)
{
    CDS_Priority* p = Find(id);
    if (!p) return DsAnswer::Keep();
    char* text = nullptr;
    p->WriteText(&text);
    return DsAnswer::TakeText(text);
}

// Null text is stopped here. Text that fails to parse leaves the queue as it was, because ReadText
// replaces the contents only after the whole record has been read; its result is dropped.
void DsPriorityOp_Read(const char* text, bool legacy, int32_t id)
{
    CDS_Priority* p = Find(id);
    if (p && text) p->ReadText(text, legacy);
}
