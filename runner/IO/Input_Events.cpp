/*
 * Starts a step's input by passing straight on to IO_Update.
 */
#include "IO/Input_Events.h"

#include "IO/Input_State.h"

void IO_BeginStep()
{
    IO_Update();
}
