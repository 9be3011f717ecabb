// Two-dimensional, shared, copy-on-write script arrays. One combined index
// addresses both dimensions: row * 32000 + column.
#pragma once
#include <cstdint>

#include "Code/Code_State.h"
#include "Code/RValue.h"

constexpr int32_t ARRAY_ROW_STRIDE = 32000;
// The combined index that means "the whole value".
constexpr int32_t ARRAY_INDEX_NONE = INT32_MIN;

struct ValueArrayRow {
    int32_t length;
    int32_t capacity;  // elements the items block holds
    RValue* items;     // null for an empty row
};

// Allocated zero-filled from the memory manager.
struct ValueArray {
    int32_t refCount;
    ValueArrayRow* rows;
    RValue* owner;      // the value that writes in place while shared
    int32_t visitMark;  // stamp of the last text conversion that expanded it
    int32_t rowCount;
    int32_t rowCapacity;  // rows the row table holds
};

// Filled by failed reads and writes (g_Code.arrayIndexError); callers clear
// `failed` before the operation and test it afterwards.
inline ArrayIndexError& ValueArray_IndexError()
{
    return g_Code.arrayIndexError;
}

ValueArray* ValueArray_Create(RValue* owner);
// A copy of a shared array for a new owner; the old array loses one count.
ValueArray* ValueArray_Clone(ValueArray* array, RValue* newOwner);
// Releases every element and frees rows, row table and record.
void ValueArray_Free(ValueArray* array);

// Read-only lookup; null outside the array or for a non-array value.
RValue* RValue_ArrayElementPtr(const RValue* value, int32_t index);
// destination = source[index]; false (destination real 0) outside the array.
bool RValue_GetIndexed(RValue* destination, RValue* source, int32_t index);
// Stores a copy of value at index in the holder's array, growing it; no
// copy-on-write.
void ValueArray_SetElement(RValue* holder, const RValue* value, int32_t index);
// target[index] = value with copy-on-write; ARRAY_INDEX_NONE assigns the whole value.
void RValue_SetIndexed(RValue* target, const RValue* value, int32_t index);
// The writable element after copy-on-write and growth; null for a negative
// row or column.
RValue* RValue_ElementRefForWrite(RValue* target, int32_t index);
