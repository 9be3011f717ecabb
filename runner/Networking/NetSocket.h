// One TCP or UDP endpoint: its handles, its stream reader, the connect and
// handshake state, and the peer it last heard from.
#pragma once
#include <cstdint>
#include <vector>

#include "Host/Host_Socket.h"
#include "Networking/NetFrame.h"

class zuServer;

// Socket kinds as scripts name them.
enum : int32_t { NET_TCP = 0, NET_UDP = 1, NET_BLUETOOTH = 2, NET_KIND3 = 3, NET_KIND4 = 4 };
// Connection states.
enum : int32_t { NET_STATE_NONE = 0, NET_STATE_GREETED = 1, NET_STATE_CONNECTED = 2, NET_STATE_DISCONNECTED = 3 };

constexpr int kNetSocketReceiveBuffer = 65536;
constexpr int kNetClientReceiveBuffer = 4096;
constexpr int kNetHandshakeWaitMs = 5000;
// Datagrams one poll of a socket or UDP server reads at most.
constexpr int kNetDatagramsPerPoll = 4096;

class zuSocket {
public:
    explicit zuSocket(int32_t kind);
    // Adopts an accepted handle; allocate gives it a 4,096-byte receive buffer.
    zuSocket(HostSocket handle, int32_t kind, bool allocate);
    ~zuSocket();
    zuSocket(const zuSocket&) = delete;
    zuSocket& operator=(const zuSocket&) = delete;

    void AllocReceiveBuffer(int size);
    void FreeBuffers();
    bool HasReceiveBuffer() const { return m_hasReceiveBuffer; }
    // A UDP handle for kind 1, a TCP handle for any other.
    bool CreateHandle();
    // The handle of a server's main socket with its options; 0 or -1.
    int Open();
    int Bind(uint32_t address, int port);
    int Listen(int backlog);
    HostSocket Accept(uint32_t* address, int* port);
    // 0, or -1 / a negative error.
    int Connect(const char* host, int port);
    // Connect and the client handshake; 0 or -1 (or the connect error).
    int ConnectFramed(const char* host, int port);
    // One step of the non-blocking handshake: 0 failed (handle shut), 1 waiting, 2 done.
    int HandshakeStep();
    // One step of a pending non-blocking connect and handshake.
    void PollConnect();

    int SendPacket(const void* data, int size);
    int Send(const void* data, int size);
    int SendTo(const char* host, int port, const void* data, int size, bool framed);
    int SendToHost(const char* host, int port, const void* data, int size);
    int Broadcast(int port, const void* data, int size);
    int SetTimeouts(uint32_t receiveMs, uint32_t sendMs);
    int SetHardClose();
    int BytesAvailable() const;

    // Reads and delivers what the stream holds (to the server's OnData when
    // given, else as data events). Answers whether any byte was read; a
    // stream that announced a frame too large to take answers false, as a
    // closed one does.
    bool ReadStream(zuServer* server);
    void ReadDatagrams();
    // Delivers one payload as a data event.
    void PostData(int size, const uint8_t* data);
    void ReadPeerAddress();
    void Shutdown();
    void Close();

    HostSocket m_handle = kHostNoSocket;
    HostSocket m_broadcastHandle = kHostNoSocket;
    int32_t m_kind = NET_TCP;
    int32_t m_state = NET_STATE_NONE;
    bool m_debugger = false;
    // Set by a debugger sink that refused a request: the server closes the
    // connection once the read that delivered it has finished.
    bool m_closeRequested = false;
    bool m_connecting = false;
    bool m_handshakeWanted = false;
    bool m_handshakeRunning = false;
    bool m_reliable = false;
    int32_t m_handshakeState = 0;
    uint64_t m_handshakeTime = 0;
    uint64_t m_connectStart = 0;
    int32_t m_slot = -1;
    char m_peer[64] = {};
    uint32_t m_peerAddress = 0;
    int32_t m_port = 0;
    uint32_t m_otherPort = 0;
    uint32_t m_receiveTimeout = 120;
    uint32_t m_sendTimeout = 120;

private:
    void SetPeer(uint32_t address);
    void DropHandle();
    CNetFrameReader m_reader;
    bool m_hasReceiveBuffer = false;
    std::vector<uint8_t> m_sendBuffer;
    std::vector<uint8_t> m_datagram;
};

// Dotted text of an address ("%d.%d.%d.%d") into out (at least 16 chars).
void Net_AddressText(uint32_t address, char* out, int size);
// Microseconds now.
uint64_t Net_Now();
