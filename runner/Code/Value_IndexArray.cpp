/*
 * Splits a combined index into row and column, checks each against the array's current sizes and
 * returns a pointer to the element itself, not a copy.
 */
#include "Code/Value_IndexArray.h"

#include "Code/ValueArray.h"
#include "Debug/Error_Runtime.h"

RValue* RValue_IndexArray(RValue* value, int32_t index)
{
    ValueArray* array = RValue_Kind(value) == VALUE_ARRAY ? value->pArr : nullptr;
    if (!array) {
        Error_Runtime("trying to index variable that is not an array");
        return value;
    }
    // Ownership is taken before the bounds checks, so a failed read also sets it.
    if (!array->owner) array->owner = value;
    // With a stride of 32000, index 64003 is row 2, column 3; index -1 is row 0, column -1 and
    // fails the column check.
    int32_t row = index / ARRAY_ROW_STRIDE;
    int32_t column = index % ARRAY_ROW_STRIDE;
    if (row < 0 || row >= array->rowCount) {
        Error_Runtime("first index out of bounds request %d maximum size is %d", row, array->rowCount);
        return nullptr;
    }
    const ValueArrayRow& items = array->rows[row];
    if (column < 0 || column >= items.length) {
        Error_Runtime("second index out of bounds request %d,%d maximum size is %d", row, column, items.length);
        return nullptr;
    }
    return &items.items[column];
}
