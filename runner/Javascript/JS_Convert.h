// Conversions and type tests of the object model: ToBoolean, ToString,
// ToPrimitive with [[DefaultValue]], ToObject, IsCallable, IsPrimitive,
// typeof, and the Object.prototype natives the conversions rest on.
// Fallible conversions answer 0 done, 1 failed (the caller throws a
// TypeError) or 2 (an exception is in flight).
#pragma once
#include <cstdint>

#include "Code/RValue.h"
#include "Code/ZuObjectBase.h"
#include "Javascript/JS_Object.h"

bool JS_ToBoolean(const RValue* value);
// out: a new string value (out's old contents are released).
int JS_ToString(RValue* out, const RValue* value);
// Hint kinds: 1 string; 0, 7, 10 number; anything else none.
int F_JS_ToPrimitive(RValue* out, const RValue* value, int hint);
int JS_Object_DefaultValue(ZuObjectBase* object, RValue* out, int hint);
// Wraps numbers, strings and bools in objects; copies objects; 1 for
// undefined and null.
int F_JS_ToObject(RValue* out, const RValue* value);
bool JS_IsCallable(const RValue* value);
bool JS_IsPrimitive(const RValue* value);
// "number", "string", "undefined", "function", "object", "boolean" or
// "[[unknown]]".
const char* JS_TypeOf(const RValue* value);
// ToNumber then integer part (NaN gives +0).
double JS_ToInteger(const RValue* value);
// The text of a number as ToString gives it.
void JS_NumberText(double d, char* buffer, int size);

// A wrapper object of a primitive: class name, prototype and
// "[[PrimitiveValue]]".
ZuObjectBase* JS_NewWrapper(RValue* out, const char* className, ZuObjectBase* prototype, const RValue* primitive);

JS_NATIVE(JS_ObjectClassString);
JS_NATIVE(JS_ObjectValueOf);
JS_NATIVE(JS_IsPrototypeOf);
