/*
 * Creates error objects, throws values and follows a throw until a handler takes it or it ends as
 * a runtime error. The thrower functions build an error and pass it to JS_Throw, which stores the
 * value in VM_Exception() and dispatches it. Two states are kept apart: unwinding, while a throw
 * is on its way to a handler, and in flight, which lasts until a catch block finishes. That second
 * flag tells the end of a finally block whether to throw on.
 */
#include "Javascript/JS_Exception.h"

#include <string>

#include "Code/ContextStack.h"
#include "Code/VM_Try.h"
#include "Code/ValueText.h"
#include "Debug/Error_Runtime.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Property.h"
#include "Platform/MemoryManager.h"

namespace {

// Indexed by JSErrorType; the order must follow the enum.
const char* const kErrorNames[7] = {"Error",          "EvalError",   "RangeError", "ReferenceError",
                                    "SyntaxError",    "TypeError",   "URIError"};

void ThrowError(JSErrorType type, const char* message)
{
    RValue text, error;
    RValue_SetUndefined(&text);
    RValue_InitString(&text, message);
    RValue_SetUndefined(&error);
    JS_CreateErrorObject(type, &error, 1, &text);
    JS_Throw(&error);
    // JS_Throw has stored its own copy by now, so both locals can go.
    RValue_Release(&text);
    RValue_Release(&error);
}

// The text of a value as messages show it (a string value's own text).
std::string TextOf(const RValue* value)
{
    // The append call allocates the buffer and start receives it; it must go back through
    // MemoryManager_Free. A null start reads as an empty text.
    int32_t capacity = 0;
    char* start = nullptr;
    char* cursor = nullptr;
    RValue_AppendText(&cursor, &start, &capacity, value);
    std::string s = start ? start : "";
    if (start) MemoryManager_Free(start);
    return s;
}

} // namespace

const char* JS_ErrorTypeName(JSErrorType type)
{
    return kErrorNames[type];
}

void JS_CreateErrorObject(JSErrorType type, RValue* out, int32_t argc, RValue* args)
{
    RValue made;
    ZuObjectBase* error = JS_NewPlainObject(&made);
    ContextStack_Push(error);
    ContextStack_ScopeEnd pop;
    error->m_className = "Error";
    // Before JS_InitError has run there is no prototype for the type, and the error keeps that of
    // a plain object.
    if (JS_Proto().error[type]) error->m_prototype = JS_Proto().error[type];
    const std::string message = argc > 0 ? TextOf(&args[0]) : std::string();
    error->SetNamedString("message", message.c_str(), 0);
    error->SetNamedString("name", kErrorNames[type], 0);
    error->SetNamedString("callstack", "", 0);
    RValue constructorHolder;
    ZuObjectBase* holder = JS_NewPlainObject(&constructorHolder);
    // The error and this holder point at each other, through internal slot 0 and "constructor",
    // the same pairing a constructor has with its prototype.
    holder->SetNamedObject("constructor", error, 6);
    JS_SetInternalSlot(error, 0, holder, 6);
    // out is replaced last, so its old value stays intact while the message is read from args.
    RValue_Release(out);
    *out = made;
}

void JS_Throw(const RValue* value)
{
    // The value and the flag must be in place before the dispatch, which works from
    // VM_Exception().
    JS_Assign(VM_Exception(), value);
    JS_GetState().exceptionInFlight = true;
    JS_DispatchException();
}

void JS_DispatchException()
{
    if (VM_BeginUnwind()) return;
    // No handler was found. Unwinding ends here, before the conversion to text below, which can
    // call a script's toString.
    VM_SetUnwinding(false);
    RValue text;
    RValue_SetUndefined(&text);
    RValue exception;
    // Works on a copy, because a throw during the conversion would overwrite VM_Exception().
    RValue_Copy(&exception, VM_Exception());
    if (JS_ToString(&text, &exception) == 0 && RValue_Kind(&text) == VALUE_STRING) {
        // Stays for a value without a "callstack" property, such as a thrown number. Objects from
        // JS_CreateErrorObject have an empty one, so their second line is blank.
        std::string callstack = "NO CALLSTACK";
        if (RValue_Kind(&exception) == VALUE_OBJECT && exception.pObj) {
            RValue stack;
            JS_GetProperty(exception.pObj, &stack, "callstack");
            if (RValue_Kind(&stack) != VALUE_UNSET) callstack = TextOf(&stack);
            RValue_Release(&stack);
        }
        const char* t = RValue_GetText(&text);
        Error_Runtime("Unable to find a handler for exception %s\n%s\n", t ? t : "", callstack.c_str());
    }
    RValue_Release(&text);
    RValue_Release(&exception);
}

void JS_FinishCatch()
{
    // Clears the flag alone; VM_Exception() keeps the last value.
    JS_GetState().exceptionInFlight = false;
}

void JS_FinishFinally(RValue* result)
{
    // With nothing in flight the finally block ends normally and result is left as it was.
    if (!JS_GetState().exceptionInFlight) return;
    JS_DispatchException();
    JS_Assign(result, VM_Exception());
}

bool JS_ExceptionPending()
{
    return VM_Unwinding();
}

void JS_ResetExceptions()
{
    VM_ResetExceptionState();
    JS_GetState().exceptionInFlight = false;
}

void JS_ThrowTypeError(const char* message)
{
    ThrowError(JS_TYPE_ERROR, message);
}

void JS_ThrowSyntaxError(const char* message)
{
    ThrowError(JS_SYNTAX_ERROR, message);
}

void JS_ThrowRangeError(const char* message)
{
    ThrowError(JS_RANGE_ERROR, message);
}

void JS_ThrowReferenceError(const char* message)
{
    ThrowError(JS_REFERENCE_ERROR, message);
}
