/*
 * Answers length queries from the lengths stored in the row table, so nothing is cloned, grown or
 * reported, unlike the conversions that take element 0 for writing.
 */
#include "Code/ValueArray_Script.h"

#include "Code/ValueArray.h"

namespace {

// The length builtins take the kind word whole.
bool IsArrayWhole(const RValue* v)
{
    return v->kind == VALUE_ARRAY && v->pArr;
}

} // namespace

double ArrayScript_Length1D(const RValue* array)
{
    if (IsArrayWhole(array) && array->pArr->rowCount > 0) return array->pArr->rows[0].length;
    return 0.0;
}

double ArrayScript_Length2D(const RValue* array, int32_t row)
{
    if (IsArrayWhole(array) && row >= 0 && row < array->pArr->rowCount) return array->pArr->rows[row].length;
    return 0.0;
}
