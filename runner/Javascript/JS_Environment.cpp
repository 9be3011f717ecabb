/*
 * Builds the object environment on the global object at game start, takes it down at the end, and
 * gives the value layer and the VM a table of functions through which they reach the object model.
 * Those functions wrap the JS_ calls so that lookups, conversions, deletes and dispose calls fit
 * the table. Start-up clears the shared state (prototypes, internal names, exception state, the
 * NaN value), runs the build steps in a fixed order and installs the table last. Shutdown takes
 * the table away first and then clears that state again.
 */
#include "Javascript/JS_Environment.h"

#include "Code/GlobalScriptObject.h"
#include "Code/JS_Number.h"
#include "Code/ObjectHooks.h"
#include "Javascript/JS_Array.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_NumberObject.h"
#include "Javascript/JS_Property.h"
#include "Javascript/JS_RegExp.h"
#include "Javascript/JS_String.h"

namespace {

bool IsFunction(const ZuObjectBase* object)
{
    return object && object->m_classKind == OBJECT_KIND_FUNCTION;
}

// Hands out the address of the mark inside the object, so the caller reads and writes it in place;
// the object must outlive the pointer.
int32_t* TextVisitWord(ZuObjectBase* object)
{
    return &object->m_textVisit;
}

// When toString is absent or not callable, result keeps what the caller put in it.
void CallToString(RValue* result, ZuObjectBase* object)
{
    RValue method;
    JS_Get(object, &method, "toString");
    if (JS_IsCallable(&method)) {
        RValue_SetUndefined(result);
        JS_Call(object, result, method.pObj, 0, nullptr);
    }
    RValue_Release(&method);
}

int ToPrimitiveNumber(RValue* out, const RValue* value)
{
    RValue_SetUndefined(out);
    return F_JS_ToPrimitive(out, value, 0);
}

void ThrowError(int kind, const char* message)
{
    if (kind == 1) JS_ThrowReferenceError(message);
    else JS_ThrowTypeError(message);
}

// A name wins over the slot id. The value is read into a local first, so out keeps its old value
// until the read is done, and the new one is then moved in without a copy.
void GetProperty(ZuObjectBase* object, int32_t slot, const char* name, RValue* out)
{
    RValue value;
    if (name) JS_Get(object, &value, name);
    else JS_GetById(object, slot, &value);
    RValue_Release(out);
    *out = value;
}

void PutProperty(ZuObjectBase* object, int32_t slot, const char* name, const RValue* value)
{
    if (name) JS_Put(object, value, name, false);
    else JS_PutById(object, slot, value);
}

bool DeleteProperty(ZuObjectBase* object, int32_t slot, const char* name)
{
    // The first delete hook on the chain, else the standard one.
    ZuObjectBase::DeleteHook hook = nullptr;
    int depth = 0;
    // The nearest hook wins, the object's own before its prototype's. The depth limit ends the
    // walk on a prototype chain that loops.
    for (ZuObjectBase* o = object; o && !hook && depth < 10000; o = o->m_prototype, ++depth) hook = o->m_delete;
    RValue done;
    RValue_SetUndefined(&done);
    (hook ? hook : &JS_DeleteProperty)(object, &done, name ? name : JS_NameOfId(slot), false);
    // A hook that answers with something other than a boolean counts as not deleted.
    return RValue_Kind(&done) == VALUE_BOOL && done.val != 0.0;
}

void MakeArguments(RValue* out, ZuObjectBase* callee, int32_t argc, const RValue* args)
{
    JS_CreateArgumentsObject(out, callee, argc, args, false);
}

int ToObject(RValue* out, const RValue* value)
{
    return F_JS_ToObject(out, value);
}

// The answer says whether a callable dispose was found, not how the call went; its return value is
// dropped.
bool CallDispose(ZuObjectBase* object)
{
    RValue method;
    JS_SetUnset(&method);
    JS_GetProperty(object, &method, "dispose");
    const bool callable = JS_IsCallable(&method);
    if (callable) {
        RValue discarded;
        RValue_SetUndefined(&discarded);
        JS_Call(object, &discarded, method.pObj, 0, nullptr);
        RValue_Release(&discarded);
    }
    RValue_Release(&method);
    return callable;
}

// The entries are matched by position, so their order must follow the fields of CodeObjectHooks.
// The table is static, so the address handed out stays valid.
constexpr CodeObjectHooks kHooks{&IsFunction,  &TextVisitWord,  &CallToString,  &ToPrimitiveNumber, &ThrowError,
                                 &GetProperty, &PutProperty,    &DeleteProperty, &MakeArguments,   &ToObject,
                                 &JS_Call,     &CallDispose,    &JS_DefaultGetOwnProperty};

} // namespace

// Without a global object nothing is reset or installed.
void JS_InitEnvironment()
{
    ZuObjectBase* global = GlobalScriptObject();
    if (!global) return;
    JS_Proto() = {};
    JS_ForgetInternalNames();
    JS_ResetExceptions();
    RValue_SetReal(&JS_NaNValue(), JS_NaN());
    // Each step finishes before the next: the functions of the first take
    // Function.prototype as their prototype, Object's step gives the objects
    // made before it theirs, and the global object's names take their
    // variable ids (the order a debugger lists them in) in this order.
    JS_InitFunction(global);
    JS_InitGlobals(global);
    JS_InitObject(global);
    JS_InitArray(global);
    JS_InitString(global);
    JS_InitMath(global);
    JS_InitBoolean(global);
    JS_InitError(global);
    JS_InitNumber(global);
    JS_InitDate(global);
    JS_InitRegExp(global);
    JS_InitJSON(global);
    Code_SetObjectHooks(&kHooks);
}

void JS_FreeEnvironment()
{
    // The table goes first, so the object model is not entered through it while the prototypes and
    // names below are being forgotten.
    Code_SetObjectHooks(nullptr);
    JS_Proto() = {};
    JS_ForgetBrObject();
    JS_ForgetInternalNames();
    JS_ResetExceptions();
    RValue_SetReal(&JS_NaNValue(), 0.0);
}
