// Variables of another object or instance (object.variable in compiled
// code). A target is -3 (all), an object index (0 .. 99999) or an instance
// id (100000 and more); any other negative target matches nothing.
//
// Reads take the first match: the first live instance of the room (all), the
// first live instance of the object or its descendants (also one waiting in
// the object-change or activation queue), or the instance of the id when it
// is not destroyed (a deactivated one is read). Writes visit every match.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

// A user variable by slot (id - 100000). False when no instance matched (out
// is then left as it was, with no message).
bool Variable_GetOnTarget(int32_t target, int32_t slot, int32_t arrayIndex, RValue* out);
// Writes the slot of every match; true, also when nothing matched; false for
// a target that can match nothing.
bool Variable_SetOnTarget(int32_t target, int32_t slot, int32_t arrayIndex, const RValue* value);

// The same by variable id (a built-in row or 100000 + slot). A read that
// finds nothing returns false; a write that finds nothing reports "Unable to
// find any instance for object index '%d' name '%s'" (an object index) or
// "Unable to find any instance for object index '%d'" and returns false.
bool Variable_GetBuiltinOnTarget(int32_t target, int32_t id, int32_t arrayIndex, RValue* out);
bool Variable_SetBuiltinOnTarget(int32_t target, int32_t id, int32_t arrayIndex, const RValue* value);
