// The input module: start-up, the raw state block and shutdown. The key and
// pointer state itself is in Input_State.
#pragma once
#include <cstdint>

constexpr int IO_RawStateWords = 640;
// A word of this frame's raw input state (the module keeps it and its copy
// from the previous frame); words outside the block read 0 and their
// setter does nothing.
uint32_t IO_RawStateWord(int index);
void IO_SetRawStateWord(int index, uint32_t value);

void Input_Init();
// The input state, the record or playback file the command line asked for,
// and the virtual-button table.
void IO_Init();
void IO_EndStep();
// Zeroes the raw state block.
void IO_ClearRawState();
// Copies the raw state block to its previous-frame copy (before every frame).
void IO_SaveRawState();
// Closes the record or playback file.
void InputRecord_Close();
// Closes the record file and frees the virtual-button table.
void Input_End();

class IniFile;
void IO_LoadVirtualButtons(IniFile* options);
