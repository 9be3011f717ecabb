/*
 * Accepts each load without reading the chunk, and keeps no state.
 */
#include "Path/Path.h"

void Path_ModuleReset() {}

void Path_ResetAll()
{
}

bool Path_Load(const uint8_t*, size_t, const uint8_t*)
{
    return true;
}
