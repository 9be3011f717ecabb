#include "Code/Variable_Access.h"

#include "Code/Code_Variable.h"
#include "Code/ContextStack.h"
#include "Code/GlobalScriptObject.h"
#include "Code/ValueArray.h"
#include "Code/Variable_BuiltIn.h"
#include "Code/ZuObjectBase.h"

namespace {

constexpr uint32_t NEW_GLOBAL_FLAGS =
    RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE;

bool IsBuiltinId(int32_t id)
{
    return id >= 0 && id < BUILTIN_VAR_ID_LIMIT;
}

bool IsSlotId(int32_t id)
{
    return id >= VARIABLE_SLOT_BASE;
}

// Whether slot may be used on object: a slot array serves its own slots and
// grows only for names the tables know.
bool SlotUsable(const ZuObjectBase* object, int32_t slot)
{
    if (!object || object->m_slotCount == 0) return false;
    if (!object->m_slots || slot < object->m_slotCount) return true;
    return slot < Code_Variable_InstanceCount() || slot < Code_Variable_GlobalCount();
}

// Writes value into slot of object; value may lie in the object's own slot
// array, which a growing write moves.
void WriteSlot(ZuObjectBase* object, int32_t slot, const RValue* value, int32_t arrayIndex)
{
    if (object->m_slots && slot >= object->m_slotCount) {
        RValue held;
        RValue_Copy(&held, value);
        RValue_SetIndexed(object->GetSlot(slot), &held, arrayIndex);
        RValue_Release(&held);
        return;
    }
    RValue_SetIndexed(object->GetSlot(slot), value, arrayIndex);
}

// A built-in instance variable of a script object (room code of a
// newer-format game runs on one): the object has no such field, so the
// value is an ordinary property of that name.
bool OnScriptObject(const ZuObjectBase* self, int32_t id)
{
    return self && id < g_BuiltinVarTable.firstGlobal && !self->IsInstance();
}

} // namespace

bool Variable_Get(ZuObjectBase* self, int32_t id, int32_t arrayIndex, RValue* out)
{
    if (IsBuiltinId(id)) {
        if (id >= g_BuiltinVarTable.count || !g_BuiltinVarTable.rows[id].getter) return false;
        if (OnScriptObject(self, id)) {
            RValue* held = self->FindProperty(g_BuiltinVarTable.rows[id].name);
            return held && RValue_GetIndexed(out, held, arrayIndex);
        }
        return g_BuiltinVarTable.rows[id].getter(self, arrayIndex, out);
    }
    if (!IsSlotId(id)) return false;
    int32_t slot = id - VARIABLE_SLOT_BASE;
    if (!SlotUsable(self, slot)) return false;
    return RValue_GetIndexed(out, self->GetSlot(slot), arrayIndex);
}

bool Variable_Set(ZuObjectBase* self, int32_t id, int32_t arrayIndex, const RValue* value)
{
    if (IsBuiltinId(id)) {
        if (id >= g_BuiltinVarTable.count) return false;
        const BuiltinVarEntry& row = g_BuiltinVarTable.rows[id];
        if (!row.settable || !row.setter) return false;
        if (OnScriptObject(self, id)) {
            RValue held;
            RValue_Copy(&held, value);
            RValue_SetIndexed(self->FindOrAddProperty(row.name), &held, arrayIndex);
            RValue_Release(&held);
            return true;
        }
        return row.setter(self, arrayIndex, const_cast<RValue*>(value));
    }
    if (!IsSlotId(id)) return false;
    int32_t slot = id - VARIABLE_SLOT_BASE;
    if (self && self->m_slotCount > 0) {
        if (!SlotUsable(self, slot)) return false;
        WriteSlot(self, slot, value, arrayIndex);
    }
    return true;
}

bool Variable_GetGlobal(int32_t id, int32_t arrayIndex, RValue* out)
{
    if (!IsSlotId(id)) return false;
    ZuObjectBase* global = GlobalScriptObject();
    int32_t slot = id - VARIABLE_SLOT_BASE;
    if (!SlotUsable(global, slot)) return false;
    return RValue_GetIndexed(out, global->GetSlot(slot), arrayIndex);
}

bool Variable_SetGlobal(int32_t id, int32_t arrayIndex, const RValue* value)
{
    if (!IsSlotId(id)) return false;
    ZuObjectBase* global = GlobalScriptObject();
    ContextStack_Push(global);
    ContextStack_ScopeEnd pop;
    int32_t slot = id - VARIABLE_SLOT_BASE;
    // A value with nowhere to go is a failed store: reporting success would
    // lose it and leave the next read to say it was never set.
    if (!SlotUsable(global, slot)) return false;
    // A slot past the array's end is new: it has no flags yet.
    bool existing = !global->m_slots || slot < global->m_slotCount;
    RValue* target = existing ? global->GetSlot(slot) : nullptr;
    uint32_t flags = target ? target->flags : 0;
    bool wasUnset = !target || target->kind == VALUE_UNSET;
    WriteSlot(global, slot, value, arrayIndex);
    target = global->GetSlot(slot);
    target->flags = wasUnset ? NEW_GLOBAL_FLAGS : flags;
    return true;
}
