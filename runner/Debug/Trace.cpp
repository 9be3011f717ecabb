#include "Debug/Trace.h"

void Trace_PopFrame(TraceFrame* frame)
{
    if (frame) g_Debug.traceHead = frame->previous;
}

const char* Trace_GetCallStackText()
{
    return "";
}
