// Number conversions of the object model's rules (strings through their own
// grammar; undefined through the global NaN value).
// Status results: 0 done, 1 failed (the caller reports a type error),
// 2 an exception is in flight. The output is written only on success;
// callers initialise it (payload 0, kind unset) before the call.
#pragma once
#include <cstdint>

#include "Code/Code_State.h"
#include "Code/RValue.h"

// The NaN these conversions produce: every mantissa bit set.
constexpr uint64_t JS_NAN_BITS = 0x7FFFFFFFFFFFFFFFull;
double JS_NaN();

// A real 0 until the object-model environment sets it to NaN (and publishes
// it as the global property "NaN").
inline RValue& JS_NaNValue()
{
    return g_Code.nanValue;
}

int JS_ToNumber(RValue* out, const RValue* value);
// A real holding an integer in [-2^31, 2^31 - 1].
int JS_ToInt32(RValue* out, const RValue* value);
// A real holding an integer in [0, 2^32 - 1].
int JS_ToUint32(RValue* out, const RValue* value);

// The string grammar on its own (null text: 0).
double JS_StringToNumber(const char* text);
