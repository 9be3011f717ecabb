/*
 * Reads, writes, defines and deletes properties of script objects along their prototype chain.
 * Lookup starts with a get hook, found on the object or inherited, and falls back to the object's
 * own slots. Reads copy the stored value out first and run a getter last, on the object the read
 * began with. Writes ask JS_CanPut, then run a setter or build a value with its attribute bits and
 * hand it to the define hook, which applies the rules for redefinition. The ById entry points take
 * shortcuts past name lookup when only standard hooks are involved.
 */
#include "Javascript/JS_Property.h"

#include <cstdlib>
#include <cstring>

#include "Code/Code_Variable.h"
#include "Code/ContextStack.h"
#include "Code/JS_Equality.h"
#include "Code/PropertyMap.h"
#include "Debug/Error_Runtime.h"
#include "Javascript/JS_Array.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Object.h"

namespace {

// Prototype chains are walked at most this deep (a chain made circular by a
// script ends there).
constexpr int kMaxChain = 10000;

// Used where a write or definition decides whether a property is there. The chain walks test for
// unset alone, so a property set to undefined still stops a read and hides the prototype's value.
bool IsAbsent(const RValue* v)
{
    const uint32_t k = RValue_Kind(v);
    return k == VALUE_UNSET || k == VALUE_UNDEFINED;
}

// A decimal index name ("" counts as 0); -1 for any other name.
int64_t IndexOfName(const char* name)
{
    if (!name) return -1;
    int64_t n = 0;
    for (const char* p = name; *p; ++p) {
        if (*p < '0' || *p > '9') return -1;
        n = n * 10 + (*p - '0');
        // Checked after each digit, so n cannot overflow and a result fits int32_t: "2147483647"
        // is an index, "2147483648" gives -1. Leading zeros pass, so "007" gives 7.
        if (n > 0x7FFFFFFF) return -1;
    }
    return n;
}

// Define hooks are inherited like get hooks: the nearest one up the chain serves the object.
ZuObjectBase::DefineOwnPropertyHook FindDefineHook(const ZuObjectBase* object)
{
    for (int depth = 0; object && depth < kMaxChain; ++depth, object = object->m_prototype)
        if (object->m_defineOwnProperty) return object->m_defineOwnProperty;
    return nullptr;
}

// Stores a copy of value with flags into the slot, the object on the
// context stack meanwhile.
void StoreInto(ZuObjectBase* object, RValue* slot, const RValue* value, uint32_t flags)
{
    ContextStack_Push(object);
    ContextStack_ScopeEnd pop;
    RValue copy;
    // The copy is taken before the old value is released, because value may lie in this very slot
    // or be kept alive only by it. The slot takes over the copy, so it is not released here.
    RValue_Copy(&copy, value);
    ZuObjectBase_ReleaseValue(slot);
    *slot = copy;
    slot->flags = flags;
}

// The accessor result of a [[Get]]: runs the getter on object.
void ResolveAccessor(ZuObjectBase* object, RValue* out)
{
    if (!JS_IsAccessorPair(out)) return;
    // The getter is fetched before out is overwritten, since out holds the pair. Without a getter
    // the read gives undefined.
    ZuObjectBase* getter = JS_AccessorFunction(out, 0);
    RValue_SetUndefined(out);
    if (getter) JS_Call(object, out, getter, 0, nullptr);
}

} // namespace

RValue* JS_OwnSlot(ZuObjectBase* object, int32_t id)
{
    // A failed name lookup arrives here as a negative id and ends as null.
    if (!object || id < 0) return nullptr;
    // The slot array wins when the id lies inside it; otherwise the object is filled before its
    // map is searched. The value found may still be unset, so callers must test its kind as well
    // as the pointer.
    if (object->m_slots && id < object->m_slotCount) return &object->m_slots[id];
    ZuObjectBase_Fill(object);
    if (object->m_map) return SlotMap_FindValue(object->m_map, id);
    return nullptr;
}

