// Variable access of the VM: push (constants and variable reads), push.l,
// push.g, pop (stores, deletes, declarations, the stack rearrangement) and
// the fast local store.
#include <climits>
#include <cstring>

#include "Code/Code_Variable.h"
#include "Code/ContextStack.h"
#include "Code/GlobalScriptObject.h"
#include "Code/ObjectHooks.h"
#include "Code/ScriptObjectMode.h"
#include "Code/VM_Debug.h"
#include "Code/VM_ElementAccess.h"
#include "Code/VM_Format.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_Instances.h"
#include "Code/VM_ObjectModel.h"
#include "Code/VM_Report.h"
#include "Code/VM_Stack.h"
#include "Code/VM_Strings.h"
#include "Code/ValueArray.h"
#include "Code/Variable_Access.h"
#include "Code/VM_InstanceVariables.h"
#include "Code/Variable_BuiltIn.h"
#include "Code/Variable_GlobalFlags.h"
#include "Code/ZuObjectBase.h"
#include "Platform/SharedString.h"

namespace {

RValue Unset()
{
    RValue v;
    v.v64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNSET;
    return v;
}

// A decoded variable reference with the entries it popped.
struct VarRef {
    int32_t id;
    int32_t scope;
    int32_t arrayIndex;
    RValue object;     // -9: the target; -10: the container
    RValue key;        // -10
    bool hasObject;
    bool hasKey;
};

// Pops what the reference takes from the stack; false on a stack fault.
bool DecodeRef(uint32_t word, const uint8_t* operand, uint8_t*& sp, VMFrame* frame, VarRef* ref)
{
    const uint32_t w = operand ? VM_Load<uint32_t>(operand) : 0xFFFFFFFFu;
    *ref = VarRef{int32_t(w & 0x0FFFFFFFu), 0, ARRAY_INDEX_NONE, Unset(), Unset(), false, false};
    if (!(w & 0x80000000u)) {
        if (!VM_CheckEntries(frame, sp, VMT_INT)) return false;
        ref->arrayIndex = VM_Load<int32_t>(sp);
        sp += 4;
    }
    if (w & 0x20000000u) {
        ref->scope = VM_Immediate(word);
    } else {
        if (!VM_CheckEntries(frame, sp, VMT_INT)) return false;
        ref->scope = VM_Load<int32_t>(sp);
        sp += 4;
    }
    if (w & 0x40000000u) ref->scope = int32_t(uint32_t(ref->scope) + 100000u);
    if (ref->scope == -9 || ref->scope == -10) {
        if (!VM_CheckEntries(frame, sp, VMT_VAR)) return false;
        ref->object = VM_LoadValue(sp);
        ref->hasObject = true;
        sp += 16;
        if (ref->scope == -10) {
            if (!VM_CheckEntries(frame, sp, VMT_VAR)) {
                RValue_Release(&ref->object);
                return false;
            }
            ref->key = VM_LoadValue(sp);
            ref->hasKey = true;
            sp += 16;
        }
    }
    return true;
}

void ReleaseRef(VarRef* ref)
{
    if (ref->hasObject) RValue_Release(&ref->object);
    if (ref->hasKey) RValue_Release(&ref->key);
}

// The name of a variable for messages. Only global, local and instance
// access have name tables; an access through other, all, noone, an object
// index or a global-or-self scope names its variable through the table of
// the kind it is: an instance variable, or a global when its flag says so.
const char* VarName(VMFrame* frame, int32_t scope, int32_t id)
{
    int32_t naming = scope;
    const bool instanceLike = scope == -2 || scope == -3 || scope == -4 || scope == -6 || scope == -8 ||
                              (scope >= 0 && scope <= 100000);
    if (instanceLike) naming = (scope == -6 || scope == -8) && Variable_GetGlobalFlag(id) == 1 ? -5 : -1;
    return Code_Variable_GetName(VM_FrameCodeName(frame), naming, id);
}

bool BadRefsIgnored()
{
    return !g_VMDebug.flags.badRefsCrash;
}

int32_t LocalSlot(VMFrame* frame, int32_t id)
{
    const int32_t slot = id - 100000;
    if (!frame->locals || slot < 0 || slot >= frame->locals->m_slotCount) return -1;
    return slot;
}

bool ReadSlot(ZuObjectBase* object, int32_t slot, int32_t index, RValue* out)
{
    if (!object || slot < 0 || slot >= object->m_slotCount) return false;
    RValue* v = object->GetSlot(slot);
    return v && RValue_GetIndexed(out, v, index);
}

ZuObjectBase* SelfOrGlobal(VMFrame* frame, int32_t id)
{
    if (Variable_GetGlobalFlag(id) == 1) return GlobalScriptObject();
    return VM_ObjectOf(frame->self);
}

bool ReadOn(ZuObjectBase* object, int32_t id, int32_t index, RValue* out)
{
    if (!object) return false;
    if (object == GlobalScriptObject() && id >= 100000) return Variable_GetGlobal(id, index, out);
    return Variable_Get(object, id, index, out);
}

// The text of a key value (for property access by name).
std::string KeyText(const RValue* key)
{
    RValue text;
    VM_ToStringValue(&text, key);
    std::string s = text.pStr && text.pStr->Text() ? text.pStr->Text() : "";
    RValue_Release(&text);
    return s;
}

// Argument a of the current call, or of an enclosing scope's call.
RValue* ArgumentSlot(VMFrame* frame, int32_t selector)
{
    const int32_t a = selector & 0xFF;
    const int32_t up = (selector >> 8) & 0xFF;
    if (up == 0) {
        if (!frame->arguments || a >= frame->argumentCount) return nullptr;
        return reinterpret_cast<RValue*>(reinterpret_cast<uint8_t*>(frame->arguments) + 16 * a);
    }
    ZuObjectBase* scope = frame->locals;
    for (int32_t i = 0; i < up && scope; ++i) scope = scope->m_scopeParent;
    if (!scope || scope->m_slotCount < 1) return nullptr;
    RValue* context = scope->GetSlot(0);
    if (RValue_Kind(context) != VALUE_OBJECT || !context->pObj || context->pObj->m_slotCount < 2) return nullptr;
    RValue* args = context->pObj->GetSlot(1);
    if (RValue_Kind(args) != VALUE_ARRAY) return nullptr;
    return RValue_ElementRefForWrite(args, a);
}

// Reads the variable; sets found and noInstance as the messages need.
void ReadVariable(VMFrame* frame, VarRef& ref, RValue* out, bool* found, bool* noInstance)
{
    const int32_t id = ref.id, index = ref.arrayIndex;
    switch (ref.scope) {
    case -1: *found = ReadOn(VM_ObjectOf(frame->self), id, index, out); return;
    case -2: *found = ReadOn(VM_ObjectOf(frame->other), id, index, out); return;
    case -5: *found = ReadOn(GlobalScriptObject(), id, index, out); return;
    case -6: *found = ReadOn(SelfOrGlobal(frame, id), id, index, out); return;
    case -7: *found = ReadSlot(frame->locals, LocalSlot(frame, id), index, out); return;
    case -8:
        *found = ReadSlot(frame->locals, LocalSlot(frame, id), index, out) && out->kind != VALUE_UNSET;
        if (!*found) *found = ReadOn(VM_ObjectOf(frame->self), id, index, out);
        return;
    case -11: *found = ReadOn(GlobalScriptObject(), id, index, out); return;
    case -12:
        for (ZuObjectBase* s = frame->locals; s; s = s->m_scopeParent) {
            if (ReadSlot(s, id - 100000, index, out) && out->kind != VALUE_UNSET) {
                *found = true;
                return;
            }
        }
        return;
    case -13: {
        RValue* arg = ArgumentSlot(frame, id);
        if (arg) {
            RValue_Release(out);
            RValue_Copy(out, arg);
            *found = true;
        }
        return;
    }
    case -14: *found = true; return;
    case -9:
    case -10: {
        RValue& target = ref.object;
        const uint32_t kind = RValue_Kind(&target);
        if (kind == VALUE_UNDEFINED || kind == VALUE_UNSET) {
            if (BadRefsIgnored()) {
                RValue_SetUndefined(out);
                *found = true;
                return;
            }
            char text[256];
            std::snprintf(text, sizeof text, "Variable %s.%s(%d, %d) cannot be resolved.", "<unknown>",
                          VarName(frame, ref.scope, id), id, index);
            if (kind == VALUE_UNDEFINED) VM_ThrowTypeError(frame, text);
            else VM_ThrowReferenceError(frame, text);
            *found = true;  // reported already
            return;
        }
        if (ref.scope == -10 && kind == VALUE_ARRAY) {
            RValue k = ref.key;
            const int32_t element = RValue_Kind(&k) == VALUE_REAL ? int32_t(k.val) : k.v32;
            *found = RValue_GetIndexed(out, &target, element);
            return;
        }
        // A string, number or bool reads the properties of its wrapper
        // object (its methods come from the wrapper's prototype).
        RValue wrapper = Unset();
        ZuObjectBase* object = kind == VALUE_OBJECT ? target.pObj : VM_ToObject(&target, &wrapper);
        if (!object) {
            VM_ThrowTypeError(frame, "unable to convert to object");
            *found = true;
            return;
        }
        auto get = Code_GetObjectHooks().getProperty;
        if (get && (ref.scope == -10 || id >= 100000)) {
            // The object model's [[Get]]: hooks, accessors and prototypes.
            if (ref.scope == -10) get(object, -1, KeyText(&ref.key).c_str(), out);
            else get(object, id - 100000, nullptr, out);
            if (out->kind == VALUE_UNSET) RValue_SetUndefined(out);
            RValue_Release(&wrapper);
            *found = true;
            return;
        }
        RValue_Release(&wrapper);
        if (kind != VALUE_OBJECT) {
            // Without the object model's [[Get]] a wrapper has nothing to read.
            RValue_SetUndefined(out);
            *found = true;
            return;
        }
        if (ref.scope == -10) {
            const std::string name = KeyText(&ref.key);
            for (ZuObjectBase* o = target.pObj; o; o = o->m_prototype) {
                RValue* v = o->FindProperty(name.c_str());
                if (v && v->kind != VALUE_UNSET) {
                    RValue_Release(out);
                    RValue_Copy(out, v);
                    break;
                }
            }
        } else {
            for (ZuObjectBase* o = target.pObj; o; o = o->m_prototype) {
                if (Variable_Get(o, id, index, out) && out->kind != VALUE_UNSET) break;
            }
        }
        if (out->kind == VALUE_UNSET) RValue_SetUndefined(out);
        *found = true;
        return;
    }
    default: break;
    }
    if (ref.scope == -3 || ref.scope >= 0) {
        CInstance* target = VM_GetInstanceAccess().findTarget(ref.scope);
        if (!target) {
            *noInstance = true;
            return;
        }
        *found = ReadOn(VM_ObjectOf(target), id, index, out);
        return;
    }
    if (ref.scope == -4) *noInstance = true;
}

int32_t ObjectIndexFor(VMFrame* frame, int32_t scope)
{
    if (scope == -1) return VM_GetInstanceAccess().objectIndexOf(frame->self);
    if (scope == -2) return VM_GetInstanceAccess().objectIndexOf(frame->other);
    return scope;
}

uint8_t* PushVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    ContextStack_Push(nullptr);
    ContextStack_ScopeEnd popContext;
    VarRef ref;
    if (!DecodeRef(word, operand, sp, frame, &ref)) return sp;
    RValue out = Unset();
    bool found = false, noInstance = false;
    g_Code.arrayIndexError.failed = false;
    ReadVariable(frame, ref, &out, &found, &noInstance);
    const int32_t id = ref.id, index = ref.arrayIndex;
    if (out.kind == VALUE_UNSET && !ScriptObjectMode() && ref.scope != -14) {
        const int32_t objectIndex = ObjectIndexFor(frame, ref.scope);
        VM_Report(frame, "Variable %s.%s(%d, %d) not set before reading it.",
                 VM_GetInstanceAccess().objectName(objectIndex), VarName(frame, ref.scope, id), id, index);
    }
    if (!found) {
        if (g_Code.arrayIndexError.failed) {
            const ArrayIndexError& e = g_Code.arrayIndexError;
            VM_Report(frame, "Push :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)",
                     e.row, e.column, e.rowCount, e.rowLength, ref.scope, VarName(frame, ref.scope, id), id, index);
        } else if (noInstance) {
            VM_Report(frame, "Unable to find any instance for object index '%d' name '%s'", ref.scope,
                     VM_GetInstanceAccess().objectName(ref.scope));
        } else {
            VM_Report(frame, "Push :: Execution Error - Variable Get %d.%s(%d, %d)", ObjectIndexFor(frame, ref.scope),
                     VarName(frame, ref.scope, id), id, index);
        }
    }
    ReleaseRef(&ref);
    return VM_PushValue(frame, sp, out);
}

} // namespace

