// How built-in variables turn a written value into the field it lands in,
// and how getters hand a number back.
#pragma once
#include <cstdint>

#include "Code/RValue.h"
#include "Object/Instance.h"

// The value's number: the payload of a real, else the general conversion
// (a string is parsed, an array gives its element 0).
double BuiltinVar_Number(RValue* value);
// Nearest integer, halves to even (2.5 gives 2, 3.5 gives 4); NaN and
// numbers outside the 32-bit range give the most negative integer.
int32_t BuiltinVar_RoundHalfEven(double number);

// Instance fields: the number narrowed to single precision first.
float BuiltinVar_ToSingle(RValue* value);
int32_t BuiltinVar_ToRoundedSingle(RValue* value);
// Any non-zero rounded result stores 1 (-0.6 gives 1, 0.5 gives 0).
uint8_t BuiltinVar_ToFlag(RValue* value);

// Global fields and switches: the number rounded as it is.
int32_t BuiltinVar_ToRounded(RValue* value);
// 1 when the rounded number is at least 1 (0.5 gives 0, -1 gives 0).
uint8_t BuiltinVar_ToSwitch(RValue* value);

// Replaces out (a valid value) by a real; true.
bool BuiltinVar_OutReal(RValue* out, double number);

// The instance an instance row works on; null when there is none, as when
// room code of a newer-format game runs with a script object as self.
inline CInstance* BuiltinVar_Instance(ZuObjectBase* self)
{
    if (!self || !self->IsInstance()) return nullptr;
    return static_cast<CInstance*>(self);
}
