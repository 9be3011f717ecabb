// Functions of the game's extension packages, callable by name through the
// function ids from 500,000 on.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

// The id of the first extension function whose script name equals the text
// byte for byte, asking every package in order; -1 when none.
int32_t Extension_FindFunction(const char* name);

// Calls extension function id: true when the id is bound (the call then
// goes through the DLL call table, real 0 when its definition failed);
// false for any other id, the result left as it was.
bool Extension_CallFunction(int32_t id, int32_t count, const RValue* values, RValue* result);
// The same addressed by the full function id (500,000 + id).
bool Extension_CallById(int32_t functionId, int32_t count, const RValue* values, RValue* result);
// The form the VM calls (id less 500,000).
void Extension_CallFromVM(int32_t id, RValue* result, int32_t count, RValue* values);
