/*
 * Runs one TCP or UDP endpoint on top of the host socket calls: opening, connecting, framing,
 * sending, reading and delivering. Stream bytes pass from the handle through the frame reader to
 * the server's OnData or to PostData, while datagrams pass through m_datagram, and the reliable
 * layer if it is on, to PostData. PostData raises an event whose script may shut this very socket.
 * A handle of kHostNoSocket marks that state, and the read paths look at it again before each
 * further read.
 */
#include "Networking/NetSocket.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Buffer/Buffer_Table.h"
#include "Debug/Console.h"
#include "Host/Host_Clock.h"
#include "Networking/NetAddress.h"
#include "Networking/NetEvents.h"
#include "Networking/NetServer.h"
#include "Networking/NetSlots.h"
#include "Networking/Reliable.h"

namespace {

// A stream reader's view of a socket handle.
class CSocketSource final : public INetStreamSource {
public:
    // Through the socket, whose handle an event may shut while it is read.
    explicit CSocketSource(const zuSocket* s) : m_s(s) {}
    // Answers 0 once the handle is shut, so a pump in progress runs dry instead of reading a
    // closed handle.
    int Available() override { return m_s->m_handle == kHostNoSocket ? 0 : Host_SocketBytesAvailable(m_s->m_handle); }
    int Read(uint8_t* buffer, int size) override
    {
        return m_s->m_handle == kHostNoSocket ? 0 : Host_SocketRecv(m_s->m_handle, buffer, size_t(size));
    }

private:
    const zuSocket* m_s;
};

} // namespace

void Net_AddressText(uint32_t address, char* out, int size)
{
    std::snprintf(out, size_t(size), "%d.%d.%d.%d", int(address >> 24), int((address >> 16) & 0xFF),
                  int((address >> 8) & 0xFF), int(address & 0xFF));
}

uint64_t Net_Now()
{
    return uint64_t(Host_ClockMicroseconds());
}

zuSocket::zuSocket(int32_t kind) : m_kind(kind)
{
}

zuSocket::zuSocket(HostSocket handle, int32_t kind, bool allocate) : m_handle(handle), m_kind(kind)
{
    if (allocate) AllocReceiveBuffer(kNetClientReceiveBuffer);
}

zuSocket::~zuSocket()
{
    Close();
}

// The flag matters beyond the memory: Network_Update reads only sockets that have a receive
// buffer.
void zuSocket::AllocReceiveBuffer(int size)
{
    m_reader.SetCapacity(size);
    m_hasReceiveBuffer = true;
}

void zuSocket::FreeBuffers()
{
    m_reader.SetCapacity(0);
    m_hasReceiveBuffer = false;
    // Swapping with an empty vector gives the memory back; clear would keep the capacity.
    std::vector<uint8_t>().swap(m_datagram);
    std::vector<uint8_t>().swap(m_sendBuffer);
}

// Keeps a handle that already exists. Unlike Open, it sets no TCP options and does not make the
// handle non-blocking.
bool zuSocket::CreateHandle()
{
    if (m_handle != kHostNoSocket) return true;
    m_handle = Host_SocketCreate(m_kind == NET_UDP);
    if (m_handle == kHostNoSocket) return false;
    // A blocking send or receive never waits longer than the time-outs.
    SetTimeouts(m_receiveTimeout, m_sendTimeout);
    return true;
}

