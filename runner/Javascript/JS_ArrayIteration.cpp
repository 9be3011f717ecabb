// sort, every, some, forEach, map, filter, reduce and reduceRight: they work
// on the element store of an Array directly. No callback is made for a hole,
// the count is read once before the walk, and each slot is read afresh when
// the walk reaches it (a callback may change the array under the walk).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Code/ContextStack.h"
#include "Code/JS_Equality.h"
#include "Code/JS_Number.h"
#include "Javascript/JS_Array.h"
#include "Javascript/JS_ArrayMethods.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Property.h"

namespace {

constexpr int kAbortException = -4;
constexpr int kAbortNoText = -5;

void SetObject(RValue* out, ZuObjectBase* object)
{
    RValue_Release(out);
    JS_SetObjectValue(out, object);
}

// Slot i of the store when it is below the current count and set; null for
// a hole.
const RValue* SlotAt(ZuObjectBase* elements, int64_t i)
{
    if (!elements || i < 0 || i >= elements->m_slotCount) return nullptr;
    const RValue* v = &elements->m_slots[i];
    return v->kind == VALUE_UNSET ? nullptr : v;
}

bool CheckCallback(int32_t argc, RValue* args, const char* method)
{
    if (argc > 0 && JS_IsCallable(&args[0])) return true;
    char text[128];
    std::snprintf(text, sizeof text, "Could not call comparison function from Array.prototype.%s", method);
    JS_ThrowTypeError(text);
    return false;
}

ZuObjectBase* ThisArg(int32_t argc, RValue* args)
{
    return argc > 1 && RValue_Kind(&args[1]) == VALUE_OBJECT ? args[1].pObj : nullptr;
}

// Calls callback(element, index, array); false when an exception is in
// flight afterwards. out receives the call's result.
bool CallFor(ZuObjectBase* callback, ZuObjectBase* thisArg, ZuObjectBase* array, const RValue* element, int64_t index,
             RValue* out)
{
    RValue argv[3];
    RValue_Copy(&argv[0], element);
    RValue_SetReal(&argv[1], double(index));
    JS_SetObjectValue(&argv[2], array);
    RValue_SetUndefined(out);
    const int status = JS_Call(thisArg, out, callback, 3, argv);
    RValue_Release(&argv[0]);
    return status != 2 && !JS_ExceptionPending();
}

// Walks the present elements below the count read now, in order; visit
// answers false to stop. False when the walk was stopped.
template <class Visit>
bool Walk(ZuObjectBase* array, Visit visit)
{
    ZuObjectBase* elements = Array_Elements(array);
    const int64_t count = elements ? elements->m_slotCount : 0;
    for (int64_t i = 0; i < count; ++i) {
        const RValue* v = SlotAt(elements, i);
        if (v && !visit(i, v)) return false;
    }
    return true;
}

// --- sort ---

// The comparator's view of one sort: either the default text order (keys
// made once per element) or a script function.
struct Sorter {
    std::vector<RValue>* values;
    std::vector<RValue> keys;  // texts of the values (default order)
    ZuObjectBase* function = nullptr;
    int abort = 0;

    // <0, 0 or >0 for a against b; sets abort when the sort must stop.
    int Compare(int32_t a, int32_t b)
    {
        if (function) return CompareWithFunction((*values)[a], (*values)[b]);
        const bool ua = RValue_Kind(&(*values)[a]) == VALUE_UNDEFINED;
        const bool ub = RValue_Kind(&(*values)[b]) == VALUE_UNDEFINED;
        if (ua) return 1;
        if (ub) return -1;
        const char* ta = RValue_GetText(&keys[a]);
        const char* tb = RValue_GetText(&keys[b]);
        const int c = std::strcmp(ta ? ta : "", tb ? tb : "");
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

    int CompareWithFunction(const RValue& a, const RValue& b)
    {
        RValue argv[2];
        RValue_Copy(&argv[0], &a);
        RValue_Copy(&argv[1], &b);
        RValue out;
        RValue_SetUndefined(&out);
        const int status = JS_Call(nullptr, &out, function, 2, argv);
        RValue_Release(&argv[0]);
        RValue_Release(&argv[1]);
        if (status == 2 || JS_ExceptionPending()) {
            RValue_Release(&out);
            abort = kAbortException;
            return 0;
        }
        double r = 0;
        if (JS_IsNumberKind(RValue_Kind(&out))) {
            r = JS_NumberOf(&out);
        } else {
            RValue n;
            JS_SetUnset(&n);
            if (JS_ToNumber(&n, &out) == 0) r = n.val;
            if (JS_ExceptionPending()) abort = kAbortException;
        }
        RValue_Release(&out);
        const double t = std::isnan(r) ? 0 : std::trunc(r);
        return t < 0 ? -1 : (t > 0 ? 1 : 0);
    }
};

// A stable merge sort of the index list. Every access stays inside the
// list whatever the comparator answers; a merge the comparator aborts is
// not committed, so the list stays a permutation.
void MergeSort(std::vector<int32_t>& order, Sorter& sorter)
{
    const size_t n = order.size();
    std::vector<int32_t> merged(n);
    for (size_t width = 1; width < n && !sorter.abort; width *= 2) {
        for (size_t lo = 0; lo + width < n && !sorter.abort; lo += 2 * width) {
            const size_t mid = lo + width;
            const size_t hi = mid + width < n ? mid + width : n;
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                const int c = sorter.Compare(order[j], order[i]);
                if (sorter.abort) break;
                merged[k++] = c < 0 ? order[j++] : order[i++];
            }
            if (sorter.abort) break;
            while (i < mid) merged[k++] = order[i++];
            while (j < hi) merged[k++] = order[j++];
            for (size_t m = lo; m < hi; ++m) order[m] = merged[m];
        }
    }
}

} // namespace