VM_HANDLER(Push)
{
    const uint32_t t = VM_Type1(word);
    switch (t) {
    case VMT_DOUBLE:
    case VMT_LONG: return VM_PushData<int64_t>(frame, sp, operand ? VM_Load<int64_t>(operand) : 0);
    case VMT_FLOAT:
    case VMT_INT:
    case VMT_BOOL: return VM_PushData<int32_t>(frame, sp, operand ? VM_Load<int32_t>(operand) : 0);
    case VMT_IMM: return VM_PushData<int32_t>(frame, sp, VM_Immediate(word));
    case VMT_STRING:
    case VMT_DSTRING: {
        const int32_t index = operand ? VM_Load<int32_t>(operand) : -1;
        if (t == VMT_STRING) return VM_PushString(frame, sp, VM_GameStringRecord(index));
        const char* text = VM_DebugString(index);
        return VM_PushString(frame, sp, text ? new SharedString(text) : nullptr);
    }
    case VMT_VAR: return PushVariable(word, sp, operand, frame);
    default: return sp;
    }
}

// push.v of a local without an index (chosen at load): a real or an object
// is copied as it lies (objects are collected, so a copy takes no
// reference), a string with a reference of its own; anything else, and an
// unset slot with its message, takes the general path.
namespace {

// The fast pushes: a variable pushed as it lies and handed to `then` (which
// gives the stack pointer the handler returns), or the general path.
template <typename Then>
[[gnu::always_inline]] inline uint8_t* LocalPush(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame,
                                                 Then then)
{
    // Slots held in a slot array only: nothing on this path calls out, so
    // it needs no saved registers.
    const ZuObjectBase* locals = frame->locals;
    const uint32_t slot = (VM_Load<uint32_t>(operand) & 0x0FFFFFFFu) - 100000u;
    if (locals && locals->m_slots && slot < uint32_t(locals->m_slotCount)) {
        const RValue* v = &locals->m_slots[slot];
        if (v->kind == VALUE_REAL || v->kind == VALUE_OBJECT) return then(VM_PushValue(frame, sp, *v));
        if (v->kind == VALUE_STRING) {
            if (v->pStr) v->pStr->IncRef();
            return then(VM_PushValue(frame, sp, *v));
        }
    }
    return PushVariable(word, sp, operand, frame);
}

template <typename Then>
[[gnu::always_inline]] inline uint8_t* ArgumentPush(uint32_t word, uint8_t* sp, const uint8_t* operand,
                                                    VMFrame* frame, Then then)
{
    const uint32_t selector = VM_Load<uint32_t>(operand) & 0x0FFFFFFFu;
    // (A running frame's argument count is never negative, and its
    // arguments lie in its stack whenever there are any: the count is the
    // check.)
    if (selector < 256 && selector < uint32_t(frame->argumentCount)) {
        // (The kind is tested where it lies before the value is copied.)
        const uint8_t* at = reinterpret_cast<const uint8_t*>(frame->arguments) + 16 * size_t(selector);
        if (VM_Load<uint32_t>(at + offsetof(RValue, kind)) == VALUE_REAL)
            return then(VM_PushValue(frame, sp, VM_LoadValue(at)));
    }
    return PushVariable(word, sp, operand, frame);
}

template <typename Then>
[[gnu::always_inline]] inline uint8_t* GlobalPush(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame,
                                                  Then then)
{
    const uint32_t slot = (VM_Load<uint32_t>(operand) & 0x0FFFFFFFu) - 100000u;
    const ZuObjectBase* g = GlobalScriptObject();
    // Only a slot array is read in place (a global object that keeps its
    // variables in a map goes the general way).
    if (g && g->m_slots && slot < uint32_t(g->m_slotCount)) {
        const RValue* v = &g->m_slots[slot];
        if (v->kind == VALUE_REAL) return then(VM_PushValue(frame, sp, *v));
    }
    return PushVariable(word, sp, operand, frame);
}

// The plain handlers go back to the loop after the push.
constexpr auto kBackToLoop = [](uint8_t* top) { return top; };

} // namespace

