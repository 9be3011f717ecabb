/*
 * Forwards the level unchanged to the host layer, returning no result.
 */
#include "Platform/ProgramPriority.h"

#include "Host/Host_ProgramPriority.h"

void Program_SetPriority(int32_t level)
{
    Host_ProgramPriority_Set(level);
}
