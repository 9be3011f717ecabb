/*
 * Holds one process-wide pump pointer that is never null, so it is called unchecked.
 */
#include "Platform/MessagePump.h"

namespace {

void PumpNothing()
{
}

constinit MessagePump_Function s_pump = &PumpNothing;

} // namespace

void MessagePump_Install(MessagePump_Function pump)
{
    s_pump = pump ? pump : &PumpNothing;
}

void MessagePump_Process()
{
    s_pump();
}
