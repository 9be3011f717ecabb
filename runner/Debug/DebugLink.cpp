#include "Debug/DebugLink.h"

void Debug_Update() {}
bool Debug_WaitRequested()
{
    return false;
}
void Debug_ResetInstructionCounter() {}

void Debug_AddTagName(const char*, int) {}
