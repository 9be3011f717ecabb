// A listening TCP server that accepts, greets and reads its clients, or a
// bound UDP server that reads datagrams; polled once per step.
#pragma once
#include <cstdint>
#include <vector>

#include "Host/Host_Socket.h"

class zuSocket;

// Where a debugger server hands its clients: after the handshake, each
// request as the stream reader framed it (false closes that connection),
// and the close of a client that had connected.
class INetDebugSink {
public:
    virtual ~INetDebugSink() = default;
    virtual void OnDebugConnect(zuSocket* client) = 0;
    virtual bool OnDebugRequest(zuSocket* client, const uint8_t* data, int size) = 0;
    virtual void OnDebugDisconnect(zuSocket* client) = 0;
};

constexpr int kNetClientTableSize = 1024;
constexpr int kNetMaxServerClients = 1014;

// The handles one poll watches, the main socket's first, and the clients by entry.
class ServerClientTable {
public:
    // Into the first empty entry; the handle is listed once, at most 1,024.
    void Add(zuSocket* client);
    // Whether the client was there.
    bool Remove(zuSocket* client);
    bool Contains(const zuSocket* client) const;
    int HandleCount() const { return int(m_handles.size()); }
    const std::vector<HostSocket>& Handles() const { return m_handles; }
    const std::vector<zuSocket*>& Clients() const { return m_clients; }

private:
    std::vector<HostSocket> m_handles;
    std::vector<zuSocket*> m_clients = std::vector<zuSocket*>(kNetClientTableSize, nullptr);
};

class zuServer {
public:
    explicit zuServer(bool raw);
    ~zuServer();
    zuServer(const zuServer&) = delete;
    zuServer& operator=(const zuServer&) = delete;

    int Open(int32_t kind, int32_t port, int32_t maximum, bool debugger);
    // The address Open binds (host order; 0, the default, is every address).
    void SetBindAddress(uint32_t address) { m_bindAddress = address; }
    void SetDebugSink(INetDebugSink* sink) { m_debugSink = sink; }
    void SetSlot(int32_t slot);
    void Poll();
    void OnData(zuSocket* client, const uint8_t* data, int size);
    bool RemoveClient(zuSocket* client);
    void Close();

    zuSocket* MainSocket() const { return m_main; }
    int32_t ClientCount() const { return m_clientCount; }
    int32_t Slot() const { return m_slot; }
    bool Raw() const { return m_raw; }

private:
    void PollStream();
    // Reads every client whose handle is ready and accepts a newcomer when
    // there is room; answers whether a newcomer waits for a full server.
    bool ReadReadyClients(bool mayAccept);
    void PollDatagrams();
    void AcceptOne();
    void Refuse(zuSocket* client);
    void DropClient(zuSocket* client);

    zuSocket* m_main = nullptr;
    ServerClientTable* m_table = nullptr;
    std::vector<HostSocket> m_selectHandles;
    std::vector<zuSocket*> m_selectClients;
    std::vector<uint8_t> m_datagram;
    int32_t m_slot = -1;
    bool m_raw = false;
    int32_t m_kind = 0;
    int32_t m_maximum = kNetMaxServerClients;
    int32_t m_clientCount = 0;
    uint32_t m_bindAddress = 0;
    INetDebugSink* m_debugSink = nullptr;
};
