#include "Function/Function_Array.h"

#include "Code/ArgReaders.h"
#include "Code/MathEpsilon.h"
#include "Code/ValueArray.h"
#include "Code/Value_Compare.h"
#include "Debug/Error_Runtime.h"

namespace {

// The height and the plain get and set take the kind word whole.
bool IsArrayWhole(const RValue* v)
{
    return v->kind == VALUE_ARRAY && v->pArr;
}

bool IsArrayKind(const RValue* v)
{
    return RValue_Kind(v) == VALUE_ARRAY;
}

int32_t CombinedIndex(int32_t row, int32_t column)
{
    return int32_t(uint32_t(row) * uint32_t(ARRAY_ROW_STRIDE) + uint32_t(column));
}

// Copies element index into the result. Outside the array the result becomes
// the number 0 and false is returned. The whole value is copied for the
// no-index marker. The element is copied directly so that no temporary
// argument slot becomes the owner of the record.
bool ReadElement(RValue* result, const RValue* array, int32_t index)
{
    RValue_Release(result);
    if (index == ARRAY_INDEX_NONE) {
        RValue_Copy(result, array);
        return true;
    }
    const RValue* element = RValue_ArrayElementPtr(array, index);
    if (!element) {
        RValue_SetReal(result, 0.0);
        return false;
    }
    RValue_Copy(result, element);
    return true;
}

void ReportGetRange(const RValue* array, int32_t index)
{
    const int32_t row = index / ARRAY_ROW_STRIDE;
    const int32_t column = index % ARRAY_ROW_STRIDE;
    const ValueArray* a = array->pArr;
    const int32_t rowLength = row >= 0 && row < a->rowCount ? a->rows[row].length : -1;
    Error_Runtime("array_get :: Index [%d,%d] out of range [%d,%d]", row, column, a->rowCount, rowLength);
}

// Writes into the argument's own record; an array value without a record
// has nowhere to write.
void WriteElement(RValue* array, const RValue* value, int32_t index)
{
    if (array->pArr) ValueArray_SetElement(array, value, index);
}

// array_set and array_set_pre: false when the call was refused.
bool Set1D(int32_t argc, RValue* args)
{
    if (argc != 3) {
        Error_Runtime("array_set :: takes 3 arguments");
        return false;
    }
    if (!IsArrayWhole(&args[0])) {
        Error_Runtime("array_set :: argument 0 is not an array");
        return false;
    }
    WriteElement(&args[0], &args[2], Arg_GetInt32(args, 1));
    return true;
}

// The checks of the two-dimensional setters; the combined index on success.
bool Check2D(int32_t argc, RValue* args, int32_t* index)
{
    if (argc != 4) {
        Error_Runtime("array_set_2d :: takes 4 arguments");
        return false;
    }
    if (!IsArrayWhole(&args[0])) {
        Error_Runtime("array_set_2d :: argument 0 is not an array");
        return false;
    }
    const int32_t row = Arg_GetInt32(args, 1);
    const int32_t column = Arg_GetInt32(args, 2);
    *index = CombinedIndex(row, column);
    return true;
}

bool ArraysEqual(const ValueArray* a, const ValueArray* b)
{
    if (a == b) return true;
    const int32_t rowsA = a ? a->rowCount : 0;
    const int32_t rowsB = b ? b->rowCount : 0;
    if (rowsA != rowsB) return false;
    for (int32_t r = 0; r < rowsA; ++r) {
        const ValueArrayRow& ra = a->rows[r];
        const ValueArrayRow& rb = b->rows[r];
        if (ra.length != rb.length) return false;
        for (int32_t c = 0; c < ra.length; ++c)
            if (Value_Compare(&ra.items[c], &rb.items[c], Math_GetEpsilon()) != 0) return false;
    }
    return true;
}

} // namespace

// Stays hand-written: a call with more than one argument answers 0.
FUNCTION_BUILTIN(F_ArrayHeight2D)
{
    double n = 0.0;
    if (argc == 1 && IsArrayWhole(&args[0])) n = args[0].pArr->rowCount;
    RValue_SetReal(result, n);
}

// Stays hand-written: it answers the element, of any kind.
FUNCTION_BUILTIN(F_ArrayGet)
{
    if (!IsArrayWhole(&args[0])) return Result_SetUndefined(result);
    const int32_t index = Arg_GetInt32(args, 1);
    if (!ReadElement(result, &args[0], index)) ReportGetRange(&args[0], index);
}

// Stays hand-written: it checks its argument count and writes into its
// argument's array.
FUNCTION_BUILTIN(F_ArraySet)
{
    Result_SetUndefined(result);
    Set1D(argc, args);
}

// Stays hand-written: as array_set, answering the value written.
FUNCTION_BUILTIN(F_ArraySetPre)
{
    if (Set1D(argc, args)) {
        RValue_Release(result);
        RValue_Copy(result, &args[2]);
    }
}

