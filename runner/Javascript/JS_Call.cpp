/*
 * Creates function objects, calls them, constructs with them and builds the arguments object of a
 * call. A call enters through JS_Call, which applies a bound this and bound arguments, then
 * CallTarget picks the script or the native, and RunScript sets up locals and arguments for script
 * code. Internal slot 0 of a function holds the prototype that construction gives to new objects
 * and JS_HasInstance searches for; slot 1 of an arguments object holds its elements. A script
 * function also holds the locals of the code that created it, which decides whether those locals
 * may be disposed after their call.
 */
#include "Javascript/JS_Call.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "Code/CCode.h"
#include "Code/Code_Variable.h"
#include "Code/ContextStack.h"
#include "Code/VM.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Stack.h"
#include "Code/VM_Try.h"
#include "Javascript/JS_Array.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Property.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Table.h"

namespace {

CInstance* AsSelf(ZuObjectBase* object)
{
    return reinterpret_cast<CInstance*>(object);
}

// The function's own "length" as a usable count: a missing or non-real value, NaN, zero and
// negatives give 0, a fraction is cut (2.9 gives 2) and anything above a million is capped, so
// RunScript can size a block by it.
int32_t LengthOf(ZuObjectBase* function)
{
    const RValue* v = JS_OwnSlot(function, Code_Variable_Find(function, "length"));
    if (!v || RValue_Kind(v) != VALUE_REAL || !(v->val > 0)) return 0;
    return v->val > 1e6 ? 1000000 : int32_t(v->val);
}

// The element object of a bound function's "[[BoundArgs]]" array, or null.
const ZuObjectBase* BoundArguments(CScriptRef* function)
{
    const RValue* list = JS_OwnSlot(function, Code_Variable_Find(function, "[[BoundArgs]]"));
    if (!list || RValue_Kind(list) != VALUE_OBJECT || !list->pObj) return nullptr;
    const ZuObjectBase* elements = Array_Elements(list->pObj);
    return elements && elements->m_slots ? elements : nullptr;
}

void SetLength(ZuObjectBase* function, int32_t length)
{
    function->SetNamedInt("length", length, 0);
}

// The common start of script and native functions. Until the caller sets m_script or m_native,
// calling the object runs nothing.
CScriptRef* NewFunction()
{
    RValue v;
    CScriptRef* f = RValue_NewScriptRef(&v);
    f->m_prototype = JS_Proto().function;
    f->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    f->m_className = "Function";
    JS_SetDefaultHooks(f);
    f->m_hasInstance = reinterpret_cast<void*>(&JS_HasInstance);
    return f;
}

// Runs script code as a call of function with this (Part of JS_Call and of
// the accessors).
void RunScript(CScriptRef* function, ZuObjectBase* thisObject, RValue* out, int32_t argc, RValue* args)
{
    // A function without code returns here with out untouched, so the caller must have given out a
    // value beforehand.
    CCode* code = function->m_code ? function->m_code : function->m_script->GetCode();
    if (!code) return;
    ZuObjectBase* locals = VM_CreateLocals(code->m_locals);
    // Linking to the scope saved by JS_CreateScriptFunction lets the code reach the variables of
    // the code that created it.
    if (RValue_Kind(&function->m_scope) == VALUE_OBJECT) locals->m_scopeParent = function->m_scope.pObj;
    ContextStack_Push(locals);
    ContextStack_ScopeEnd pop;
    const int32_t length = LengthOf(function);
    RValue* padded = nullptr;
    // Script code gets at least as many arguments as the function's length: with length 3 and one
    // argument a, it sees a, undefined, undefined and argc 3. Surplus arguments pass through
    // unchanged.
    if (length > argc) {
        padded = static_cast<RValue*>(MM_Alloc(sizeof(RValue) * size_t(length), true));
        for (int32_t i = 0; i < length; ++i) {
            // A plain assignment takes no reference, which is why the block is later freed without
            // releasing its entries.
            if (i < argc) padded[i] = args[i];
            else RValue_SetUndefined(&padded[i]);
        }
        args = padded;
        argc = length;
    }
    const bool usesArguments = (code->m_argumentFlags & 1) != 0;
    RValue argumentsObject;
    RValue_SetUndefined(&argumentsObject);
    if (usesArguments) JS_CreateArgumentsObject(&argumentsObject, function, argc, args, false);
    CInstance* self = AsSelf(thisObject);
    VM_RunCode(code, self, self, out, locals, argc, args,
               usesArguments ? argumentsObject.pObj : nullptr);
    if (padded) MemoryManager_Free(padded);
    // This must be read after the code has run: JS_CreateScriptFunction sets JS_LOCALS_KEPT during
    // the run when a function made there holds on to these locals. Disposing them then would leave
    // that function with a dead scope.
    const bool kept = (code->m_argumentFlags & 2) || (locals->m_flags & JS_LOCALS_KEPT) || usesArguments;
    if (!kept) VM_DisposeLocals(locals);
}

} // namespace

