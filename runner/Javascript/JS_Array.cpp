/*
 * Builds Array objects around a separate element store and supplies the constructor, the prototype
 * and the methods that work directly on that store. Writes by index or by index name end in
 * Array_StoreElement, which grows the store through Reserve and Resize; other names fall back to
 * the ordinary property functions. The length is not kept as a value of its own: its accessor pair
 * reads and changes the store's slot count. JS_InitArray has to run before arrays are made,
 * because Array_New takes the shared prototype that it publishes.
 */
#include "Javascript/JS_Array.h"
#include "Javascript/JS_ArrayMethods.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Code/ArgReaders.h"
#include "Code/Code_Variable.h"
#include "Code/ContextStack.h"
#include "Code/JS_Equality.h"
#include "Code/JS_Number.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Property.h"
#include "Platform/MemoryManager.h"

namespace {

// The class is compared by its text, so Array.prototype, whose class is "[[Array]]", does not
// count as an Array and has no element store.
bool IsArray(const ZuObjectBase* o)
{
    return o && o->m_className && !std::strcmp(o->m_className, "Array");
}

// A decimal index name ("" counts as 0); -1 for any other name.
int64_t IndexOfName(const char* name)
{
    if (!name) return -1;
    // Digits build the number from the left: "12" gives 1, then 1 * 10 + 2 = 12. Leading zeros are
    // accepted, so "007" names element 7.
    int64_t n = 0;
    for (const char* p = name; *p; ++p) {
        if (*p < '0' || *p > '9') return -1;
        n = n * 10 + (*p - '0');
        // Tested after each digit, so a long run of digits stops here before n can overflow:
        // "2147483647" is an index, "2147483648" is not.
        if (n > 0x7FFFFFFF) return -1;
    }
    return n;
}

// Makes the slot array exactly capacity slots long (new slots unset).
void Resize(ZuObjectBase* elements, int32_t capacity)
{
    // At least one slot is requested, so the size is never zero even for capacity 0.
    elements->m_slots =
        static_cast<RValue*>(MM_Realloc(elements->m_slots, sizeof(RValue) * size_t(capacity > 0 ? capacity : 1)));
    // Reallocation leaves the added slots with undefined contents. They must be unset before
    // anything reads, assigns or releases them.
    for (int32_t i = elements->m_capacity; i < capacity; ++i) JS_SetUnset(&elements->m_slots[i]);
    elements->m_capacity = capacity;
}

// Makes room for count elements: the capacity grows by half, or straight to
// count. False (RangeError thrown, nothing changed) past the growth limit.
bool Reserve(ZuObjectBase* elements, int64_t count)
{
    if (count <= elements->m_capacity) return true;
    if (count > kArrayMaxSlots) {
        JS_ThrowRangeError("Unable to resize array");
        return false;
    }
    // Capacity 8 grows to 12. Capacities 0 and 1 would not grow at all by this sum, which is why
    // count takes over when it is larger.
    int64_t capacity = int64_t(uint32_t(elements->m_capacity) * 3u / 2u);
    if (count > capacity) capacity = count;
    // Capping cannot fall below count, since count was checked against the same limit above.
    if (capacity > kArrayMaxSlots) capacity = kArrayMaxSlots;
    Resize(elements, int32_t(capacity));
    return true;
}

// Changes the length: elements past it are released and made unset; a
// longer length leaves the new places as holes.
bool SetCount(ZuObjectBase* elements, int64_t count)
{
    // Room is made before any slot is touched, so a refused length leaves the elements and the old
    // length as they were.
    if (!Reserve(elements, count)) return false;
    for (int32_t i = int32_t(count); i < elements->m_slotCount; ++i) {
        ZuObjectBase_ReleaseValue(&elements->m_slots[i]);
        JS_SetUnset(&elements->m_slots[i]);
    }
    elements->m_slotCount = int32_t(count);
    return true;
}

void SetNumber(RValue* out, double d)
{
    RValue_Release(out);
    RValue_SetReal(out, d);
}

int32_t IntArgument(RValue* args, int32_t argc, int32_t i, int32_t fallback)
{
    // A missing argument and one that fails to convert both give the fallback.
    if (i >= argc) return fallback;
    RValue n;
    JS_SetUnset(&n);
    if (JS_ToInt32(&n, &args[i]) != 0) return fallback;
    return int32_t(n.val);
}

} // namespace

