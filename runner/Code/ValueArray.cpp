#include "Code/ValueArray.h"

#include <cstring>

#include "Debug/Error_Runtime.h"
#include "Platform/MemoryManager.h"
#include "Platform/SharedString.h"

namespace {

struct SplitIndex {
    int32_t row;
    int32_t column;
};

SplitIndex Split(int32_t index)
{
    return {index / ARRAY_ROW_STRIDE, index % ARRAY_ROW_STRIDE};
}

void NoteIndexError(const ValueArray* array, SplitIndex at)
{
    g_Code.arrayIndexError.failed = true;
    g_Code.arrayIndexError.row = at.row;
    g_Code.arrayIndexError.column = at.column;
    g_Code.arrayIndexError.rowCount = array ? array->rowCount : 0;
    bool rowExists = array && at.row >= 0 && at.row < array->rowCount;
    g_Code.arrayIndexError.rowLength = rowExists ? array->rows[at.row].length : -1;
}

// The release used when a read overwrites its destination: strings and
// arrays only.
void ReleaseStringOrArray(RValue* value)
{
    uint32_t kind = RValue_Kind(value);
    if (kind == VALUE_STRING || kind == VALUE_ARRAY) RValue_Release(value);
}

// Copies value into a temporary without the temporary adopting an unowned
// array, so that the temporary stays valid while the place the value came
// from is released or moved.
void CopyAside(RValue* temp, const RValue* value)
{
    RValue_Copy(temp, value);
    if (RValue_Kind(temp) == VALUE_ARRAY && temp->pArr && temp->pArr->owner == temp) {
        temp->pArr->owner = nullptr;
    }
}

// Moves a temporary's content into place; an array that the temporary
// owned is owned by the destination from then on.
void MoveInto(RValue* destination, RValue* temp)
{
    *destination = *temp;
    if (RValue_Kind(destination) == VALUE_ARRAY && destination->pArr) {
        if (destination->pArr->owner == temp || !destination->pArr->owner) {
            destination->pArr->owner = destination;
        }
    }
}

// A power of two at least `wanted` (and at least `least`): tables filled
// one entry at a time then grow a logarithmic number of times.
int64_t GrownRoom(int64_t wanted, int64_t least)
{
    int64_t room = least;
    while (room < wanted) room *= 2;
    return room;
}

// Grows the row table and the addressed row so that the element at `at`
// exists; negative rows and columns grow nothing of their own.
void GrowFor(ValueArray* array, SplitIndex at)
{
    if (at.row >= array->rowCount) {
        if (at.row >= array->rowCapacity) {
            const int64_t room = GrownRoom(int64_t(at.row) + 1, 4);
            array->rows = (ValueArrayRow*)MM_Realloc(array->rows, sizeof(ValueArrayRow) * (size_t)room);
            array->rowCapacity = int32_t(room);
        }
        // New rows are empty.
        std::memset(static_cast<void*>(array->rows + array->rowCount), 0,
                    sizeof(ValueArrayRow) * (size_t)(at.row + 1 - array->rowCount));
        array->rowCount = at.row + 1;
    }
    if (at.row < 0 || at.column < 0) return;
    ValueArrayRow& row = array->rows[at.row];
    if (at.column >= row.length) {
        const int64_t old = row.items ? row.length : 0;
        const int64_t wanted = int64_t(at.column) + 1;
        if (!row.items || wanted > row.capacity) {
            const int64_t room = GrownRoom(wanted, 16);
            // Elements past the length are never read: those below `wanted`
            // are zero-filled next, the rest as the row grows into them.
            row.items = (RValue*)MemoryManager_Grow(row.items, sizeof(RValue) * (size_t)room);
            row.capacity = int32_t(room);
        }
        // New elements are zero-filled: the real 0 with flags 0.
        std::memset(static_cast<void*>(row.items + old), 0, sizeof(RValue) * (size_t)(wanted - old));
        row.length = int32_t(wanted);
    }
}

} // namespace

ValueArray* ValueArray_Create(RValue* owner)
{
    auto* array = (ValueArray*)MM_Alloc(sizeof(ValueArray), true);
    array->refCount = 1;
    array->owner = owner;
    return array;
}

ValueArray* ValueArray_Clone(ValueArray* array, RValue* newOwner)
{
    ValueArray* clone = ValueArray_Create(newOwner);
    if (array->rowCount > 0) {
        clone->rows = (ValueArrayRow*)MM_Alloc(sizeof(ValueArrayRow) * (size_t)array->rowCount, true);
        clone->rowCount = clone->rowCapacity = array->rowCount;
        for (int32_t r = 0; r < array->rowCount; ++r) {
            const ValueArrayRow& from = array->rows[r];
            ValueArrayRow& to = clone->rows[r];
            if (from.length <= 0) continue;
            to.items = (RValue*)MM_Alloc(sizeof(RValue) * (size_t)from.length, true);
            to.length = to.capacity = from.length;
            for (int32_t c = 0; c < from.length; ++c) RValue_Copy(&to.items[c], &from.items[c]);
        }
    }
    --array->refCount;
    return clone;
}

