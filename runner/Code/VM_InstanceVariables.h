// In-place access to an instance's variables for the VM's fast forms: a
// slot of the instance's own slot array, or a built-in row through its
// getter and setter, as the general variable path reaches them.
#pragma once
#include <cstdint>
#include <cstring>

#include "Code/GlobalScriptObject.h"
#include "Code/RValue.h"
#include "Code/ScriptObjectMode.h"
#include "Code/ValueArray.h"
#include "Code/Variable_BuiltIn.h"
#include "Code/ZuObjectBase.h"
#include "Platform/SharedString.h"

// Whether a built-in row can be reached on object as the general path would
// reach it: through its getter or setter (a script object keeps built-in
// instance variables as properties, which the general path handles).
[[gnu::always_inline]] inline const BuiltinVarEntry* VM_DirectBuiltin(ZuObjectBase* object, uint32_t id)
{
    if (id >= uint32_t(BuiltinVar_Count())) return nullptr;
    const BuiltinVarEntry* row = &BuiltinVar_Row(int32_t(id));
    if (int32_t(id) < BuiltinVar_FirstGlobal() && !object->IsInstance()) return nullptr;
    return row;
}

// The slot of variable id (an id past 100000 names slot id - 100000) in
// an object's slot array, or null where the object has none of that slot.
[[gnu::always_inline]] inline const RValue* VM_InstanceSlot(const ZuObjectBase* object, uint32_t id)
{
    const uint32_t slot = id - 100000u;
    if (!object->m_slots || slot >= uint32_t(object->m_slotCount)) return nullptr;
    return &object->m_slots[slot];
}

// A built-in row whose getter only reads a single-precision field of the
// instance (x, y, speed, ...): the field read where it lies.
[[gnu::always_inline]] inline double VM_SingleField(const ZuObjectBase* object, const BuiltinVarEntry* row)
{
    float field;
    std::memcpy(&field, reinterpret_cast<const uint8_t*>(object) + row->singleField, sizeof field);
    return double(field);
}

// Reads variable id (no index) of an instance's object in place: a real, an
// object or a string in its slot array, or a built-in through its getter.
// False when the general path must read it (it reports what is missing).
[[gnu::always_inline]] inline bool VM_ReadInstanceVariable(ZuObjectBase* object, uint32_t id, RValue* out)
{
    if (object == GlobalScriptObject()) return false;
    if (id >= 100000u) {
        const RValue* v = VM_InstanceSlot(object, id);
        if (!v) return false;
        if (v->kind == VALUE_REAL || v->kind == VALUE_OBJECT) {
            *out = *v;
            return true;
        }
        if (v->kind == VALUE_STRING) {
            if (v->pStr) v->pStr->IncRef();
            *out = *v;
            return true;
        }
        return false;
    }
    if (ScriptObjectMode()) return false;
    const BuiltinVarEntry* row = VM_DirectBuiltin(object, id);
    if (!row || !row->getter) return false;
    if (row->singleField && object->IsInstance()) {
        RValue_SetReal(out, VM_SingleField(object, row));
        return true;
    }
    RValue v;
    v.v64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNSET;
    if (row->getter(object, ARRAY_INDEX_NONE, &v) && v.kind != VALUE_UNSET) {
        *out = v;
        return true;
    }
    RValue_Release(&v);
    return false;
}


// A built-in's getter run for a real (VM_ReadInstanceReal's way off the
// in-place reads).
[[gnu::noinline]] inline bool VM_GetBuiltinReal(ZuObjectBase* object, const BuiltinVarEntry* row, double* out)
{
    RValue v;
    v.v64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNSET;
    if (row->getter(object, ARRAY_INDEX_NONE, &v) && v.kind == VALUE_REAL) {
        *out = v.val;
        return true;
    }
    RValue_Release(&v);
    return false;
}

// Reads variable id (no index) of an instance's object as
// VM_ReadInstanceVariable does when what it reads is a real: true with the
// number, false for anything else (another kind, or what the general path
// must read), which the caller leaves to the general path.
[[gnu::always_inline]] inline bool VM_ReadInstanceReal(ZuObjectBase* object, uint32_t id, double* out)
{
    if (object == GlobalScriptObject()) return false;
    if (id >= 100000u) {
        const RValue* v = VM_InstanceSlot(object, id);
        if (!v || v->kind != VALUE_REAL) return false;
        *out = v->val;
        return true;
    }
    if (ScriptObjectMode()) return false;
    const BuiltinVarEntry* row = VM_DirectBuiltin(object, id);
    if (!row || !row->getter) return false;
    if (row->singleField && object->IsInstance()) {
        *out = VM_SingleField(object, row);
        return true;
    }
    return VM_GetBuiltinReal(object, row, out);
}