CScriptRef* JS_CreateNativeFunction(ScriptRefNative native, int32_t length, bool constructible)
{
    CScriptRef* f = NewFunction();
    f->m_native = native;
    // This hook only makes an empty object; constructing such a function does not run its native.
    if (constructible) f->m_construct = reinterpret_cast<void*>(&JS_ConstructPlainObject);
    SetLength(f, length);
    return f;
}

// Passing false keeps the plain object hook out, and the given construct function takes its place.
CScriptRef* JS_CreateConstructor(ScriptRefNative native, int32_t length, JSConstruct construct)
{
    CScriptRef* f = JS_CreateNativeFunction(native, length, false);
    f->m_construct = reinterpret_cast<void*>(construct);
    return f;
}

// Either side may be null and stays null in the pair; JS_CallSetter then ignores the assignment.
ZuObjectBase* JS_CreateAccessorPair(ScriptRefNative getter, ScriptRefNative setter)
{
    return JS_NewAccessorPair(getter ? JS_CreateNativeFunction(getter, 0, false) : nullptr,
                              setter ? JS_CreateNativeFunction(setter, 0, false) : nullptr);
}

bool JS_CreateScriptFunction(RValue* result, int32_t scriptId)
{
    // Script ids are offset by 100000, so 100005 asks for script 5. An id without a script returns
    // false and leaves result alone.
    CScript* script = Script_Get(scriptId - 100000);
    if (!script) return false;
    CScriptRef* f = NewFunction();
    RValue_Release(result);
    JS_SetObjectValue(result, f);
    ContextStack_Push(f);
    ContextStack_ScopeEnd pop;
    f->m_script = script;
    f->m_code = script->GetCode();
    f->m_construct = reinterpret_cast<void*>(&JS_ConstructScriptObject);
    // The function keeps the locals of the code that made it: they outlive
    // that code's call and go when the collector finds them unreachable.
    if (VMFrame* frame = VM_CurrentFrame(); frame && frame->locals) {
        // RunScript tests this mark once the creating code has returned, and spares the locals.
        frame->locals->m_flags |= JS_LOCALS_KEPT;
        frame->localsSupplied = 1;
        JS_SetObjectValue(&f->m_scope, frame->locals);
    }
    // The declared argument count becomes "length", which is also what RunScript pads to.
    SetLength(f, f->m_code ? f->m_code->m_arguments : 0);
    // Each script function gets a fresh prototype object that points back through "constructor".
    RValue prototype;
    ZuObjectBase* p = JS_NewPlainObject(&prototype);
    p->m_className = "FunctionPrototype";
    p->SetNamedObject("constructor", f, 6);
    JS_SetInternalSlot(f, 0, p, 6);
    return true;
}

namespace {

// Runs the function's script or native with this as self and other.
int CallTarget(CScriptRef* f, ZuObjectBase* thisObject, RValue* out, int32_t argc, RValue* args)
{
    if (f->m_script) {
        RunScript(f, thisObject, out, argc, args);
    } else if (f->m_native) {
        ContextStack_Push(thisObject);
        ContextStack_ScopeEnd pop;
        f->m_native(out, AsSelf(thisObject), AsSelf(thisObject), argc, args);
    }
    return VM_Unwinding() ? 2 : 0;
}

} // namespace

