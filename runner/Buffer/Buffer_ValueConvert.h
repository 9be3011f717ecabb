// Conversions of values into the bytes of buffer data types (through the
// argument readers, which report wrong kinds), and of stored bytes back into
// values.
#pragma once
#include <cstdint>
#include <string>

#include "Code/RValue.h"

int32_t BufferValue_ToInt32(const RValue* value);
uint32_t BufferValue_ToUInt32(const RValue* value);
int64_t BufferValue_ToInt64(const RValue* value);
double BufferValue_ToReal(const RValue* value);
float BufferValue_ToFloat(const RValue* value);
bool BufferValue_ToBool(const RValue* value);
// The text a string or text type writes; false when the value yields none.
bool BufferValue_ToText(const RValue* value, std::string* text);

// Bytes of a number type (1 to 10, 12) for value; 0 for types that write no
// fixed bytes. `fillIntegers` converts every integer type through the
// signed 32-bit conversion.
int BufferValue_Encode(int type, const RValue* value, uint8_t out[8], bool fillIntegers = false);
// Sets result from the type's stored bytes; false for f16 and unknown codes
// (result stays the number 0).
bool BufferValue_Decode(int type, const uint8_t* bytes, RValue* result);
