/*
 * Maps a debug_event text to one action through a chain of prefix tests: a memory dump, or a
 * setter that changes a switch in g_VMDebug.
 */
#include "Code/VM_DebugEvent.h"

#include <cstddef>
#include <cstring>

#include "Code/VM_DebugFlags.h"
#include "Platform/MemoryManager.h"

namespace {

// Case counts, and a text shorter than n fails at its terminator. Neither pointer may be null.
bool StartsWith(const char* text, const char* command, size_t n)
{
    return std::strncmp(text, command, n) == 0;
}

} // namespace

// "DumpMe" is enough for the dump, while "VMTraceOn" needs its ninth letter to differ from
// "VMTraceOff".
void VM_DebugEvent(const char* text)
{
    // Compared by these prefix lengths, in this order; the first match acts.
    if (StartsWith(text, "DumpMemory", 6))
        MemoryManager_DumpTotal();
    else if (StartsWith(text, "VMTraceOn", 9))
        VM_SetInstructionTrace(true);
    else if (StartsWith(text, "VMTraceOff", 10))
        VM_SetInstructionTrace(false);
    else if (StartsWith(text, "VMBadRefsIgnore", 15))
        VM_SetBadRefsCrash(false);
    else if (StartsWith(text, "VMBadRefsCrash", 14))
        VM_SetBadRefsCrash(true);
    else if (StartsWith(text, "MultithreadGCOn", 15))
        VM_SetMultithreadedGC(true);
    else if (StartsWith(text, "MultithreadGCOff", 15))
        VM_SetMultithreadedGC(false);
}
