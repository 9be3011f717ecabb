// Start-up and shut-down of the system services the shell needs, and the
// release-mode switch of the builtins.
#include "DataStructures/DataStructures.h"
#include "Function/Function_Groups.h"
#include "IO/Input.h"
#include "Main/Shell.h"

namespace {
bool s_releaseMode = false;
}

void Runner_InitWindowsServices()
{
    // No toolkit needs starting on this host; only the input block is cleared.
    IO_ClearRawState();
}

void Runner_ShutdownGdiplus() {}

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
