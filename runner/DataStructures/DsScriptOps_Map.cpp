// ds_map operations. Each holds "DsMutex" for its whole body.
#include "Code/ValueConvert.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsScriptOps.h"

namespace {
// Null means that no map has this id. Each operation below tests for it and picks its own
// fallback.
CDS_KeyMap* Find(int32_t id)
{
    return DsIdTable_Find(Ds_MapTable(), id);
}

// A null entry goes on to Stored as a null key pointer, so the four walking operations need no
// test of their own. The key lives inside the map's entry, so call this only while the caller
// still holds the lock.
DsAnswer KeyOf(const KeyMapEntry* entry)
{
    return DsAnswer::Stored(entry ? &entry->key : nullptr, true);
}

// Takes no lock itself; both callers already hold it. The map is handed a marked value built from
// nested and its kind, not nested itself, and a value that cannot be marked leaves the map
// untouched.
bool PutNested(int32_t id, const RValue* key, const RValue* nested, int32_t nestedId, DsNested kind, bool replace)
{
    CDS_KeyMap* m = Find(id);
    if (!m) return false;
    // With id 3, replacing by map 3 is refused, while list 3 passes because its kind differs.
    if (replace && kind == DsNested::Map && nestedId == id) {
        DsError_Report("Unable to use same map for replace");
        return false;
    }
    RValue marked;
    if (!DsNested_MakeMarked(nested, nestedId, kind, &marked)) return false;
    return replace ? m->Replace(key, &marked) : m->Add(key, &marked);
}
} // namespace

// An unknown map answers Undefined at once, whereas a missing key reaches Stored as a null
// pointer.
DsAnswer DsMapOp_FindValue(int32_t id, const RValue* key)
{
    DsScopedLock lock;
    CDS_KeyMap* m = Find(id);
    if (!m) return DsAnswer::Undefined();
    KeyMapEntry* e = m->Find(key);
    return DsAnswer::Stored(e ? &e->value : nullptr, true);
}

bool DsMapOp_AddNested(int32_t id, const RValue* key, const RValue* nested, DsNested kind)
{
    DsScopedLock lock;
    // A value that is not a real has no usable id and gives -1; a real is truncated, so 3.7 gives
    // 3.
    const int32_t nestedId = nested->kind != 0 ? -1 : Real_TruncToInt32(nested->val);
    return PutNested(id, key, nested, nestedId, kind, false);
}

bool DsMapOp_ReplaceNested(int32_t id, const RValue* key, const RValue* nested, int32_t nestedId, DsNested kind)
{
    DsScopedLock lock;
    return PutNested(id, key, nested, nestedId, kind, true);
}

// An unknown source leaves the target as it was instead of emptying it.
void DsMapOp_Copy(int32_t id, int32_t sourceId)
{
    DsScopedLock lock;
    CDS_KeyMap* m = Find(id);
    if (!m) return;
    if (CDS_KeyMap* source = Find(sourceId)) m->Copy(source);
}

// An unknown id gives Keep, which is a different answer from the 0 of an empty map.
DsAnswer DsMapOp_Size(int32_t id)
{
    DsScopedLock lock;
    CDS_KeyMap* m = Find(id);
    return m ? DsAnswer::Number(m->Size()) : DsAnswer::Keep();
}

DsAnswer DsMapOp_Empty(int32_t id)
{
    DsScopedLock lock;
    CDS_KeyMap* m = Find(id);
    return m ? DsAnswer::Flag(m->Empty()) : DsAnswer::Keep();
}

void DsMapOp_Set(int32_t id, const RValue* key, const RValue* value)
{
    DsScopedLock lock;
    if (CDS_KeyMap* m = Find(id)) m->Set(key, value, nullptr);
}

// The answer is the value passed in, not the one the key held before, and it is returned even when
// no map has the id.
DsAnswer DsMapOp_SetPre(int32_t id, const RValue* key, const RValue* value)
{
    DsScopedLock lock;
    DsAnswer a = DsAnswer::Stored(value);
    if (CDS_KeyMap* m = Find(id)) m->Set(key, value, nullptr);
    return a;
}

DsAnswer DsMapOp_SetPost(int32_t id, const RValue* key, const RValue* value)
{
    DsScopedLock lock;
    CDS_KeyMap* m = Find(id);
    if (!m) return DsAnswer::Keep();
    DsAnswer a;
    a.kind = DsAnswer::Kind::Value;
    // Set receives this slot as its third argument, so it must hold a valid value first; it stays
    // undefined if Set writes nothing.
    RValue_SetUndefined(&a.value);
    m->Set(key, value, &a.value);
    return a;
}

// False covers both an unknown map and a replace that the map itself turned down.
bool DsMapOp_Replace(int32_t id, const RValue* key, const RValue* value)
{
    DsScopedLock lock;
    CDS_KeyMap* m = Find(id);
    return m && m->Replace(key, value);
}

void DsMapOp_Delete(int32_t id, const RValue* key)
{
    DsScopedLock lock;
    if (CDS_KeyMap* m = Find(id)) m->Delete(key);
}

DsAnswer DsMapOp_Exists(int32_t id, const RValue* key)
{
    DsScopedLock lock;
    CDS_KeyMap* m = Find(id);
    return m ? DsAnswer::Flag(m->Exists(key)) : DsAnswer::Keep();
}

DsAnswer DsMapOp_FindPrevious(int32_t id, const RValue* key)
{
    DsScopedLock lock;
    CDS_KeyMap* m = Find(id);
    return m ? KeyOf(m->FindPrevious(key)) : DsAnswer::Undefined();
}

DsAnswer DsMapOp_FindNext(int32_t id, const RValue* key)
{
    DsScopedLock lock;
    CDS_KeyMap* m = Find(id);
    return m ? KeyOf(m->FindNext(key)) : DsAnswer::Undefined();
}

DsAnswer DsMapOp_FindFirst(int32_t id)
{
    DsScopedLock lock;
    CDS_KeyMap* m = Find(id);
    return m ? KeyOf(m->FindFirst()) : DsAnswer::Undefined();
}

DsAnswer DsMapOp_FindLast(int32_t id)
{
    DsScopedLock lock;
    CDS_KeyMap* m = Find(id);
    return m ? KeyOf(m->FindLast()) : DsAnswer::Undefined();
}

// The text block passes from WriteText to the answer, so nothing is freed here.
DsAnswer DsMapOp_Write(int32_t id)
{
    DsScopedLock lock;
    CDS_KeyMap* m = Find(id);
    if (!m) return DsAnswer::Keep();
    char* text = nullptr;
    m->WriteText(&text);
    return DsAnswer::TakeText(text);
}

// ReadText clears the map before it looks at the text, so even null or bad text removes the old
// entries.
void DsMapOp_Read(int32_t id, const char* text)
{
    DsScopedLock lock;
    if (CDS_KeyMap* m = Find(id)) m->ReadText(text);
}
