#include "Debug/Trace.h"

TraceFrame* g_TraceHead = nullptr;

void Trace_PopFrame(TraceFrame* frame)
{
    if (frame) g_TraceHead = frame->previous;
}

const char* Trace_GetCallStackText()
{
    return "";
}
