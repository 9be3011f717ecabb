/*
 * Converts between script arrays and plain floats: reading copies the first row into the caller's
 * buffer, and returning builds a new array.
 */
#include "Function/Function_ScriptMatrix.h"

#include "Code/ValueArray.h"
#include "Code/ValueConvert.h"

int ScriptMatrix_Read(const RValue* value, float* out, int capacity)
{
    if (RValue_Kind(value) != VALUE_ARRAY) return -1;
    const ValueArray* array = value->pArr;
    const int length = array && array->rowCount > 0 ? array->rows[0].length : 0;
    for (int i = 0; i < capacity && i < length; ++i) {
        RValue* item = RValue_ArrayElementPtr(value, i);
        out[i] = item ? float(RValue_ToReal(item)) : 0.0f;
    }
    // The full row length, not the number copied: 20 elements with capacity 16 return 20, so
    // callers can check the size.
    return length;
}

void ScriptMatrix_Return(RValue* result, const float* values, int n)
{
    // Released before its pointer is overwritten below.
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    // From the last element down, so the row grows once.
    for (int i = n - 1; i >= 0; --i) {
        RValue item;
        RValue_SetReal(&item, values[i]);
        ValueArray_SetElement(result, &item, i);
    }
}
