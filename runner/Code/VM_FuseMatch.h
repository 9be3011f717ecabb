// Finding the fused runs (see VM_Fused.h) in a piece of bytecode: which
// instructions from a given one form a run, with its shape and operands.
#pragma once
#include <cstdint>

#include "Code/VM_Fused.h"

// Whether a run starts at instruction n (starts: the offset of every
// instruction); fills the run's shape, operands, operation and the offsets
// and instruction numbers it spans and leads to.
bool VM_FuseMatch(const VMBuffer* buffer, const int32_t* starts, int32_t n, VMFusedOp* op);
