// Script globals and instance variables by name (Object/Variable_Script).
// An instance is named by its id alone: self, other and object indices name
// no instance here, except for variable_instance_exists, which takes any
// target.
#include "Code/GlobalScriptObject.h"
#include "Function/Bind.h"
#include "Function/Function_Variable.h"
#include "Object/Instance_Table.h"
#include "Object/Variable_Script.h"

namespace {

using namespace binding;

// The instance with the id of that argument, null when there is none.
struct InstanceWithId {
    static constexpr bool kTakesArgument = true;
    static CInstance* Read(const RValue* args, int index, int32_t) { return Instance_Find(Arg_GetInt32(args, index)); }
};

// variable_global_set answers undefined and changes nothing before the
// global script object is there (its name is then not read).
struct WithGlobals {
    static bool Runs(RValue* result)
    {
        Result_SetUndefined(result);
        return GlobalScriptObject() != nullptr;
    }
};

// variable_instance_set reads its name and value only for an instance that
// is there; the result is left as it came.
struct OnInstance {
    static bool Runs(RValue*, int32_t, const RValue* args) { return Instance_Find(Arg_GetInt32(args, 0)) != nullptr; }
};

// Stays hand-written: it answers the variable's value, of any kind.
FUNCTION_BUILTIN(F_VariableGlobalGet)
{
    CArgText name(args, 0);
    VariableScript_GlobalGet(name.Text(), result);
}

// Stays hand-written: it answers the variable's value, of any kind.
FUNCTION_BUILTIN(F_VariableInstanceGet)
{
    CInstance* instance = InstanceWithId::Read(args, 0, argc);
    CArgText name(args, 1);
    VariableScript_InstanceGet(instance, name.Text(), result);
}

// Stays hand-written: it answers an array.
FUNCTION_BUILTIN(F_VariableInstanceGetNames)
{
    VariableScript_InstanceNames(InstanceWithId::Read(args, 0, argc), result);
}

} // namespace

void Function_Variable_Register()
{
    Bind<As<Truth, VariableScript_GlobalExists>::Call, Always, ArgText>("variable_global_exists", 1, 0);
    Builtin_Register("variable_global_get", &F_VariableGlobalGet, 1, 0);
    Bind<VariableScript_GlobalSet, WithGlobals, ArgText, Value>("variable_global_set", 2, 0);
    Bind<As<Truth, VariableScript_InstanceExists>::Call, Always, Self, Other, Int, ArgText>(
        "variable_instance_exists", 2, 0);
    Builtin_Register("variable_instance_get", &F_VariableInstanceGet, 2, 0);
    Bind<VariableScript_InstanceSet, OnInstance, InstanceWithId, ArgText, Value>("variable_instance_set", 3, 0);
    Builtin_Register("variable_instance_get_names", &F_VariableInstanceGetNames, 1, 0);
}
