/*
 * Converts script values between kinds and answers type tests by switching on the value's kind
 * tag. Number kinds are reduced to one double before they become text or a wrapper. An object goes
 * through F_JS_ToPrimitive to JS_Object_DefaultValue, which calls the object's own toString and
 * valueOf, so a conversion can run script and leave an exception in flight. That is why the
 * fallible functions pass status 1 or 2 up unchanged, and the caller must look at it before using
 * out. Out parameters own their value, so old contents are released before the new value goes in.
 */
#include "Javascript/JS_Convert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <double-conversion/double-to-string.h>

#include "Code/ContextStack.h"
#include "Code/JS_Equality.h"
#include "Code/JS_Number.h"
#include "Debug/Error_Runtime.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_NumberObject.h"
#include "Javascript/JS_Property.h"
#include "Javascript/JS_String.h"
#include "Platform/SharedString.h"

namespace {

// The text must not point into out's own old string, because that is released first; the callers
// here pass literals or local buffers.
void SetText(RValue* out, const char* text)
{
    RValue_Release(out);
    RValue_SetUndefined(out);
    RValue_InitString(out, text);
}

ZuObjectBase* ThisObject(CInstance* self)
{
    return JS_This(self);
}

} // namespace

// NaN, the infinities and zero are settled before the converter runs. Negative zero compares equal
// to 0.0, so it prints as "0" without a sign. The builder writes straight into buffer and cannot
// grow it, so the caller must leave room for the longest number; JS_ToString passes 256 bytes.
void JS_NumberText(double d, char* buffer, int size)
{
    if (std::isnan(d)) {
        std::snprintf(buffer, size_t(size), "NaN");
        return;
    }
    if (std::isinf(d)) {
        std::snprintf(buffer, size_t(size), d < 0 ? "-Infinity" : "Infinity");
        return;
    }
    if (d == 0.0) {
        std::snprintf(buffer, size_t(size), "0");
        return;
    }
    // The shortest digits that read back as the same double, in the script
    // language's layout (exponent form below 1e-6 and from 1e21 on).
    const auto& converter = double_conversion::DoubleToStringConverter::EcmaScriptConverter();
    double_conversion::StringBuilder builder(buffer, size);
    converter.ToShortest(d, &builder);
    builder.Finalize();
}

// An object is true without any of its methods being called, and a string is false only when
// empty, so "0" is true. VALUE_UNSET has no case and ends in the runtime error.
bool JS_ToBoolean(const RValue* value)
{
    switch (RValue_Kind(value)) {
    case VALUE_REAL: return value->val != 0.0 && !std::isnan(value->val);
    case VALUE_INT32: return value->v32 != 0;
    case VALUE_INT64: return value->v64 != 0;
    case VALUE_STRING: {
        const char* text = RValue_GetText(value);
        return text && *text;
    }
    case VALUE_OBJECT: return true;
    case VALUE_BOOL: return value->val != 0.0;
    case VALUE_UNDEFINED:
    case VALUE_NULL: return false;
    default:
        Error_Runtime("unhandled type (%d) for JS_ToBoolean", int(RValue_Kind(value)));
        return false;
    }
}

int JS_ToString(RValue* out, const RValue* value)
{
    const uint32_t k = RValue_Kind(value);
    char text[256];
    if (JS_IsNumberKind(k)) {
        JS_NumberText(JS_NumberOf(value), text, sizeof text);
        SetText(out, text);
        return 0;
    }
    switch (k) {
    case VALUE_STRING: JS_Assign(out, value); return 0;
    case VALUE_UNDEFINED: SetText(out, "undefined"); return 0;
    case VALUE_NULL: SetText(out, "null"); return 0;
    case VALUE_BOOL: SetText(out, value->val != 0.0 ? "true" : "false"); return 0;
    case VALUE_OBJECT: {
        // Recursion ends after one step, because status 0 from F_JS_ToPrimitive means the result
        // is already primitive. On status 1 or 2 out keeps its old contents.
        RValue primitive;
        RValue_SetUndefined(&primitive);
        const int status = F_JS_ToPrimitive(&primitive, value, 1);
        if (status != 0) {
            RValue_Release(&primitive);
            return status;
        }
        const int result = JS_ToString(out, &primitive);
        RValue_Release(&primitive);
        return result;
    }
    default: SetText(out, "[[unknown]]"); return 0;
    }
}

