// Call trace: compiled scripts and the VM's builtin calls keep a linked list
// of frames on the machine stack; error reports print it as "called from".
#pragma once
#include "Debug/Debug_State.h"

struct TraceFrame {
    TraceFrame* previous; // next outer frame, null for the outermost
    const char* name;     // script / code entry trace name, or a builtin's name
    int line;             // current source line, -1 for builtin calls
};

// Innermost frame of the running code; null between frames of the main loop.
// Kept in the debug module's record; the link record of a compiled game
// holds its address.
inline TraceFrame*& Trace_Head()
{
    return g_Debug.traceHead;
}

// Links a frame in as the new innermost one.
inline void Trace_PushFrame(TraceFrame* frame, const char* name, int line)
{
    frame->previous = g_Debug.traceHead;
    frame->name = name;
    frame->line = line;
    g_Debug.traceHead = frame;
}

// Makes the frame's caller the innermost frame again.
inline void Trace_PopFrame(TraceFrame* frame)
{
    if (frame) g_Debug.traceHead = frame->previous;
}

// Call-stack text recorded by new script objects and error objects. No text
// is kept: the answer is always an empty, static text that is never freed.
const char* Trace_GetCallStackText();

// Scope guard of builtin calls: pushes on construction and restores the
// head when the scope is left, also by unwinding.
class CTraceScope {
public:
    CTraceScope(const char* name, int line) { Trace_PushFrame(&m_frame, name, line); }
    ~CTraceScope() { Trace_PopFrame(&m_frame); }
    CTraceScope(const CTraceScope&) = delete;
    CTraceScope& operator=(const CTraceScope&) = delete;
    TraceFrame& Frame() { return m_frame; }

private:
    TraceFrame m_frame;
};
