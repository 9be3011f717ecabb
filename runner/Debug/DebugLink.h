// The debugger link.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Debug_Update();
bool Debug_WaitRequested();
void Debug_ResetInstructionCounter();
