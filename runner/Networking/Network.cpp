/*
 * Passes network shutdown and the per-step event work on to the slot table's module.
 */
#include "Networking/Network.h"

#include "Networking/NetSlots.h"

void Network_CloseAllSockets()
{
    Network_Shutdown();
}

void Network_DispatchEvents()
{
    Network_Update();
}
