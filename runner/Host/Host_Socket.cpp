/*
 * Thin wrappers over the Linux IPv4 socket calls, keeping no state of their own: a handle is a
 * plain descriptor, and the caller who got it must close it. Addresses and ports arrive in host
 * order and pass through MakeAddress on the way to the kernel; on the way back ntohl and ntohs
 * undo that. Most calls fold errno into their return value, as Result does, so a failure arrives
 * as a negative code. Create and Accept give just kHostNoSocket, so their reason has to be fetched
 * with Host_SocketLastError before another call overwrites errno.
 */
#include "Host/Host_Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

// The header spells these codes as numbers so that callers need no errno.h; a platform with other
// values stops the build here.
static_assert(HOST_SOCKET_WOULD_BLOCK == EAGAIN && HOST_SOCKET_IN_PROGRESS == EINPROGRESS);

namespace {

sockaddr_in MakeAddress(uint32_t address, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    // The cast keeps the low 16 bits, so 65537 would become port 1; callers keep ports within 0 to
    // 65535.
    a.sin_port = htons(uint16_t(port));
    return a;
}

int Result(int r)
{
    // errno is read straight after the system call, before anything else can change it.
    return r < 0 ? -errno : r;
}

int SetInt(HostSocket s, int level, int name, int value)
{
    return Result(setsockopt(s, level, name, &value, sizeof value));
}

int SetTimeout(HostSocket s, int name, uint32_t ms)
{
    timeval tv{};
    // The time is split into whole seconds and microseconds: 1500 ms becomes 1 s and 500000 us. A
    // time of 0 means no timeout at all, so a blocking call then waits without limit.
    tv.tv_sec = time_t(ms / 1000);
    tv.tv_usec = suseconds_t((ms % 1000) * 1000);
    return Result(setsockopt(s, SOL_SOCKET, name, &tv, sizeof tv));
}

bool WaitFor(HostSocket s, short events, int ms)
{
    // poll skips negative descriptors and would sleep out the whole time for nothing.
    if (s < 0) return false;
    pollfd p{s, events, 0};
    int r;
    // poll takes a negative time as "wait forever", so it is turned into 0 here.
    do r = poll(&p, 1, ms < 0 ? 0 : ms);
    while (r < 0 && errno == EINTR);
    // An error or hang-up counts as ready, so the caller goes on to its read or write and learns
    // the cause there.
    return r > 0 && (p.revents & (events | POLLERR | POLLHUP | POLLNVAL));
}

} // namespace

HostSocket Host_SocketCreate(bool datagram)
{
    const int s = socket(AF_INET, (datagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
    return s < 0 ? kHostNoSocket : s;
}

void Host_SocketClose(HostSocket s)
{
    if (s >= 0) close(s);
}

void Host_SocketShutdown(HostSocket s)
{
    if (s >= 0) shutdown(s, SHUT_RDWR);
}

int Host_SocketLastError()
{
    return errno;
}

int Host_SocketSetNonBlocking(HostSocket s, bool nonBlocking)
{
    int on = nonBlocking ? 1 : 0;
    return Result(ioctl(s, FIONBIO, &on));
}

int Host_SocketSetNoDelay(HostSocket s, bool on)
{
    return SetInt(s, IPPROTO_TCP, TCP_NODELAY, on ? 1 : 0);
}

int Host_SocketSetLinger(HostSocket s, bool on, int seconds)
{
    // On with 0 seconds makes close drop unsent data and reset the connection instead of ending it
    // in the usual way.
    linger l{on ? 1 : 0, seconds};
    return Result(setsockopt(s, SOL_SOCKET, SO_LINGER, &l, sizeof l));
}

int Host_SocketSetReuseAddress(HostSocket s, bool on)
{
    return SetInt(s, SOL_SOCKET, SO_REUSEADDR, on ? 1 : 0);
}

int Host_SocketSetBroadcast(HostSocket s, bool on)
{
    return SetInt(s, SOL_SOCKET, SO_BROADCAST, on ? 1 : 0);
}

int Host_SocketSetReceiveTimeout(HostSocket s, uint32_t milliseconds)
{
    return SetTimeout(s, SO_RCVTIMEO, milliseconds);
}

int Host_SocketSetSendTimeout(HostSocket s, uint32_t milliseconds)
{
    return SetTimeout(s, SO_SNDTIMEO, milliseconds);
}

int Host_SocketPendingError(HostSocket s)
{
    int error = 0;
    socklen_t n = sizeof error;
    // Reading SO_ERROR also clears it, so a second call gives 0 and the caller must keep the first
    // answer. A failure of getsockopt itself comes back as a positive code too, unlike the
    // negative results elsewhere.
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &n) < 0) return errno;
    return error;
}

