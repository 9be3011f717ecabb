// Array objects: class "Array", an element store in internal slot 1 (an
// object whose slot array holds the elements and whose slot count is the
// length; unset slots are holes) and "length" as an accessor pair.
#pragma once
#include <cstdint>

#include "Code/RValue.h"
#include "Code/ZuObjectBase.h"
#include "Javascript/JS_Object.h"

// The most elements an element store holds: its slot array (16 bytes a
// slot) stays within the 32-bit size range. Longer arrays, lengths and
// results are refused with RangeError "Unable to resize array".
constexpr int64_t kArrayMaxSlots = 0x0FFFFFFF;
// The most slots new Array(n) reserves ahead; the rest grow on demand.
constexpr int32_t kArrayReserveHint = 0x10000;

// A new Array with room for capacity elements and length 0, as out's value.
ZuObjectBase* Array_New(RValue* out, int32_t capacity);
// The element store of an Array (null for any other object).
ZuObjectBase* Array_Elements(ZuObjectBase* array);
// Stores a copy of value at index of an element store with flags, growing the
// length (the slots skipped become undefined). False, with RangeError thrown,
// when the store cannot grow that far.
bool Array_StoreElement(ZuObjectBase* elements, int64_t index, const RValue* value, uint32_t flags);
// The same on an Array's store (false for any other object).
bool Array_SetIndex(ZuObjectBase* array, int64_t index, const RValue* value, uint32_t flags);
// [[Put]] of an own property of an Array: an index name writes the element.
void Array_PutByName(ZuObjectBase* array, const RValue* value, const char* name);
int Array_DefineOwnProperty(ZuObjectBase* array, const char* name, RValue* descriptor, bool throwOnFail);
void JS_ArrayGetOwnProperty(ZuObjectBase* object, RValue* out, const char* name);
// Element key of an Array (or a named property of another object): false for
// a non-object.
bool JS_ArrayGetElement(const RValue* object, const RValue* key, RValue* out);

JS_NATIVE(JS_ArrayLength);
JS_NATIVE(JS_ArraySetLength);
JS_NATIVE(JS_ArrayUnshift);
JS_NATIVE(JS_ArrayIndexOf);
JS_NATIVE(JS_ArrayLastIndexOf);
JS_NATIVE(JS_ArrayIsArray);
JS_NATIVE(JS_ArrayToString);
// "@@NewArray@@": an Array of the arguments (flags 7).
JS_NATIVE(JS_NewArrayOfArguments);

// Array.prototype and the Array constructor on the global object.
void JS_InitArray(ZuObjectBase* global);
