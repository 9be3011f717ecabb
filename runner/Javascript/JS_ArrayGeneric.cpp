// The generic Array.prototype methods: join, toLocaleString, concat, push,
// pop, reverse, shift, slice and splice. Apart from push's one-argument
// shortcut and concat's spreading of Arrays they reach this only through its
// "length" and its index-named properties, so they serve any object that has
// a "length".
#include <cstdio>
#include <cstring>

#include "Code/ArgReaders.h"
#include "Code/ContextStack.h"
#include "Code/JS_Equality.h"
#include "Javascript/JS_Array.h"
#include "Javascript/JS_ArrayMethods.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Property.h"
#include "Platform/MemoryManager.h"
#include "Platform/TextBuilder.h"

namespace {

// The longest text join and toLocaleString build; longer ones are refused.
constexpr int64_t kMaxText = 0x0FFFFFFF;

// Decides only the two special cases, push's shortcut and concat's spreading; the other methods go
// by "length" alone.
bool IsArray(const ZuObjectBase* o)
{
    return o && o->m_className && !std::strcmp(o->m_className, "Array");
}

// A 64-bit number has at most 20 digits, so 32 characters hold it and its end mark. The text lives
// inside the object: a temporary may be used within one call, but its pointer must not be kept.
struct IndexName {
    char text[32];
    explicit IndexName(uint64_t k) { std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(k)); }
};

// this of a method; null (TypeError thrown) when the call has none.
ZuObjectBase* ThisObject(CInstance* self)
{
    ZuObjectBase* o = JS_This(self);
    if (!o) JS_ThrowTypeError("NoMessage");
    return o;
}

void SetNumber(RValue* out, double d)
{
    RValue_Release(out);
    RValue_SetReal(out, d);
}

void SetObject(RValue* out, ZuObjectBase* object)
{
    RValue_Release(out);
    JS_SetObjectValue(out, object);
}

// "length" of this as a 32-bit unsigned number (an absent length is the
// argument readers' type error).
uint32_t LengthOf(ZuObjectBase* o)
{
    RValue v;
    JS_Get(o, &v, "length");
    const uint32_t n = Arg_GetUInt32(&v, 0);
    RValue_Release(&v);
    return n;
}

void PutLength(ZuObjectBase* o, double n)
{
    // A real holds lengths above 4294967295 exactly, which push can reach on an object that is not
    // an Array.
    RValue v;
    RValue_SetReal(&v, n);
    JS_Put(o, &v, "length", false);
}

// Element k (unset when absent); out is the caller's to release.
void GetAt(ZuObjectBase* o, uint64_t k, RValue* out)
{
    JS_Get(o, out, IndexName(k).text);
}

void PutAt(ZuObjectBase* o, uint64_t k, const RValue* v)
{
    JS_Put(o, v, IndexName(k).text, false);
}

void DeleteAt(ZuObjectBase* o, uint64_t k)
{
    RValue done;
    RValue_SetUndefined(&done);
    JS_DeleteProperty(o, &done, IndexName(k).text, true);
    RValue_Release(&done);
}

bool Present(const RValue* v)
{
    // A stored undefined counts as present; only unset means absent. The moving methods rely on
    // this to delete the target for a hole and not write undefined there.
    return v->kind != VALUE_UNSET;
}

// Moves element from to index to (put when present, else the target is
// deleted).
void Move(ZuObjectBase* o, uint64_t from, uint64_t to)
{
    // The value is held in v across the write. Callers moving a range must choose the direction
    // that reads each element before it is overwritten.
    RValue v;
    GetAt(o, from, &v);
    if (Present(&v)) PutAt(o, to, &v);
    else DeleteAt(o, to);
    RValue_Release(&v);
}

// Start or end argument i clamped to 0..len (negative counts from the end).
int64_t Clamp(RValue* args, int32_t argc, int32_t i, int64_t fallback, int64_t len)
{
    if (i >= argc) return fallback;
    const int64_t x = Arg_GetInt32(args, i);
    // With a length of 5, -2 gives 3, -9 gives 0 and 8 gives 5.
    if (x < 0) return len + x > 0 ? len + x : 0;
    return x < len ? x : len;
}

// Appends text, refusing a result past the text limit. False: RangeError.
bool AppendChecked(TextBuilder& b, const char* text)
{
    if (!text) return true;
    const size_t n = std::strlen(text);
    // Checked in 64 bits before appending, so the sum cannot wrap and a refused text leaves the
    // builder unchanged.
    if (int64_t(b.length) + int64_t(n) > kMaxText) {
        JS_ThrowRangeError("Unable to resize array");
        return false;
    }
    b.AppendBytes(text, int64_t(n));
    return true;
}

