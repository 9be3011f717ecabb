// Network sockets.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Network_CloseAllSockets();
// The networking events of the step.
void Network_DispatchEvents();
