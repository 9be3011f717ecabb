// The property model of script objects: own and inherited properties, data
// and accessor properties with their attribute bits (flags bit 0 enumerable,
// 1 configurable, 2 writable), [[Get]], [[Put]], [[CanPut]],
// [[DefineOwnProperty]] and [[Delete]], and property descriptors.
//
// A property whose value is unset does not exist; one whose value is
// undefined counts as absent where a property is defined or written. Every
// `out` value is owned by the caller, starts unset here and is released by
// the caller.
#pragma once
#include <cstdint>

#include "Code/RValue.h"
#include "Code/ZuObjectBase.h"

// The object's own value under a property id (slot array or map), without
// creating it; null when absent.
RValue* JS_OwnSlot(ZuObjectBase* object, int32_t id);

// Hooks of objects (the standard set).
void JS_DefaultGetOwnProperty(ZuObjectBase* object, RValue* out, const char* name);
void JS_DeleteProperty(ZuObjectBase* object, RValue* out, const char* name, bool strict);
int JS_DefineOwnProperty(ZuObjectBase* object, const char* name, RValue* descriptor, bool throwOnFail);

// The first hook found on the object or up its prototype chain (null: none).
ZuObjectBase::GetOwnPropertyHook JS_FindGetHook(const ZuObjectBase* object);

// Own property through the first get hook on the chain (an object without any
// hook is read as its slots lie).
void JS_GetOwnProperty(ZuObjectBase* object, RValue* out, const char* name);
// [[Get]] without running getters: the first set value on the chain.
void JS_GetProperty(ZuObjectBase* object, RValue* out, const char* name);
// [[Get]]: as JS_GetProperty, with a getter run on the object.
void JS_Get(ZuObjectBase* object, RValue* out, const char* name);
// [[Get]] by property id (a variable-name index); the common path of the VM.
void JS_GetById(ZuObjectBase* object, int32_t id, RValue* out);
bool JS_CanPut(ZuObjectBase* object, const char* name);
// 1 done, 0 rejected, 2 rejected and the caller throws.
int JS_DefineProperty(ZuObjectBase* object, const char* name, RValue* descriptor, bool throwOnFail);
// [[Put]]: setters of the chain run; a refused write throws TypeError
// "NoMessage" when throwOnFail.
void JS_Put(ZuObjectBase* object, const RValue* value, const char* name, bool throwOnFail);
// [[Put]] by property id.
void JS_PutById(ZuObjectBase* object, int32_t id, const RValue* value);

// 0 done, 1 not a descriptor object (the caller throws a TypeError).
int JS_ToPropertyDescriptor(RValue* out, const RValue* value);
// A new descriptor object of the property value, undefined when absent.
void JS_FromPropertyDescriptor(RValue* out, const RValue* property);

// The name of a property id; null when it has none.
const char* JS_NameOfId(int32_t id);