int Host_SocketBind(HostSocket s, uint32_t address, int port)
{
    const sockaddr_in a = MakeAddress(address, port);
    return Result(bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a));
}

int Host_SocketListen(HostSocket s, int backlog)
{
    return Result(listen(s, backlog));
}

HostSocket Host_SocketAccept(HostSocket s, uint32_t* address, int* port)
{
    sockaddr_in a{};
    socklen_t n = sizeof a;
    // The close-on-exec flag is set in the same call, which leaves no gap in which a program
    // started by another thread could inherit the handle. Non-blocking mode is not taken over from
    // the listening socket and has to be set on the new one.
    const int c = accept4(s, reinterpret_cast<sockaddr*>(&a), &n, SOCK_CLOEXEC);
    if (c < 0) return kHostNoSocket;
    if (address) *address = ntohl(a.sin_addr.s_addr);
    if (port) *port = ntohs(a.sin_port);
    return c;
}

int Host_SocketConnect(HostSocket s, uint32_t address, int port)
{
    const sockaddr_in a = MakeAddress(address, port);
    int r;
    do r = connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    while (r < 0 && errno == EINTR);
    return Result(r);
}

int Host_SocketSend(HostSocket s, const void* data, size_t size)
{
    ssize_t r;
    // MSG_NOSIGNAL turns a vanished peer into an EPIPE result instead of a SIGPIPE. Fewer bytes
    // than asked may be taken, so a stream caller sends the rest itself.
    do r = send(s, data, size, MSG_NOSIGNAL);
    while (r < 0 && errno == EINTR);
    return r < 0 ? -errno : int(r);
}

int Host_SocketRecv(HostSocket s, void* buffer, size_t size, bool peek)
{
    ssize_t r;
    do r = recv(s, buffer, size, peek ? MSG_PEEK : 0);
    while (r < 0 && errno == EINTR);
    return r < 0 ? -errno : int(r);
}

int Host_SocketSendTo(HostSocket s, uint32_t address, int port, const void* data, size_t size)
{
    const sockaddr_in a = MakeAddress(address, port);
    ssize_t r;
    do r = sendto(s, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    while (r < 0 && errno == EINTR);
    return r < 0 ? -errno : int(r);
}

int Host_SocketRecvFrom(HostSocket s, void* buffer, size_t size, uint32_t* address, int* port)
{
    sockaddr_in a{};
    socklen_t n = sizeof a;
    ssize_t r;
    // MSG_DONTWAIT makes this return at once even on a blocking handle, with
    // -HOST_SOCKET_WOULD_BLOCK when nothing is queued. For UDP a result of 0 is an empty datagram,
    // not a closed peer.
    do r = recvfrom(s, buffer, size, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&a), &n);
    while (r < 0 && errno == EINTR);
    if (r < 0) return -errno;
    if (address) *address = ntohl(a.sin_addr.s_addr);
    if (port) *port = ntohs(a.sin_port);
    return int(r);
}

int Host_SocketBytesAvailable(HostSocket s)
{
    int n = 0;
    if (s < 0 || ioctl(s, FIONREAD, &n) < 0) return 0;
    return n < 0 ? 0 : n;
}

bool Host_SocketWaitReadable(HostSocket s, int milliseconds)
{
    return WaitFor(s, POLLIN, milliseconds);
}