ZuObjectBase* Array_New(RValue* out, int32_t capacity)
{
    ZuObjectBase* array = JS_NewPlainObject(out);
    // The new array stays on the context stack while the objects it needs are created below; pop
    // ends that when the function returns.
    ContextStack_Push(array);
    ContextStack_ScopeEnd pop;
    array->m_className = "Array";
    if (JS_Proto().array) array->m_prototype = JS_Proto().array;
    array->m_getOwnProperty = &JS_ArrayGetOwnProperty;
    array->m_defineOwnProperty = &Array_DefineOwnProperty;
    // Reading "length" runs JS_ArrayLength and writing it runs JS_ArraySetLength, so it cannot
    // drift from the store's slot count.
    array->SetNamedObject("length", JS_CreateAccessorPair(&JS_ArrayLength, &JS_ArraySetLength), 6);
    RValue holder;
    ZuObjectBase* h = JS_NewPlainObject(&holder);
    h->SetNamedObject("constructor", array, 6);
    JS_SetInternalSlot(array, 0, h, 0);
    ZuObjectBase* elements = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    // These fields must be set before Resize, which reallocates m_slots and unsets slots from
    // m_capacity upwards; starting at null and 0 makes it allocate afresh and unset every slot.
    elements->m_slotCount = 0;
    elements->m_capacity = 0;
    elements->m_slots = nullptr;
    Resize(elements, capacity > 0 ? capacity : 0);
    JS_SetInternalSlot(array, 1, elements, 0);
    return array;
}

ZuObjectBase* Array_Elements(ZuObjectBase* array)
{
    return IsArray(array) ? JS_InternalObject(array, 1) : nullptr;
}

bool Array_StoreElement(ZuObjectBase* elements, int64_t index, const RValue* value, uint32_t flags)
{
    if (!elements || index < 0) return false;
    ContextStack_Push(elements);
    ContextStack_ScopeEnd pop;
    if (index >= elements->m_capacity && !Reserve(elements, index + 1)) return false;
    if (index >= elements->m_slotCount) {
        // Storing at index 5 of a store of length 2 makes slots 2, 3 and 4 undefined and the
        // length 6. Growing through the length setter leaves holes instead.
        for (int32_t i = elements->m_slotCount; i < index; ++i)
            if (elements->m_slots[i].kind == VALUE_UNSET) RValue_SetUndefined(&elements->m_slots[i]);
        elements->m_slotCount = int32_t(index + 1);
    }
    // The address is taken only after Reserve, because growing may move the whole slot array.
    RValue* e = &elements->m_slots[index];
    JS_Assign(e, value);
    e->flags = flags;
    return true;
}

bool Array_SetIndex(ZuObjectBase* array, int64_t index, const RValue* value, uint32_t flags)
{
    return Array_StoreElement(Array_Elements(array), index, value, flags);
}

void Array_PutByName(ZuObjectBase* array, const RValue* value, const char* name)
{
    // An empty name is kept away from IndexOfName, which would read it as 0; here it is an
    // ordinary property name.
    const int64_t index = name && *name ? IndexOfName(name) : -1;
    if (index >= 0) {
        Array_SetIndex(array, index, value, value->flags);
        return;
    }
    // JS_DefineOwnProperty takes a descriptor it may write to, so it gets a copy and the caller's
    // value stays const.
    RValue copy;
    RValue_Copy(&copy, value);
    JS_DefineOwnProperty(array, name, &copy, false);
    RValue_Release(&copy);
}

int Array_DefineOwnProperty(ZuObjectBase* array, const char* name, RValue* descriptor, bool throwOnFail)
{
    const int64_t index = name && *name ? IndexOfName(name) : -1;
    // An accessor pair is not put in the element store, even under an index name; it goes to the
    // ordinary definition below. Plain elements get flags 6 whatever the descriptor carries.
    if (index >= 0 && !JS_IsAccessorPair(descriptor)) {
        Array_SetIndex(array, index, descriptor, 6);
        return 1;
    }
    return JS_DefineOwnProperty(array, name, descriptor, throwOnFail);
}

void JS_ArrayGetOwnProperty(ZuObjectBase* object, RValue* out, const char* name)
{
    const int64_t index = name ? IndexOfName(name) : -1;
    if (index < 0) {
        JS_DefaultGetOwnProperty(object, out, name);
        return;
    }
    JS_SetUnset(out);
    ZuObjectBase* elements = Array_Elements(object);
    // A hole inside the length is copied out as unset, whereas an index at or past the length
    // gives undefined.
    if (elements && index < elements->m_slotCount) RValue_Copy(out, &elements->m_slots[index]);
    else if (elements) RValue_SetUndefined(out);
}

