// The object environment of games that switch the object model on: the
// standard objects (Object, Function, Array, Boolean, the Error family, Date,
// JSON), the global object's own properties and the "br" object through
// which scripts reach the runner's builtins.
#pragma once

#include "Javascript/JS_Object.h"

// Builds the environment on the global object and installs the object
// model's entries of the value layer and the VM. Once per game start.
void JS_InitEnvironment();
// Forgets the environment at the end of a game (the objects themselves go
// with the collector's end-of-game clean-up).
void JS_FreeEnvironment();
// The "br" object (null without an environment).
ZuObjectBase* JS_BrObject();

void JS_ForgetBrObject();
// Throws ReferenceError "unimplemented function".
JS_NATIVE(JS_UnimplementedFunction);

// The steps of the build, in order.
void JS_InitFunction(ZuObjectBase* global);
void JS_InitGlobals(ZuObjectBase* global);
void JS_InitObject(ZuObjectBase* global);
void JS_InitBoolean(ZuObjectBase* global);
void JS_InitError(ZuObjectBase* global);
void JS_InitDate(ZuObjectBase* global);
void JS_InitJSON(ZuObjectBase* global);
