/*
 * Supplies the empty call-stack text as a string literal, so callers own nothing.
 */
#include "Debug/Trace.h"

const char* Trace_GetCallStackText()
{
    return "";
}
