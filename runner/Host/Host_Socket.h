// Network endpoints of the host: IPv4 TCP and UDP sockets, used without ever
// waiting longer than asked. Addresses are IPv4 numbers in host order
// (127.0.0.1 is 0x7F000001); ports are host-order numbers. Results that can
// fail are 0 or more on success and the negative host error code otherwise.
#pragma once
#include <cstddef>
#include <cstdint>

using HostSocket = int;
constexpr HostSocket kHostNoSocket = -1;

// Host error codes the callers tell apart (negated in results).
enum : int {
    HOST_SOCKET_WOULD_BLOCK = 11,  // nothing to read, or a connect under way
    HOST_SOCKET_IN_PROGRESS = 115,
};

// A new TCP (stream) or UDP (datagram) handle, or kHostNoSocket. Handles are
// closed on exec and never raise a signal when a peer has gone.
HostSocket Host_SocketCreate(bool datagram);
void Host_SocketClose(HostSocket s);
// shutdown in both directions; the handle stays open.
void Host_SocketShutdown(HostSocket s);
// The last error of the calling thread (positive), as the failing call left it.
int Host_SocketLastError();

int Host_SocketSetNonBlocking(HostSocket s, bool nonBlocking);
int Host_SocketSetNoDelay(HostSocket s, bool on);
int Host_SocketSetLinger(HostSocket s, bool on, int seconds);
int Host_SocketSetReuseAddress(HostSocket s, bool on);
int Host_SocketSetBroadcast(HostSocket s, bool on);
int Host_SocketSetReceiveTimeout(HostSocket s, uint32_t milliseconds);
int Host_SocketSetSendTimeout(HostSocket s, uint32_t milliseconds);
// The error a non-blocking connect ended with (0 for none).
int Host_SocketPendingError(HostSocket s);

// address 0 binds to every address.
int Host_SocketBind(HostSocket s, uint32_t address, int port);
int Host_SocketListen(HostSocket s, int backlog);
// A new handle and the peer, or kHostNoSocket.
HostSocket Host_SocketAccept(HostSocket s, uint32_t* address, int* port);
// 0 when connected, -HOST_SOCKET_IN_PROGRESS when a non-blocking connect
// goes on, another negative error otherwise.
int Host_SocketConnect(HostSocket s, uint32_t address, int port);

// Bytes sent, or a negative error (-HOST_SOCKET_WOULD_BLOCK when full).
int Host_SocketSend(HostSocket s, const void* data, size_t size);
// Bytes read, 0 when the peer closed, or a negative error.
int Host_SocketRecv(HostSocket s, void* buffer, size_t size, bool peek = false);
int Host_SocketSendTo(HostSocket s, uint32_t address, int port, const void* data, size_t size);
int Host_SocketRecvFrom(HostSocket s, void* buffer, size_t size, uint32_t* address, int* port);
// Bytes waiting to be read (the next datagram's size for UDP); 0 on error.
int Host_SocketBytesAvailable(HostSocket s);

// Whether the handle can be read (or has closed, or has an error) or
// written now, waiting at most the given milliseconds (0: not at all).
bool Host_SocketWaitReadable(HostSocket s, int milliseconds);
bool Host_SocketWaitWritable(HostSocket s, int milliseconds);
// Marks in ready[i] whether handles[i] can be read now (no waiting). Answers
// how many can, or a negative error.
int Host_SocketPollReadable(const HostSocket* handles, int count, uint8_t* ready);

int Host_SocketPeer(HostSocket s, uint32_t* address, int* port);
int Host_SocketLocalPort(HostSocket s);

// A dotted IPv4 text, or false.
bool Host_ParseDottedAddress(const char* text, uint32_t* address);
// The first IPv4 address of a host name through the resolver; false with
// the resolver's error code in *error.
bool Host_ResolveAddress(const char* host, uint32_t* address, int* error);

// Error code classes the runner reports by name (0 for other codes).
enum HostSocketErrorName : int {
    HOST_ERR_OTHER = 0,
    HOST_ERR_INTR,
    HOST_ERR_BADF,
    HOST_ERR_ACCES,
    HOST_ERR_FAULT,
    HOST_ERR_INVAL,
    HOST_ERR_MFILE,
    HOST_ERR_WOULDBLOCK,
    HOST_ERR_INPROGRESS,
    HOST_ERR_ALREADY,
    HOST_ERR_NOTSOCK,
    HOST_ERR_DESTADDRREQ,
    HOST_ERR_MSGSIZE,
    HOST_ERR_PROTOTYPE,
    HOST_ERR_NOPROTOOPT,
    HOST_ERR_PROTONOSUPPORT,
    HOST_ERR_OPNOTSUPP,
    HOST_ERR_TIMEDOUT,
    HOST_ERR_CONNREFUSED,
};
HostSocketErrorName Host_SocketErrorName(int error);
