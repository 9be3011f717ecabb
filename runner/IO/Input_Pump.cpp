/*
 * Calls the installed pump through a pointer that is never null, because the setter replaces null
 * with NoPump.
 */
#include "IO/Input_Pump.h"

namespace {
void NoPump() {}
constinit IO_MessagePump s_pump = &NoPump;
} // namespace

void IO_SetMessagePump(IO_MessagePump pump)
{
    s_pump = pump ? pump : &NoPump;
}

void IO_PumpMessages()
{
    s_pump();
}
