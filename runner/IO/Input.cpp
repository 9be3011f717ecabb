#include "IO/Input.h"

#include <cstring>

#include "IO/Gamepad.h"
#include "IO/Input_Record.h"
#include "IO/Input_State.h"
#include "IO/Input_VirtualButtons.h"
#include "Option/Switches.h"

namespace {

// The raw input state of this frame and its copy from the previous frame.
struct IO_RawState {
    uint32_t block[IO_RawStateWords];
    uint32_t previous[IO_RawStateWords];
};

IO_RawState s_raw;

bool ValidWord(int index)
{
    return index >= 0 && index < IO_RawStateWords;
}

} // namespace

uint32_t IO_RawStateWord(int index)
{
    return ValidWord(index) ? s_raw.block[index] : 0;
}

void IO_SetRawStateWord(int index, uint32_t value)
{
    if (ValidWord(index)) s_raw.block[index] = value;
}

void Input_Init() {}

void IO_Init()
{
    IO_InitState();
    InputRecord_Open(Switches_Get().record, Switches_Get().recordFile, Switches_Get().playback, Switches_Get().playbackFile);
    // Kept when the options file already filled it.
    IO_EnsureVirtualButtonTable();
    Gamepad_BuildTable(8);
}

void IO_EndStep() {}

void IO_ClearRawState()
{
    std::memset(s_raw.block, 0, sizeof s_raw.block);
}

void IO_SaveRawState()
{
    std::memcpy(s_raw.previous, s_raw.block, sizeof s_raw.block);
}

void Input_End()
{
    InputRecord_Close();
    IO_FreeVirtualButtonTable();
    Gamepad_Shutdown();
}
