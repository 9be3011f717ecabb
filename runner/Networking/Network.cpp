#include "Networking/Network.h"

void Network_CloseAllSockets() {}
