#include "Object/Variable_Script.h"

#include "Code/Code_Variable.h"
#include "Code/GlobalScriptObject.h"
#include "Code/PropertyMap.h"
#include "Code/ValueArray.h"
#include "Code/Variable_Access.h"
#include "Code/Variable_BuiltIn.h"
#include "Object/Instance.h"
#include "Object/InstanceIterator.h"

namespace {

// Reads the global of that name into out (left unset when there is none):
// a global built-in through its getter, a script name from the global
// object. Instance built-ins are not globals.
void ReadGlobal(const char* name, RValue* out)
{
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNSET;
    if (!GlobalScriptObject()) return;
    const int32_t row = Variable_FindBuiltin(name);
    if (row >= 0) {
        if (row >= BuiltinVar_FirstGlobal()) Variable_Get(GlobalScriptObject(), row, ARRAY_INDEX_NONE, out);
        return;
    }
    const int32_t slot = Code_Variable_Find(GlobalScriptObject(), name);
    if (slot >= 0) Variable_GetGlobal(VARIABLE_SLOT_BASE + slot, ARRAY_INDEX_NONE, out);
}

// Reads the instance's variable of that name into out (left unset when the
// name is neither a built-in nor a known variable name).
void ReadInstanceVariable(CInstance* instance, const char* name, RValue* out)
{
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNSET;
    const int32_t row = Variable_FindBuiltin(name);
    if (row >= 0) {
        Variable_Get(instance, row, ARRAY_INDEX_NONE, out);
        return;
    }
    const int32_t slot = Code_Variable_Find(instance, name);
    if (slot >= 0) Variable_Get(instance, VARIABLE_SLOT_BASE + slot, ARRAY_INDEX_NONE, out);
}

// A built-in name, or a known name whose value in the instance is set.
bool InstanceHasVariable(CInstance* instance, const char* name)
{
    if (Variable_FindBuiltin(name) >= 0) return true;
    RValue value;
    ReadInstanceVariable(instance, name, &value);
    const bool set = RValue_Kind(&value) != VALUE_UNSET;
    RValue_Release(&value);
    return set;
}

} // namespace

bool VariableScript_GlobalExists(const char* name)
{
    RValue value;
    ReadGlobal(name, &value);
    const bool exists = RValue_Kind(&value) != VALUE_UNSET;
    RValue_Release(&value);
    return exists;
}

void VariableScript_GlobalGet(const char* name, RValue* result)
{
    RValue value;
    ReadGlobal(name, &value);
    RValue_Release(result);
    // An unset value never reaches a script: it reads as undefined.
    if (RValue_Kind(&value) == VALUE_UNSET)
        RValue_SetUndefined(result);
    else
        *result = value;
}

void VariableScript_GlobalSet(const char* name, const RValue* value)
{
    if (!GlobalScriptObject()) return;
    const int32_t row = Variable_FindBuiltin(name);
    if (row >= 0) {
        if (row >= BuiltinVar_FirstGlobal()) Variable_Set(GlobalScriptObject(), row, ARRAY_INDEX_NONE, value);
        return;
    }
    const int32_t slot = Code_Variable_FindOrAdd(GlobalScriptObject(), name);
    if (slot >= 0) Variable_SetGlobal(VARIABLE_SLOT_BASE + slot, ARRAY_INDEX_NONE, value);
}

bool VariableScript_InstanceExists(CInstance* self, CInstance* other, int32_t target, const char* name)
{
    bool exists = false;
    for (CInstanceIterator it(target, self, other, false); it.Current() && !exists; it.Next())
        exists = it.Current()->IsLive() && InstanceHasVariable(it.Current(), name);
    return exists;
}

void VariableScript_InstanceGet(CInstance* instance, const char* name, RValue* result)
{
    RValue_Release(result);
    RValue_SetUndefined(result);
    if (!instance) return;
    RValue value;
    ReadInstanceVariable(instance, name, &value);
    // An unset value never reaches a script: it reads as undefined.
    if (RValue_Kind(&value) == VALUE_UNSET)
        RValue_Release(&value);
    else
        *result = value;
}

void VariableScript_InstanceSet(CInstance* instance, const char* name, const RValue* value)
{
    if (!instance) return;
    const int32_t row = Variable_FindBuiltin(name);
    if (row >= 0) {
        Variable_Set(instance, row, ARRAY_INDEX_NONE, value);
        return;
    }
    const int32_t slot = Code_Variable_FindOrAdd(instance, name);
    if (slot >= 0) Variable_Set(instance, VARIABLE_SLOT_BASE + slot, ARRAY_INDEX_NONE, value);
}

void VariableScript_InstanceNames(CInstance* instance, RValue* result)
{
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    if (!instance) return;
    ZuObjectBase_Fill(instance);
    if (!instance->m_map) return;
    int32_t cursor = 0, key = 0, k = 0;
    while (const RValue* value = instance->m_map->Next(&cursor, &key)) {
        if (RValue_Kind(value) == VALUE_UNSET) continue;
        RValue entry;
        RValue_SetUndefined(&entry);
        RValue_SetString(&entry, Code_Variable_GetSlotName(nullptr, -1, VARIABLE_SLOT_BASE + key));
        ValueArray_SetElement(result, &entry, k++);
        RValue_Release(&entry);
    }
}