const char* JS_NameOfId(int32_t id)
{
    // Property ids count from 0, while the name lookup expects them shifted by VARIABLE_SLOT_BASE.
    return Code_Variable_GetSlotName(nullptr, -1, id + VARIABLE_SLOT_BASE);
}

void JS_DefaultGetOwnProperty(ZuObjectBase* object, RValue* out, const char* name)
{
    JS_SetUnset(out);
    if (!object || !name) return;
    const RValue* v = JS_OwnSlot(object, Code_Variable_Find(object, name));
    if (v) RValue_Copy(out, v);
}

ZuObjectBase::GetOwnPropertyHook JS_FindGetHook(const ZuObjectBase* object)
{
    for (int depth = 0; object && depth < kMaxChain; ++depth, object = object->m_prototype)
        if (object->m_getOwnProperty) return object->m_getOwnProperty;
    return nullptr;
}

void JS_GetOwnProperty(ZuObjectBase* object, RValue* out, const char* name)
{
    // A hook found on a prototype is still called with the starting object, so it reads that
    // object's own property and not the prototype's.
    auto hook = JS_FindGetHook(object);
    (hook ? hook : &JS_DefaultGetOwnProperty)(object, out, name);
}

void JS_GetProperty(ZuObjectBase* object, RValue* out, const char* name)
{
    JS_SetUnset(out);
    for (int depth = 0; object && depth < kMaxChain; ++depth, object = object->m_prototype) {
        JS_GetOwnProperty(object, out, name);
        // Hooks are looked up afresh for each object of the chain, and out is still unset when the
        // next one is tried.
        if (RValue_Kind(out) != VALUE_UNSET) return;
    }
}

void JS_Get(ZuObjectBase* object, RValue* out, const char* name)
{
    JS_GetProperty(object, out, name);
    ResolveAccessor(object, out);
}

void JS_GetById(ZuObjectBase* object, int32_t id, RValue* out)
{
    JS_SetUnset(out);
    ZuObjectBase* o = object;
    for (int depth = 0; o && depth < kMaxChain; ++depth, o = o->m_prototype) {
        auto hook = JS_FindGetHook(o);
        // With the standard hook or none, the slot is read by id, which gives the same value as
        // the hook without turning the id into a name and back.
        if (!hook || hook == &JS_DefaultGetOwnProperty) {
            const RValue* v = JS_OwnSlot(o, id);
            if (v && RValue_Kind(v) != VALUE_UNSET) {
                RValue_Copy(out, v);
                break;
            }
            continue;
        }
        // A special hook knows properties by name only, so the name is fetched here.
        hook(o, out, JS_NameOfId(id));
        if (RValue_Kind(out) != VALUE_UNSET) break;
    }
    // The getter runs on the object the read began with, even when the pair was found on a
    // prototype.
    ResolveAccessor(object, out);
}

bool JS_CanPut(ZuObjectBase* object, const char* name)
{
    const bool extensible = (object->m_flags & OBJECT_FLAG_EXTENSIBLE) != 0;
    RValue own;
    JS_GetOwnProperty(object, &own, name);
    // An own property decides alone: an accessor needs a setter, a data property its writable bit.
    // One that holds undefined is passed over, and the prototype and the extensible flag decide.
    if (!IsAbsent(&own)) {
        bool result;
        if (JS_IsAccessorPair(&own)) result = JS_AccessorFunction(&own, 1) != nullptr;
        else result = (own.flags & RVALUE_FLAG_WRITABLE) != 0;
        RValue_Release(&own);
        return result;
    }
    RValue_Release(&own);
    if (!object->m_prototype) return extensible;
    RValue inherited;
    JS_GetProperty(object->m_prototype, &inherited, name);
    bool result = extensible;
    // An inherited read-only data property refuses the write, even though the write would create a
    // new property on the object itself.
    if (RValue_Kind(&inherited) != VALUE_UNSET && !JS_IsAccessorPair(&inherited))
        result = (inherited.flags & RVALUE_FLAG_WRITABLE) != 0;
    RValue_Release(&inherited);
    return result;
}

