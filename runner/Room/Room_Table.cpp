#include "Room/Room_Table.h"

void Room_Free() {}

void Room_Init()
{
}

bool Room_LoadChunk(const uint8_t*, size_t, const uint8_t*)
{
    return true;
}

bool Room_Prepare()
{
    return true;
}
