// ds_list operations.
#include "DataStructures/DS_List.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsScriptOps.h"

namespace {
CDS_List* Find(int32_t id)
{
    return DsIdTable_Find(Ds_ListTable(), id);
}
} // namespace

void DsListOp_Destroy(int32_t id)
{
    if (!Ds_ListTable().InRange(id)) return DsError_BadId();
    // The slot is indexed directly, which is valid only after the range test above.
    CDS_List* list = Ds_ListTable().entries[id];
    if (!list) return;
    // Emptied first, so a marked value that leads back here finds nothing.
    Ds_ListTable().Release(id);
    delete list;
}

void DsListOp_Clear(int32_t id)
{
    if (CDS_List* l = Find(id)) l->Clear();
}

void DsListOp_Copy(int32_t id, int32_t sourceId)
{
    CDS_List* l = Find(id);
    if (!l) return;
    // Both lists must exist before anything changes; the source is not looked up when the target
    // is missing.
    if (CDS_List* source = Find(sourceId)) l->Copy(source);
}

DsAnswer DsListOp_Size(int32_t id)
{
    CDS_List* l = Find(id);
    return l ? DsAnswer::Number(l->Size()) : DsAnswer::Keep();
}

DsAnswer DsListOp_Empty(int32_t id)
{
    CDS_List* l = Find(id);
    return l ? DsAnswer::Flag(l->Empty()) : DsAnswer::Keep();
}

void DsListOp_Add(int32_t id, const RValue* values, int32_t count)
{
    CDS_List* l = Find(id);
    if (!l) return;
    // Values are added in argument order, and a count of 0 or less adds nothing.
    for (int32_t i = 0; i < count; ++i) l->Add(&values[i]);
}

void DsListOp_Insert(int32_t id, int32_t position, const RValue* value)
{
    if (CDS_List* l = Find(id)) l->Insert(position, value);
}

void DsListOp_Replace(int32_t id, int32_t position, const RValue* value)
{
    if (CDS_List* l = Find(id)) l->Replace(position, value);
}

void DsListOp_Delete(int32_t id, int32_t position)
{
    if (CDS_List* l = Find(id)) l->Delete(position);
}

DsAnswer DsListOp_FindIndex(int32_t id, const RValue* value)
{
    CDS_List* l = Find(id);
    return l ? DsAnswer::Number(l->FindIndex(value)) : DsAnswer::Keep();
}

DsAnswer DsListOp_FindValue(int32_t id, int32_t position)
{
    CDS_List* l = Find(id);
    // Clearing affects the copy alone: the element keeps its nested mark, so the list still owns
    // what it names. A missing list answers undefined here, not Keep.
    return DsAnswer::Stored(l ? l->ValueAt(position) : nullptr, true);
}

DsAnswer DsListOp_MarkAs(int32_t id, int32_t position, DsNested kind)
{
    CDS_List* l = Find(id);
    // The mark goes on the stored element, while the script receives a copy with the mark taken
    // off.
    return DsAnswer::Stored(l ? DsList_MarkNested(l, position, kind) : nullptr, true);
}

void DsListOp_Sort(int32_t id, bool ascending)
{
    if (CDS_List* l = Find(id)) l->Sort(ascending ? 1 : 0);
}

void DsListOp_Shuffle(int32_t id)
{
    if (CDS_List* l = Find(id)) l->Shuffle();
}

DsAnswer DsListOp_Write(int32_t id)
{
    CDS_List* l = Find(id);
    if (!l) return DsAnswer::Keep();
    char* text = nullptr;
    l->WriteText(&text);
    // Ownership of the text moves to the answer, which frees it on delivery.
    return DsAnswer::TakeText(text);
}

void DsListOp_Read(const char* text, bool legacy, int32_t id)
{
    CDS_List* l = Find(id);
    // Null text leaves the list as it was, but the id has been looked up by then.
    if (l && text) l->ReadText(text, legacy);
}

void DsListOp_Set(int32_t id, int32_t position, const RValue* value)
{
    // The null third argument says that the old value is not wanted.
    if (CDS_List* l = Find(id)) l->Set(position, value, nullptr);
}

DsAnswer DsListOp_SetPost(int32_t id, int32_t position, const RValue* value)
{
    DsAnswer a;
    a.kind = DsAnswer::Kind::Value;
    // Set to undefined up front, so a missing list, or a position for which Set hands back no old
    // value, still has a definite answer.
    RValue_SetUndefined(&a.value);
    if (CDS_List* l = Find(id)) l->Set(position, value, &a.value);
    return a;
}

DsAnswer DsListOp_SetPre(int32_t id, int32_t position, const RValue* value)
{
    CDS_List* l = Find(id);
    // Unlike the post form, a missing list leaves the script's result as it came.
    if (!l) return DsAnswer::Keep();
    l->Set(position, value, nullptr);
    // Copies the argument, not the element, so the answer does not depend on what Set did with the
    // position.
    return DsAnswer::Stored(value);
}
