// Function.prototype (toString, apply, call, bind) and the Function
// constructor, which makes nothing.
#include <cstdio>
#include <vector>

#include "Code/Code_Variable.h"
#include "Code/ContextStack.h"
#include "Code/JS_Number.h"
#include "Code/GlobalScriptObject.h"
#include "Javascript/JS_Array.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Environment.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Property.h"
#include "Platform/MemoryManager.h"

namespace {

bool IsFunctionObject(ZuObjectBase* o)
{
    return o && o->m_classKind == OBJECT_KIND_FUNCTION;
}

// The element object of a bound function's "[[BoundArgs]]", or null.
const ZuObjectBase* BoundArgumentsOf(ZuObjectBase* function)
{
    // Looks at the function's own slots, so a list on its prototype is not picked up. Null covers
    // both a function without a list and a list without storage.
    const RValue* list = JS_OwnSlot(function, Code_Variable_Find(function, "[[BoundArgs]]"));
    if (!list || RValue_Kind(list) != VALUE_OBJECT || !list->pObj) return nullptr;
    const ZuObjectBase* elements = Array_Elements(list->pObj);
    return elements && elements->m_slots ? elements : nullptr;
}

// The this value of apply, call and bind from argument 0.
ZuObjectBase* ThisArgument(RValue* args, int32_t argc, RValue* wrapper)
{
    // Without an argument the global object serves as this.
    if (argc < 1) return GlobalScriptObject();
    if (RValue_Kind(&args[0]) == VALUE_OBJECT) return args[0].pObj;
    // A primitive such as 5 is turned into an object held by wrapper, so the caller must release
    // wrapper after its last use of the returned pointer.
    if (JS_IsPrimitive(&args[0]) && F_JS_ToObject(wrapper, &args[0]) == 0 && RValue_Kind(wrapper) == VALUE_OBJECT)
        return wrapper->pObj;
    return GlobalScriptObject();
}

JS_NATIVE(Function_Call)
{
    ZuObjectBase* f = JS_This(self);
    if (!IsFunctionObject(f)) {
        JS_ThrowTypeError("Using Function.prototype.call on a non-callable object");
        return;
    }
    RValue wrapper;
    RValue_SetUndefined(&wrapper);
    ZuObjectBase* thisObject = ThisArgument(args, argc, &wrapper);
    // Argument 0 was the this value, so the rest move down by one: with argc 3 the function gets 2
    // arguments starting at args + 1, and with argc 0 or 1 it gets none.
    JS_Call(thisObject, result, f, argc > 0 ? argc - 1 : 0, argc > 1 ? args + 1 : nullptr);
    RValue_Release(&wrapper);
}

JS_NATIVE(Function_Apply)
{
    ZuObjectBase* f = JS_This(self);
    if (!IsFunctionObject(f)) {
        JS_ThrowTypeError("Using Function.prototype.apply on a non-callable object");
        return;
    }
    RValue wrapper;
    RValue_SetUndefined(&wrapper);
    ZuObjectBase* thisObject = ThisArgument(args, argc, &wrapper);
    // A missing list is treated like undefined, and undefined, null and unset all mean a call
    // without arguments.
    const uint32_t k = argc > 1 ? RValue_Kind(&args[1]) : VALUE_UNDEFINED;
    if (k == VALUE_NULL || k == VALUE_UNDEFINED || k == VALUE_UNSET) {
        JS_Call(thisObject, result, f, 0, nullptr);
    } else if (k == VALUE_OBJECT && args[1].pObj) {
        // The list need not be an array: an object with a "length" and properties named "0", "1"
        // and so on will do.
        ZuObjectBase* list = args[1].pObj;
        RValue length;
        JS_Get(list, &length, "length");
        int32_t count = 0;
        // Zero, negative and NaN lengths give no arguments, fractions are cut (2.7 gives 2), and
        // the count stops at 1000000, which bounds the allocation below.
        if (RValue_Kind(&length) == VALUE_REAL && length.val > 0) count = length.val > 1e6 ? 1000000 : int32_t(length.val);
        RValue_Release(&length);
        std::vector<RValue> values(static_cast<size_t>(count));
        char name[16];
        for (int32_t i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, "%d", i);
            JS_Get(list, &values[size_t(i)], name);
        }
        JS_Call(thisObject, result, f, count, values.data());
        // The values read above belong to this function and are released once the call is over.
        for (RValue& v : values) RValue_Release(&v);
    } else {
        JS_ThrowTypeError("Second argument to Function.prototype.apply is not an object");
    }
    RValue_Release(&wrapper);
}

// Serves as both getter and setter of "caller" and "arguments" on bound functions, so reading or
// writing them throws.
JS_NATIVE(JS_ThrowerFunction)
{
    JS_ThrowTypeError("NoMessage");
}

