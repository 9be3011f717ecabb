// Counting the branches the VM runs: the message pump every 4,096 branches
// (long loops keep the window responsive) and the branch budget of
// harnesses. Inline: every branch, plain or fused, passes here.
#pragma once
#include <cstdint>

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
