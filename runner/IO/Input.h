// The input module: start-up, the raw state block and shutdown. The key and
// pointer state itself is in Input_State.
#pragma once
#include <cstdint>

constexpr int IO_RawStateWords = 640;
// The raw input state of this frame and its copy from the previous frame.
extern uint32_t IO_RawStateBlock[IO_RawStateWords];
extern uint32_t IO_RawStatePrevious[IO_RawStateWords];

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