int F_JS_ToPrimitive(RValue* out, const RValue* value, int hint)
{
    const uint32_t k = RValue_Kind(value);
    if (JS_IsNumberKind(k) || k == VALUE_STRING || k == VALUE_UNDEFINED || k == VALUE_NULL || k == VALUE_BOOL) {
        JS_Assign(out, value);
        return 0;
    }
    // An object value with a null pointer falls through to the error and answers 1.
    if (k == VALUE_OBJECT && value->pObj) return JS_Object_DefaultValue(value->pObj, out, hint);
    Error_Runtime("unhandled type for F_JS_ToPrimitive (%d)", int(k));
    return 1;
}

// Tries the two methods in the order the hint asks for and takes the first primitive result. A
// method that is missing, not callable or returns an object is passed over: with hint 0, if
// valueOf returns an object and toString returns "7", the answer is "7". Status 1 means neither
// gave a primitive, and 2 stops at once so that the second method does not run with an exception
// in flight.
int JS_Object_DefaultValue(ZuObjectBase* object, RValue* out, int hint)
{
    bool stringFirst;
    if (hint == 1) stringFirst = true;
    else if (hint == 0 || hint == 7 || hint == 10) stringFirst = false;
    else stringFirst = object->m_className && !std::strcmp(object->m_className, "Date");
    const char* order[2] = {stringFirst ? "toString" : "valueOf", stringFirst ? "valueOf" : "toString"};
    for (const char* name : order) {
        RValue method;
        JS_Get(object, &method, name);
        if (JS_IsCallable(&method)) {
            RValue result;
            RValue_SetUndefined(&result);
            const int status = JS_Call(object, &result, method.pObj, 0, nullptr);
            RValue_Release(&method);
            if (status == 2) {
                RValue_Release(&result);
                return 2;
            }
            if (JS_IsPrimitive(&result)) {
                // The result moves into out, so it is not released here afterwards.
                RValue_Release(out);
                *out = result;
                return 0;
            }
            RValue_Release(&result);
            continue;
        }
        RValue_Release(&method);
    }
    return 1;
}

// The class name pointer is stored, not copied, so it must outlive the object; the callers here
// pass literals. A null prototype leaves the one that JS_NewPlainObject set.
ZuObjectBase* JS_NewWrapper(RValue* out, const char* className, ZuObjectBase* prototype, const RValue* primitive)
{
    RValue wrapper;
    ZuObjectBase* object = JS_NewPlainObject(&wrapper);
    if (prototype) object->m_prototype = prototype;
    object->m_className = className;
    object->SetNamedValue("[[PrimitiveValue]]", primitive, 0);
    // Released only after the primitive has been stored, so a primitive that lives in out's old
    // contents can still be read.
    RValue_Release(out);
    *out = wrapper;
    return object;
}

int F_JS_ToObject(RValue* out, const RValue* value)
{
    const uint32_t k = RValue_Kind(value);
    if (JS_IsNumberKind(k)) {
        RValue n;
        RValue_SetReal(&n, JS_NumberOf(value));
        JS_NewWrapper(out, "Number", JS_Proto().number ? JS_Proto().number : JS_Proto().object, &n);
        return 0;
    }
    switch (k) {
    case VALUE_STRING: {
        // The string constructor takes a mutable argument array, so it gets a copy of the const
        // value. The object is built in a local first, which lets out and value be the same
        // variable.
        RValue made;
        RValue_SetUndefined(&made);
        RValue argument;
        RValue_Copy(&argument, value);
        JS_NewStringObject(&made, nullptr, nullptr, 1, &argument);
        RValue_Release(&argument);
        RValue_Release(out);
        *out = made;
        return RValue_Kind(out) == VALUE_OBJECT ? 0 : 1;
    }
    case VALUE_BOOL: {
        RValue b;
        JS_SetBool(&b, value->val != 0.0);
        JS_NewWrapper(out, "Boolean", JS_Proto().boolean, &b);
        return 0;
    }
    case VALUE_OBJECT: JS_Assign(out, value); return 0;
    case VALUE_UNDEFINED:
    case VALUE_NULL: return 1;
    default: Error_Runtime("unhandled type (%d) for F_JS_ToObject", int(k)); return 1;
    }
}