void TakeText(RValue* result, TextBuilder& b)
{
    // The builder's text passes to result, so callers free the builder only on paths that do not
    // reach this function.
    RValue_Release(result);
    RValue_SetUndefined(result);
    RValue_TakeString(result, b.Take());
}

} // namespace

JS_NATIVE(Array_join)
{
    ZuObjectBase* o = ThisObject(self);
    if (!o) return;
    RValue separator;
    RValue_SetUndefined(&separator);
    if (argc == 0) {
        RValue_SetString(&separator, ",");
    } else if (JS_ToString(&separator, &args[0]) != 0) {
        RValue_Release(&separator);
        JS_ThrowTypeError("Array.join : toString on seperator caused exception");
        return;
    }
    // sep points at the text held by separator, which therefore has to stay unreleased until the
    // loop is done.
    const char* sep = RValue_GetText(&separator);
    const uint32_t len = LengthOf(o);
    // The separators alone may already be past the limit: refused before
    // anything is built.
    if (len > 1 && sep && int64_t(len - 1) * int64_t(std::strlen(sep)) > kMaxText) {
        // With "," a length of 268435457 needs 268435456 separators, one more than the limit.
        RValue_Release(&separator);
        JS_ThrowRangeError("Unable to resize array");
        return;
    }
    TextBuilder b{};
    // No separator follows an absent element: 1, hole, 2 joins as "1,2", while 1, undefined, 2
    // joins as "1,,2".
    bool previousAbsent = false;
    for (uint32_t k = 0; k < len; ++k) {
        if (k > 0 && !previousAbsent && !AppendChecked(b, sep)) {
            b.Free();
            RValue_Release(&separator);
            return;
        }
        RValue e;
        GetAt(o, k, &e);
        previousAbsent = !Present(&e);
        const uint32_t kind = RValue_Kind(&e);
        if (Present(&e) && kind != VALUE_UNDEFINED && kind != VALUE_NULL) {
            RValue text;
            RValue_SetUndefined(&text);
            const int status = JS_ToString(&text, &e);
            const bool ok = status == 0 && AppendChecked(b, RValue_GetText(&text));
            RValue_Release(&text);
            if (!ok) {
                // Status 1 gets its TypeError here. When AppendChecked refused the text, status is
                // 0 and its RangeError stands.
                if (status == 1) JS_ThrowTypeError("Array.join : toString on element caused exception");
                RValue_Release(&e);
                b.Free();
                RValue_Release(&separator);
                return;
            }
        }
        RValue_Release(&e);
        // An exception raised while reading an element ends the loop; the text built so far still
        // becomes the result.
        if (JS_ExceptionPending()) break;
    }
    RValue_Release(&separator);
    TakeText(result, b);
}

JS_NATIVE(Array_toLocaleString)
{
    ZuObjectBase* o = ThisObject(self);
    if (!o) return;
    const uint32_t len = LengthOf(o);
    TextBuilder b{};
    bool previousAbsent = false;
    for (uint32_t k = 0; k < len; ++k) {
        if (k > 0 && !previousAbsent && !AppendChecked(b, ",")) {
            b.Free();
            return;
        }
        RValue e;
        GetAt(o, k, &e);
        previousAbsent = !Present(&e);
        const uint32_t kind = RValue_Kind(&e);
        if (Present(&e) && kind != VALUE_UNDEFINED && kind != VALUE_NULL) {
            RValue object;
            RValue_SetUndefined(&object);
            // Elements are turned into objects first, so that numbers and strings can be asked for
            // a toLocaleString method too.
            if (F_JS_ToObject(&object, &e) != 0 || RValue_Kind(&object) != VALUE_OBJECT) {
                RValue_Release(&object);
                RValue_Release(&e);
                b.Free();
                JS_ThrowTypeError("Array.toLocaleString : toString on element caused exception");
                return;
            }
            RValue method;
            JS_Get(object.pObj, &method, "toLocaleString");
            // An element whose method is not callable adds no text, but its separator remains.
            if (JS_IsCallable(&method)) {
                RValue got;
                RValue_SetUndefined(&got);
                const int status = JS_Call(object.pObj, &got, method.pObj, 0, nullptr);
                bool ok = status == 0;
                // The returned value is read only after a successful call, and its text is
                // appended before got is released.
                if (ok) ok = AppendChecked(b, Arg_GetString(&got, 0));
                RValue_Release(&got);
                if (!ok) {
                    RValue_Release(&method);
                    RValue_Release(&object);
                    RValue_Release(&e);
                    b.Free();
                    return;
                }
            }
            RValue_Release(&method);
            RValue_Release(&object);
        }
        RValue_Release(&e);
    }
    TakeText(result, b);
}

