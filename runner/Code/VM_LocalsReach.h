// Whether bytecode can reach the locals object of the call running it.
// A call of code that cannot runs without one (the object is neither made
// nor given back), unless a debugger is attached, which shows every
// frame's locals.
#pragma once
#include <cstdint>

// Looks at every instruction of the code (not only those a path from a
// start reaches: a throw's handler may land anywhere). The code reaches its
// locals when an instruction
//  - reads, writes or deletes a local (push.l, scope -7, the local-or-self
//    scope -8, the scope chain -12, or an enclosing call's argument, which
//    is found through the chain);
//  - takes its scope from the stack (it may name any of those);
//  - calls a builtin that reads its caller's locals (one that makes a
//    function keeping them as its scope; see Builtin_CallerLocals.h).
// A truncated instruction at the end is not run, so it is not looked at.
bool VM_CodeReachesLocals(const uint8_t* code, int32_t length);