// Calling something that is not a function is no error here: nothing runs, out is untouched and
// the status still tells only whether the VM is unwinding. Callers that must tell the difference
// use JS_CallSimple, which answers 1.
int JS_Call(ZuObjectBase* thisObject, RValue* out, ZuObjectBase* function, int32_t argc, RValue* args)
{
    if (!function || function->m_classKind != OBJECT_KIND_FUNCTION) return VM_Unwinding() ? 2 : 0;
    auto* f = static_cast<CScriptRef*>(function);
    if (RValue_Kind(&f->m_boundThis) != VALUE_OBJECT || !f->m_boundThis.pObj)
        return CallTarget(f, thisObject, out, argc, args);
    // The bound this replaces the one the caller passed.
    thisObject = f->m_boundThis.pObj;
    // The arguments given to bind come before the call's own.
    const ZuObjectBase* bound = BoundArguments(f);
    // Without bound arguments the caller's array goes on as it is. Otherwise a joined list is
    // built: 1 and 2 given to bind, then a call with 3, reach the target as 1, 2, 3 with argc 3.
    if (!bound || bound->m_slotCount <= 0) return CallTarget(f, thisObject, out, argc, args);
    std::vector<RValue> joined;
    joined.reserve(size_t(bound->m_slotCount) + size_t(argc > 0 ? argc : 0));
    for (int32_t i = 0; i < bound->m_slotCount; ++i) {
        RValue copy;
        RValue_Copy(&copy, &bound->m_slots[i]);
        // A hole among the bound arguments reaches the target as undefined.
        if (RValue_Kind(&copy) == VALUE_UNSET) RValue_SetUndefined(&copy);
        joined.push_back(copy);
    }
    for (int32_t i = 0; i < argc; ++i) {
        RValue copy;
        RValue_Copy(&copy, &args[i]);
        joined.push_back(copy);
    }
    const int rc = CallTarget(f, thisObject, out, int32_t(joined.size()), joined.data());
    // The list owns one reference per entry, taken by RValue_Copy above; push_back moved it in
    // without another, so one release each balances it.
    for (RValue& v : joined) RValue_Release(&v);
    return rc;
}

int JS_CallSimple(ZuObjectBase* thisObject, RValue* out, const RValue* function, int32_t argc, RValue* args)
{
    if (!JS_IsCallable(function)) return 1;
    return JS_Call(thisObject, out, function->pObj, argc, args);
}

void JS_CallSetter(ZuObjectBase* thisObject, const RValue* value, const RValue* pair)
{
    ZuObjectBase* setter = JS_AccessorFunction(pair, 1);
    if (!setter) return;
    RValue scratch, argument;
    RValue_SetUndefined(&scratch);
    // The setter works on a copy with its own reference, and whatever it returns is dropped with
    // scratch.
    RValue_Copy(&argument, value);
    JS_Call(thisObject, &scratch, setter, 1, &argument);
    RValue_Release(&argument);
    RValue_Release(&scratch);
}

// Null means either not a function or a function with no construct hook.
JSConstruct JS_ConstructHookOf(ZuObjectBase* function)
{
    if (!function || function->m_classKind != OBJECT_KIND_FUNCTION) return nullptr;
    return reinterpret_cast<JSConstruct>(static_cast<CScriptRef*>(function)->m_construct);
}

JSHasInstance JS_HasInstanceHookOf(ZuObjectBase* function)
{
    if (!function || function->m_classKind != OBJECT_KIND_FUNCTION) return nullptr;
    return reinterpret_cast<JSHasInstance>(static_cast<CScriptRef*>(function)->m_hasInstance);
}

JS_NATIVE(JS_ConstructPlainObject)
{
    RValue_Release(result);
    JS_NewPlainObject(result);
}

// Here self is the function being constructed, not the new object. The new object becomes this for
// the script, and the script's return value is discarded.
JS_NATIVE(JS_ConstructScriptObject)
{
    ZuObjectBase* function = JS_This(self);
    RValue made;
    ZuObjectBase* object = JS_NewPlainObject(&made);
    object->m_prototype = JS_InternalObject(function, 0);
    ContextStack_Push(object);
    ContextStack_ScopeEnd pop;
    if (function->m_classKind == OBJECT_KIND_FUNCTION && static_cast<CScriptRef*>(function)->m_script) {
        RValue discarded;
        RValue_SetUndefined(&discarded);
        JS_Call(object, &discarded, function, argc, args);
        RValue_Release(&discarded);
    }
    // The result is replaced only after the script has run, and the reference in made passes to it
    // without a copy.
    RValue_Release(result);
    *result = made;
}

// Answers 1 for a match, 0 for none and 2 when the function has no prototype object. The walk
// starts at the value's prototype, so the value itself is not compared, and the depth limit ends a
// chain that loops.
int JS_HasInstance(ZuObjectBase* function, const RValue* value)
{
    if (RValue_Kind(value) != VALUE_OBJECT || !value->pObj) return 0;
    ZuObjectBase* prototype = JS_InternalObject(function, 0);
    if (!prototype) return 2;
    int depth = 0;
    for (ZuObjectBase* o = value->pObj->m_prototype; o && depth < 10000; o = o->m_prototype, ++depth)
        if (o == prototype) return 1;
    return 0;
}