int JS_DefineOwnProperty(ZuObjectBase* object, const char* name, RValue* descriptor, bool throwOnFail)
{
    ContextStack_Push(object);
    ContextStack_ScopeEnd pop;
    // The result for every refusal below: 2 tells the caller to throw, 0 to fail quietly.
    const int reject = throwOnFail ? 2 : 0;
    RValue current;
    JS_GetOwnProperty(object, &current, name);
    const uint32_t dFlags = descriptor->flags;
    if (IsAbsent(&current)) {
        RValue_Release(&current);
        if (!(object->m_flags & OBJECT_FLAG_EXTENSIBLE)) return reject;
        StoreInto(object, object->FindOrAddProperty(name), descriptor, dFlags);
        return 1;
    }
    const uint32_t cFlags = current.flags;
    const bool cConfigurable = (cFlags & RVALUE_FLAG_CONFIGURABLE) != 0;
    // -1 means undecided. The checks below run only while it stays so, and a value that is still
    // negative after them lets the store go ahead.
    int result = -1;
    // A descriptor without a value, or one equal in value and flags, counts as done and nothing is
    // written.
    if (RValue_Kind(descriptor) == VALUE_UNSET || (JS_SameValue(descriptor, &current) && dFlags == cFlags)) result = 1;
    // A property that is not configurable can gain neither the configurable nor the enumerable
    // bit.
    if (result < 0 && !cConfigurable) {
        if ((dFlags & RVALUE_FLAG_CONFIGURABLE) ||
            ((dFlags & RVALUE_FLAG_ENUMERABLE) && !(cFlags & RVALUE_FLAG_ENUMERABLE)))
            result = reject;
    }
    uint32_t flags = dFlags;
    const bool dAccessor = JS_IsAccessorPair(descriptor), cAccessor = JS_IsAccessorPair(&current);
    if (result < 0 && dAccessor != cAccessor) {
        // In a switch between data and accessor, the two low bits survive only where the current
        // property has them too. With dFlags 7 and cFlags 2, the mask clears bit 0 alone and flags
        // becomes 6.
        if (cConfigurable) flags = flags & (cFlags | ~3u);
        else result = reject;
    }
    // A read-only data property that is not configurable accepts neither the writable bit nor
    // another value.
    if (result < 0 && !dAccessor && !cAccessor && !cConfigurable && !(cFlags & RVALUE_FLAG_WRITABLE)) {
        if ((dFlags & RVALUE_FLAG_WRITABLE) || !JS_SameValue(descriptor, &current)) result = reject;
    }
    if (result < 0 && dAccessor && cAccessor) Error_Runtime("these are both accessors i guess??");
    RValue_Release(&current);
    if (result >= 0) return result;
    const int32_t id = Code_Variable_Find(object, name);
    // The hook reported a property, but the name has no id to address a slot with, so it is added
    // by name.
    if (id < 0) {
        object->SetNamedValue(name, descriptor, flags);
        return 1;
    }
    StoreInto(object, object->GetSlot(id), descriptor, flags);
    return 1;
}

int JS_DefineProperty(ZuObjectBase* object, const char* name, RValue* descriptor, bool throwOnFail)
{
    auto hook = FindDefineHook(object);
    return (hook ? hook : &JS_DefineOwnProperty)(object, name, descriptor, throwOnFail);
}

