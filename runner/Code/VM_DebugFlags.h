// Switches of the bytecode VM that debug_event changes at run time.
#pragma once

struct VMDebugFlags {
    bool instructionTrace = false;
    bool badRefsCrash = true;      // false: bad references read as undefined
    bool multithreadedGC = false;
};

void VM_SetInstructionTrace(bool on);
void VM_SetBadRefsCrash(bool crash);
void VM_SetMultithreadedGC(bool on);
