// The input module: start-up, devices, the raw state block and the
// end-of-step update. Devices and recording arrive with the input module.
#pragma once
#include <cstdint>

constexpr int IO_RawStateWords = 640;
// The raw input state of this frame and its copy from the previous frame.
extern uint32_t IO_RawStateBlock[IO_RawStateWords];
extern uint32_t IO_RawStatePrevious[IO_RawStateWords];

void Input_Init();
void IO_Init();
void IO_EndStep();
// Zeroes the raw state block.
void IO_ClearRawState();
// Copies the raw state block to its previous-frame copy (before every frame).
void IO_SaveRawState();
// Deletes gamepad devices, closes the record or playback file.
void InputRecord_Close();
void Input_End();

class IniFile;
void IO_LoadVirtualButtons(IniFile* options);
