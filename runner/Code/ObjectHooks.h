// The value layer's view of script objects. Objects belong to the object
// model, which registers these entries when it starts; until then object
// values print nothing, are never function objects and do not convert to
// primitives.
#pragma once
#include <cstdint>

#include "Code/Code_State.h"
#include "Code/RValue.h"

struct CodeObjectHooks {
    // True for a function object (class kind 3).
    bool (*isFunction)(const ZuObjectBase* object);
    // The object's text-visit word (stamp of the last text conversion).
    int32_t* (*textVisitWord)(ZuObjectBase* object);
    // Reads the "toString" property and, when callable, calls it with the
    // object as this and no arguments; result (initially unset) receives the
    // call's result and is left unset otherwise.
    void (*callToString)(RValue* result, ZuObjectBase* object);
    // ToPrimitive with the number hint: 0 done, 1 failed, 2 exception.
    int (*toPrimitiveNumber)(RValue* out, const RValue* value);
    // Throws an error object of the object model: kind 0 TypeError, 1
    // ReferenceError. Null: the VM reports the message as a runtime error.
    void (*throwError)(int kind, const char* message);
    // [[Get]] and [[Put]] of the VM's property access (scopes -9 and -10):
    // the property named by a variable slot (name null) or by a text. Null:
    // the VM reads and writes the object's slots as they lie.
    void (*getProperty)(ZuObjectBase* object, int32_t slot, const char* name, RValue* out);
    void (*putProperty)(ZuObjectBase* object, int32_t slot, const char* name, const RValue* value);
    // [[Delete]] of the VM's delete (scopes -9 and -10): whether the property
    // is gone. Null: the VM makes the slot undefined.
    bool (*deleteProperty)(ZuObjectBase* object, int32_t slot, const char* name);
    // The arguments object of a call of a function object whose code uses
    // "arguments" (out receives an object value).
    void (*makeArguments)(RValue* out, ZuObjectBase* callee, int32_t argc, const RValue* args);
    // ToObject of a string, number or bool (its wrapper object into out,
    // which is released first): 0 done, 1 no object for that kind. Null:
    // no value converts.
    int (*toObject)(RValue* out, const RValue* value);
    // Calls a function object with this (its bound this and bound arguments
    // taking their places): 0 done, 2 exception in flight.
    int (*call)(ZuObjectBase* thisObject, RValue* out, ZuObjectBase* function, int32_t argc, RValue* args);
    // Calls the object's "dispose" method (found through its prototypes)
    // with the object as this, when it has a callable one; true when it did.
    bool (*callDispose)(ZuObjectBase* object);
    // The own-property hook of ordinary objects (their [[GetOwnProperty]]):
    // an own data property of an object with this hook and no slot array is
    // its slot map's node, and the VM may read and write it there. Null:
    // every property access goes through [[Get]] and [[Put]].
    void (*plainGetOwnProperty)(ZuObjectBase* object, RValue* out, const char* name);
};

// Installs the object model's entries (null restores the defaults).
void Code_SetObjectHooks(const CodeObjectHooks* hooks);
const CodeObjectHooks& Code_GetObjectHooks();
// The installed hooks' plainGetOwnProperty (g_Code.plainGetOwnProperty) is
// read in line where every property access looks at it; never null (without
// one, a hook no object has).
