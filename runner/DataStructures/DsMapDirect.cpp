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

// MapOf for an id whose kind word is already known to be 0 (a plain real),
// under the lock: the map found last when the id has its bits (read from
// the table, not through the id), else the table's entry, kept as the last.
[[gnu::always_inline]] inline CDS_KeyMap* MapOfReal(const RValue* id)
{
    DsIdTable<CDS_KeyMap>& table = Ds_MapTable();
    CDS_KeyMap* const last = table.lastEntry;
    if (uint64_t(id->v64) == table.lastIdBits && last) [[likely]]
        return last;
    const int64_t whole = DsKey_Truncate(id->val);
    if (uint64_t(whole) >= uint64_t(uint32_t(table.count))) return nullptr;
    CDS_KeyMap* const m = table.entries[whole];
    table.lastIdBits = id->v64;
    table.lastEntry = m;
    return m;
}

// Whether the id and the key are both plain reals, 0 in each kind word, and
// the thread is the fast one at no depth: the in-line way's start (anything
// else takes the form's general way), one test.
[[gnu::always_inline]] inline bool InLineStart(const RValue* args)
{
    return (uint64_t(args[0].kind | args[1].kind) | DsMutex_ThreadState()) == 0;
}

// Keys looked up without anything to report: the number kinds and strings
// with text.
[[gnu::always_inline]] inline bool PlainKey(const RValue* key)
{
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

// The result is the real 0 the VM starts a call's result as: set without a release.
[[gnu::always_inline]] inline void SetNumber(RValue* result, double d)
{
    result->val = d;
}

[[gnu::always_inline]] inline bool IsNumber(uint32_t kind)
{
    return kind == VALUE_REAL || kind == VALUE_INT64 || kind == VALUE_BOOL || kind == VALUE_INT32;
}

// A stored number straight into the result, field by field (the VM reads
// it back so), a nested mark left out, as the handler answers it.
[[gnu::always_inline]] inline void AnswerNumber(RValue* result, const RValue* v, uint32_t kind)
{
    result->v64 = kind == VALUE_INT32 ? uint64_t(uint32_t(v->v32)) : v->v64;
    result->flags = v->flags;
    result->kind = kind;
}

// Each form's work with "DsMutex" held and its key checked.
bool FindValueHeld(RValue* result, const RValue* args)
{
    const CDS_KeyMap* m = MapOf(&args[0]);
    if (!m) return false;
    const KeyMapEntry* e = Lookup(m, &args[1]);
    if (!e) {
        RValue_SetUndefined(result);
        return true;
    }
    // Anything but a number as the handler's answer copies it.
    const RValue* v = &e->value;
    const uint32_t kind = RValue_Kind(v);
    if (IsNumber(kind)) AnswerNumber(result, v, kind);
    else *result = DsAnswer::Stored(v, true).value;
    return true;
}

bool AddHeld(RValue* result, const RValue* args)
{
    CDS_KeyMap* m = MapOf(&args[0]);
    if (!m) return false;
    const bool added = args[1].kind == VALUE_REAL ? m->AddReal(&args[1], &args[2]) : m->Add(&args[1], &args[2]);
    SetNumber(result, added ? 1.0 : 0.0);
    return true;
}

bool ReplaceHeld(RValue* result, const RValue* args)
{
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

// The forms' common case runs in line, with no call, so it saves and
// restores no registers: a plain real key, the lock taken the fast way at
// no depth (and left uncounted, as nothing in line enters it again), the place of a whole-number key the map covers, a number read
// or written. Anything else leaves through one of these, each a jump with
// nothing changed yet: to the general way, or to the work under the lock
// taken in line.
using HeldWork = bool (*)(RValue* result, const RValue* args);

// The form's general way: its key checked, the lock taken as DsScopedLock
// takes it.
template <HeldWork kWork>
[[gnu::noinline]] bool Locked(RValue* result, const RValue* args)
{
    if (!PlainKey(&args[1])) return false;
    DsScopedLock lock;
    return kWork(result, args);
}

// Entered in line while another thread wants the lock: waits as the lock's
// entry does, then the work.
template <HeldWork kWork>
[[gnu::noinline]] bool AfterWaiting(RValue* result, const RValue* args)
{
    DsMutex_CountInLine();
    DsMutex_WaitFast();
    const bool answered = kWork(result, args);
    DsMutex_Unlock();
    return answered;
}

// Left in line with the answer given and another thread waiting: wakes it.
[[gnu::noinline]] bool WokenAnswering(bool answered)
{
    DsMutex_WakeFull();
    return answered;
}

// The lock left in line with the answer given.
[[gnu::always_inline]] inline bool LeaveAnswering(bool answered)
{
    return DsMutex_LeaveInLine() ? answered : WokenAnswering(answered);
}

// What the in-line way leaves undone (nothing changed yet): the work with
// the lock it took, counted now that calls may enter it again, then the
// lock left as it was taken.
template <HeldWork kWork>
[[gnu::noinline]] bool HeldThenLeft(RValue* result, const RValue* args)
{
    DsMutex_CountInLine();
    const bool answered = kWork(result, args);
    return DsMutex_LeaveCounted() ? answered : WokenAnswering(answered);
}

} // namespace

bool DsMapDirect_FindValue(RValue* result, const RValue* args)
{
    if (!InLineStart(args)) [[unlikely]]
        return Locked<FindValueHeld>(result, args);
    if (!DsMutex_EnterAtNoDepth()) [[unlikely]]
        return AfterWaiting<FindValueHeld>(result, args);
    const CDS_KeyMap* m = MapOfReal(&args[0]);
    if (!m) [[unlikely]]
        return HeldThenLeft<FindValueHeld>(result, args);
    KeyMapEntry* e = m->FindPlainWhole(&args[1], 0);
    if (e) [[likely]] {
        KeyMap_CopyBytes(result, &e->value);
        return LeaveAnswering(true);
    }
    if (!m->FindWholeInLine(&args[1], &e)) [[unlikely]]
        return HeldThenLeft<FindValueHeld>(result, args);
    if (!e) {
        RValue_SetUndefined(result);
        return LeaveAnswering(true);
    }
    const RValue* v = &e->value;
    const uint32_t kind = RValue_Kind(v);
    if (v->kind == VALUE_REAL) [[likely]] {
        // A plain real: its bytes as they are.
        KeyMap_CopyBytes(result, v);
    } else if (IsNumber(kind)) {
        AnswerNumber(result, v, kind);
    } else if (kind == VALUE_STRING) {
        // As the handler's answer copies a string: one more reference.
        result->pStr = v->pStr;
        if (v->pStr) v->pStr->IncRef();
        result->flags = v->flags;
        result->kind = kind;
    } else {
        return HeldThenLeft<FindValueHeld>(result, args);
    }
    return LeaveAnswering(true);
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
    if (!InLineStart(args)) [[unlikely]]
        return Locked<AddHeld>(result, args);
    if (!DsMutex_EnterAtNoDepth()) [[unlikely]]
        return AfterWaiting<AddHeld>(result, args);
    CDS_KeyMap* m = MapOfReal(&args[0]);
    if (!m || !m->AddRealInLine(&args[1], &args[2])) [[unlikely]]
        return HeldThenLeft<AddHeld>(result, args);
    SetNumber(result, 1.0);
    return LeaveAnswering(true);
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
    if (!InLineStart(args)) [[unlikely]]
        return Locked<ReplaceHeld>(result, args);
    if (!DsMutex_EnterAtNoDepth()) [[unlikely]]
        return AfterWaiting<ReplaceHeld>(result, args);
    CDS_KeyMap* m = MapOfReal(&args[0]);
    if (!m) [[unlikely]]
        return HeldThenLeft<ReplaceHeld>(result, args);
    KeyMapEntry* e = m->FindPlainWhole(&args[1], args[2].kind);
    if (e) [[likely]] {
        // A plain real over a plain real: SetValue's way, its bytes as they are.
        KeyMap_CopyBytes(&e->value, &args[2]);
        SetNumber(result, 1.0);
        return LeaveAnswering(true);
    }
    // A key that is there, a number over a number: SetValue's way in line.
    if (!m->FindWholeInLine(&args[1], &e) || !e || !e->SetNumberInLine(&args[2])) [[unlikely]]
        return HeldThenLeft<ReplaceHeld>(result, args);
    SetNumber(result, 1.0);
    return LeaveAnswering(true);
}

bool DsMapDirect_Size(RValue* result, const RValue* args)
{
    DsScopedLock lock;
    const CDS_KeyMap* m = MapOf(&args[0]);
    if (!m) return false;
    SetNumber(result, double(m->Size()));
    return true;
}
