#include "Networking/NetAddress.h"

#include <cstdio>
#include <cstring>

#include "Debug/Console.h"
#include "Host/Host_Socket.h"
#include "Networking/NetSocket.h"

namespace {

// Written only when the resolver fails. A later success, or an empty host name, leaves the old
// value in place.
int s_resolveError = 0;

const char* ErrorText(HostSocketErrorName name)
{
    // The switch works on the host layer's error names, not on raw system numbers. Null means
    // there is no text, and Net_PrintError then prints nothing.
    switch (name) {
    case HOST_ERR_INTR: return "Error (WSAEINTR): interrupted system call";
    case HOST_ERR_BADF: return "Error (WSAEBADF): bad file number";
    case HOST_ERR_ACCES: return "Error (WSAEACCES): permission denied";
    case HOST_ERR_FAULT: return "Error (WSAEFAULT): bad address";
    case HOST_ERR_INVAL: return "Error (WSAEINVAL): invalid argument";
    case HOST_ERR_MFILE: return "Error (WSAEMFILE): too many open files";
    case HOST_ERR_WOULDBLOCK: return "Error (WSAEWOULDBLOCK): operation would block";
    case HOST_ERR_INPROGRESS: return "Error (WSAEINPROGRESS): operation now in progress";
    case HOST_ERR_ALREADY: return "Error (WSAEALREADY): operation already in progress";
    case HOST_ERR_NOTSOCK: return "Error (WSAENOTSOCK): socket operation on non-socket";
    case HOST_ERR_DESTADDRREQ: return "Error (WSAEDESTADDRREQ): destination address required";
    case HOST_ERR_MSGSIZE: return "Error (WSAEDESTADDRREQ): message too long";
    case HOST_ERR_PROTOTYPE: return "Error (WSAEPROTOTYPE): protocol wrong type for socket";
    case HOST_ERR_NOPROTOOPT: return "Error (WSAEPROTOTYPE): bad protocol option / protocol not available";
    case HOST_ERR_PROTONOSUPPORT: return "Error (WSAEPROTONOSUPPORT): protocol not suppported";
    case HOST_ERR_OPNOTSUPP: return "Error (WSAEOPNOTSUPP): operation not supported on socket";
    case HOST_ERR_TIMEDOUT: return "Error (WSAETIMEDOUT): Connection timed out.";
    case HOST_ERR_CONNREFUSED: return "Error (WSAECONNREFUSED): Connection refused.";
    default: return nullptr;
    }
}

} // namespace

void Net_Startup()
{
}

bool Net_ResolveAddress(const char* host, uint32_t* address)
{
    if (!host || !*host) return false;
    if (std::strcmp(host, "localhost") == 0) {
        *address = 0x7F000001u;
        return true;
    }
    // Tried before the resolver, so a dotted address needs no look-up and cannot change the
    // recorded error.
    if (Host_ParseDottedAddress(host, address)) return true;
    int error = 0;
    if (Host_ResolveAddress(host, address, &error)) return true;
    s_resolveError = error;
    return false;
}

bool Net_ResolveToText(const char* host, char* out)
{
    uint32_t address = 0;
    if (!Net_ResolveAddress(host, &address)) return false;
    Net_AddressText(address, out, 16);
    return true;
}

int Net_LastResolveError()
{
    return s_resolveError;
}

void Net_PrintError(int error)
{
    if (const char* text = ErrorText(Host_SocketErrorName(error))) DebugConsoleOutput("%s\n", text);
}

void Net_PrintLastError()
{
    Net_PrintError(Host_SocketLastError());
}
