// Builtins that reach the locals of the code calling them: a function made
// by such a call keeps those locals as its scope. The family that registers
// one declares its handler here, so the VM knows which calls a callee's
// locals object must exist for (see VM_LocalsReach.h).
#pragma once
#include <cstdint>

#include "Code/Builtin_Table.h"

// Declares (or, with false, takes back) that the handler reads its
// caller's locals. Counts as a change of the builtin table.
void Builtin_SetReadsCallerLocals(BuiltinHandler handler, bool reads);
// Whether a call of the id may reach its caller's locals: a row whose
// handler is declared, and script_execute (whatever it runs). Unknown ids
// do not.
bool Builtin_ReadsCallerLocals(int32_t id);
