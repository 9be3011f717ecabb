/*
 * Converts values for the object-model operators and raises their errors, going through the table
 * from Code_GetObjectHooks where objects or exceptions are involved. An add, for example, makes
 * each side primitive, then turns both into strings or numbers. Values written to out or holder
 * belong to the caller, who releases them.
 */
#include "Code/VM_ObjectModel.h"

#include <cmath>

#include "Code/JS_Number.h"
#include "Code/ObjectHooks.h"
#include "Code/VM_Report.h"
#include "Code/ValueText.h"
#include "Platform/MemoryManager.h"
#include "Platform/SharedString.h"

void VM_ThrowReferenceError(VMFrame* frame, const char* message)
{
    // The first argument picks the error kind: 1 here, 0 for a type error. Callers still release
    // their operands and push no result.
    if (auto throwError = Code_GetObjectHooks().throwError) return throwError(1, message);
    VM_Report(frame, "ReferenceError: %s", message);
}

void VM_ThrowTypeError(VMFrame* frame, const char* message)
{
    if (auto throwError = Code_GetObjectHooks().throwError) return throwError(0, message);
    VM_Report(frame, "TypeError: %s", message);
}

bool VM_ToBoolean(const RValue* value)
{
    switch (RValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL: return value->val != 0.0 && !std::isnan(value->val);
    case VALUE_INT32: return value->v32 != 0;
    case VALUE_INT64: return value->v64 != 0;
    case VALUE_STRING: {
        // A missing record or text counts as empty. Only the first character is looked at, so "0"
        // is true.
        const char* text = value->pStr ? value->pStr->Text() : nullptr;
        return text && *text;
    }
    case VALUE_UNDEFINED:
    case VALUE_NULL:
    case VALUE_UNSET: return false;
    // Objects and arrays land here, so even an empty array is true.
    default: return true;
    }
}

int VM_ToPrimitive(RValue* out, const RValue* value)
{
    if (RValue_Kind(value) == VALUE_OBJECT) return Code_GetObjectHooks().toPrimitiveNumber(out, value);
    RValue_Copy(out, value);
    return 0;
}

void VM_ToStringValue(RValue* out, const RValue* value)
{
    RValue_SetUndefined(out);
    if (RValue_Kind(value) == VALUE_STRING) {
        RValue_Copy(out, value);
        return;
    }
    char number[RVALUE_NUMBER_TEXT_BYTES];
    if (RValue_NumberText(value, number)) {
        RValue_InitString(out, number);
        out->flags = 0;
        return;
    }
    int32_t capacity = 0;
    char* start = nullptr;
    char* cursor = nullptr;
    RValue_AppendText(&cursor, &start, &capacity, value);
    // start is still null if nothing was appended. The buffer is freed only after out has been
    // built from it.
    RValue_InitString(out, start ? start : "");
    out->flags = 0;
    if (start) MemoryManager_Free(start);
}

ZuObjectBase* VM_ToObject(const RValue* value, RValue* holder)
{
    auto toObject = Code_GetObjectHooks().toObject;
    switch (RValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_STRING:
    case VALUE_BOOL: break;
    default: return nullptr;
    }
    // The returned pointer is borrowed from holder, so use it only while holder keeps its value.
    if (!toObject || toObject(holder, value) != 0 || RValue_Kind(holder) != VALUE_OBJECT) return nullptr;
    return holder->pObj;
}

void VM_SetNumber(RValue* out, double v)
{
    RValue_SetReal(out, std::isnan(v) ? JS_NaN() : v);
}
