// The debug module's state: the three consoles every message goes through
// and the head of the call trace. The module owns it; others reach it
// through the inline accessors of Debug/Console.h and Debug/Trace.h (every
// builtin call pushes a trace frame).
#pragma once

class tagIConsole;
struct TraceFrame;

struct Debug_State {
    tagIConsole* debugConsole;
    tagIConsole* outputConsole;
    tagIConsole* quietConsole;
    // Innermost frame of the running code; null between frames of the main
    // loop.
    TraceFrame* traceHead = nullptr;
};
extern Debug_State g_Debug;
