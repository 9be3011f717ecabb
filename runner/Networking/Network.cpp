#include "Networking/Network.h"

void Network_CloseAllSockets() {}

void Network_DispatchEvents() {}
