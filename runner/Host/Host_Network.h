// Whether this machine has a network connection.
#pragma once

// True when an interface other than loopback is up, running and has an
// address; false when the interfaces cannot be listed.
bool Host_IsNetworkConnected();
