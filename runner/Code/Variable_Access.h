// Reading and writing variables by id on one object (an instance or the
// global object) and on the global object. Ids 0 .. 9999 are built-in rows,
// ids from 100000 on are slots (id - 100000); every other id is refused.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

class ZuObjectBase;

// out must hold a valid value (its content is released when replaced).
// False when nothing was read: an unknown id, an object without slots, or a
// slot past both the object's slots and every known variable name.
bool Variable_Get(ZuObjectBase* self, int32_t id, int32_t arrayIndex, RValue* out);
// The setter's result for a built-in row (false for a read-only row); true
// for a slot write (also when the object has no slots); false for an id that
// names neither.
bool Variable_Set(ZuObjectBase* self, int32_t id, int32_t arrayIndex, const RValue* value);

// The global object's slots. A slot written for the first time gets the
// flags enumerable, configurable and writable; later writes keep its flags.
// A store that finds no slot to keep the value (no global object, or a slot
// past its slots and every known name) returns false.
bool Variable_GetGlobal(int32_t id, int32_t arrayIndex, RValue* out);
bool Variable_SetGlobal(int32_t id, int32_t arrayIndex, const RValue* value);
