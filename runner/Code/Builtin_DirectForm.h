// Builtins whose whole effect is a value the VM can make itself: self or
// other as an object value, or the global object. The family that
// registers such a builtin declares its handler here; a call of it without
// arguments then pushes the value in place of the call (the call is made as
// before while the handler registered under the id is another one, or while
// a frame is profiled, which times each builtin call).
#pragma once
#include <cstdint>

#include "Code/Builtin_Table.h"
#include "Code/Code_State.h"

enum class BuiltinDirectForm : uint8_t {
    None = 0,
    SelfObject,    // self as an object value (flags 0)
    OtherObject,   // other as an object value (flags 0)
    GlobalObject,  // the global object as an object value (flags 0)
};

// Declares what a handler's call gives (None takes the declaration back).
void Builtin_SetDirectForm(BuiltinHandler handler, BuiltinDirectForm form);
// The declared form of the handler registered under a builtin id; None for
// other ids and undeclared handlers.
BuiltinDirectForm Builtin_DirectFormOfId(int32_t id);

// The builtin table's version (g_Code.builtinTableVersion) counts every
// change of the builtin table (rows registered, replaced or freed) and of the
// declarations: a choice made from the table holds while the count is the
// one it was made at.
