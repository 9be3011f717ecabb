// Exceptions of the object model: the value in flight, throwing it to the
// innermost handler of the running bytecode (Code/VM_Try.h), the error
// objects of the Error family and the throwers the runtime raises its own
// errors with. With no handler anywhere, a throw becomes the runtime error
// "Unable to find a handler for exception ...".
#pragma once
#include <cstdint>

#include "Code/RValue.h"
#include "Code/ZuObjectBase.h"
#include "Javascript/JS_Object.h"

// Whether the value last thrown (VM_Exception()) is still in flight (cleared
// when a catch block finishes).
extern bool g_JSExceptionInFlight;

// Throws a copy of value.
void JS_Throw(const RValue* value);
// Searches for a handler for the value in flight (see above).
void JS_DispatchException();
// The end of a catch block: the exception is handled.
void JS_FinishCatch();
// The end of a finally block: a exception still in flight is thrown on;
// result receives it.
void JS_FinishFinally(RValue* result);
// Whether a throw is on its way to a handler.
bool JS_ExceptionPending();
// Forgets the exception (end of a game).
void JS_ResetExceptions();

// A new error object of type (an error object's prototype is the type's):
// "message" the text of argument 0 ("" without), "name", "callstack".
void JS_CreateErrorObject(JSErrorType type, RValue* out, int32_t argc, RValue* args);
const char* JS_ErrorTypeName(JSErrorType type);

void JS_ThrowTypeError(const char* message);
void JS_ThrowSyntaxError(const char* message);
void JS_ThrowRangeError(const char* message);
void JS_ThrowReferenceError(const char* message);
