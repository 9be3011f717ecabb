// Return shapes chosen at load: an instruction that makes the value a
// `ret.v` right after it returns does both when the return is a common one.
#pragma once
#include <cstdint>

struct VMBuffer;
struct VMFrame;

// push.v of an argument, then ret.v.
uint8_t* VM_ReturnArgument(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
// add.v.v, then ret.v.
uint8_t* VM_ReturnSum(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);

// Gives push.v of an argument and add.v.v of two values followed by
// ret.v (handlers already chosen) the handlers that return as well.
void VM_ChooseReturnShapes(VMBuffer* buffer);
