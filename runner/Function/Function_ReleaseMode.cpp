/*
 * Keeps the flag and passes each change on to the data structures and, inverted, to the vertex
 * writers' validation.
 */
#include "Function/Function_ReleaseMode.h"

#include "DataStructures/DataStructures.h"
#include "Function/Function_Groups.h"

namespace {
bool s_releaseMode = false;
}

void Runner_SetReleaseMode(bool releaseMode)
{
    s_releaseMode = releaseMode;
    DataStructures_SetReleaseMode(releaseMode);
    VertexBuffer_SetValidatingWriters(!releaseMode);
}

bool Runner_GetReleaseMode()
{
    return s_releaseMode;
}
