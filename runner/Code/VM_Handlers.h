// The VM's instruction handlers, each (word, stack pointer, operand or
// null, frame) returning the new stack pointer, and the 32-entry opcode
// table they are installed in.
#pragma once
#include <cstdint>

#include "Code/VMBuffer.h"

#define VM_HANDLER(name) uint8_t* name(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame)

// Loop and stack (VM_Exec.cpp).
VM_HANDLER(DoPushBuiltin);
VM_HANDLER(PushImmediate);
VM_HANDLER(DoDup);
VM_HANDLER(Branch);
VM_HANDLER(BranchTrue);
VM_HANDLER(BranchFalse);
VM_HANDLER(VM_Exit);
VM_HANDLER(DoPopNull);
// An instruction that does not fit in the code.
VM_HANDLER(VM_Malformed);

// Variable access (VM_Variables.cpp).
VM_HANDLER(Push);
VM_HANDLER(PushLocal);
VM_HANDLER(PushGlobal);
VM_HANDLER(Pop);
VM_HANDLER(VM_LocalStoreFast);
VM_HANDLER(VM_LocalPushFast);
VM_HANDLER(VM_ArgumentPushFast);
VM_HANDLER(VM_GlobalPushFast);
// The same three where a return comes straight after the push
// (VM_ChoosePushesIntoReturns): the return runs from the push's step.
VM_HANDLER(VM_LocalPushIntoReturn);
VM_HANDLER(VM_ArgumentPushIntoReturn);
VM_HANDLER(VM_GlobalPushIntoReturn);
// The same three where a call comes straight after the push
// (VM_ChoosePushesIntoCalls): the call runs from the push's step.
VM_HANDLER(VM_LocalPushIntoCall);
VM_HANDLER(VM_ArgumentPushIntoCall);
VM_HANDLER(VM_GlobalPushIntoCall);
VM_HANDLER(VM_IndexedPushFast);
VM_HANDLER(VM_IndexedStoreFast);
VM_HANDLER(VM_GlobalStoreFast);
// mod of a real value by an integer or a real value (VM_OpsArithmetic.cpp).
VM_HANDLER(VM_ModRealByInt);
VM_HANDLER(VM_ModRealValues);
// Compares of a real value with an integer or a real value (VM_OpsCompare.cpp).
VM_HANDLER(VM_CompareRealWithInt);
VM_HANDLER(VM_CompareRealValues);
// Self's variables and another instance's through an id on the stack.
VM_HANDLER(VM_SelfPushFast);
VM_HANDLER(VM_IdPushFast);
VM_HANDLER(VM_SelfStoreFast);
// The same store of a real a step computed, not taken from the stack.
uint8_t* VM_SelfStoreRealFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame, double value);

// Calls and environments (VM_Calls.cpp).
VM_HANDLER(DoCall);
// A call of a script by id: the plain form reads the id in the code; the
// decoded forms find it, and the script's view, at their call site
// (VMCallSite).
VM_HANDLER(VM_CallScriptInCode);
VM_HANDLER(VM_CallScriptById);
// A call whose arguments the load-time check proved to be values lying in
// the caller's stack.
VM_HANDLER(VM_CallScriptByIdProven);
VM_HANDLER(VM_CallBuiltin);
VM_HANDLER(VM_Return);
// A ret.v whose result the load-time check proved to be a value.
VM_HANDLER(VM_ReturnProven);
VM_HANDLER(PushEnv);
VM_HANDLER(PopEnv);

// Arithmetic (VM_OpsArithmetic.cpp).
VM_HANDLER(DoAdd);
VM_HANDLER(DoSub);
VM_HANDLER(DoMul);
VM_HANDLER(DoDiv);
VM_HANDLER(DoRem);
VM_HANDLER(DoMod);
VM_HANDLER(DoNeg);
// add.v.v and sub.v.v in the plain mode (chosen at load): two reals are
// added as they lie; anything else goes to DoAdd / DoSub.
VM_HANDLER(VM_AddRealValues);
VM_HANDLER(VM_SubRealValues);
// The same where the load-time check proved both operands to be values
// lying in the running code's stack: their tags and the floor are not
// looked at again.
VM_HANDLER(VM_AddProvenValues);
VM_HANDLER(VM_SubProvenValues);
// add.i.v, sub.i.v and mul.i.v in the plain mode (chosen at load): an
// integer on a real; anything else goes to DoAdd / DoSub / DoMul.
VM_HANDLER(VM_AddIntToReal);
VM_HANDLER(VM_SubIntFromReal);
VM_HANDLER(VM_MulRealByInt);
VM_HANDLER(VM_MulRealValues);

// Bitwise, logical and conversion (VM_OpsBitwise.cpp, VM_OpsConvert.cpp).
VM_HANDLER(DoAnd);
VM_HANDLER(DoOr);
VM_HANDLER(DoXor);
VM_HANDLER(DoShl);
VM_HANDLER(DoShr);
VM_HANDLER(DoNot);
VM_HANDLER(DoConv);
VM_HANDLER(VM_ConvIntToValue);
VM_HANDLER(VM_ConvRealToValue);
VM_HANDLER(VM_ConvRealValueToInt);
VM_HANDLER(VM_ConvRealValueToBool);

// Comparison (VM_OpsCompare.cpp).
VM_HANDLER(DoSet);

// Fused instruction shapes chosen at load (VM_Fused.cpp): runs the fused
// forms from the current instruction on, and falls back to the plain
// handler of the first instruction whose operands are not of the fast kind.
VM_HANDLER(VM_FusedRun);

extern const VMHandler g_VMOpcodeTable[32];