void JS_CreateArgumentsObject(RValue* out, ZuObjectBase* callee, int32_t argc, const RValue* args, bool strict)
{
    RValue_Release(out);
    ZuObjectBase* object = JS_NewPlainObject(out);
    object->m_className = "Arguments";
    object->m_getOwnProperty = &JS_ArgumentsGetOwnProperty;
    ContextStack_Push(object);
    ContextStack_ScopeEnd pop;
    object->SetNamedInt("length", argc, 6);
    // There is a slot for each declared parameter even when fewer arguments came: one argument to
    // a callee of length 3 gives three slots, while the "length" property stays 1.
    int32_t count = callee ? LengthOf(callee) : 0;
    if (argc > count) count = argc;
    ZuObjectBase* elements = ZuObjectBase_Alloc(count, VALUE_UNDEFINED, true);
    JS_SetInternalSlot(object, 1, elements, 0);
    for (int32_t i = argc - 1; i >= 0; --i) {
        RValue* e = elements->GetSlot(i);
        // The elements are copies, so a write through JS_ArgumentsPut does not reach the caller's
        // args.
        RValue_Copy(e, &args[i]);
        e->flags = 7;
    }
    if (!strict && callee) {
        RValue c;
        JS_SetObjectValue(&c, callee);
        c.flags = 6;
        JS_DefineProperty(object, "callee", &c, false);
    }
}

void JS_ArgumentsGetOwnProperty(ZuObjectBase* object, RValue* out, const char* name)
{
    ContextStack_Push(nullptr);
    ContextStack_ScopeEnd pop;
    JS_SetUnset(out);
    int64_t index = 0;
    bool digits = true;
    for (const char* p = name ? name : ""; *p && digits; ++p) {
        // The name is read as a decimal index: "12" goes 1, then 12. Any other character, or a
        // value past 0x7FFFFFFF, sends the lookup to the ordinary properties; stopping there also
        // keeps the later cast to int32_t in range.
        if (*p < '0' || *p > '9') digits = false;
        else if ((index = index * 10 + (*p - '0')) > 0x7FFFFFFF) digits = false;
    }
    ZuObjectBase* elements = JS_InternalObject(object, 1);
    if (digits && name && elements && index < elements->m_slotCount) {
        RValue_Copy(out, elements->GetSlot(int32_t(index)));
        return;
    }
    JS_DefaultGetOwnProperty(object, out, name);
}

void JS_ArgumentsPut(ZuObjectBase* object, const RValue* value, const char* name)
{
    ContextStack_Push(object);
    ContextStack_ScopeEnd pop;
    bool digits = name && *name;
    int64_t index = 0;
    for (const char* p = name ? name : ""; *p && digits; ++p) {
        if (*p < '0' || *p > '9') digits = false;
        else if ((index = index * 10 + (*p - '0')) > 0x7FFFFFFF) digits = false;
    }
    ZuObjectBase* elements = JS_InternalObject(object, 1);
    // Only an existing slot is written. The store does not grow: with two slots, "5" is defined as
    // a named property instead.
    if (digits && elements && index < elements->m_slotCount) {
        RValue* e = elements->GetSlot(int32_t(index));
        JS_Assign(e, value);
        return;
    }
    RValue copy;
    RValue_Copy(&copy, value);
    JS_DefineProperty(object, name, &copy, false);
    RValue_Release(&copy);
}

JS_NATIVE(JS_FunctionToString)
{
    ZuObjectBase* object = JS_This(self);
    // Both the class name and the class kind are checked, as the cast below is valid only for a
    // real function object.
    if (!object || !object->m_className || std::strcmp(object->m_className, "Function") ||
        object->m_classKind != OBJECT_KIND_FUNCTION) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    auto* f = static_cast<CScriptRef*>(object);
    char text[300];
    // The body is not shown, only the script's name or the native's address; snprintf cuts a long
    // name to fit the buffer.
    if (f->m_script) std::snprintf(text, sizeof text, "function %s() {}", f->m_script->m_name);
    else std::snprintf(text, sizeof text, "function %p() {}", reinterpret_cast<void*>(f->m_native));
    RValue_Release(result);
    RValue_SetUndefined(result);
    RValue_InitString(result, text);
}

JS_NATIVE(JS_EmptyNative) {}

// Unlike JS_EmptyNative, which leaves result as it is, this one clears it to undefined.
JS_NATIVE(JS_FunctionPrototypeCall)
{
    RValue_Release(result);
    RValue_SetUndefined(result);
}