bool Host_SocketWaitWritable(HostSocket s, int milliseconds)
{
    return WaitFor(s, POLLOUT, milliseconds);
}

int Host_SocketPollReadable(const HostSocket* handles, int count, uint8_t* ready)
{
    if (count <= 0) return 0;
    std::vector<pollfd> fds(static_cast<size_t>(count));
    // A negative handle may stay in the list: poll passes over it and its ready entry becomes 0.
    for (int i = 0; i < count; ++i) fds[size_t(i)] = pollfd{handles[i], POLLIN, 0};
    int r;
    do r = poll(fds.data(), nfds_t(count), 0);
    while (r < 0 && errno == EINTR);
    if (r < 0) return -errno;
    // Hang-ups and errors are marked as readable so that the owner reads and notices them. With no
    // handles or a failed poll, ready is left untouched.
    for (int i = 0; i < count; ++i) ready[i] = (fds[size_t(i)].revents & (POLLIN | POLLERR | POLLHUP)) ? 1 : 0;
    return r;
}

int Host_SocketPeer(HostSocket s, uint32_t* address, int* port)
{
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (getpeername(s, reinterpret_cast<sockaddr*>(&a), &n) < 0) return -errno;
    if (address) *address = ntohl(a.sin_addr.s_addr);
    if (port) *port = ntohs(a.sin_port);
    return 0;
}

int Host_SocketLocalPort(HostSocket s)
{
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) < 0) return -errno;
    // After a bind to port 0 this is the port the system picked.
    return ntohs(a.sin_port);
}

bool Host_ParseDottedAddress(const char* text, uint32_t* address)
{
    in_addr a{};
    if (!text || inet_pton(AF_INET, text, &a) != 1) return false;
    *address = ntohl(a.s_addr);
    return true;
}

bool Host_ResolveAddress(const char* host, uint32_t* address, int* error)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    const int r = getaddrinfo(host, nullptr, &hints, &list);
    if (r != 0 || !list) {
        // This is a getaddrinfo code, a different numbering from errno, so it must not be passed
        // to Host_SocketErrorName.
        if (error) *error = r;
        if (list) freeaddrinfo(list);
        return false;
    }
    // The address is copied out before the list that holds it is freed.
    const auto* a = reinterpret_cast<const sockaddr_in*>(list->ai_addr);
    *address = ntohl(a->sin_addr.s_addr);
    freeaddrinfo(list);
    if (error) *error = 0;
    return true;
}

HostSocketErrorName Host_SocketErrorName(int error)
{
    // Takes the positive code, so a negative result is negated first: -ECONNREFUSED from a connect
    // goes in as ECONNREFUSED and gives HOST_ERR_CONNREFUSED.
    switch (error) {
    case EINTR: return HOST_ERR_INTR;
    case EBADF: return HOST_ERR_BADF;
    case EACCES: return HOST_ERR_ACCES;
    case EFAULT: return HOST_ERR_FAULT;
    case EINVAL: return HOST_ERR_INVAL;
    case EMFILE: return HOST_ERR_MFILE;
    case EAGAIN: return HOST_ERR_WOULDBLOCK;
    case EINPROGRESS: return HOST_ERR_INPROGRESS;
    case EALREADY: return HOST_ERR_ALREADY;
    case ENOTSOCK: return HOST_ERR_NOTSOCK;
    case EDESTADDRREQ: return HOST_ERR_DESTADDRREQ;
    case EMSGSIZE: return HOST_ERR_MSGSIZE;
    case EPROTOTYPE: return HOST_ERR_PROTOTYPE;
    case ENOPROTOOPT: return HOST_ERR_NOPROTOOPT;
    case EPROTONOSUPPORT: return HOST_ERR_PROTONOSUPPORT;
    case EOPNOTSUPP: return HOST_ERR_OPNOTSUPP;
    case ETIMEDOUT: return HOST_ERR_TIMEDOUT;
    case ECONNREFUSED: return HOST_ERR_CONNREFUSED;
    default: return HOST_ERR_OTHER;
    }
}