void ValueArray_Free(ValueArray* array)
{
    for (int32_t r = 0; r < array->rowCount; ++r) {
        ValueArrayRow& row = array->rows[r];
        for (int32_t c = 0; c < row.length; ++c) {
            RValue* element = &row.items[c];
            if (((RValue_Kind(element) - 1) & KIND_MASK) < 4) {
                RValue_Release(element);
                RValue_SetUndefined(element);
            }
        }
        MemoryManager_Free(row.items);
    }
    MemoryManager_Free(array->rows);
    MemoryManager_Free(array);
}

RValue* RValue_ArrayElementPtr(const RValue* value, int32_t index)
{
    uint32_t kind = RValue_Kind(value);
    if (kind == VALUE_UNSET) {
        Error_Runtime("ARRAY argument is unset");
        return nullptr;
    }
    if (kind != VALUE_ARRAY || !value->pArr) return nullptr;
    const ValueArray* array = value->pArr;
    SplitIndex at = Split(index);
    if (at.row < 0 || at.column < 0 || at.row >= array->rowCount) return nullptr;
    const ValueArrayRow& row = array->rows[at.row];
    if (at.column >= row.length) return nullptr;
    return &row.items[at.column];
}

bool RValue_GetIndexed(RValue* destination, RValue* source, int32_t index)
{
    if (destination == source && (index == ARRAY_INDEX_NONE || RValue_Kind(source) != VALUE_ARRAY)) {
        if (index != ARRAY_INDEX_NONE) Error_Runtime("trying to index a variable which is not an array");
        return true;
    }
    RValue temp;
    if (RValue_Kind(source) != VALUE_ARRAY) {
        if (index != ARRAY_INDEX_NONE) Error_Runtime("trying to index a variable which is not an array");
        CopyAside(&temp, source);
        ReleaseStringOrArray(destination);
        MoveInto(destination, &temp);
        return true;
    }
    ValueArray* array = source->pArr;
    if (array && !array->owner) array->owner = source;
    if (index == ARRAY_INDEX_NONE) {
        CopyAside(&temp, source);
        ReleaseStringOrArray(destination);
        MoveInto(destination, &temp);
        return true;
    }
    SplitIndex at = Split(index);
    RValue* element = RValue_ArrayElementPtr(source, index);
    if (element) {
        // The element may live in the destination's own array: copy it
        // before the destination lets go of anything.
        CopyAside(&temp, element);
        ReleaseStringOrArray(destination);
        MoveInto(destination, &temp);
        return true;
    }
    NoteIndexError(array, at);
    ReleaseStringOrArray(destination);
    destination->val = 0.0;
    destination->kind = VALUE_REAL;
    return false;
}

void ValueArray_SetElement(RValue* holder, const RValue* value, int32_t index)
{
    if (!holder->pArr) holder->pArr = ValueArray_Create(holder);
    ValueArray* array = holder->pArr;
    SplitIndex at = Split(index);
    // The value may live inside this array, which growth can move.
    RValue temp;
    CopyAside(&temp, value);
    GrowFor(array, at);
    if (at.row < 0 || at.column < 0) {
        NoteIndexError(array, at);
        ReleaseStringOrArray(&temp);
        return;
    }
    RValue* element = &array->rows[at.row].items[at.column];
    RValue_Release(element);
    RValue_SetUndefined(element);
    MoveInto(element, &temp);
}

void RValue_SetIndexed(RValue* target, const RValue* value, int32_t index)
{
    bool targetIsArray = RValue_Kind(target) == VALUE_ARRAY;
    if (index == ARRAY_INDEX_NONE) {
        if (target == value) return;
        if (targetIsArray && RValue_Kind(value) == VALUE_ARRAY && value->pArr && !value->pArr->owner) {
            value->pArr->owner = const_cast<RValue*>(value);
        }
        RValue temp;
        RValue_Copy(&temp, value);
        RValue_Release(target);
        RValue_SetUndefined(target);
        MoveInto(target, &temp);
        return;
    }
    RValue temp;
    CopyAside(&temp, value);
    if (!targetIsArray) {
        RValue_Release(target);
        target->pArr = nullptr;
        target->flags = 0;
        target->kind = VALUE_ARRAY;
    }
    if (!target->pArr) {
        target->pArr = ValueArray_Create(target);
    } else if (target->pArr->owner != target && target->pArr->refCount != 1) {
        target->pArr = ValueArray_Clone(target->pArr, target);
    }
    if (!target->pArr->owner) target->pArr->owner = target;
    ValueArray_SetElement(target, &temp, index);
    // The temporary never owns a pointed object: only its counts are dropped.
    ReleaseStringOrArray(&temp);
}

RValue* RValue_ElementRefForWrite(RValue* target, int32_t index)
{
    if (RValue_Kind(target) != VALUE_ARRAY || !target->pArr) {
        RValue_Release(target);
        target->flags = 0;
        target->kind = VALUE_ARRAY;
        target->pArr = ValueArray_Create(target);
    } else if (target->pArr->owner != target && target->pArr->refCount != 1) {
        target->pArr = ValueArray_Clone(target->pArr, target);
    }
    ValueArray* array = target->pArr;
    SplitIndex at = Split(index);
    GrowFor(array, at);
    if (at.row < 0 || at.column < 0) {
        NoteIndexError(array, at);
        return nullptr;
    }
    return &array->rows[at.row].items[at.column];
}
