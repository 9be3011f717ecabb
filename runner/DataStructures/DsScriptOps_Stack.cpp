// ds_stack operations.
#include "DataStructures/DS_Stack.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsScriptOps.h"

namespace {
CDS_Stack* Find(int32_t id)
{
    return DsIdTable_Find(Ds_StackTable(), id);
}
} // namespace

// The new stack belongs to the table's id; DsStackOp_Destroy is the matching delete.
int32_t DsStackOp_Create()
{
    return Ds_StackTable().Add(new CDS_Stack());
}

void DsStackOp_Destroy(int32_t id)
{
    CDS_Stack* stack = Find(id);
    if (!stack) return;
    // Releasing the id first keeps the table from pointing at a deleted stack.
    Ds_StackTable().Release(id);
    delete stack;
}

void DsStackOp_Clear(int32_t id)
{
    if (CDS_Stack* s = Find(id)) s->Clear();
}

void DsStackOp_Copy(int32_t id, int32_t sourceId)
{
    CDS_Stack* s = Find(id);
    if (!s) return;
    if (CDS_Stack* source = Find(sourceId)) s->Copy(source);
}

DsAnswer DsStackOp_Size(int32_t id)
{
    CDS_Stack* s = Find(id);
    return s ? DsAnswer::Number(s->Size()) : DsAnswer::Keep();
}

DsAnswer DsStackOp_Empty(int32_t id)
{
    CDS_Stack* s = Find(id);
    return s ? DsAnswer::Flag(s->Empty()) : DsAnswer::Keep();
}

// The last value ends on top: after pushing 1, 2, 3 the next Pop gives 3. A count of 0 or less
// pushes nothing.
void DsStackOp_Push(int32_t id, const RValue* values, int32_t count)
{
    CDS_Stack* s = Find(id);
    if (!s) return;
    for (int32_t i = 0; i < count; ++i) s->Push(&values[i]);
}

// Null stands for an unknown id as well as for a Pop that returned nothing; Stored handles both
// alike.
DsAnswer DsStackOp_Pop(int32_t id)
{
    CDS_Stack* s = Find(id);
    return DsAnswer::Stored(s ? s->Pop() : nullptr);
}

DsAnswer DsStackOp_Top(int32_t id)
{
    CDS_Stack* s = Find(id);
    return DsAnswer::Stored(s ? s->Top() : nullptr);
}

// The block made by WriteText is handed to the answer, which then owns it.
DsAnswer DsStackOp_Write(int32_t id)
{
    CDS_Stack* s = Find(id);
    if (!s) return DsAnswer::Keep();
    char* text = nullptr;
    s->WriteText(&text);
    return DsAnswer::TakeText(text);
}

// ReadText parses the whole record before it touches the stack, so bad text keeps the old values.
void DsStackOp_Read(const char* text, bool legacy, int32_t id)
{
    CDS_Stack* s = Find(id);
    if (s && text) s->ReadText(text, legacy);
}
