// Call and return shapes chosen at load: an instruction that makes the
// value a `ret.v` right after it returns does both when the return is a
// common one, and the pushes of a call's arguments make the call too.
#pragma once
#include <cstdint>

struct VMBuffer;
struct VMFrame;

// push.v of an argument, then ret.v.
uint8_t* VM_ReturnArgument(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
// add.v.v, then ret.v.
uint8_t* VM_ReturnSum(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
// The same where the load-time check proved the two entries to be values.
uint8_t* VM_ReturnProvenSum(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
// sub.v.v, then ret.v, checked and proved.
uint8_t* VM_ReturnDifference(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* VM_ReturnProvenDifference(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
// A fused run of push.v of two arguments and add.v.v, then ret.v (its
// operand is the run).
uint8_t* VM_ReturnArgumentSum(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);

// Gives push.v of an argument and add.v.v or sub.v.v of two values followed by
// ret.v (handlers already chosen), and fused runs summing two arguments
// followed by ret.v, the handlers that return as well.
void VM_ChooseReturnShapes(VMBuffer* buffer);

// A fast push of a local, an argument or a global whose next instruction
// (straight after it) returns, in any of the return's forms: the push runs
// the return too. Chosen last, over the pushes no other shape took.
void VM_ChoosePushesIntoReturns(VMBuffer* buffer);
// The same for a push whose next instruction is a call (of a script by id,
// a method of a local, a builtin, or a pair of locals pushed into a call):
// the push runs the call's step too, which saves the loop's turn between
// an argument and its call. Chosen last, with the above.
void VM_ChoosePushesIntoCalls(VMBuffer* buffer);

// push.v of two locals, then a script call of those two (handlers already chosen): the
// first push does all three while the locals hold reals.
uint8_t* VM_PushLocalsAndCall(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
// call.v (a function value's call) without going through the call
// instruction's check of its type.
uint8_t* VM_CallValue(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
// The push of a local's object as this, the local's push again with the
// read of a method, and call.v (`o.f(args)`, chosen by
// VM_ChooseMethodCalls): a method that a function value's common call takes
// is called in one step, the callee and this never pushed (the callee's
// stack begins at its arguments, as it would once the two entries had
// fallen under it). Anything else runs the three one by one.
uint8_t* VM_CallMethodOfLocal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
// popz.v of a call's result (a statement's call): a real result is dropped
// as it lies; anything else goes the way of any popz.
uint8_t* VM_DropCallResult(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
// A fused run of an argument plus or minus a constant, then a script call
// by id of one argument: the run's result is pushed and the call made in
// one step (its operand is the run).
uint8_t* VM_StepAndCall(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
// Chooses the four above.
void VM_ChooseCallShapes(VMBuffer* buffer);

// After a step that ran a script call's last instruction (the frame's
// offsets past the end of its code): the call's run off the end, as the loop
// would make it next, when the loop would find the room it keeps (and the
// frame not stopped, no throw pending), the code holds nothing after its
// last instruction and handlers have not nested too deep on the machine's
// stack; else back to the loop, which makes it or reports what is wrong.
uint8_t* VM_ReturnAtEnd(uint8_t* sp, VMFrame* frame);