// The bound function is no wrapper around its target: it takes over the target's script, code,
// native and scope, and carries its this value and leading arguments in m_boundThis and
// "[[BoundArgs]]".
JS_NATIVE(Function_Bind)
{
    ZuObjectBase* target = JS_This(self);
    if (!IsFunctionObject(target)) {
        JS_ThrowTypeError("Using Function.prototype.bind on a non-callable object");
        return;
    }
    auto* t = static_cast<CScriptRef*>(target);
    RValue made;
    CScriptRef* f = RValue_NewScriptRef(&made);
    ContextStack_Push(f);
    ContextStack_ScopeEnd pop;
    f->m_className = "Function";
    f->m_prototype = JS_Proto().function;
    f->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    JS_SetDefaultHooks(f);
    f->m_script = t->m_script;
    f->m_code = t->m_code;
    f->m_native = t->m_native;
    RValue_Copy(&f->m_scope, &t->m_scope);
    // The copy must come before the named properties set below, which replace the copied "length"
    // and, for a target that is already bound, the copied "[[BoundArgs]]".
    f->CopyProperties(target);
    f->SetNamedObject("caller", JS_CreateAccessorPair(&JS_ThrowerFunction, &JS_ThrowerFunction), 0);
    f->SetNamedObject("arguments", JS_CreateAccessorPair(&JS_ThrowerFunction, &JS_ThrowerFunction), 0);
    const int32_t bound = argc > 0 ? argc - 1 : 0;
    if (f->HasProperty("length")) {
        RValue n;
        JS_SetUnset(&n);
        JS_ToInt32(&n, f->FindProperty("length"));
        // A target of length 3 bound with a this value and one argument has argc 2, so bound is 1
        // and the new length is 2. More bound arguments than parameters would go below zero, which
        // the next line turns into 0.
        const double length = RValue_Kind(&n) == VALUE_REAL ? n.val - bound : 0;
        f->SetNamedReal("length", length > 0 ? length : 0, 0);
    }
    // Binding a bound function keeps its this, and its bound arguments come
    // before the new ones.
    const bool targetBound = RValue_Kind(&t->m_boundThis) == VALUE_OBJECT && t->m_boundThis.pObj;
    // f.bind(a, 1).bind(b, 2) keeps a as this and ends up with the list 1, 2: earlierCount is 1,
    // so the new argument goes to index 1.
    const ZuObjectBase* earlier = targetBound ? BoundArgumentsOf(t) : nullptr;
    const int32_t earlierCount = earlier ? earlier->m_slotCount : 0;
    RValue wrapper;
    RValue_SetUndefined(&wrapper);
    JS_SetObjectValue(&f->m_boundThis, targetBound ? t->m_boundThis.pObj : ThisArgument(args, argc, &wrapper));
    // Released after m_boundThis has been set, since a wrapped primitive is held by wrapper until
    // then.
    RValue_Release(&wrapper);
    RValue list;
    ZuObjectBase* array = Array_New(&list, earlierCount + bound);
    for (int32_t i = 0; i < earlierCount; ++i) Array_SetIndex(array, i, &earlier->m_slots[i], 6);
    for (int32_t i = 0; i < bound; ++i) Array_SetIndex(array, earlierCount + i, &args[i + 1], 6);
    f->SetNamedObject("[[BoundArgs]]", array, 0);
    // result is replaced last, when the bound function is complete.
    RValue_Release(result);
    *result = made;
}

} // namespace

void JS_InitFunction(ZuObjectBase* global)
{
    RValue v;
    // Function.prototype is itself a function object, so it can be called; its native is
    // JS_FunctionPrototypeCall.
    CScriptRef* prototype = RValue_NewScriptRef(&v);
    prototype->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    JS_SetDefaultHooks(prototype);
    prototype->m_className = "[[Function]]";
    prototype->m_native = &JS_FunctionPrototypeCall;
    // Must be stored before the native functions below are created, because they take their
    // prototype from here.
    JS_Proto().function = prototype;
    prototype->SetNamedInt("length", 0, 0);
    prototype->SetNamedObject("toString", JS_CreateNativeFunction(&JS_FunctionToString, 0, false), 6);
    prototype->SetNamedObject("apply", JS_CreateNativeFunction(&Function_Apply, 1, false), 6);
    prototype->SetNamedObject("call", JS_CreateNativeFunction(&Function_Call, 1, false), 6);
    prototype->SetNamedObject("bind", JS_CreateNativeFunction(&Function_Bind, 1, false), 6);
    CScriptRef* constructor = JS_CreateConstructor(&JS_EmptyNative, 0, &JS_EmptyNative);
    // Links constructor and prototype in both directions: internal slot 0 leads to the prototype,
    // "constructor" leads back.
    JS_SetInternalSlot(constructor, 0, prototype, 6);
    prototype->SetNamedObject("constructor", constructor, 0);
    global->SetNamedObject("Function", constructor, 0);
}
