// The commands debug_event runs: a memory dump, and the VM's switches
// (instruction trace, bad references, the multithreaded collector).
#pragma once

// Compares the command with each command's prefix, in a fixed order; the
// first match acts, anything else does nothing.
void VM_DebugEvent(const char* command);
