// Getters and setters of the instance rows that read and write one field
// with nothing else happening, made per field from a member pointer.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include "Code/Variable_BuiltIn.h"
#include "Variable/BuiltinVar_Values.h"

template <float CInstance::* Field>
struct InstanceSingle {
    // The field's byte offset in an instance: a pointer to a data member
    // holds it as a plain offset on this platform's C++ ABI.
    static uint32_t Offset()
    {
        static_assert(sizeof(Field) == sizeof(std::ptrdiff_t));
        return uint32_t(std::bit_cast<std::ptrdiff_t>(Field));
    }
    // Registers the row with Get as its getter, marked as the plain field
    // read it is, so the VM reads the field in place.
    static void Register(const char* name, BuiltinVarSetter setter)
    {
        const int32_t id = BuiltinVar_Count();
        BuiltinVar_Register(name, Get, setter);
        if (BuiltinVar_Count() == id + 1) BuiltinVar_SetSingleField(id, Offset());
    }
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