bool JS_IsCallable(const RValue* value)
{
    switch (RValue_Kind(value)) {
    case VALUE_OBJECT: return value->pObj && value->pObj->m_classKind == OBJECT_KIND_FUNCTION;
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_UNDEFINED:
    case VALUE_UNSET:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_NULL:
    case VALUE_BOOL: return false;
    default: Error_Runtime("unhandled type for JS_IsCallable %d", int(RValue_Kind(value))); return false;
    }
}

bool JS_IsPrimitive(const RValue* value)
{
    const uint32_t k = RValue_Kind(value);
    return JS_IsNumberKind(k) || k == VALUE_STRING || k == VALUE_UNDEFINED || k == VALUE_NULL || k == VALUE_BOOL;
}

// Null answers "object", as the language defines typeof, and an unset value reads as "undefined".
const char* JS_TypeOf(const RValue* value)
{
    const uint32_t k = RValue_Kind(value);
    if (JS_IsNumberKind(k)) return "number";
    switch (k) {
    case VALUE_STRING: return "string";
    case VALUE_UNDEFINED:
    case VALUE_UNSET: return "undefined";
    case VALUE_OBJECT:
        return value->pObj && value->pObj->m_classKind == OBJECT_KIND_FUNCTION ? "function" : "object";
    case VALUE_NULL: return "object";
    case VALUE_BOOL: return "boolean";
    default: return "[[unknown]]";
    }
}

// Rounds toward zero: -2.7 gives -floor(2.7), which is -2. Infinities and both zeros come back
// unchanged. A failed conversion also gives 0, so the result alone does not tell failure from a
// real zero.
double JS_ToInteger(const RValue* value)
{
    RValue n;
    JS_SetUnset(&n);
    if (JS_ToNumber(&n, value) != 0 || RValue_Kind(&n) != VALUE_REAL) return 0.0;
    const double d = n.val;
    if (std::isnan(d)) return 0.0;
    if (std::isinf(d) || d == 0.0) return d;
    return d < 0 ? -std::floor(-d) : std::floor(d);
}

JS_NATIVE(JS_ObjectClassString)
{
    ZuObjectBase* object = ThisObject(self);
    char text[256];
    std::snprintf(text, sizeof text, "%s%s%s", "[object ", object && object->m_className ? object->m_className : "",
                  "]");
    SetText(result, text);
}

// Returns the object itself, which is not primitive, so JS_Object_DefaultValue goes on to toString
// for objects that inherit this native.
JS_NATIVE(JS_ObjectValueOf)
{
    RValue_Release(result);
    JS_SetObjectValue(result, ThisObject(self));
}

JS_NATIVE(JS_IsPrototypeOf)
{
    RValue_Release(result);
    // Set before the checks, so each early return already has its answer.
    JS_SetBool(result, false);
    if (argc < 1 || RValue_Kind(&args[0]) != VALUE_OBJECT || !args[0].pObj) return;
    ZuObjectBase* target = ThisObject(self);
    int depth = 0;
    // The walk starts at the argument's prototype, so an object does not count as its own
    // prototype. The depth limit ends the walk if the chain loops, and the answer is then false.
    for (ZuObjectBase* o = args[0].pObj->m_prototype; o && depth < 10000; o = o->m_prototype, ++depth) {
        if (o == target) {
            JS_SetBool(result, true);
            return;
        }
    }
}