bool JS_ArrayGetElement(const RValue* object, const RValue* key, RValue* out)
{
    if (RValue_Kind(object) != VALUE_OBJECT || !object->pObj) return false;
    ZuObjectBase* o = object->pObj;
    // out is undefined from here on, so an Array lookup that finds nothing still leaves a proper
    // value and returns true.
    RValue_Release(out);
    RValue_SetUndefined(out);
    if (!IsArray(o)) {
        RValue name;
        RValue_SetUndefined(&name);
        JS_ToString(&name, key);
        const RValue* v = o->FindProperty(RValue_GetText(&name) ? RValue_GetText(&name) : "");
        RValue_Release(&name);
        if (!v) return false;
        RValue_Copy(out, v);
        return true;
    }
    if (RValue_Kind(key) == VALUE_UNDEFINED) return true;
    RValue n;
    JS_SetUnset(&n);
    if (JS_ToNumber(&n, key) != 0) return true;
    // Fractions are cut towards zero, so key 2.9 reads element 2. NaN and the infinities become
    // -1, which matches no element.
    const int64_t index = std::isfinite(n.val) ? int64_t(n.val) : -1;
    ZuObjectBase* elements = Array_Elements(o);
    if (elements && index >= 0 && index < elements->m_slotCount) RValue_Copy(out, &elements->m_slots[index]);
    return true;
}

JS_NATIVE(JS_ArrayLength)
{
    ZuObjectBase* elements = Array_Elements(JS_This(self));
    SetNumber(result, elements ? elements->m_slotCount : 0);
}

JS_NATIVE(JS_ArraySetLength)
{
    ZuObjectBase* elements = Array_Elements(JS_This(self));
    if (!elements || argc < 1) return;
    RValue n;
    JS_SetUnset(&n);
    if (JS_ToUint32(&n, &args[0]) != 0) return;
    // Setting 2 on a length of 5 releases elements 2 to 4; setting 5 on a length of 2 adds three
    // holes. A length past the store's limit ends in Reserve's RangeError.
    SetCount(elements, int64_t(n.val));
}

JS_NATIVE(JS_ArrayUnshift)
{
    ZuObjectBase* elements = Array_Elements(JS_This(self));
    if (!elements) return;
    const int32_t old = elements->m_slotCount;
    SetNumber(result, old + argc);
    if (argc <= 0) return;
    ContextStack_Push(elements);
    ContextStack_ScopeEnd pop;
    if (!Reserve(elements, int64_t(old) + argc)) return;
    // The slots are moved as raw bytes, so ownership moves with them and the vacated ones must be
    // overwritten without a release. With 3 elements and 2 arguments, slots 0-2 go to 2-4, the
    // arguments fill 0-1 and the length becomes 5.
    std::memmove(&elements->m_slots[argc], &elements->m_slots[0], sizeof(RValue) * size_t(old));
    for (int32_t i = 0; i < argc; ++i) RValue_Copy(&elements->m_slots[i], &args[i]);
    elements->m_slotCount = old + argc;
}

JS_NATIVE(JS_ArrayIndexOf)
{
    // Set first, so that every way out without a match answers -1.
    SetNumber(result, -1);
    ZuObjectBase* elements = Array_Elements(JS_This(self));
    if (!elements || elements->m_slotCount == 0) return;
    RValue undefined;
    RValue_SetUndefined(&undefined);
    const RValue* search = argc > 0 ? &args[0] : &undefined;
    for (int32_t i = IntArgument(args, argc, 1, 0); i >= 0 && i < elements->m_slotCount; ++i) {
        if (JS_StrictEquals(&elements->m_slots[i], search)) {
            SetNumber(result, i);
            return;
        }
    }
}

JS_NATIVE(JS_ArrayLastIndexOf)
{
    SetNumber(result, -1);
    ZuObjectBase* elements = Array_Elements(JS_This(self));
    if (!elements || elements->m_slotCount == 0) return;
    RValue undefined;
    RValue_SetUndefined(&undefined);
    const RValue* search = argc > 0 ? &args[0] : &undefined;
    int32_t start = IntArgument(args, argc, 1, elements->m_slotCount - 1);
    // A start past the end is pulled back to the last element: with 3 elements, 10 becomes 2.
    if (start > elements->m_slotCount - 1) start = elements->m_slotCount - 1;
    for (int32_t i = start; i >= 0; --i) {
        if (JS_StrictEquals(&elements->m_slots[i], search)) {
            SetNumber(result, i);
            return;
        }
    }
}

JS_NATIVE(JS_ArrayIsArray)
{
    RValue_Release(result);
    JS_SetBool(result, argc > 0 && RValue_Kind(&args[0]) == VALUE_OBJECT && IsArray(args[0].pObj));
}