// push.v of a variable of self without an index (chosen at load): an
// instance variable's slot or a built-in's getter, read without the general
// reference; anything else takes the general path.
VM_HANDLER(VM_SelfPushFast)
{
    ZuObjectBase* self = VM_ObjectOf(frame->self);
    RValue v;
    if (self && VM_ReadInstanceVariable(self, VM_Load<uint32_t>(operand) & 0x0FFFFFFFu, &v))
        return VM_PushValue(frame, sp, v);
    return PushVariable(word, sp, operand, frame);
}

// push.v of id.variable without an index, the id an integer on the stack
// (chosen at load): the instance is found once and its variable read as
// self's is. Any other scope (noone, all, other, an object), an id that
// names no live instance and anything the general path reports take the
// general path.
VM_HANDLER(VM_IdPushFast)
{
    if (VM_CanPop(frame, sp, 4) && VM_IsPlainData(frame, sp, 4)) {
        const int32_t scope = VM_Load<int32_t>(sp);
        if (scope >= 100000) {
            CInstance* target = VM_GetInstanceAccess().findTarget(scope);
            RValue v;
            if (target && VM_ReadInstanceVariable(VM_ObjectOf(target), VM_Load<uint32_t>(operand) & 0x0FFFFFFFu, &v))
                return VM_PushValue(frame, sp + 4, v);
        }
    }
    return PushVariable(word, sp, operand, frame);
}

