// The Error family: Error, EvalError, RangeError, ReferenceError,
// SyntaxError, TypeError and URIError, their prototypes and toString.
#include <cstring>
#include <string>

#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Environment.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Property.h"

namespace {

// A missing property, a failed conversion and a null text all give the empty string, so the caller
// tests for emptiness alone.
std::string TextProperty(ZuObjectBase* o, const char* name)
{
    RValue v, text;
    JS_Get(o, &v, name);
    RValue_SetUndefined(&text);
    std::string s;
    if (RValue_Kind(&v) != VALUE_UNSET && JS_ToString(&text, &v) == 0 && RValue_GetText(&text)) s = RValue_GetText(&text);
    RValue_Release(&v);
    RValue_Release(&text);
    return s;
}

JS_NATIVE(Error_ToString)
{
    ZuObjectBase* o = JS_This(self);
    // Error objects get the class name "Error" from JS_CreateErrorObject, while the prototypes
    // made below carry "[[Error]]". Calling toString on a prototype itself therefore throws.
    if (!o || !o->m_className || std::strcmp(o->m_className, "Error")) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    const std::string name = TextProperty(o, "name");
    const std::string message = TextProperty(o, "message");
    std::string text;
    // "TypeError" and "bad" give "TypeError: bad"; with an empty message the text is just
    // "TypeError", without the colon.
    if (name.empty()) text = message;
    else if (message.empty()) text = name;
    else text = name + ": " + message;
    RValue_Release(result);
    RValue_SetUndefined(result);
    RValue_InitString(result, text.c_str());
}

// A native's signature has no room for the error type, so the type is compiled in, one instance
// per constructor.
template <JSErrorType Type>
void ErrorNative(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    JS_CreateErrorObject(Type, result, argc, args);
}

// Indexed by JSErrorType, so the order must match the enum and the name table behind
// JS_ErrorTypeName.
const ScriptRefNative kNatives[7] = {&ErrorNative<JS_ERROR>,          &ErrorNative<JS_EVAL_ERROR>,
                                     &ErrorNative<JS_RANGE_ERROR>,    &ErrorNative<JS_REFERENCE_ERROR>,
                                     &ErrorNative<JS_SYNTAX_ERROR>,   &ErrorNative<JS_TYPE_ERROR>,
                                     &ErrorNative<JS_URI_ERROR>};

} // namespace

void JS_InitError(ZuObjectBase* global)
{
    CScriptRef* constructors[7];
    for (int t = 0; t < 7; ++t) {
        RValue v;
        ZuObjectBase* prototype = JS_NewPlainObject(&v);
        // Round 0 stores Error's prototype, which the six later rounds link to; Error must
        // therefore stay first.
        if (t > 0) prototype->m_prototype = JS_Proto().error[0];
        prototype->m_className = "[[Error]]";
        JS_Proto().error[t] = prototype;
        prototype->SetNamedString("name", JS_ErrorTypeName(JSErrorType(t)), 6);
        prototype->SetNamedString("message", "", 6);
        prototype->SetNamedObject("toString", JS_CreateNativeFunction(&Error_ToString, 0, false), 6);
        CScriptRef* constructor = JS_CreateConstructor(kNatives[t], 0, kNatives[t]);
        prototype->SetNamedObject("constructor", constructor, 0);
        JS_SetInternalSlot(constructor, 0, prototype, 6);
        constructors[t] = constructor;
    }
    // The global names are set in a second loop, after the members of the seven prototypes, which
    // fixes the order in which new names take their variable ids.
    for (int t = 0; t < 7; ++t) global->SetNamedObject(JS_ErrorTypeName(JSErrorType(t)), constructors[t], 0);
}
