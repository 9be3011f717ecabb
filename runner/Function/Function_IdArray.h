// The one-row arrays of resource ids that the *_multi builtins take: the
// array checks and their console lines, shared so every family reports a bad
// argument the same way.
#pragma once
#include <cstdint>

#include "Debug/Console.h"
#include "Code/ValueArray.h"

// The row of ids, or null (with the console line) when the argument is not a
// one-row array.
inline const ValueArrayRow* Function_IdArrayRow(const RValue* a, const char* name)
{
    if (RValue_Kind(a) != VALUE_ARRAY || !a->pArr) {
        Console_Debug()->Output("%s: parameter should be array of sprite indices\n", name);
        return nullptr;
    }
    const ValueArray* arr = a->pArr;
    if (!arr->rows || arr->rowCount != 1) {
        Console_Debug()->Output("%s: array parameter invalid\n", name);
        return nullptr;
    }
    return &arr->rows[0];
}

// Calls each(id) for every number in the row, reporting other entries;
// stops early and answers false when each does.
template <class F>
bool Function_ForEachId(const ValueArrayRow& row, const char* name, F&& each)
{
    for (int32_t i = 0; i < row.length; ++i) {
        const RValue* v = &row.items[i];
        if (RValue_Kind(v) != VALUE_REAL) {
            Console_Debug()->Output("%s: array entry %d has wrong type\n", name, i);
            continue;
        }
        if (!each(int32_t(v->val))) return false;
    }
    return true;
}
