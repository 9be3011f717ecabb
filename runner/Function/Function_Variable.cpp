#include "Function/Function_Variable.h"

#include "Code/ArgReaders.h"
#include "Code/Code_Variable.h"
#include "Code/PropertyMap.h"
#include "Code/GlobalScriptObject.h"
#include "Code/ValueArray.h"
#include "Code/Variable_Access.h"
#include "Code/Variable_BuiltIn.h"
#include "Function/Function_ArgText.h"
#include "Object/Instance.h"
#include "Object/InstanceIterator.h"
#include "Object/Instance_Table.h"

namespace {

// Reads the global of that name into out (left unset when there is none):
// a global built-in through its getter, a script name from the global
// object. Instance built-ins are not globals.
void ReadGlobal(const char* name, RValue* out)
{
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNSET;
    if (!GlobalScriptObject) return;
    const int32_t row = Variable_FindBuiltin(name);
    if (row >= 0) {
        if (row >= g_BuiltinVarFirstGlobal) Variable_Get(GlobalScriptObject, row, ARRAY_INDEX_NONE, out);
        return;
    }
    const int32_t slot = Code_Variable_Find(GlobalScriptObject, name);
    if (slot >= 0) Variable_GetGlobal(VARIABLE_SLOT_BASE + slot, ARRAY_INDEX_NONE, out);
}

} // namespace

FUNCTION_BUILTIN(F_VariableGlobalExists)
{
    CArgText name(args, 0);
    RValue value;
    ReadGlobal(name.Text(), &value);
    const bool exists = RValue_Kind(&value) != VALUE_UNSET;
    RValue_Release(&value);
    RValue_Release(result);
    result->val = exists ? 1.0 : 0.0;
    result->flags = 0;
    result->kind = VALUE_BOOL;
}

FUNCTION_BUILTIN(F_VariableGlobalGet)
{
    CArgText name(args, 0);
    RValue value;
    ReadGlobal(name.Text(), &value);
    RValue_Release(result);
    // An unset value never reaches a script: it reads as undefined.
    if (RValue_Kind(&value) == VALUE_UNSET)
        RValue_SetUndefined(result);
    else
        *result = value;
}

FUNCTION_BUILTIN(F_VariableGlobalSet)
{
    Result_SetUndefined(result);
    if (!GlobalScriptObject) return;
    CArgText name(args, 0);
    const int32_t row = Variable_FindBuiltin(name.Text());
    if (row >= 0) {
        if (row >= g_BuiltinVarFirstGlobal) Variable_Set(GlobalScriptObject, row, ARRAY_INDEX_NONE, &args[1]);
        return;
    }
    const int32_t slot = Code_Variable_FindOrAdd(GlobalScriptObject, name.Text());
    if (slot >= 0) Variable_SetGlobal(VARIABLE_SLOT_BASE + slot, ARRAY_INDEX_NONE, &args[1]);
}

namespace {

// The instance with that id, found by id alone: self, other and object
// indices name no instance here.
CInstance* InstanceById(const RValue* args, int index)
{
    return Instance_Find(Arg_GetInt32(args, index));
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

void SetBool(RValue* result, bool value)
{
    RValue_Release(result);
    result->val = value ? 1.0 : 0.0;
    result->flags = 0;
    result->kind = VALUE_BOOL;
}

} // namespace

FUNCTION_BUILTIN(F_VariableInstanceExists)
{
    const int32_t target = Arg_GetInt32(args, 0);
    CArgText name(args, 1);
    bool exists = false;
    for (CInstanceIterator it(target, self, other, false); it.Current() && !exists; it.Next())
        exists = it.Current()->IsLive() && InstanceHasVariable(it.Current(), name.Text());
    SetBool(result, exists);
}

FUNCTION_BUILTIN(F_VariableInstanceGet)
{
    CInstance* instance = InstanceById(args, 0);
    CArgText name(args, 1);
    RValue_Release(result);
    RValue_SetUndefined(result);
    if (!instance) return;
    RValue value;
    ReadInstanceVariable(instance, name.Text(), &value);
    // An unset value never reaches a script: it reads as undefined.
    if (RValue_Kind(&value) == VALUE_UNSET)
        RValue_Release(&value);
    else
        *result = value;
}

FUNCTION_BUILTIN(F_VariableInstanceSet)
{
    CInstance* instance = InstanceById(args, 0);
    if (!instance) return;
    CArgText name(args, 1);
    const int32_t row = Variable_FindBuiltin(name.Text());
    if (row >= 0) {
        Variable_Set(instance, row, ARRAY_INDEX_NONE, &args[2]);
        return;
    }
    const int32_t slot = Code_Variable_FindOrAdd(instance, name.Text());
    if (slot >= 0) Variable_Set(instance, VARIABLE_SLOT_BASE + slot, ARRAY_INDEX_NONE, &args[2]);
}

FUNCTION_BUILTIN(F_VariableInstanceGetNames)
{
    CInstance* instance = InstanceById(args, 0);
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    if (!instance || !instance->m_map) return;
    // Only the named-property map is listed: variables kept in a slot block
    // have no names of their own there.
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
