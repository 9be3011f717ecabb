// The VM under a debugger: while g_VMDebugging is set, runs that begin go
// through a checking loop that runs every instruction through its plain
// handler (no fused runs, so each instruction is seen) and calls the hook
// before each one with the offset it stands at. The hook may wait (a
// breakpoint or a finished step); the instruction then runs as it would.
#pragma once
#include <cstdint>

struct VMFrame;

using VMDebugHook = void (*)(VMFrame* frame, int32_t pc);
extern bool g_VMDebugging;
extern VMDebugHook g_VMDebugHook;
