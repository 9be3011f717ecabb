/*
 * Turns written values into numbers in stages, first to double, then optionally to single
 * precision, then to a rounded integer or a 0/1 byte, and gives getters one way to return a real.
 */
#include "Variable/BuiltinVar_Values.h"

#include <cmath>

#include "Code/ValueConvert.h"

double BuiltinVar_Number(RValue* value)
{
    if (RValue_Kind(value) == VALUE_REAL) return value->val;
    return RValue_ToReal(value);
}

int32_t BuiltinVar_RoundHalfEven(double number)
{
    // The default rounding mode rounds halves to even.
    return Real_TruncToInt32(std::nearbyint(number));
}

float BuiltinVar_ToSingle(RValue* value)
{
    return float(BuiltinVar_Number(value));
}

int32_t BuiltinVar_ToRoundedSingle(RValue* value)
{
    // Narrowing first can create a tie: 2.5000000001 becomes 2.5 and gives 2, where
    // BuiltinVar_ToRounded gives 3.
    return BuiltinVar_RoundHalfEven(double(BuiltinVar_ToSingle(value)));
}

uint8_t BuiltinVar_ToFlag(RValue* value)
{
    return BuiltinVar_ToRoundedSingle(value) != 0 ? 1 : 0;
}

int32_t BuiltinVar_ToRounded(RValue* value)
{
    return BuiltinVar_RoundHalfEven(BuiltinVar_Number(value));
}

uint8_t BuiltinVar_ToSwitch(RValue* value)
{
    return BuiltinVar_ToRounded(value) >= 1 ? 1 : 0;
}

bool BuiltinVar_OutReal(RValue* out, double number)
{
    // Whatever out held is released before the real overwrites it.
    RValue_Release(out);
    RValue_SetReal(out, number);
    return true;
}
