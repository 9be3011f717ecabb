// Path rows whose setters keep the position within the path.
#include "Variable/BuiltinVar_Instance.h"
#include "Variable/BuiltinVar_Values.h"

// Writes through the instance's own setter instead of storing a field here, with the value
// narrowed to single precision on the way in.
BUILTIN_VAR_SETTER(SV_PathPosition)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    // A self that is null or not an instance refuses the write before the value is converted.
    if (!inst) return false;
    inst->SetPathPosition(BuiltinVar_ToSingle(value));
    return true;
}

BUILTIN_VAR_SETTER(SV_PathPositionPrevious)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    inst->SetPathPositionPrevious(BuiltinVar_ToSingle(value));
    return true;
}

// Follows the same steps as the two position setters; only the instance method called at the end
// differs.
BUILTIN_VAR_SETTER(SV_PathSpeed)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    inst->SetPathSpeed(BuiltinVar_ToSingle(value));
    return true;
}
