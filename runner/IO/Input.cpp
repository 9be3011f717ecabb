#include "IO/Input.h"

#include <cstring>

uint32_t IO_RawStateBlock[IO_RawStateWords];
uint32_t IO_RawStatePrevious[IO_RawStateWords];

void Input_Init() {}
void IO_Init() {}
void IO_EndStep() {}

void IO_ClearRawState()
{
    std::memset(IO_RawStateBlock, 0, sizeof IO_RawStateBlock);
}

void IO_SaveRawState()
{
    std::memcpy(IO_RawStatePrevious, IO_RawStateBlock, sizeof IO_RawStateBlock);
}

void InputRecord_Close() {}
void Input_End() {}
void IO_LoadVirtualButtons(IniFile*) {}