// Stays hand-written: as array_set, answering the element it replaces.
FUNCTION_BUILTIN(F_ArraySetPost)
{
    // The value to write is the third argument: without it there is nothing
    // to read safely.
    if (argc != 3) {
        Error_Runtime("array_set :: takes 3 arguments");
        return;
    }
    const int32_t index = Arg_GetInt32(args, 1);
    if (!IsArrayKind(&args[0])) {
        Error_Runtime("trying to index a variable which is not an array");
        RValue_Release(result);
        RValue_Copy(result, &args[0]);
        return;
    }
    ReadElement(result, &args[0], index);
    WriteElement(&args[0], &args[2], index);
}

// Stays hand-written: it checks its argument count and answers the element,
// of any kind.
FUNCTION_BUILTIN(F_ArrayGet2D)
{
    if (argc != 3 || !IsArrayWhole(&args[0])) return Result_SetUndefined(result);
    const int32_t row = Arg_GetInt32(args, 1);
    const int32_t column = Arg_GetInt32(args, 2);
    ReadElement(result, &args[0], CombinedIndex(row, column));
}

// Stays hand-written: it checks its argument count and writes into its
// argument's array.
FUNCTION_BUILTIN(F_ArraySet2D)
{
    int32_t index;
    if (Check2D(argc, args, &index)) WriteElement(&args[0], &args[3], index);
}

// Stays hand-written: as array_set_2D, answering the value written.
FUNCTION_BUILTIN(F_ArraySet2DPre)
{
    int32_t index;
    if (!Check2D(argc, args, &index)) return;
    WriteElement(&args[0], &args[3], index);
    RValue_Release(result);
    RValue_Copy(result, &args[3]);
}

// Stays hand-written: as array_set_2D, answering the element it replaces.
FUNCTION_BUILTIN(F_ArraySet2DPost)
{
    int32_t index;
    if (!Check2D(argc, args, &index)) return;
    ReadElement(result, &args[0], index);
    WriteElement(&args[0], &args[3], index);
}

// Stays hand-written: it checks its argument count and the kinds of both
// arguments before comparing.
FUNCTION_BUILTIN(F_ArrayEquals)
{
    if (argc != 2) {
        Error_Runtime("array_equals :: takes 2 arguments");
        return;
    }
    if (!IsArrayKind(&args[0])) {
        Error_Runtime("array_equals :: argument 0 is not an array");
        return;
    }
    if (!IsArrayKind(&args[1])) {
        Error_Runtime("array_equals :: argument 1 is not an array");
        return;
    }
    const bool equal = ArraysEqual(args[0].pArr, args[1].pArr);
    RValue_Release(result);
    result->val = equal ? 1.0 : 0.0;
    result->flags = 0;
    result->kind = VALUE_BOOL;
}

// Stays hand-written: it answers an array, and the argument count decides
// how it is filled.
FUNCTION_BUILTIN(F_ArrayCreate)
{
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    const int32_t n = argc >= 1 ? Arg_GetInt32(args, 0) : 0;
    if (n <= 0) return;
    if (argc == 1) {
        RValue zero;
        RValue_SetReal(&zero, 0.0);
        ValueArray_SetElement(result, &zero, n - 1);
        return;
    }
    // From the last element down, so the row grows once.
    for (int32_t i = n - 1; i >= 0; --i) ValueArray_SetElement(result, &args[1], i);
}

// Stays hand-written: it checks its argument count and writes into its
// first argument's array.
FUNCTION_BUILTIN(F_ArrayCopy)
{
    Result_SetUndefined(result);
    if (argc != 5) {
        Error_Runtime("array_copy :: takes 5 arguments");
        return;
    }
    if (!IsArrayKind(&args[0])) {
        Error_Runtime("array_copy :: argument 0 is not an array");
        return;
    }
    if (!IsArrayKind(&args[2])) {
        Error_Runtime("array_copy :: argument 2 is not an array");
        return;
    }
    const int64_t destIndex = Arg_GetInt32(args, 1);
    const int64_t srcIndex = Arg_GetInt32(args, 3);
    const int32_t length = Arg_GetInt32(args, 4);
    // From the last element down: copying towards higher indices within one
    // array reads each source element before it is overwritten.
    for (int64_t k = int64_t(length) - 1; k >= 0; --k) {
        const int64_t from = srcIndex + k;
        const int64_t to = destIndex + k;
        if (from > INT32_MAX || to > INT32_MAX) continue;
        const RValue* element = RValue_ArrayElementPtr(&args[2], int32_t(from));
        // The writer copies the element aside before it grows the
        // destination, so a shared record is safe.
        if (element) WriteElement(&args[0], element, int32_t(to));
    }
}
