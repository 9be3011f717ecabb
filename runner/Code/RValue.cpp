/*
 * Copies, releases and builds script values, keeping the counts of shared strings and arrays in
 * step with the values that point to them. RValue_Copy adds a reference and RValue_Release drops
 * one, so a copied string or array needs a release of its own. The setters release the old content
 * before writing, while RValue_Copy and RValue_InitString overwrite it and suit only values with
 * nothing to drop.
 */
#include "Code/RValue.h"

#include <cstring>

#include "Code/ObjectHooks.h"
#include "Code/ValueArray.h"
#include "Platform/SharedString.h"

void RValue_Copy(RValue* destination, const RValue* source)
{
    // Numbers are finished here. Other kinds get kind and flags first, and those that reach the
    // default keep the destination's old payload bytes.
    if (RValue_CopyNumber(destination, source)) return;
    destination->kind = source->kind;
    destination->flags = source->flags;
    switch (RValue_Kind(source)) {
    case VALUE_PTR:
    case VALUE_ITERATOR:
    case VALUE_OBJECT:
        // Objects are collected; the reference note to the collector has no
        // effect and is not made.
        destination->ptr = source->ptr;
        break;
    case VALUE_STRING:
        destination->pStr = source->pStr;
        if (source->pStr) source->pStr->IncRef();
        break;
    case VALUE_ARRAY:
        destination->pArr = source->pArr;
        if (source->pArr) {
            ++source->pArr->refCount;
            // The first value to hold an unowned array becomes its owner, recorded by address;
            // RValue_Release clears that mark when the same value lets go.
            if (!source->pArr->owner) source->pArr->owner = destination;
        }
        break;
    default:
        break;
    }
}

void RValue_Release(RValue* value)
{
    switch (RValue_Kind(value)) {
    case VALUE_STRING:
        value->pStr = SharedString_Release(value->pStr);
        break;
    case VALUE_ARRAY: {
        ValueArray* array = value->pArr;
        if (!array) break;
        --array->refCount;
        if (array->owner == value) array->owner = nullptr;
        // Other values still hold the array: a count going from 2 to 1 leaves it alive, from 1 to
        // 0 frees it.
        if (array->refCount > 0) break;
        ValueArray_Free(array);
        value->pArr = nullptr;
        break;
    }
    case VALUE_PTR:
        if ((value->flags & RVALUE_FLAG_OWNS_POINTER) && value->pOwned) delete value->pOwned;
        break;
    default:
        break;
    }
}

bool RValue_SetString(RValue* value, const char* text)
{
    // The text is read only after this release, so it must not point into a string that this value
    // alone keeps alive.
    RValue_Release(value);
    RValue_SetUndefined(value);
    value->pStr = new SharedString(text);
    value->kind = VALUE_STRING;
    return true;
}

void RValue_TakeString(RValue* value, char* block)
{
    RValue_Release(value);
    RValue_SetUndefined(value);
    value->pStr = new SharedString(block, block ? std::strlen(block) : 0, SharedString::AdoptTag{});
    value->kind = VALUE_STRING;
}

RValue* RValue_InitString(RValue* value, const char* text)
{
    value->pStr = new SharedString(text);
    value->kind = VALUE_STRING;
    return value;
}

void RValue_SetStringRecord(RValue* value, const SharedString* record)
{
    RValue_Release(value);
    value->flags = 0;
    value->kind = VALUE_STRING;
    value->pStr = nullptr;
    // Kind string with a null payload is a valid state, for which RValue_GetText answers null.
    if (!record) return;
    if (!record->Text()) {
        value->pStr = new SharedString(nullptr);
        return;
    }
    // Same length as the record, even when its text holds a zero byte.
    auto* copy = new SharedString((size_t)record->Length(), SharedString::RoomTag{});
    std::memcpy(copy->MutableText(), record->Text(), (size_t)record->Length());
    copy->MutableText()[record->Length()] = '\0';
    value->pStr = copy;
}

const char* RValue_GetText(const RValue* value)
{
    if (RValue_Kind(value) != VALUE_STRING || !value->pStr) return nullptr;
    return value->pStr->Text();
}

const char* RValue_KindName(const RValue* value)
{
    switch (RValue_Kind(value)) {
    case VALUE_REAL: return "number";
    case VALUE_STRING: return "string";
    case VALUE_ARRAY: return "array";
    case VALUE_PTR: return "ptr";
    case VALUE_VEC3: return "vec3";
    case VALUE_UNDEFINED: return "undefined";
    case VALUE_OBJECT: {
        // The hook may be absent, and then a function object is named "object" as well.
        auto isFunction = Code_GetObjectHooks().isFunction;
        if (value->pObj && isFunction && isFunction(value->pObj)) return "method";
        return "object";
    }
    case VALUE_INT32: return "int32";
    case VALUE_VEC4: return "vec4";
    case VALUE_VEC44: return "vec44";
    case VALUE_INT64: return "int64";
    case VALUE_ACCESSOR: return "accessor";
    case VALUE_NULL: return "null";
    case VALUE_BOOL: return "bool";
    case VALUE_ITERATOR: return "iterator";
    default: return "unknown";
    }
}
