// Boolean: the wrapper objects of booleans.
#include <cstring>

#include "Code/ContextStack.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Environment.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Property.h"

namespace {

// The test is on the class name text alone, so the prototype built in JS_InitBoolean passes too,
// while null and an object without a class name fail.
bool IsBoolean(ZuObjectBase* o)
{
    return o && o->m_className && !std::strcmp(o->m_className, "Boolean");
}

// The primitive of a Boolean object; false without one (found: whether it
// has one).
bool PrimitiveOf(ZuObjectBase* o, bool* found)
{
    RValue v;
    JS_GetProperty(o, &v, "[[PrimitiveValue]]");
    *found = RValue_Kind(&v) != VALUE_UNSET;
    const bool b = *found && JS_ToBoolean(&v);
    RValue_Release(&v);
    return b;
}

JS_NATIVE(Boolean_ToString)
{
    ZuObjectBase* o = JS_This(self);
    if (!IsBoolean(o)) {
        JS_ThrowTypeError("Boolean.toString : object is not a Boolean");
        return;
    }
    bool found = false;
    const bool b = PrimitiveOf(o, &found);
    RValue_Release(result);
    RValue_SetUndefined(result);
    // A missing primitive gets its own text here, whereas Boolean_ValueOf returns early and leaves
    // result as it was.
    RValue_InitString(result, found ? (b ? "true" : "false") : "unknown-bool");
}

JS_NATIVE(Boolean_ValueOf)
{
    ZuObjectBase* o = JS_This(self);
    if (!IsBoolean(o)) {
        JS_ThrowTypeError("Boolean.valueOf : object is not a Boolean");
        return;
    }
    bool found = false;
    const bool b = PrimitiveOf(o, &found);
    if (!found) return;
    RValue_Release(result);
    JS_SetBool(result, b);
}

// A call without new makes no object: the answer is the converted primitive itself, and no
// argument at all gives false.
JS_NATIVE(JS_BooleanCall)
{
    RValue_Release(result);
    JS_SetBool(result, argc > 0 && JS_ToBoolean(&args[0]));
}

} // namespace

JS_NATIVE(JS_NewBooleanObject)
{
    RValue b;
    JS_SetBool(&b, argc > 0 && JS_ToBoolean(&args[0]));
    ZuObjectBase* o = JS_NewWrapper(result, "Boolean", JS_Proto().boolean, &b);
    ContextStack_Push(o);
    ContextStack_ScopeEnd pop;
    RValue holder;
    ZuObjectBase* h = JS_NewPlainObject(&holder);
    h->SetNamedObject("constructor", o, 6);
    JS_SetInternalSlot(o, 0, h, 6);
}

// JS_CreateNativeFunction takes its prototype from JS_Proto().function, so that entry must be set
// before this runs. JS_Proto().boolean is filled here for JS_NewBooleanObject, which hands it to
// the wrappers it makes.
void JS_InitBoolean(ZuObjectBase* global)
{
    RValue v;
    ZuObjectBase* prototype = JS_NewPlainObject(&v);
    prototype->m_className = "Boolean";
    JS_Proto().boolean = prototype;
    // The prototype carries a primitive of its own, so valueOf called directly on it answers
    // false.
    prototype->SetNamedBool("[[PrimitiveValue]]", false, 0);
    prototype->SetNamedObject("toString", JS_CreateNativeFunction(&Boolean_ToString, 0, false), 0);
    prototype->SetNamedObject("valueOf", JS_CreateNativeFunction(&Boolean_ValueOf, 0, false), 0);
    CScriptRef* constructor = JS_CreateConstructor(&JS_BooleanCall, 0, &JS_NewBooleanObject);
    prototype->SetNamedObject("constructor", constructor, 0);
    // Slot 0 of a constructor is where JS_HasInstance looks for the prototype to match.
    JS_SetInternalSlot(constructor, 0, prototype, 6);
    global->SetNamedObject("Boolean", constructor, 0);
}
