// Function objects: made around natives and scripts, called, constructed
// and tested with instanceof; and the arguments object of a call.
#pragma once
#include <cstdint>

#include "Code/RValue.h"
#include "Code/ZuObjectBase.h"
#include "Javascript/JS_Object.h"

// Marks a locals object kept by a closure (flags bit 31): the call that made
// it leaves it to the collector.
constexpr uint32_t JS_LOCALS_KEPT = 0x80000000u;

// The has-instance and construct hooks kept in a function object.
using JSHasInstance = int (*)(ZuObjectBase* function, const RValue* value);
using JSConstruct = void (*)(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// A native function object: prototype Function.prototype, class "Function",
// standard hooks, "length" (flags 0); constructible ones make plain objects.
CScriptRef* JS_CreateNativeFunction(ScriptRefNative native, int32_t length, bool constructible);
// The same, given a construct hook of its own.
CScriptRef* JS_CreateConstructor(ScriptRefNative native, int32_t length, JSConstruct construct);
// An accessor pair of two native functions (either may be null).
ZuObjectBase* JS_CreateAccessorPair(ScriptRefNative getter, ScriptRefNative setter);
// A function object for script (100000 + script index) closing over the
// current frame's locals; false (result untouched) when there is none.
bool JS_CreateScriptFunction(RValue* result, int32_t scriptId);

// 0, or 2 when an exception is in flight after the call.
int JS_Call(ZuObjectBase* thisObject, RValue* out, ZuObjectBase* function, int32_t argc, RValue* args);
// 1 when the value is not a function object, else JS_Call.
int JS_CallSimple(ZuObjectBase* thisObject, RValue* out, const RValue* function, int32_t argc, RValue* args);
// Runs the setter of an accessor pair value on thisObject with value.
void JS_CallSetter(ZuObjectBase* thisObject, const RValue* value, const RValue* pair);
// Constructs with a function object's construct hook ("@@new@@").
JSConstruct JS_ConstructHookOf(ZuObjectBase* function);
JSHasInstance JS_HasInstanceHookOf(ZuObjectBase* function);

JS_NATIVE(JS_ConstructPlainObject);
// self is the constructor.
JS_NATIVE(JS_ConstructScriptObject);
// 0 not an instance (or no object), 1 an instance, 2 the function has no
// prototype object.
int JS_HasInstance(ZuObjectBase* function, const RValue* value);

void JS_CreateArgumentsObject(RValue* out, ZuObjectBase* callee, int32_t argc, const RValue* args, bool strict);
void JS_ArgumentsGetOwnProperty(ZuObjectBase* object, RValue* out, const char* name);
void JS_ArgumentsPut(ZuObjectBase* object, const RValue* value, const char* name);

JS_NATIVE(JS_FunctionToString);
JS_NATIVE(JS_EmptyNative);
JS_NATIVE(JS_FunctionPrototypeCall);