// On a failed option the handle stays in m_handle, and Close or the destructor releases it.
// Failing to go non-blocking is only logged.
int zuSocket::Open()
{
    if (m_kind != NET_TCP && m_kind != NET_UDP) return -1;
    m_handle = Host_SocketCreate(m_kind == NET_UDP);
    if (m_handle == kHostNoSocket) {
        DebugConsoleOutput("Error: Can't create socket\n");
        return -1;
    }
    if (m_kind == NET_TCP) {
        if (int r = Host_SocketSetNoDelay(m_handle, true); r < 0) {
            DebugConsoleOutput("Error (0x%8x): Could not set socket option\n", unsigned(-r));
            return r;
        }
        // For a debugger socket, linger is on with a time of 0, so closing drops unsent data and
        // resets the connection instead of finishing it in the background.
        if (int r = Host_SocketSetLinger(m_handle, m_debugger, 0); r < 0) {
            DebugConsoleOutput("Error (0x%08x): Could not set socket option\n", unsigned(-r));
            return r;
        }
    }
    if (Host_SocketSetNonBlocking(m_handle, true) < 0) DebugConsoleOutput("Error: Can't put socket into ASYNC mode\n");
    SetTimeouts(m_receiveTimeout, m_sendTimeout);
    return 0;
}

int zuSocket::Bind(uint32_t address, int port)
{
    return Host_SocketBind(m_handle, address, port);
}

int zuSocket::Listen(int backlog)
{
    return Host_SocketListen(m_handle, backlog);
}

HostSocket zuSocket::Accept(uint32_t* address, int* port)
{
    const HostSocket s = Host_SocketAccept(m_handle, address, port);
    if (s == kHostNoSocket) Net_PrintLastError();
    return s;
}

void zuSocket::SetPeer(uint32_t address)
{
    m_peerAddress = address;
    Net_AddressText(address, m_peer, int(sizeof m_peer));
}

// Closes without a shutdown first, which suits a handle whose connect failed; Shutdown does both.
void zuSocket::DropHandle()
{
    Host_SocketClose(m_handle);
    m_handle = kHostNoSocket;
}

// The handle is made non-blocking first so that the wait is bounded by the configured time-out and
// not by the system's. In non-blocking mode 0 means only that the connect has begun, and
// m_connecting leaves the rest to PollConnect. In blocking mode 0 means connected, and failures
// after the handle exists drop it, so a later call starts with a new one.
int zuSocket::Connect(const char* host, int port)
{
    uint32_t address = 0;
    if (!Net_ResolveAddress(host, &address)) return -1;
    SetPeer(address);
    m_port = port;
    if (m_handle == kHostNoSocket && !CreateHandle()) return -1;
    Host_SocketSetNoDelay(m_handle, true);
    if (int r = Host_SocketSetNonBlocking(m_handle, true); r < 0)
        DebugConsoleOutput("ioctlsocket failed with error: %ld\n", long(-r));
    const int r = Host_SocketConnect(m_handle, address, port);
    // These two errors are how a non-blocking connect says it is still under way; anything else is
    // a real failure.
    if (r < 0 && r != -HOST_SOCKET_IN_PROGRESS && r != -HOST_SOCKET_WOULD_BLOCK) {
        DropHandle();
        return r;
    }
    if (Net_Settings().nonBlocking) {
        m_connecting = true;
        m_connectStart = Net_Now();
        return 0;
    }
    if (r == 0) return 0;
    // The wait takes a signed int, so a larger setting is capped: 0xFFFFFFFF would otherwise turn
    // into -1.
    if (!Host_SocketWaitWritable(m_handle, int(std::min<uint32_t>(Net_Settings().connectTimeoutMs, 0x7FFFFFFF)))) {
        DebugConsoleOutput("Socket timeout connecting\n");
        DropHandle();
        return -1;
    }
    // A connect that ended with an error (refused, unreachable) is a failure,
    // not a connection.
    if (const int error = Host_SocketPendingError(m_handle); error != 0) {
        Net_PrintError(error);
        DropHandle();
        return -error;
    }
    // Blocking again from here on, so later sends and receives wait, up to the time-outs.
    Host_SocketSetNonBlocking(m_handle, false);
    return 0;
}

