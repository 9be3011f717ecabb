// Script globals and instance variables reached by name: a built-in variable
// through its row, any other name through the object's variable slots.
// Globals are read and written on the global script object; instance
// built-ins are not globals.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

class CInstance;

// Whether the global of that name is there (a global built-in, or a script
// name whose value is set).
bool VariableScript_GlobalExists(const char* name);
// The global's value into result, undefined when there is none.
void VariableScript_GlobalGet(const char* name, RValue* result);
// Sets the global, adding the name when it is new; nothing to a built-in
// that belongs to instances. Needs the global script object.
void VariableScript_GlobalSet(const char* name, const RValue* value);
// Whether any live instance of the target (-1 self, -2 other, an object or
// an id) has the variable: a built-in name, or a name whose value is set.
bool VariableScript_InstanceExists(CInstance* self, CInstance* other, int32_t target, const char* name);
// The instance's variable into result: undefined without an instance, or for
// a name that is neither a built-in nor set.
void VariableScript_InstanceGet(CInstance* instance, const char* name, RValue* result);
// Sets the instance's variable, adding the name when it is new.
void VariableScript_InstanceSet(CInstance* instance, const char* name, const RValue* value);
// An array of the names in the instance's named-property map (empty without
// an instance): variables kept in a slot block have no names of their own.
void VariableScript_InstanceNames(CInstance* instance, RValue* result);