VM_HANDLER(VM_LocalPushFast)
{
    return LocalPush(word, sp, operand, frame, kBackToLoop);
}

// push.v of an argument of the current call without an index (chosen at
// load): a real is copied as it lies; anything else takes the general path.
VM_HANDLER(VM_ArgumentPushFast)
{
    return ArgumentPush(word, sp, operand, frame, kBackToLoop);
}

// push.v of a global without an index (chosen at load): a real in one of
// the global object's slots is copied as it lies; anything else takes the
// general path.
VM_HANDLER(VM_GlobalPushFast)
{
    return GlobalPush(word, sp, operand, frame, kBackToLoop);
}

namespace {

// After a fast push whose next instruction returns or calls (chosen at load:
// it lies straight after the push): that instruction runs here, as the loop
// would run it next, when the loop would find the room it keeps (and the
// frame not stopped, no throw pending). A return runs nothing after it but
// its caller's store of the result, and a call looks at the machine's stack
// depth before it runs its callee, so neither chain grows without bound.
[[gnu::always_inline]] inline uint8_t* RunAfterPush(uint8_t* top, VMFrame* frame)
{
    if (reinterpret_cast<uintptr_t>(top) < frame->roomFloor) [[unlikely]]
        return top;
    const VMDecoded& d = frame->decoded[frame->cursor];
    VM_StepTo(frame, d);
    return d.handler(d.word, top, d.operand, frame);
}

} // namespace

VM_HANDLER(VM_LocalPushIntoReturn)
{
    return LocalPush(word, sp, operand, frame, [frame](uint8_t* top) { return RunAfterPush(top, frame); });
}

VM_HANDLER(VM_ArgumentPushIntoReturn)
{
    return ArgumentPush(word, sp, operand, frame, [frame](uint8_t* top) { return RunAfterPush(top, frame); });
}

VM_HANDLER(VM_GlobalPushIntoReturn)
{
    return GlobalPush(word, sp, operand, frame, [frame](uint8_t* top) { return RunAfterPush(top, frame); });
}

VM_HANDLER(VM_LocalPushIntoCall)
{
    return LocalPush(word, sp, operand, frame, [frame](uint8_t* top) { return RunAfterPush(top, frame); });
}

VM_HANDLER(VM_ArgumentPushIntoCall)
{
    return ArgumentPush(word, sp, operand, frame, [frame](uint8_t* top) { return RunAfterPush(top, frame); });
}

VM_HANDLER(VM_GlobalPushIntoCall)
{
    return GlobalPush(word, sp, operand, frame, [frame](uint8_t* top) { return RunAfterPush(top, frame); });
}

VM_HANDLER(PushLocal)
{
    (void)word;
    const int32_t id = operand ? int32_t(VM_Load<uint32_t>(operand) & 0x0FFFFFFFu) : -1;
    const int32_t slot = LocalSlot(frame, id);
    RValue copy = Unset();
    if (slot >= 0) RValue_Copy(&copy, frame->locals->GetSlot(slot));
    if (copy.kind == VALUE_UNSET)
        VM_Report(frame, "local variable %s(%d, %d) not set before reading it.", VarName(frame, -7, id), id, INT_MIN);
    return VM_PushValue(frame, sp, copy);
}

VM_HANDLER(PushGlobal)
{
    (void)word;
    const int32_t id = operand ? int32_t(VM_Load<uint32_t>(operand) & 0x0FFFFFFFu) : -1;
    const int32_t slot = id - 100000;
    RValue copy = Unset();
    ZuObjectBase* g = GlobalScriptObject();
    if (g && slot >= 0 && slot < g->m_slotCount) RValue_Copy(&copy, g->GetSlot(slot));
    if (copy.kind == VALUE_UNSET)
        VM_Report(frame, "global variable name '%s' index (%d) not set before reading it.", VarName(frame, -5, id), id);
    return VM_PushValue(frame, sp, copy);
}