int zuSocket::SendPacket(const void* data, int size)
{
    if (m_handle == kHostNoSocket || size < 0) return -1;
    // Header and payload are joined in one buffer and sent by one call; with Nagle's delay off,
    // two sends could leave as two segments. A size of 0 sends the header alone.
    m_sendBuffer.resize(size_t(size) + kNetHeaderSize);
    NetFrame_WriteHeader(m_sendBuffer.data(), uint32_t(size));
    if (size > 0) std::memcpy(m_sendBuffer.data() + kNetHeaderSize, data, size_t(size));
    Net_HexDump("WRI : ", m_sendBuffer.data(), int(m_sendBuffer.size()));
    return Host_SocketSend(m_handle, m_sendBuffer.data(), m_sendBuffer.size());
}

int zuSocket::Send(const void* data, int size)
{
    if (m_handle == kHostNoSocket || size < 0) return -1;
    return Host_SocketSend(m_handle, data, size_t(size));
}

// Answers 0 when all was sent, -2 for an unresolved host or a failed send, and -3 when fewer bytes
// went out than asked.
int zuSocket::SendToHost(const char* host, int port, const void* data, int size)
{
    uint32_t address = 0;
    // A host that does not resolve sends nothing and is a send error.
    if (!Net_ResolveAddress(host, &address)) return -2;
    const int r = Host_SocketSendTo(m_handle, address, port, data, size_t(size));
    if (r < 0) return -2;
    return r < size ? -3 : 0;
}

// Success answers the bytes sent with the header counted, so 100 framed bytes give 100 +
// kNetHeaderSize. Failures pass on SendToHost's codes, or -1 for a shut handle or negative size.
int zuSocket::SendTo(const char* host, int port, const void* data, int size, bool framed)
{
    if (m_handle == kHostNoSocket || size < 0) return -1;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    int length = size;
    if (framed) {
        m_sendBuffer.resize(size_t(size) + kNetHeaderSize);
        NetFrame_WriteHeader(m_sendBuffer.data(), uint32_t(size));
        if (size > 0) std::memcpy(m_sendBuffer.data() + kNetHeaderSize, data, size_t(size));
        bytes = m_sendBuffer.data();
        length = size + kNetHeaderSize;
    }
    const int r = SendToHost(host, port, bytes, length);
    return r < 0 ? r : length;
}

int zuSocket::Broadcast(int port, const void* data, int size)
{
    if (m_broadcastHandle == kHostNoSocket) {
        m_broadcastHandle = Host_SocketCreate(true);
        if (m_broadcastHandle == kHostNoSocket) return -1;
        Host_SocketSetBroadcast(m_broadcastHandle, true);
    }
    const int r = Host_SocketSendTo(m_broadcastHandle, 0xFFFFFFFFu, port, data, size_t(std::max(size, 0)));
    if (r < 0) return -2;
    return r < size ? -3 : 0;
}

// The values are kept even without a handle, and CreateHandle and Open apply them later. Both are
// tried, and the first failure is the answer.
int zuSocket::SetTimeouts(uint32_t receiveMs, uint32_t sendMs)
{
    m_receiveTimeout = receiveMs;
    m_sendTimeout = sendMs;
    if (m_handle == kHostNoSocket) return 0;
    const int a = Host_SocketSetReceiveTimeout(m_handle, receiveMs);
    const int b = Host_SocketSetSendTimeout(m_handle, sendMs);
    return a != 0 ? a : b;
}

int zuSocket::SetHardClose()
{
    if (m_handle == kHostNoSocket) return 0;
    const int r = Host_SocketSetLinger(m_handle, true, 0);
    if (r < 0) DebugConsoleOutput("Error (0x%08x): Could not set socket option\n", unsigned(-r));
    return r < 0 ? r : 0;
}

int zuSocket::BytesAvailable() const
{
    return Host_SocketBytesAvailable(m_handle);
}