JS_NATIVE(Array_sort)
{
    ZuObjectBase* array = JS_This(self);
    if (!array) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    Sorter sorter;
    if (argc > 0) {
        if (!JS_IsCallable(&args[0])) {
            JS_ThrowTypeError("Could not call comparison function from Array.prototype.sort");
            return;
        }
        sorter.function = args[0].pObj;
    }
    ZuObjectBase* elements = Array_Elements(array);
    if (!elements) {
        SetObject(result, array);
        return;
    }
    // The values are held (with their references) while script code runs:
    // a comparator that changes or empties the array cannot pull them away.
    const int32_t n = elements->m_slotCount;
    std::vector<RValue> values(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) RValue_Copy(&values[size_t(i)], &elements->m_slots[i]);
    sorter.values = &values;
    if (!sorter.function) {
        sorter.keys.resize(size_t(n));
        for (int32_t i = 0; i < n && !sorter.abort; ++i) {
            RValue_SetUndefined(&sorter.keys[size_t(i)]);
            if (RValue_Kind(&values[size_t(i)]) == VALUE_UNDEFINED) continue;
            const int status = JS_ToString(&sorter.keys[size_t(i)], &values[size_t(i)]);
            if (status == 2 || JS_ExceptionPending()) sorter.abort = kAbortException;
            else if (status == 1) sorter.abort = kAbortNoText;
        }
    }
    std::vector<int32_t> order(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) order[size_t(i)] = i;
    if (!sorter.abort) MergeSort(order, sorter);
    // The order reached goes back into the store (as far as it still
    // reaches, should a comparator have shortened it).
    elements = Array_Elements(array);
    {
        ContextStack_Push(elements);
        ContextStack_ScopeEnd pop;
        const int32_t m = elements->m_slotCount < n ? elements->m_slotCount : n;
        for (int32_t i = 0; i < m; ++i) JS_Assign(&elements->m_slots[i], &values[size_t(order[size_t(i)])]);
    }
    for (RValue& v : values) RValue_Release(&v);
    for (RValue& k : sorter.keys) RValue_Release(&k);
    if (sorter.abort == kAbortException) return;
    if (sorter.abort == kAbortNoText) {
        JS_ThrowTypeError("Could not convert array entry to string in call to Array.prototype.sort.");
        return;
    }
    SetObject(result, array);
}

JS_NATIVE(Array_every)
{
    RValue_Release(result);
    JS_SetBool(result, false);
    if (!CheckCallback(argc, args, "every")) return;
    ZuObjectBase* array = JS_This(self);
    ZuObjectBase* callback = args[0].pObj;
    ZuObjectBase* thisArg = ThisArg(argc, args);
    bool failed = false;
    const bool completed = Walk(array, [&](int64_t i, const RValue* v) {
        RValue out;
        failed = !CallFor(callback, thisArg, array, v, i, &out);
        const bool keep = !failed && JS_ToBoolean(&out);
        RValue_Release(&out);
        return keep;
    });
    if (completed && !failed) JS_SetBool(result, true);
}

JS_NATIVE(Array_some)
{
    RValue_Release(result);
    JS_SetBool(result, true);
    if (!CheckCallback(argc, args, "some")) return;
    ZuObjectBase* array = JS_This(self);
    ZuObjectBase* callback = args[0].pObj;
    ZuObjectBase* thisArg = ThisArg(argc, args);
    bool failed = false;
    const bool completed = Walk(array, [&](int64_t i, const RValue* v) {
        RValue out;
        failed = !CallFor(callback, thisArg, array, v, i, &out);
        const bool stop = failed || JS_ToBoolean(&out);
        RValue_Release(&out);
        return !stop;
    });
    if (completed) JS_SetBool(result, false);
}

