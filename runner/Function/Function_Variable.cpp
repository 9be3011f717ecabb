#include "Function/Function_Variable.h"

#include "Code/Code_Variable.h"
#include "Code/GlobalScriptObject.h"
#include "Code/ValueArray.h"
#include "Code/Variable_Access.h"
#include "Code/Variable_BuiltIn.h"
#include "Function/Function_ArgText.h"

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