namespace {

bool WriteOn(ZuObjectBase* object, int32_t id, int32_t index, const RValue* value)
{
    if (!object) return false;
    if (object == GlobalScriptObject() && id >= 100000) return Variable_SetGlobal(id, index, value);
    return Variable_Set(object, id, index, value);
}

bool WriteSlot(ZuObjectBase* object, int32_t slot, int32_t index, const RValue* value)
{
    if (!object || slot < 0 || slot >= object->m_slotCount) return false;
    ContextStack_Push(object);
    ContextStack_ScopeEnd pop;
    RValue_SetIndexed(object->GetSlot(slot), value, index);
    return true;
}

// A store on an object writes every one of its instances, each through its
// own slot: an indexed store changes each instance's own array.
bool StoreOnTargets(VMFrame* frame, const VarRef& ref, const RValue* value)
{
    VMTargetList targets;
    VM_GetInstanceAccess().collectStoreTargets(ref.scope, &targets);
    if (targets.count == 0) {
        if (ref.scope >= 100000)
            VM_Report(frame, "Unable to find any instance for object index '%d'", ref.scope);
        else
            VM_Report(frame, "Unable to find any instance for object index '%d' name '%s'", ref.scope,
                     VM_GetInstanceAccess().objectName(ref.scope));
        return true;
    }
    bool ok = true;
    for (int32_t i = 0; i < targets.count; ++i)
        ok = WriteOn(VM_ObjectOf(targets.items[i]), ref.id, ref.arrayIndex, value);
    targets.Free();
    return ok;
}

// Stores value; false when the store failed.
bool StoreVariable(VMFrame* frame, VarRef& ref, const RValue* value)
{
    const int32_t id = ref.id, index = ref.arrayIndex;
    switch (ref.scope) {
    case -1: return WriteOn(VM_ObjectOf(frame->self), id, index, value);
    case -2: return WriteOn(VM_ObjectOf(frame->other), id, index, value);
    case -5:
    case -11: return WriteOn(GlobalScriptObject(), id, index, value);
    case -6:
    case -8: return WriteOn(SelfOrGlobal(frame, id), id, index, value);
    case -7: {
        const int32_t slot = LocalSlot(frame, id);
        // Code without locals stores nothing; a slot past the locals fails.
        if (!frame->locals || frame->locals->m_slotCount == 0) return true;
        return WriteSlot(frame->locals, slot, index, value);
    }
    case -12:
        for (ZuObjectBase* s = frame->locals; s; s = s->m_scopeParent) {
            const int32_t slot = id - 100000;
            if (slot >= 0 && slot < s->m_slotCount && s->GetSlot(slot)->kind != VALUE_UNSET)
                return WriteSlot(s, slot, index, value);
        }
        return false;
    case -13: {
        RValue* arg = ArgumentSlot(frame, id);
        if (!arg) {
            VM_Report(frame, "Unable to find any instance for argument scope '%d / %d'", id & 0xFF, (id >> 8) & 0xFF);
            return true;
        }
        RValue copy;
        RValue_Copy(&copy, value);
        RValue_Release(arg);
        *arg = copy;
        return true;
    }
    case -9:
    case -10: {
        RValue& target = ref.object;
        const uint32_t kind = RValue_Kind(&target);
        if (ref.scope == -10 && kind == VALUE_ARRAY) {
            RValue k = ref.key;
            const int32_t element = RValue_Kind(&k) == VALUE_REAL ? int32_t(k.val) : k.v32;
            if (element < 0) return false;
            ValueArray_SetElement(&target, value, element);
            return true;
        }
        if (kind != VALUE_OBJECT || !target.pObj) {
            if (!BadRefsIgnored()) {
                char text[256];
                std::snprintf(text, sizeof text, "Variable %s.%s(%d, %d) cannot be resolved.", "<unknown>",
                              VarName(frame, ref.scope, id), id, index);
                VM_ThrowTypeError(frame, text);
            }
            return true;
        }
        ZuObjectBase* o = target.pObj;
        auto put = Code_GetObjectHooks().putProperty;
        if (put && (ref.scope == -10 || id >= 100000)) {
            if (ref.scope == -10) put(o, -1, KeyText(&ref.key).c_str(), value);
            else put(o, id - 100000, nullptr, value);
            return true;
        }
        if (ref.scope == -10) {
            const std::string name = KeyText(&ref.key);
            RValue* slot = o->FindOrAddProperty(name.c_str());
            if (!slot) return true;
            RValue copy;
            RValue_Copy(&copy, value);
            RValue_Release(slot);
            *slot = copy;
            return true;
        }
        return Variable_Set(o, id, index, value);
    }
    default: break;
    }
    if (ref.scope >= 0) return StoreOnTargets(frame, ref, value);
    VM_Report(frame, "Pop :: Execution Error - Variable references invalid object (%d).%s", ref.scope,
             VarName(frame, ref.scope, id));
    return true;
}

// The value to store from an entry of type t; false for an unusable type.
bool TakeValue(uint32_t t, const uint8_t* p, bool popv, RValue* out)
{
    switch (t) {
    case VMT_DOUBLE: RValue_SetReal(out, VM_Load<double>(p)); return true;
    case VMT_INT: RValue_SetReal(out, VM_Load<int32_t>(p)); return true;
    case VMT_LONG:
        if (popv) {
            out->v64 = VM_Load<int64_t>(p);
            out->flags = 0;
            out->kind = VALUE_INT64;
        } else {
            RValue_SetReal(out, double(VM_Load<int64_t>(p)));
        }
        return true;
    case VMT_BOOL:
        out->val = VM_Load<int32_t>(p) ? 1.0 : 0.0;
        out->flags = 0;
        out->kind = VALUE_BOOL;
        return true;
    case VMT_STRING:
        out->pStr = VM_Load<SharedString*>(p);
        out->flags = 0;
        out->kind = VALUE_STRING;
        return true;
    case VMT_VAR: *out = VM_LoadValue(p); return true;
    default: return false;
    }
}

void ReportStoreFailure(VMFrame* frame, const VarRef& ref)
{
    if (g_Code.arrayIndexError.failed) {
        const ArrayIndexError& e = g_Code.arrayIndexError;
        VM_Report(frame, "Pop :: Execution Error - Variable Index [%d,%d] out of range [%d,%d] - %d.%s(%d,%d)", e.row,
                 e.column, e.rowCount, e.rowLength, ref.scope, VarName(frame, ref.scope, ref.id), ref.id,
                 ref.arrayIndex);
    } else {
        VM_Report(frame, "Pop :: Execution Error - Variable set failed %s - read only variable?",
                 VarName(frame, ref.scope, ref.id));
    }
}

uint8_t* DeleteVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    VarRef ref;
    if (!DecodeRef(word, operand, sp, frame, &ref)) return sp;
    bool result = false;
    const int32_t slot = ref.id - 100000;
    switch (ref.scope) {
    case -7: {
        const int32_t s = LocalSlot(frame, ref.id);
        result = s >= 0 && RValue_Kind(frame->locals->GetSlot(s)) == VALUE_UNDEFINED;
        break;
    }
    case -12:
        for (ZuObjectBase* s = frame->locals; s; s = s->m_scopeParent) {
            if (slot >= 0 && slot < s->m_slotCount && s->GetSlot(slot)->kind != VALUE_UNSET) {
                RValue* v = s->GetSlot(slot);
                result = (v->flags & RVALUE_FLAG_CONFIGURABLE) != 0;
                if (result) {
                    RValue_Release(v);
                    RValue_SetUndefined(v);
                }
                break;
            }
        }
        break;
    case -9:
    case -10:
        if (ref.object.kind == VALUE_UNSET) {
            VM_ThrowReferenceError(frame, "Cannot find variable to delete");
            break;
        }
        if (auto del = Code_GetObjectHooks().deleteProperty;
            del && RValue_Kind(&ref.object) == VALUE_OBJECT && ref.object.pObj && (ref.scope == -10 || ref.id >= 100000)) {
            if (ref.scope == -10) result = del(ref.object.pObj, -1, KeyText(&ref.key).c_str());
            else result = del(ref.object.pObj, ref.id - 100000, nullptr);
            break;
        }
        if (RValue_Kind(&ref.object) == VALUE_OBJECT && ref.object.pObj && ref.scope == -9) {
            RValue undefined;
            RValue_SetUndefined(&undefined);
            result = Variable_Set(ref.object.pObj, ref.id, ARRAY_INDEX_NONE, &undefined);
        }
        break;
    default: break;
    }
    ReleaseRef(&ref);
    return VM_PushData<int32_t>(frame, sp, result ? 1 : 0);
}

