// Objects of the object model: the runtime-wide prototypes, plain objects,
// accessor pairs and the two internal slots that constructors, arrays and
// arguments objects use. Every object made here is registered with the
// collector (Code/GC.h) and reachable only through the values that hold it.
#pragma once
#include <cstdint>
#include <vector>

#include "Code/RValue.h"
#include "Code/ZuObjectBase.h"

class CInstance;

// A native method: the builtin handler's signature (result, self, other,
// argument count, arguments); self is the this object.
#define JS_NATIVE(name)                                                                          \
    void name([[maybe_unused]] RValue* result, [[maybe_unused]] CInstance* self,                 \
              [[maybe_unused]] CInstance* other, [[maybe_unused]] int32_t argc,                  \
              [[maybe_unused]] RValue* args)

// The this object of a native.
inline ZuObjectBase* JS_This(CInstance* self)
{
    return reinterpret_cast<ZuObjectBase*>(self);
}

// The prototypes of the standard objects (null until the environment is
// built and after the game ends).
struct JSPrototypes {
    ZuObjectBase* object;
    ZuObjectBase* function;
    ZuObjectBase* array;
    ZuObjectBase* boolean;
    ZuObjectBase* date;
    ZuObjectBase* number;
    ZuObjectBase* string;
    ZuObjectBase* regexp;
    ZuObjectBase* error[7];  // Error, EvalError, RangeError, ReferenceError, SyntaxError, TypeError, URIError
};

// The object environment's own state: the standard prototypes, the "br"
// object, the variable ids of the internal slots, Math.random's state and
// whether a thrown exception waits for its catch or finally.
struct JS_State {
    JSPrototypes proto{};
    ZuObjectBase* br = nullptr;
    // What the "br" object's functions are made from when first looked at:
    // the builtins registered when the environment was built, and for each
    // the slot count its function would have had then (the names known).
    int32_t brBuiltins = 0;
    std::vector<int32_t> brSlotCounts;
    int32_t internalIds[2] = {-1, -1};
    // The generator behind Math.random: seeded when the environment is
    // built (each game start and restart).
    uint32_t randomState = 2101988u;
    // Whether the value last thrown (VM_Exception()) is still in flight
    // (cleared when a catch block finishes).
    bool exceptionInFlight = false;
};
JS_State& JS_GetState();
// The prototypes of the standard objects.
JSPrototypes& JS_Proto();

enum JSErrorType : int32_t {
    JS_ERROR = 0,
    JS_EVAL_ERROR,
    JS_RANGE_ERROR,
    JS_REFERENCE_ERROR,
    JS_SYNTAX_ERROR,
    JS_TYPE_ERROR,
    JS_URI_ERROR,
};

// Gives the object the three standard hooks.
void JS_SetDefaultHooks(ZuObjectBase* object);
// A new plain object (class "Object", prototype Object.prototype, extensible,
// standard hooks) as out's value; out's old contents are not released.
ZuObjectBase* JS_NewPlainObject(RValue* out);
// A new accessor pair (class kind 2) holding getter and setter (function
// objects or null).
ZuObjectBase* JS_NewAccessorPair(ZuObjectBase* getter, ZuObjectBase* setter);
// Whether the value is an object value of an accessor pair.
bool JS_IsAccessorPair(const RValue* value);
// The getter (0) or setter (1) of an accessor pair value: a function object
// or null.
ZuObjectBase* JS_AccessorFunction(const RValue* pair, int which);

// Internal slot 0 (a constructor's prototype object; the object whose
// "constructor" is the object it belongs to), the property scripts name
// "prototype", and slot 1 (the element store of arrays and arguments
// objects), kept under a name scripts cannot write.
RValue* JS_InternalSlot(ZuObjectBase* object, int which);
// Stores an object value with flags in internal slot which.
void JS_SetInternalSlot(ZuObjectBase* object, int which, ZuObjectBase* value, uint32_t flags);
// The object held in internal slot which, or null.
ZuObjectBase* JS_InternalObject(ZuObjectBase* object, int which);
// Forgets the cached ids of the internal names (the name tables of a new game
// start empty).
void JS_ForgetInternalNames();

// Sets value to an object value (flags 0).
inline void JS_SetObjectValue(RValue* value, ZuObjectBase* object)
{
    value->pObj = object;
    value->flags = 0;
    value->kind = VALUE_OBJECT;
}
inline void JS_SetUnset(RValue* value)
{
    value->v64 = 0;
    value->flags = 0;
    value->kind = VALUE_UNSET;
}
inline void JS_SetBool(RValue* value, bool b)
{
    value->val = b ? 1.0 : 0.0;
    value->flags = 0;
    value->kind = VALUE_BOOL;
}
// Releases what out holds, then copies source (with its references).
void JS_Assign(RValue* out, const RValue* source);