JS_NATIVE(Array_forEach)
{
    RValue_Release(result);
    RValue_SetUndefined(result);
    if (!CheckCallback(argc, args, "forEach")) return;
    ZuObjectBase* array = JS_This(self);
    ZuObjectBase* callback = args[0].pObj;
    ZuObjectBase* thisArg = ThisArg(argc, args);
    Walk(array, [&](int64_t i, const RValue* v) {
        RValue out;
        const bool ok = CallFor(callback, thisArg, array, v, i, &out);
        RValue_Release(&out);
        return ok;
    });
}

JS_NATIVE(Array_map)
{
    RValue_Release(result);
    RValue_SetUndefined(result);
    if (!CheckCallback(argc, args, "map")) return;
    ZuObjectBase* array = JS_This(self);
    ZuObjectBase* callback = args[0].pObj;
    ZuObjectBase* thisArg = ThisArg(argc, args);
    RValue made;
    ZuObjectBase* out = Array_New(&made, 0);
    SetObject(result, out);
    ZuObjectBase* elements = Array_Elements(array);
    const int64_t count = elements ? elements->m_slotCount : 0;
    for (int64_t i = 0; i < count; ++i) {
        const RValue* v = SlotAt(Array_Elements(array), i);
        RValue mapped;
        if (!v) {
            // The hole itself lands at the same index: the length matches.
            JS_SetUnset(&mapped);
        } else if (!CallFor(callback, thisArg, array, v, i, &mapped)) {
            RValue_Release(&mapped);
            return;
        }
        const bool stored = Array_SetIndex(out, i, &mapped, 6);
        RValue_Release(&mapped);
        if (!stored) return;
    }
}

JS_NATIVE(Array_filter)
{
    RValue_Release(result);
    RValue_SetUndefined(result);
    if (!CheckCallback(argc, args, "filter")) return;
    ZuObjectBase* array = JS_This(self);
    ZuObjectBase* callback = args[0].pObj;
    ZuObjectBase* thisArg = ThisArg(argc, args);
    RValue made;
    ZuObjectBase* out = Array_New(&made, 0);
    SetObject(result, out);
    int64_t n = 0;
    Walk(array, [&](int64_t i, const RValue* v) {
        RValue chosen;
        if (!CallFor(callback, thisArg, array, v, i, &chosen)) {
            RValue_Release(&chosen);
            return false;
        }
        const bool keep = JS_ToBoolean(&chosen);
        RValue_Release(&chosen);
        if (!keep) return true;
        // The element as it is after the call.
        const RValue* now = SlotAt(Array_Elements(array), i);
        RValue undefined;
        RValue_SetUndefined(&undefined);
        return Array_SetIndex(out, n++, now ? now : &undefined, 6);
    });
}

namespace {

// reduce (step +1) and reduceRight (step -1).
void Reduce(RValue* result, CInstance* self, int32_t argc, RValue* args, int step, const char* method)
{
    RValue_Release(result);
    RValue_SetUndefined(result);
    if (!CheckCallback(argc, args, method)) return;
    ZuObjectBase* array = JS_This(self);
    ZuObjectBase* callback = args[0].pObj;
    ZuObjectBase* elements = Array_Elements(array);
    const int64_t count = elements ? elements->m_slotCount : 0;
    int64_t i = step > 0 ? 0 : count - 1;
    RValue accumulator;
    RValue_SetUndefined(&accumulator);
    if (argc > 1) {
        RValue_Copy(&accumulator, &args[1]);
    } else {
        // Without an initial value the first slot is the accumulator,
        // whatever it holds (an empty array gives undefined).
        if (const RValue* first = SlotAt(elements, i)) RValue_Copy(&accumulator, first);
        i += step;
    }
    for (; i >= 0 && i < count; i += step) {
        const RValue* v = SlotAt(Array_Elements(array), i);
        if (!v) continue;
        RValue argv[4];
        argv[0] = accumulator;
        RValue_Copy(&argv[1], v);
        RValue_SetReal(&argv[2], double(i));
        JS_SetObjectValue(&argv[3], array);
        RValue out;
        RValue_SetUndefined(&out);
        const int status = JS_Call(nullptr, &out, callback, 4, argv);
        RValue_Release(&argv[0]);
        RValue_Release(&argv[1]);
        accumulator = out;
        if (status == 2 || JS_ExceptionPending()) {
            RValue_Release(&accumulator);
            return;
        }
    }
    *result = accumulator;
}

} // namespace

JS_NATIVE(Array_reduce)
{
    Reduce(result, self, argc, args, 1, "reduce");
}

JS_NATIVE(Array_reduceRight)
{
    Reduce(result, self, argc, args, -1, "reduceRight");
}