JS_NATIVE(Array_concat)
{
    if (!ThisObject(self)) return;
    RValue made;
    ZuObjectBase* out = Array_New(&made, 0);
    // result takes the new array before it is filled, so made needs no release and an early return
    // leaves the elements gathered so far.
    SetObject(result, out);
    ZuObjectBase* store = Array_Elements(out);
    int64_t n = 0;
    // Item -1 stands for this, so the object itself goes through the same steps as the arguments,
    // ahead of them.
    for (int32_t item = -1; item < argc; ++item) {
        RValue thisValue;
        JS_SetObjectValue(&thisValue, JS_This(self));
        const RValue* v = item < 0 ? &thisValue : &args[item];
        if (RValue_Kind(v) == VALUE_OBJECT && IsArray(v->pObj)) {
            ZuObjectBase* from = Array_Elements(v->pObj);
            const int32_t count = from ? from->m_slotCount : 0;
            // The source's length is tested again each round, so the loop never reads past a store
            // that has become shorter.
            for (int32_t i = 0; i < count && i < from->m_slotCount; ++i) {
                // n does not advance for a hole, so the elements close up: 1, hole, 2 followed by
                // an Array holding 3 gives 1, 2, 3.
                if (from->m_slots[i].kind == VALUE_UNSET) continue;
                RValue e;
                RValue_Copy(&e, &from->m_slots[i]);
                const bool stored = Array_StoreElement(store, n++, &e, 6);
                RValue_Release(&e);
                if (!stored) return;
            }
            continue;
        }
        RValue text;
        RValue_SetUndefined(&text);
        // Anything but an Array is added as its text: the number 5 becomes "5".
        const int status = JS_ToString(&text, v);
        if (status != 0) {
            RValue_Release(&text);
            if (status == 1) JS_ThrowTypeError("Array.concat : toString on element caused exception");
            return;
        }
        const bool stored = Array_StoreElement(store, n++, &text, 6);
        RValue_Release(&text);
        if (!stored) return;
    }
}

JS_NATIVE(Array_push)
{
    ZuObjectBase* o = ThisObject(self);
    if (!o) return;
    if (IsArray(o) && argc == 1) {
        ZuObjectBase* store = Array_Elements(o);
        // Storing at the current length appends and raises the length by one, so the count read
        // afterwards is the new length.
        if (!store || !Array_StoreElement(store, store->m_slotCount, &args[0], 6)) return;
        SetNumber(result, store->m_slotCount);
        return;
    }
    // Kept as a double so that adding elements to a length near 4294967295 does not wrap to 0.
    double len = LengthOf(o);
    for (int32_t i = 0; i < argc; ++i) {
        PutAt(o, uint64_t(len), &args[i]);
        len += 1;
    }
    SetNumber(result, len);
    PutLength(o, len);
}

JS_NATIVE(Array_pop)
{
    ZuObjectBase* o = ThisObject(self);
    if (!o) return;
    const uint32_t len = LengthOf(o);
    // Cleared first, so an empty object or a hole at the end answers undefined.
    RValue_Release(result);
    RValue_SetUndefined(result);
    if (len == 0) return;
    RValue e;
    GetAt(o, len - 1, &e);
    if (Present(&e)) JS_Assign(result, &e);
    RValue_Release(&e);
    // Both steps are needed on an object that is not an Array, where lowering "length" need not
    // remove the element.
    DeleteAt(o, len - 1);
    PutLength(o, len - 1);
}

JS_NATIVE(Array_reverse)
{
    ZuObjectBase* o = ThisObject(self);
    if (!o) return;
    const uint32_t len = LengthOf(o);
    // Pairs are swapped from the outside in; with 5 elements, 0 and 4 then 1 and 3 change places
    // and 2 stays.
    for (uint32_t lower = 0; lower < len / 2; ++lower) {
        const uint32_t upper = len - lower - 1;
        RValue lo, up;
        // Both ends are read before either is written. If just one is present it moves across and
        // its old place is deleted, so the hole changes sides.
        GetAt(o, lower, &lo);
        GetAt(o, upper, &up);
        if (Present(&lo)) {
            PutAt(o, upper, &lo);
            if (Present(&up)) PutAt(o, lower, &up);
            else DeleteAt(o, lower);
        } else if (Present(&up)) {
            PutAt(o, lower, &up);
            DeleteAt(o, upper);
        }
        RValue_Release(&lo);
        RValue_Release(&up);
    }
    SetObject(result, o);
}

