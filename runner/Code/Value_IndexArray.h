// Read access to an array element for compiled scripts.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

// The element at the combined index (row * 32000 + column, both parts
// truncated toward zero) for reading. A value that is not an array reports
// "trying to index variable that is not an array" and gives its own address;
// an index outside the array reports the first- or second-index error and
// gives null. An array without an owner takes the value as its owner.
RValue* RValue_IndexArray(RValue* value, int32_t index);
