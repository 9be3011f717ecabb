// Counting the branches the VM runs: the message pump every 4,096 branches
// (long loops keep the window responsive) and the branch budget of
// harnesses. Inline: every branch, plain or fused, passes here.
#pragma once
#include <cstdint>

#include "Code/VM_Format.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Stack.h"
#include "Platform/MessagePump.h"

// False when the budget is used up (the frame has been stopped with its
// fault).
inline bool VM_CountBranch(VMFrame* frame)
{
    if ((++g_VMRun.branchCount & 4095u) == 0) MessagePump_Process();
    if (g_VMRun.branchBudget > 0 && --g_VMRun.branchBudget == 0) {
        VM_Fault(frame, "VM branch budget used up");
        return false;
    }
    return true;
}

// A taken branch of the instruction at the frame's instruction offset by
// word's branch offset: the frame's pc and cursor moved to its target, or
// the frame stopped when the target is not an instruction of the code.
[[gnu::always_inline]] inline uint8_t* VM_BranchTo(uint32_t word, uint8_t* sp, VMFrame* frame)
{
    const int64_t target = int64_t(frame->instructionOffset) + 4 * int64_t(VM_BranchWords(word));
    if (target < 0 || target > frame->codeLength || !VM_IsInstructionStart(frame, target)) {
        VM_Fault(frame, "Branch target lies outside the code");
        return sp;
    }
    frame->pc = int32_t(target);
    frame->cursor = frame->index[target / 4];
    return sp;
}
