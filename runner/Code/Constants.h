// Named constants: one table from names to values, filled at start-up with
// the script language's built-in constants and, when a game is prepared,
// with the game's and the extensions' constant names (Run/Constants_Game.h). Duplicate names are
// allowed; lookups search from the newest entry back, so the last add wins.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

// Not empty, an ASCII letter or "_" first, then letters, digits or "_".
bool Constant_IsValidName(const char* text);
// Appends a copy of the name and a copy of the value.
void Constant_Add(const char* name, const RValue* value);
void Constant_AddReal(const char* name, double number);
// Case-insensitive, newest entry first; null when absent.
const RValue* Constant_Find(const char* name);
// Case-sensitive, newest entry first; null when absent.
const RValue* Constant_FindExact(const char* name);
// The built-in constants; depends on Archive_NewerFormat() as it stands.
void Constant_RegisterBuiltins();
// Empties the table.
void Constant_FreeAll();

int32_t Constant_GetCount();
// Name and value of an entry in add order; null outside the table.
const char* Constant_GetName(int32_t index);
const RValue* Constant_GetValue(int32_t index);