JS_NATIVE(Array_shift)
{
    ZuObjectBase* o = ThisObject(self);
    if (!o) return;
    const uint32_t len = LengthOf(o);
    RValue_Release(result);
    RValue_SetUndefined(result);
    if (len == 0) {
        PutLength(o, 0);
        return;
    }
    RValue first;
    GetAt(o, 0, &first);
    if (Present(&first)) JS_Assign(result, &first);
    RValue_Release(&first);
    // Goes upwards so that each element is read before it is overwritten: with 3 elements, 1 goes
    // to 0 and 2 to 1, then the leftover at 2 is deleted.
    for (uint32_t k = 1; k < len; ++k) Move(o, k, k - 1);
    DeleteAt(o, len - 1);
    PutLength(o, len - 1);
}

namespace {

// Defines element k of o as property n of the Array out (holes stay holes).
void CopyInto(ZuObjectBase* out, int64_t n, ZuObjectBase* o, uint64_t k)
{
    RValue e;
    GetAt(o, k, &e);
    if (Present(&e)) Array_DefineOwnProperty(out, IndexName(uint64_t(n)).text, &e, false);
    RValue_Release(&e);
}

} // namespace

JS_NATIVE(Array_slice)
{
    if (!ThisObject(self)) return;
    RValue made;
    ZuObjectBase* out = Array_New(&made, 0);
    SetObject(result, out);
    ZuObjectBase* o = ThisObject(self);
    if (!o) return;
    const int64_t len = LengthOf(o);
    const int64_t k = Clamp(args, argc, 0, 0, len);
    // For 5 elements, arguments 1 and -1 give k = 1 and final = 4, so elements 1 to 3 become 0 to
    // 2. A start at or past the end gives an empty Array.
    const int64_t final = argc < 2 ? len : Clamp(args, argc, 1, len, len);
    for (int64_t i = k, n = 0; i < final; ++i, ++n) CopyInto(out, n, o, uint64_t(i));
}

JS_NATIVE(Array_splice)
{
    if (!ThisObject(self)) return;
    RValue made;
    ZuObjectBase* out = Array_New(&made, 0);
    SetObject(result, out);
    ZuObjectBase* o = ThisObject(self);
    if (!o) return;
    const int64_t len = LengthOf(o);
    // Without a start nothing is removed; without a count everything from
    // the start is.
    const int64_t start = Clamp(args, argc, 0, len, len);
    int64_t deleteCount = argc < 2 ? len - start : Arg_GetInt32(args, 1);
    if (deleteCount < 0) deleteCount = 0;
    // Keeps the removed range inside the object: with length 5 and start 3, a count of 10 becomes
    // 2.
    if (deleteCount > len - start) deleteCount = len - start;
    // The removed elements are copied out before the moves below overwrite their places.
    for (int64_t i = 0; i < deleteCount; ++i) CopyInto(out, i, o, uint64_t(start + i));
    const int64_t items = argc > 2 ? argc - 2 : 0;
    if (items < deleteCount) {
        // Closing a gap goes upwards. With 5 elements, start 1, two removed and one inserted, 3
        // moves to 2 and 4 to 3, the leftover 4 is deleted and the length becomes 4.
        for (int64_t k = start; k < len - deleteCount; ++k) Move(o, uint64_t(k + deleteCount), uint64_t(k + items));
        for (int64_t k = len; k > len - deleteCount + items; --k) DeleteAt(o, uint64_t(k - 1));
    } else if (items > deleteCount) {
        // Opening a gap goes downwards, or elements not yet moved would be overwritten. With 3
        // elements, start 1, none removed and two inserted, 2 moves to 4, then 1 to 3.
        for (int64_t k = len - deleteCount; k > start; --k)
            Move(o, uint64_t(k + deleteCount - 1), uint64_t(k + items - 1));
    }
    // By now places start to start + items - 1 are free to overwrite; with equal counts nothing
    // had to move.
    for (int64_t i = 0; i < items; ++i) PutAt(o, uint64_t(start + i), &args[2 + i]);
    PutLength(o, double(len - deleteCount + items));
}