JS_NATIVE(JS_ArrayToString)
{
    ZuObjectBase* array = JS_This(self);
    RValue join;
    // join is looked up on the object itself, so a script that replaces it changes this text too.
    // Without a callable join the class string is the answer.
    JS_Get(array, &join, "join");
    if (JS_IsCallable(&join)) JS_Call(array, result, join.pObj, 0, nullptr);
    else JS_ObjectClassString(result, self, other, 0, nullptr);
    RValue_Release(&join);
}

JS_NATIVE(JS_NewArrayOfArguments)
{
    RValue made;
    ZuObjectBase* array = Array_New(&made, argc > 8 ? argc : 8);
    ContextStack_Push(array);
    ContextStack_ScopeEnd pop;
    for (int32_t i = 0; i < argc; ++i) Array_SetIndex(array, i, &args[i], 7);
    // The old result is dropped, then made is handed over as it is; it must not be released here
    // as well.
    RValue_Release(result);
    *result = made;
}

namespace {

JS_NATIVE(Array_Construct)
{
    // A single number is a length, any other arguments are the elements: 3 reserves room for
    // three, while "3" makes a one-element Array.
    if (argc == 1 && JS_IsNumberKind(RValue_Kind(&args[0]))) {
        double n = RValue_Kind(&args[0]) == VALUE_REAL ? args[0].val : double(Arg_GetInt64(args, 0));
        if (!std::isfinite(n)) n = 0;
        // Lengths such as -1, 3.5 or 4294967296 are refused; NaN and the infinities have already
        // become 0.
        if (n < 0 || n > 4294967295.0 || n != std::floor(n)) {
            JS_ThrowRangeError("NoMessage");
            return;
        }
        // A length the element store could never hold is refused outright.
        if (n > double(kArrayMaxSlots)) {
            JS_ThrowRangeError("Unable to resize array");
            return;
        }
        // The length stays 0; the reservation is only a hint and is capped.
        RValue made;
        // Asking for 100000 reserves 65536 slots, asking for 10 reserves 10.
        Array_New(&made, int32_t(n < kArrayReserveHint ? n : kArrayReserveHint));
        RValue_Release(result);
        *result = made;
        return;
    }
    RValue made;
    ZuObjectBase* array = Array_New(&made, argc);
    ContextStack_Push(array);
    ContextStack_ScopeEnd pop;
    for (int32_t i = 0; i < argc; ++i) Array_SetIndex(array, i, &args[i], 6);
    RValue_Release(result);
    *result = made;
}

} // namespace

void JS_InitArray(ZuObjectBase* global)
{
    RValue v;
    ZuObjectBase* prototype = JS_NewPlainObject(&v);
    prototype->m_className = "[[Array]]";
    // Published at once because Array_New reads it; an array made earlier would keep the prototype
    // of a plain object.
    JS_Proto().array = prototype;
    struct Method {
        const char* name;
        ScriptRefNative native;
        int32_t length;
    };
    // Each row holds the script's name, the native and the length value given to its function
    // object.
    const Method methods[] = {{"toString", &JS_ArrayToString, 0},     {"toLocaleString", &Array_toLocaleString, 0},
                              {"concat", &Array_concat, 1},          {"join", &Array_join, 0},
                              {"pop", &Array_pop, 0},                {"push", &Array_push, 1},
                              {"reverse", &Array_reverse, 0},        {"shift", &Array_shift, 0},
                              {"slice", &Array_slice, 2},            {"sort", &Array_sort, 1},
                              {"splice", &Array_splice, 2},          {"unshift", &JS_ArrayUnshift, 1},
                              {"indexOf", &JS_ArrayIndexOf, 1},      {"lastIndexOf", &JS_ArrayLastIndexOf, 1},
                              {"every", &Array_every, 1},            {"some", &Array_some, 1},
                              {"forEach", &Array_forEach, 1},        {"map", &Array_map, 1},
                              {"filter", &Array_filter, 1},          {"reduce", &Array_reduce, 1},
                              {"reduceRight", &Array_reduceRight, 1}};
    for (const Method& m : methods) prototype->SetNamedObject(m.name, JS_CreateNativeFunction(m.native, m.length, false), 6);
    CScriptRef* constructor = JS_CreateConstructor(&Array_Construct, 0, &Array_Construct);
    prototype->SetNamedObject("constructor", constructor, 0);
    // The constructor reaches the prototype through internal slot 0, and the prototype points back
    // through its "constructor" property.
    JS_SetInternalSlot(constructor, 0, prototype, 0);
    constructor->SetNamedObject("isArray", JS_CreateNativeFunction(&JS_ArrayIsArray, 0, false), 0);
    global->SetNamedObject("Array", constructor, 0);
}
