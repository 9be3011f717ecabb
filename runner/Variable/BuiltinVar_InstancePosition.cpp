// Position and motion rows: x and y move the bounding box; the four motion
// variables are two views of one vector that their setters keep equal.
#include "Variable/BuiltinVar_Instance.h"
#include "Variable/BuiltinVar_Values.h"

BUILTIN_VAR_SETTER(SV_X)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    inst->SetPosition(BuiltinVar_ToSingle(value), inst->m_y);
    return true;
}

BUILTIN_VAR_SETTER(SV_Y)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    inst->SetPosition(inst->m_x, BuiltinVar_ToSingle(value));
    return true;
}

BUILTIN_VAR_SETTER(SV_HSpeed)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    inst->SetHSpeed(BuiltinVar_ToSingle(value));
    return true;
}

BUILTIN_VAR_SETTER(SV_VSpeed)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    inst->SetVSpeed(BuiltinVar_ToSingle(value));
    return true;
}

BUILTIN_VAR_SETTER(SV_Direction)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    inst->SetDirection(BuiltinVar_ToSingle(value));
    return true;
}

BUILTIN_VAR_SETTER(SV_Speed)
{
    (void)arrayIndex;
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    inst->SetSpeed(BuiltinVar_ToSingle(value));
    return true;
}
