// Start-up and shut-down of the system services the shell needs.
#include "IO/Input.h"
#include "Main/Shell.h"

void Runner_InitWindowsServices()
{
    // No toolkit needs starting on this host; only the input block is cleared.
    IO_ClearRawState();
}

void Runner_ShutdownGdiplus() {}