void JS_DeleteProperty(ZuObjectBase* object, RValue* out, const char* name, bool strict)
{
    RValue_Release(out);
    // True is the standing answer: deleting a property that does not exist succeeds.
    JS_SetBool(out, true);
    const char* className = object->m_className ? object->m_className : "";
    // The empty name is kept out because IndexOfName would take it for index 0.
    const int64_t index = name && *name ? IndexOfName(name) : -1;
    if (index >= 0 && (!std::strcmp(className, "Array") || !std::strcmp(className, "Arguments"))) {
        ZuObjectBase* elements = JS_InternalObject(object, 1);
        if (!elements || index >= elements->m_slotCount) {
            JS_SetBool(out, false);
            return;
        }
        RValue* e = elements->GetSlot(int32_t(index));
        ZuObjectBase_ReleaseValue(e);
        return;
    }
    RValue* v = JS_OwnSlot(object, Code_Variable_Find(object, name));
    if (!v || RValue_Kind(v) == VALUE_UNSET) return;
    if (!(v->flags & RVALUE_FLAG_CONFIGURABLE)) {
        if (strict) JS_ThrowTypeError("Trying to delete a non-configurable variable in a strict mode script.");
        JS_SetBool(out, false);
        return;
    }
    // The slot itself stays in place. Marking it unset is what makes the property nonexistent for
    // every lookup here.
    ZuObjectBase_ReleaseValue(v);
    JS_SetUnset(v);
}

void JS_Put(ZuObjectBase* object, const RValue* value, const char* name, bool throwOnFail)
{
    if (!JS_CanPut(object, name)) {
        if (throwOnFail) JS_ThrowTypeError("NoMessage");
        return;
    }
    RValue own;
    JS_GetOwnProperty(object, &own, name);
    RValue next;
    if (IsAbsent(&own) || JS_IsAccessorPair(&own)) {
        RValue_Release(&own);
        RValue inherited;
        // This walk starts at the object itself, so it finds an own accessor again as well as one
        // on a prototype.
        JS_GetProperty(object, &inherited, name);
        if (JS_IsAccessorPair(&inherited)) {
            JS_CallSetter(object, value, &inherited);
            RValue_Release(&inherited);
            return;
        }
        RValue_Release(&inherited);
        RValue_Copy(&next, value);
        // A property created by a plain write is enumerable, configurable and writable.
        next.flags = 7;
    } else {
        RValue_Copy(&next, value);
        // Overwriting keeps the attributes of the existing property.
        next.flags = own.flags;
        RValue_Release(&own);
        const char* className = object->m_className ? object->m_className : "";
        // Only a write over an existing own property takes these two special routes; a new one on
        // an array or arguments object goes through JS_DefineProperty below.
        if (!std::strcmp(className, "Array")) {
            Array_PutByName(object, &next, name);
            RValue_Release(&next);
            return;
        }
        if (!std::strcmp(className, "Arguments")) {
            JS_ArgumentsPut(object, &next, name);
            RValue_Release(&next);
            return;
        }
    }
    JS_DefineProperty(object, name, &next, throwOnFail);
    RValue_Release(&next);
}

void JS_PutById(ZuObjectBase* object, int32_t id, const RValue* value)
{
    auto hook = JS_FindGetHook(object);
    if (!hook && !FindDefineHook(object)) {
        // An object outside the property model (an instance, a locals
        // object): its variable is written as the VM writes variables.
        if (RValue* v = object->GetSlot(id)) StoreInto(object, v, value, v->kind == VALUE_UNSET ? 7u : v->flags);
        return;
    }
    // The common case: a writable data property of an object with the
    // standard hooks is written in place, keeping its attributes.
    if (hook == &JS_DefaultGetOwnProperty) {
        RValue* v = JS_OwnSlot(object, id);
        // A value of undefined counts as absent and takes the long way through JS_Put, where a
        // setter up the chain may get the write.
        if (v && !IsAbsent(v) && (v->flags & RVALUE_FLAG_WRITABLE) && !JS_IsAccessorPair(v)) {
            StoreInto(object, v, value, v->flags);
            return;
        }
    }
    JS_Put(object, value, JS_NameOfId(id), false);
}

