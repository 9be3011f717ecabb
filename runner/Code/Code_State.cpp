/*
 * Defines the shared record; a reset copies four settings from a default-built one, so counters
 * and hooks survive.
 */
#include "Code/Code_State.h"

constinit Code_State g_Code;

void Code_NoOrdinaryObjects(ZuObjectBase*, RValue*, const char*) {}

void Code_ResetState()
{
    const Code_State start;
    g_Code.mathEpsilon = start.mathEpsilon;
    g_Code.stringRepeatLimit = start.stringRepeatLimit;
    g_Code.currentBuiltinName = start.currentBuiltinName;
    g_Code.arrayIndexError = start.arrayIndexError;
}