// Byte counts in the rearranging form are in the bytecode's entry sizes,
// where a string entry takes 4 bytes; ours holds a 64-bit pointer in 8.
// Walks the entries from p upwards until `counted` of the bytecode's bytes
// are covered and gives our bytes; -1 when the count ends inside an entry or
// runs past the frame's part of the stack.
int64_t OurBytes(const VMFrame* frame, const uint8_t* p, int32_t counted)
{
    int64_t ours = 0;
    int32_t theirs = 0;
    while (theirs < counted) {
        if (!VM_CanPop(frame, p, ours + 4)) return -1;
        switch (*VM_TagAt(frame, p + ours)) {
        case VM_TAG_VALUE: ours += 16; theirs += 16; break;
        case VM_TAG_STRING: ours += 8; theirs += 4; break;
        case VM_TAG_DATA: ours += 4; theirs += 4; break;
        default: return -1;  // the middle of an entry
        }
    }
    return theirs == counted && VM_CanPop(frame, p, ours) ? ours : -1;
}

// The rearranging form: moves the top entry (of the second type) below the
// n bytes of entries above it (a swap when they are one entry of its size),
// then moves the stack pointer up. Whole entries change places with their
// tags, and the pointer only moves up: other forms would split entries.
uint8_t* Rearrange(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    const int32_t e = VM_EntrySize(VM_Type2(word));
    const int32_t counted = 4 * int32_t(int8_t(word & 0xFF));
    const int32_t countedMove = 4 * int32_t(int8_t((word >> 8) & 0xFF));
    const int64_t n = e > 0 && counted >= 0 && VM_CanPop(frame, sp, e) ? OurBytes(frame, sp + e, counted) : -1;
    if (n < 0 || countedMove < 0 || !VM_CheckEntries(frame, sp, VM_Type2(word))) {
        if (!frame->stopped) VM_Fault(frame, "Pop :: unsupported stack rearrangement");
        return sp;
    }
    uint8_t saved[16];
    uint8_t savedTags[4];
    std::memcpy(saved, sp, size_t(e));
    std::memcpy(savedTags, VM_TagAt(frame, sp), size_t(e / 4));
    std::memmove(sp, sp + e, size_t(n));
    std::memmove(VM_TagAt(frame, sp), VM_TagAt(frame, sp + e), size_t(n / 4));
    std::memcpy(sp + n, saved, size_t(e));
    std::memcpy(VM_TagAt(frame, sp + n), savedTags, size_t(e / 4));
    const int64_t move = OurBytes(frame, sp, countedMove);
    if (move < 0) {
        VM_Fault(frame, "Pop :: unsupported stack rearrangement");
        return sp;
    }
    // The entries the pointer moves past are dropped: what they hold is
    // released, or each dropped string would be lost.
    VM_ReleaseEntries(frame, sp, sp + move);
    return sp + move;
}

} // namespace