int JS_ToPropertyDescriptor(RValue* out, const RValue* value)
{
    // Returns before out is touched, so the caller keeps its old value.
    if (RValue_Kind(value) != VALUE_OBJECT || !value->pObj) return 1;
    ZuObjectBase* o = value->pObj;
    RValue_Release(out);
    RValue_SetUndefined(out);
    uint32_t flags = 0;
    bool dataField = false;
    RValue field;
    JS_Get(o, &field, "value");
    if (RValue_Kind(&field) != VALUE_UNSET) {
        JS_Assign(out, &field);
        // Remembers that the descriptor describes a data property, which rules out "get" and "set"
        // further down.
        dataField = true;
    }
    RValue_Release(&field);
    const char* names[3] = {"enumerable", "configurable", "writable"};
    for (int i = 0; i < 3; ++i) {
        JS_Get(o, &field, names[i]);
        if (RValue_Kind(&field) != VALUE_UNSET) {
            // The order of names matches the attribute bits: enumerable and writable true with
            // configurable false gives 1 | 4 = 5.
            if (JS_ToBoolean(&field)) flags |= 1u << i;
            // Naming "writable" at all, even as false, makes it a data descriptor.
            if (i == 2) dataField = true;
        }
        RValue_Release(&field);
    }
    ZuObjectBase* functions[2] = {nullptr, nullptr};
    bool given[2] = {false, false};
    const char* accessorNames[2] = {"get", "set"};
    for (int i = 0; i < 2; ++i) {
        JS_Get(o, &field, accessorNames[i]);
        if (RValue_Kind(&field) != VALUE_UNSET) {
            given[i] = true;
            const bool callable = JS_IsCallable(&field);
            // An accessor field must be callable or undefined, and may not stand beside "value" or
            // "writable".
            if ((!callable && RValue_Kind(&field) != VALUE_UNDEFINED) || dataField) {
                RValue_Release(&field);
                return 1;
            }
            if (callable) functions[i] = field.pObj;
        }
        RValue_Release(&field);
    }
    // One field is enough for a pair; the other half stays null. A "get" given as undefined still
    // makes an accessor.
    if (given[0] || given[1]) {
        RValue_Release(out);
        JS_SetObjectValue(out, JS_NewAccessorPair(functions[0], functions[1]));
    }
    // Set last, on the final value, because out may have been replaced by the pair just above.
    out->flags = flags;
    return 0;
}

void JS_FromPropertyDescriptor(RValue* out, const RValue* property)
{
    RValue_Release(out);
    RValue_SetUndefined(out);
    if (IsAbsent(property)) return;
    ZuObjectBase* d = JS_NewPlainObject(out);
    // Keeps the new descriptor object on the context stack while its fields are defined.
    ContextStack_Push(d);
    ContextStack_ScopeEnd pop;
    RValue v;
    auto define = [&](const char* name, RValue* value) {
        // Replaces the flags v brought along from the copied property: the fields of a descriptor
        // object are ordinary ones. The release afterwards frees v for the next field.
        value->flags = 7;
        JS_DefineProperty(d, name, value, false);
        RValue_Release(value);
    };
    if (JS_IsAccessorPair(property)) {
        const char* names[2] = {"get", "set"};
        for (int i = 0; i < 2; ++i) {
            // A missing getter or setter is reported as a field holding undefined, not left out.
            ZuObjectBase* f = JS_AccessorFunction(property, i);
            if (f) JS_SetObjectValue(&v, f);
            else RValue_SetUndefined(&v);
            define(names[i], &v);
        }
    } else {
        RValue_Copy(&v, property);
        define("value", &v);
        JS_SetBool(&v, property->flags & RVALUE_FLAG_WRITABLE);
        define("writable", &v);
    }
    JS_SetBool(&v, property->flags & RVALUE_FLAG_ENUMERABLE);
    define("enumerable", &v);
    JS_SetBool(&v, property->flags & RVALUE_FLAG_CONFIGURABLE);
    define("configurable", &v);
}
