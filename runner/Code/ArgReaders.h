// Typed readers of builtin arguments. Each accepts a fixed set of kinds and
// reports any other kind as a runtime error naming the running builtin, the
// argument's position (from 1) and the kind's name, then gives its fallback.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

// Real: truncated (NaN and outside the int32 range: -2147483648); int32 and
// int64: the low 32 bits; ptr: the address. Fallback -1.
intptr_t Arg_GetPtrOrInt(const RValue* args, int index);
bool Arg_GetBool(const RValue* args, int index);
int32_t Arg_GetInt32(const RValue* args, int index);
uint32_t Arg_GetUInt32(const RValue* args, int index);
int64_t Arg_GetInt64(const RValue* args, int index);
double Arg_GetReal(const RValue* args, int index);
float Arg_GetFloat(const RValue* args, int index);
// A string's own text (null for a null record), or for a number, object or
// bool a new memory-manager text that the caller does not free. Null for
// other kinds.
const char* Arg_GetString(const RValue* args, int index);