bool zuSocket::ReadStream(zuServer* server)
{
    if (m_handle == kHostNoSocket) return false;
    if (!m_hasReceiveBuffer) AllocReceiveBuffer(kNetClientReceiveBuffer);
    CSocketSource source(this);
    const CNetFrameReader::PumpResult r = m_reader.Pump(source, [&](const uint8_t* data, int size) {
        if (server) server->OnData(this, data, size);
        else PostData(size, data);
    });
    if (r == CNetFrameReader::PUMP_REFUSED) {
        // The stream cannot be followed past a frame it cannot take.
        DebugConsoleOutput("Packet too large from %s, closing\n", m_peer);
        // With a server, closing is left to it: the false answer tells it to drop the client, and
        // its table still lists this socket.
        if (!server) {
            Shutdown();
            m_state = NET_STATE_DISCONNECTED;
        }
    }
    return r == CNetFrameReader::PUMP_READ;
}

void zuSocket::ReadDatagrams()
{
    if (m_handle == kHostNoSocket) return;
    // Read until nothing waits (an empty datagram reports 0 bytes waiting
    // and must still be taken off the queue), at most a bounded number per
    // poll so that a flood cannot hold the step.
    for (int count = 0; count < kNetDatagramsPerPoll && m_handle != kHostNoSocket; ++count) {
        const int waiting = BytesAvailable();
        // A datagram is at most 65,535 bytes, so the buffer stays bounded.
        while (int(m_datagram.size()) < waiting || m_datagram.empty()) m_datagram.resize(m_datagram.size() + 32768);
        uint32_t from = 0;
        int fromPort = 0;
        const int n = Host_SocketRecvFrom(m_handle, m_datagram.data(), m_datagram.size(), &from, &fromPort);
        if (n < 0) break;
        // Sender and port are set before delivery because PostData puts them in the event.
        SetPeer(from);
        m_port = fromPort;
        if (m_reliable) {
            // The answer is the offset where the payload begins, and a negative one means nothing
            // to deliver. With 40 bytes read and a start of 12, 28 bytes are posted.
            const int start = Reliable_Receive(m_slot, m_datagram.data(), n, m_peer, uint32_t(fromPort));
            if (start >= 0) PostData(n - start, m_datagram.data() + start);
        } else {
            PostData(n, m_datagram.data());
        }
    }
}

// Copies the payload into a temporary buffer that lives only as long as the event, so a script
// must copy what it wants to keep. If no buffer can be made, the data is dropped without an event.
void zuSocket::PostData(int size, const uint8_t* data)
{
    Net_HexDump("RCV : ", data, size);
    const uint8_t* payload = nullptr;
    int payloadSize = 0;
    NetFrame_Payload(data, size, &payload, &payloadSize);
    const int id = Buffer_Create(payloadSize, 0, 1);
    if (id < 0) return;
    IBuffer* buffer = Buffer_Get(id);
    if (payloadSize > 0) std::memcpy(buffer->GetData(), payload, size_t(payloadSize));
    Network_PostDataEvent(m_slot, id, payloadSize, m_peer, m_port);
    // The event's script may have deleted the buffer, and the id may already name another, so it
    // is deleted only if it still leads to the same object.
    if (Buffer_Get(id) == buffer) Buffer_Delete(id);
}

// On failure the earlier peer stays. The port goes to m_otherPort, leaving m_port as it was.
void zuSocket::ReadPeerAddress()
{
    uint32_t address = 0;
    int port = 0;
    if (Host_SocketPeer(m_handle, &address, &port) < 0) return;
    SetPeer(address);
    m_otherPort = uint32_t(port);
}

// A second call does nothing, so retiring a socket and later deleting it is fine. The buffers are
// kept, because an event may call this while the reader or m_datagram is still in use further up
// the stack.
void zuSocket::Shutdown()
{
    if (m_handle == kHostNoSocket) return;
    Host_SocketShutdown(m_handle);
    DropHandle();
}

// Also frees the buffers and the broadcast handle, so it must not run during a read of this
// socket.
void zuSocket::Close()
{
    Shutdown();
    Host_SocketClose(m_broadcastHandle);
    m_broadcastHandle = kHostNoSocket;
    FreeBuffers();
}