VM_HANDLER(Pop)
{
    const uint32_t t1 = VM_Type1(word), t2 = VM_Type2(word);
    if (t1 == VMT_IMM) return Rearrange(word, sp, frame);
    if (t1 != VMT_INT && t1 != VMT_VAR) {
        VM_Report(frame, "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    const bool popv = t1 == VMT_VAR;
    if (popv && t2 == VMT_DELETE) return DeleteVariable(word, sp, operand, frame);
    if (popv && t2 == VMT_UNDEF) {
        VarRef ref;
        if (!DecodeRef(word, operand, sp, frame, &ref)) return sp;
        if (ref.scope == -12 && ref.id != 100000) {
            const int32_t slot = LocalSlot(frame, ref.id);
            if (slot >= 0) {
                RValue* v = frame->locals->GetSlot(slot);
                RValue_Release(v);
                RValue_SetUndefined(v);
            }
        }
        ReleaseRef(&ref);
        return sp;
    }
    RValue value;
    VarRef ref;
    if (!popv) {
        if (!VM_CheckEntries(frame, sp, t2)) return sp;
        if (!TakeValue(t2, sp, false, &value)) {
            VM_Report(frame, "Pop :: Execution Engine");
            return sp;
        }
        sp += VM_EntrySize(t2);
        if (operand && (VM_Load<uint32_t>(operand) & 0x10000000u)) value.flags &= ~RVALUE_FLAG_CONFIGURABLE;
        if (!DecodeRef(word, operand, sp, frame, &ref)) {
            RValue_Release(&value);
            return sp;
        }
    } else {
        if (!DecodeRef(word, operand, sp, frame, &ref)) return sp;
        if (!VM_CheckEntries(frame, sp, t2)) {
            ReleaseRef(&ref);
            return sp;
        }
        if (!TakeValue(t2, sp, true, &value)) {
            VM_Report(frame, "Pop :: Execution Engine");
            ReleaseRef(&ref);
            return sp;
        }
        sp += VM_EntrySize(t2);
    }
    if (ScriptObjectMode() && value.kind == VALUE_UNSET) {
        char text[256];
        std::snprintf(text, sizeof text, "Attempting to set variable %s to an invalid value",
                      VarName(frame, ref.scope, ref.id));
        VM_ThrowReferenceError(frame, text);
    } else {
        g_Code.arrayIndexError.failed = false;
        const bool ok = StoreVariable(frame, ref, &value);
        if (!ok || g_Code.arrayIndexError.failed) ReportStoreFailure(frame, ref);
    }
    RValue_Release(&value);
    ReleaseRef(&ref);
    return sp;
}

namespace {

// Kept out of line: the fast path then needs no saved registers.
[[gnu::noinline]] uint8_t* LocalStore(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)
{
    (void)word;
    const uint32_t w = VM_Load<uint32_t>(operand);
    int32_t index = ARRAY_INDEX_NONE;
    if (!(w & 0x80000000u)) {
        if (!VM_CheckEntries(frame, sp, VMT_INT)) return sp;
        index = VM_Load<int32_t>(sp);
        sp += 4;
    }
    if (!(w & 0x20000000u)) {
        if (!VM_CheckEntries(frame, sp, VMT_INT)) return sp;
        sp += 4;
    }
    if (!VM_CheckEntries(frame, sp, VMT_VAR)) return sp;
    RValue value = VM_LoadValue(sp);
    ZuObjectBase* locals = frame->locals;
    if (locals && index == ARRAY_INDEX_NONE && value.kind == VALUE_REAL) {
        // A real replacing a real or an unset slot holds no references:
        // the store is a plain copy.
        const int32_t slot = int32_t(w & 0x0FFFFFFFu) - 100000;
        if (slot >= 0 && slot < locals->m_slotCount) {
            RValue* target = locals->GetSlot(slot);
            if (target && (target->kind == VALUE_REAL || target->kind == VALUE_UNSET)) {
                *target = value;
                return sp + 16;
            }
        }
    }
    if (locals && index == ARRAY_INDEX_NONE && value.kind == VALUE_STRING && locals->m_slots) {
        // A string over a real, a string or an unset slot: the entry's
        // reference moves into the slot and the old string is let go.
        const int32_t slot = int32_t(w & 0x0FFFFFFFu) - 100000;
        if (slot >= 0 && slot < locals->m_slotCount) {
            RValue* target = &locals->m_slots[slot];
            const uint32_t kind = target->kind;
            if (kind == VALUE_REAL || kind == VALUE_STRING || kind == VALUE_UNSET) {
                SharedString* old = kind == VALUE_STRING ? target->pStr : nullptr;
                *target = value;
                if (old) old->DecRef();
                return sp + 16;
            }
        }
    }
    if (locals) {
        ContextStack_Push(locals);
        const int32_t slot = int32_t(w & 0x0FFFFFFFu) - 100000;
        if (locals->m_slotCount > 0) {
            if (slot >= 0 && slot < locals->m_slotCount) {
                RValue_SetIndexed(locals->GetSlot(slot), &value, index);
            } else {
                VM_Report(frame, "Pop :: Execution Error - Variable set failed %s - read only variable?",
                         VarName(frame, -7, int32_t(w & 0x0FFFFFFFu)));
            }
        }
        ContextStack_Pop();
    }
    RValue_Release(&value);
    return sp + 16;
}

} // namespace

VM_HANDLER(VM_LocalStoreFast)
{
    // A real without an index replacing a real or an unset slot of a slot
    // array holds no references: the store is a plain copy, with no call
    // on the way.
    const uint32_t w = VM_Load<uint32_t>(operand);
    ZuObjectBase* locals = frame->locals;
    const uint32_t slot = (w & 0x0FFFFFFFu) - 100000u;
    // (The value's kind is tested where it lies before the value is copied.)
    if ((w & 0xA0000000u) == 0xA0000000u && locals && locals->m_slots &&
        slot < uint32_t(locals->m_slotCount) && VM_CanPop(frame, sp, 16) && VM_IsValueEntry(frame, sp) &&
        VM_Load<uint32_t>(sp + offsetof(RValue, kind)) == VALUE_REAL) {
        RValue* target = &locals->m_slots[slot];
        if (target->kind == VALUE_REAL || target->kind == VALUE_UNSET) {
            *target = VM_LoadValue(sp);
            return sp + 16;
        }
    }
    return LocalStore(word, sp, operand, frame);
}

// push.v of an array element of a local, a global or self's variable with
// the index on the stack (chosen at load): a real element of an array is
// copied as it lies; anything else takes the general path, which reports.
VM_HANDLER(VM_IndexedPushFast)
{
    if (VM_CanPop(frame, sp, 4) && VM_IsPlainData(frame, sp, 4)) {
        const RValue* element = VM_LoadRealElement(VM_IndexedHolder(frame, word, operand), VM_Load<int32_t>(sp));
        if (element) return VM_PushValue(frame, sp + 4, *element);
    }
    return PushVariable(word, sp, operand, frame);
}

// pop.v.v into an array element of a local, a global or self's variable
// with the index on the stack (chosen at load): a real stored into the
// holder's own array, over a real or just past the end within the row's
// room, is a plain copy. Anything else (a shared array, growth of the
// block, an element holding a reference, a bad index) takes the general
// path.
VM_HANDLER(VM_IndexedStoreFast)
{
    if (VM_CanPop(frame, sp, 20) && VM_IsPlainData(frame, sp, 4) && VM_IsValueEntry(frame, sp + 4) &&
        VM_StoreRealElement(VM_IndexedHolder(frame, word, operand), VM_Load<int32_t>(sp), VM_LoadValue(sp + 4)))
        return sp + 20;
    return Pop(word, sp, operand, frame);
}

// pop.v.v of a global without an index (chosen at load): a real replacing
// a real in one of the global object's slots holds no references, so the
// store is a plain copy of the number and the slot keeps its flags, as the
// general store leaves them. Anything else (another kind on either side, an
// unset slot, a stack fault) takes the general path.
VM_HANDLER(VM_GlobalStoreFast)
{
    const uint32_t slot = (VM_Load<uint32_t>(operand) & 0x0FFFFFFFu) - 100000u;
    ZuObjectBase* g = GlobalScriptObject();
    if (g && g->m_slots && slot < uint32_t(g->m_slotCount) && VM_CanPop(frame, sp, 16) &&
        VM_IsValueEntry(frame, sp)) {
        RValue* target = &g->m_slots[slot];
        const RValue value = VM_LoadValue(sp);
        if (value.kind == VALUE_REAL && target->kind == VALUE_REAL) {
            target->val = value.val;
            return sp + 16;
        }
    }
    return Pop(word, sp, operand, frame);
}

// pop.v.v into a variable of self without an index (chosen at load): a
// real replacing a real or an unset slot of self's slot array is a plain
// copy; a real stored into a built-in goes straight to its setter, which
// keeps its side effects (x moves the bounding box). Anything else takes
// the general path.
VM_HANDLER(VM_SelfStoreFast)
{
    ZuObjectBase* self = VM_ObjectOf(frame->self);
    // (The global object's slots keep flags of their own: its stores take
    // the general path.)
    if (self && self != GlobalScriptObject() && VM_CanPop(frame, sp, 16) && VM_IsValueEntry(frame, sp)) {
        const uint32_t id = VM_Load<uint32_t>(operand) & 0x0FFFFFFFu;
        RValue value = VM_LoadValue(sp);
        if (value.kind == VALUE_REAL) {
            if (id >= 100000u) {
                const uint32_t slot = id - 100000u;
                if (self->m_slots && slot < uint32_t(self->m_slotCount)) {
                    RValue* target = &self->m_slots[slot];
                    if (target->kind == VALUE_REAL || target->kind == VALUE_UNSET) {
                        *target = value;
                        return sp + 16;
                    }
                }
            } else if (!ScriptObjectMode()) {
                const BuiltinVarEntry* row = VM_DirectBuiltin(self, id);
                if (row && row->settable && row->setter) {
                    g_Code.arrayIndexError.failed = false;
                    const bool ok = row->setter(self, ARRAY_INDEX_NONE, &value);
                    if (!ok || g_Code.arrayIndexError.failed) {
                        VarRef ref{int32_t(id), -1, ARRAY_INDEX_NONE, Unset(), Unset(), false, false};
                        ReportStoreFailure(frame, ref);
                    }
                    if (RValue_HoldsReference(&value)) RValue_Release(&value);
                    return sp + 16;
                }
            }
        }
    }
    return Pop(word, sp, operand, frame);
}

// A real stored into a built-in of self by a step that computed it (the
// self update): straight to the row's setter, as VM_SelfStoreFast takes it
// from the stack; anything else is pushed and stored by VM_SelfStoreFast.
uint8_t* VM_SelfStoreRealFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame, double value)
{
    ZuObjectBase* self = VM_ObjectOf(frame->self);
    const uint32_t id = VM_Load<uint32_t>(operand) & 0x0FFFFFFFu;
    if (self && self != GlobalScriptObject() && id < 100000u && !ScriptObjectMode()) {
        const BuiltinVarEntry* row = VM_DirectBuiltin(self, id);
        if (row && row->settable && row->setter) {
            RValue v;
            RValue_SetReal(&v, value);
            g_Code.arrayIndexError.failed = false;
            const bool ok = row->setter(self, ARRAY_INDEX_NONE, &v);
            if (!ok || g_Code.arrayIndexError.failed) {
                VarRef ref{int32_t(id), -1, ARRAY_INDEX_NONE, Unset(), Unset(), false, false};
                ReportStoreFailure(frame, ref);
            }
            return sp;
        }
    }
    RValue v;
    RValue_SetReal(&v, value);
    return VM_SelfStoreFast(word, VM_PushValue(frame, sp, v), operand, frame);
}
