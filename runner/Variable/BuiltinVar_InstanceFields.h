// Getters and setters of the instance rows that read and write one field
// with nothing else happening, made per field from a member pointer.
#pragma once
#include "Variable/BuiltinVar_Values.h"

template <float CInstance::* Field>
struct InstanceSingle {
    static bool Get(ZuObjectBase* self, int32_t, RValue* out)
    {
        CInstance* inst = BuiltinVar_Instance(self);
        return inst && BuiltinVar_OutReal(out, double(inst->*Field));
    }
    static bool Set(ZuObjectBase* self, int32_t, RValue* value)
    {
        CInstance* inst = BuiltinVar_Instance(self);
        if (!inst) return false;
        inst->*Field = BuiltinVar_ToSingle(value);
        return true;
    }
};

template <int32_t CInstance::* Field>
struct InstanceInt {
    static bool Get(ZuObjectBase* self, int32_t, RValue* out)
    {
        CInstance* inst = BuiltinVar_Instance(self);
        return inst && BuiltinVar_OutReal(out, double(inst->*Field));
    }
    // Narrowed to single precision, then rounded with halves to even.
    static bool Set(ZuObjectBase* self, int32_t, RValue* value)
    {
        CInstance* inst = BuiltinVar_Instance(self);
        if (!inst) return false;
        inst->*Field = BuiltinVar_ToRoundedSingle(value);
        return true;
    }
};

template <uint8_t CInstance::* Field>
struct InstanceByte {
    static bool Get(ZuObjectBase* self, int32_t, RValue* out)
    {
        CInstance* inst = BuiltinVar_Instance(self);
        return inst && BuiltinVar_OutReal(out, inst->*Field ? 1.0 : 0.0);
    }
    // Any non-zero rounded number sets the flag.
    static bool SetFlag(ZuObjectBase* self, int32_t, RValue* value)
    {
        CInstance* inst = BuiltinVar_Instance(self);
        if (!inst) return false;
        inst->*Field = BuiltinVar_ToFlag(value);
        return true;
    }
    // Only a rounded number of at least 1 sets the switch.
    static bool SetSwitch(ZuObjectBase* self, int32_t, RValue* value)
    {
        CInstance* inst = BuiltinVar_Instance(self);
        if (!inst) return false;
        inst->*Field = BuiltinVar_ToSwitch(value);
        return true;
    }
};
