#include "IO/Input.h"

#include <cstring>

#include "IO/Gamepad.h"
#include "IO/Input_Record.h"
#include "IO/Input_State.h"
#include "IO/Input_VirtualButtons.h"
#include "Option/Switches.h"

uint32_t IO_RawStateBlock[IO_RawStateWords];
uint32_t IO_RawStatePrevious[IO_RawStateWords];

void Input_Init() {}

void IO_Init()
{
    IO_InitState();
    InputRecord_Open(g_Switches.record, g_Switches.recordFile, g_Switches.playback, g_Switches.playbackFile);
    // Kept when the options file already filled it.
    IO_EnsureVirtualButtonTable();
    Gamepad_BuildTable(8);
}

void IO_EndStep() {}

void IO_ClearRawState()
{
    std::memset(IO_RawStateBlock, 0, sizeof IO_RawStateBlock);
}

void IO_SaveRawState()
{
    std::memcpy(IO_RawStatePrevious, IO_RawStateBlock, sizeof IO_RawStateBlock);
}

void Input_End()
{
    InputRecord_Close();
    IO_FreeVirtualButtonTable();
    Gamepad_Shutdown();
}
