// The debugger link.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Debug_Update();
bool Debug_WaitRequested();
void Debug_ResetInstructionCounter();
// Adds a tag to the debugger status (kind 2: game events such as a room
// switch or a restart); nothing without a debugger link.
void Debug_AddTagName(const char* text, int kind);
