// Host names and addresses for the sockets, and the console texts of
// socket errors.
#pragma once
#include <cstdint>

// Process-wide start of the socket service (nothing to start on this host;
// kept as the one place every builtin passes first).
void Net_Startup();
// The IPv4 address of a host: "localhost" is 127.0.0.1, a dotted address is
// taken as written, anything else goes to the resolver (whose error becomes
// the last network error). False when it does not resolve.
bool Net_ResolveAddress(const char* host, uint32_t* address);
// The resolved address as dotted text in out (16 chars), or false.
bool Net_ResolveToText(const char* host, char* out);
// The resolver's error of the last failed look-up (0 for none).
int Net_LastResolveError();
// Prints the text of a socket error code (nothing for codes without one).
void Net_PrintError(int error);
void Net_PrintLastError();
