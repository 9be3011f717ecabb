#include "DataStructures/DsMapDirect.h"

#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsScriptOps.h"
#include "Platform/SharedString.h"

namespace {

// The map of an id that is a real naming one, else null (the handler's way
// then reports a missing map, or reads another kind of id as it does).
[[gnu::always_inline]] inline CDS_KeyMap* MapOf(const RValue* id)
{
    if (RValue_Kind(id) != VALUE_REAL) return nullptr;
    // Truncated toward zero as an id is: every real at or below -1, NaN and
    // every real past the int64 range give a negative number, which is past
    // every id unsigned, as is every real from 2^31 up.
    const int64_t whole = DsKey_Truncate(id->val);
    const DsIdTable<CDS_KeyMap>& table = Ds_MapTable();
    if (uint64_t(whole) >= uint64_t(uint32_t(table.count))) return nullptr;
    return table.entries[whole];
}

// Keys looked up without anything to report: the number kinds and strings
// with text.
[[gnu::always_inline]] inline bool PlainKey(const RValue* key)
{
    if (key->kind == VALUE_REAL) [[likely]]
        return true;
    switch (RValue_Kind(key)) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL: return true;
    case VALUE_STRING: return key->pStr && key->pStr->Text();
    default: return false;
    }
}

// The entry of a key (a plain real's in line).
[[gnu::always_inline]] inline KeyMapEntry* Lookup(const CDS_KeyMap* m, const RValue* key)
{
    return key->kind == VALUE_REAL ? m->FindReal(key) : m->Find(key);
}

// A stored value of a kind that holds a reference (or none) as the
// handler's answer copies it; out of line, so the common path saves fewer
// registers.
[[gnu::noinline]] void AnswerStored(RValue* result, const RValue* v)
{
    *result = DsAnswer::Stored(v, true).value;
}

// The result is the real 0 the VM starts a call's result as: set without a release.
[[gnu::always_inline]] inline void SetNumber(RValue* result, double d)
{
    result->val = d;
}

} // namespace

bool DsMapDirect_FindValue(RValue* result, const RValue* args)
{
    if (!PlainKey(&args[1])) return false;
    DsScopedLock lock;
    const CDS_KeyMap* m = MapOf(&args[0]);
    if (!m) return false;
    const KeyMapEntry* e = Lookup(m, &args[1]);
    if (!e) {
        RValue_SetUndefined(result);
        return true;
    }
    // A number straight into the result, field by field (the VM reads it
    // back so); anything else as the handler's answer copies it.
    const RValue* v = &e->value;
    const uint32_t kind = RValue_Kind(v);
    if (kind == VALUE_REAL || kind == VALUE_INT64 || kind == VALUE_BOOL || kind == VALUE_INT32) {
        result->v64 = kind == VALUE_INT32 ? uint64_t(uint32_t(v->v32)) : v->v64;
        result->flags = v->flags;
        result->kind = kind;
        return true;
    }
    AnswerStored(result, v);
    return true;
}

bool DsMapDirect_Exists(RValue* result, const RValue* args)
{
    if (!PlainKey(&args[1])) return false;
    DsScopedLock lock;
    const CDS_KeyMap* m = MapOf(&args[0]);
    if (!m) return false;
    SetNumber(result, Lookup(m, &args[1]) ? 1.0 : 0.0);
    return true;
}

bool DsMapDirect_Add(RValue* result, const RValue* args)
{
    if (!PlainKey(&args[1])) return false;
    DsScopedLock lock;
    CDS_KeyMap* m = MapOf(&args[0]);
    if (!m) return false;
    const bool added = args[1].kind == VALUE_REAL ? m->AddReal(&args[1], &args[2]) : m->Add(&args[1], &args[2]);
    SetNumber(result, added ? 1.0 : 0.0);
    return true;
}

bool DsMapDirect_Set(RValue*, const RValue* args)
{
    if (!PlainKey(&args[1])) return false;
    DsScopedLock lock;
    CDS_KeyMap* m = MapOf(&args[0]);
    if (!m) return false;
    m->Set(&args[1], &args[2], nullptr);
    return true;
}

bool DsMapDirect_Replace(RValue* result, const RValue* args)
{
    if (!PlainKey(&args[1])) return false;
    DsScopedLock lock;
    CDS_KeyMap* m = MapOf(&args[0]);
    if (!m) return false;
    // A key that is there takes the value as Replace gives it.
    if (KeyMapEntry* e = Lookup(m, &args[1])) {
        e->SetValue(&args[2]);
        SetNumber(result, 1.0);
        return true;
    }
    SetNumber(result, m->Replace(&args[1], &args[2]) ? 1.0 : 0.0);
    return true;
}

bool DsMapDirect_Size(RValue* result, const RValue* args)
{
    DsScopedLock lock;
    const CDS_KeyMap* m = MapOf(&args[0]);
    if (!m) return false;
    SetNumber(result, double(m->Size()));
    return true;
}
