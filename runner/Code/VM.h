// The bytecode virtual machine: running a code entry's bytecode for a
// self/other pair.
#pragma once
#include <cstdint>

#include "Code/Code_State.h"
#include "Code/RValue.h"

class CCode;
class CInstance;
class CScript;
class ZuObjectBase;
struct VMFrame;

// Runs the code's bytecode. locals: the locals object to use (null: a new
// one for this run); arguments: argc values copied onto the stack. The
// result (when given) receives the value left on top of the stack. False
// when the run raised an error.
bool VM_RunCode(CCode* code, CInstance* self, CInstance* other, RValue* result, ZuObjectBase* locals,
                int32_t argc, RValue* arguments, ZuObjectBase* context);

// Script calls inside a frame (the stack pointer addresses the call's
// arguments): switches the frame to the script's code and returns the
// callee's stack pointer.
uint8_t* VM_CallScript(CScript* script, int32_t argc, uint8_t* sp, VMFrame* frame, ZuObjectBase* locals,
                       ZuObjectBase* context);
// Leaves the innermost call: returns the caller's stack pointer with the
// call's arguments removed.
uint8_t* VM_ReturnFromCall(uint8_t* sp, VMFrame* frame);
// A script call's code ran off its end: the call returns a real 0.
uint8_t* VM_ReturnOffEnd(uint8_t* sp, VMFrame* frame);

// Extension functions (id - 500000): installed by the extension module;
// null makes calls give undefined.
inline void VM_SetExtensionCall(VMExtensionCall call)
{
    g_Code.extensionCall = call;
}

// Limit of a string built by repetition, in bytes.
inline void VM_SetStringRepeatLimit(int64_t limit)
{
    g_Code.stringRepeatLimit = limit;
}

// Shutdown hook.
void VM_End();
