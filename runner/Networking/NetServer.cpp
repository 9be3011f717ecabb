/*
 * Runs a listening socket: it accepts and greets stream clients or receives datagrams, and turns
 * what arrives into networking events or debugger calls. Open must succeed before Poll does
 * anything. For streams, Poll finds the readable sockets, accepts or reads them, and the data
 * comes back through OnData, which finishes the handshake before passing data on. Events run
 * scripts inside these calls, and those may close the server or remove clients, so the main
 * socket, the table and a client's membership are checked again after them. The client count
 * leaves out the main socket, although that sits in the same table.
 */
#include "Networking/NetServer.h"

#include <algorithm>
#include <cstring>

#include "Debug/Console.h"
#include "Networking/NetAddress.h"
#include "Networking/NetEvents.h"
#include "Networking/NetSlots.h"
#include "Networking/NetSocket.h"

// Takes the first empty entry, so places given up by Remove are used again; a handle already
// listed is not listed twice.
void ServerClientTable::Add(zuSocket* client)
{
    for (zuSocket*& entry : m_clients)
        if (!entry) {
            entry = client;
            break;
        }
    if (int(m_handles.size()) >= kNetClientTableSize) return;
    if (std::find(m_handles.begin(), m_handles.end(), client->m_handle) == m_handles.end())
        m_handles.push_back(client->m_handle);
}

// The result tells whether the client was still listed, which lets callers lower the client count
// once only. Callers remove a client before shutting it down, while its handle is still the one
// that was added.
bool ServerClientTable::Remove(zuSocket* client)
{
    auto entry = std::find(m_clients.begin(), m_clients.end(), client);
    if (entry == m_clients.end()) return false;
    *entry = nullptr;
    auto handle = std::find(m_handles.begin(), m_handles.end(), client->m_handle);
    if (handle != m_handles.end()) m_handles.erase(handle);
    return true;
}

bool ServerClientTable::Contains(const zuSocket* client) const
{
    // Compares pointers without following them, so it may be asked about a client that has already
    // been destroyed.
    return std::find(m_clients.begin(), m_clients.end(), client) != m_clients.end();
}

zuServer::zuServer(bool raw) : m_datagram(65536), m_raw(raw)
{
    Net_Startup();
}

zuServer::~zuServer()
{
    Close();
}

// Returns 0, or a negative value with no main socket left, after which Poll does nothing.
int zuServer::Open(int32_t kind, int32_t port, int32_t maximum, bool debugger)
{
    m_maximum = maximum;
    m_kind = kind;
    if (kind != NET_TCP && kind != NET_UDP && kind != NET_KIND3 && kind != NET_KIND4) return -1;
    m_main = new zuSocket(kind);
    m_main->m_debugger = debugger;
    m_main->Open();
    if (m_main->m_handle == kHostNoSocket) {
        DebugConsoleOutput("Error: Can't open main server socket\n");
        delete m_main;
        m_main = nullptr;
        return -1;
    }
    // The first try leaves address reuse off; it is turned on only when the port cannot be bound.
    // Errors come back negated, hence the -r in the messages.
    int r = m_main->Bind(m_bindAddress, port);
    if (r < 0) {
        DebugConsoleOutput("Error (0x%8x): Can't bind port\n", unsigned(-r));
        DebugConsoleOutput("Setting SO_REUSEADDR and retrying...\n");
        Host_SocketSetReuseAddress(m_main->m_handle, true);
        r = m_main->Bind(m_bindAddress, port);
        if (r < 0) DebugConsoleOutput("Error (0x%8x): Can't bind port even with SO_REUSEADDR\n", unsigned(-r));
    }
    if (r < 0) {
        DebugConsoleOutput("cannot bind port \n");
        delete m_main;
        m_main = nullptr;
        return r;
    }
    // Only the stream kinds listen; the datagram kinds are ready once bound.
    if (kind == NET_TCP || kind == NET_KIND3) {
        r = m_main->Listen(5);
        if (r < 0) {
            DebugConsoleOutput("Error: Can't listen to socket\n");
            DebugConsoleOutput("cannot listen on selected port\n");
            delete m_main;
            m_main = nullptr;
            return r;
        }
    }
    // Port 0 asks the system for a free port: the main socket keeps the one given.
    m_main->m_port = port != 0 ? port : Host_SocketLocalPort(m_main->m_handle);
    m_table = new ServerClientTable();
    // The main socket goes into the table so that one readiness check covers newcomers and clients
    // alike.
    m_table->Add(m_main);
    return 0;
}

void zuServer::SetSlot(int32_t slot)
{
    m_slot = slot;
    if (m_main) m_main->m_slot = slot;
}

void zuServer::Poll()
{
    if (!m_main || !m_table) return;
    if (m_kind == NET_TCP || m_kind == NET_KIND3) PollStream();
    else PollDatagrams();
}

// Ends a newcomer that was never counted, listed or given a slot, so it can be deleted directly.
void zuServer::Refuse(zuSocket* client)
{
    client->ReadPeerAddress();
    DebugConsoleOutput("Client Refused: %s\n", client->m_peer);
    if (client->Send(kNetRefusal, kNetRefusalSize) != kNetRefusalSize) DebugConsoleOutput("send error\n");
    delete client;
}

void zuServer::AcceptOne()
{
    uint32_t address = 0;
    int port = 0;
    const HostSocket handle = m_main->Accept(&address, &port);
    if (handle == kHostNoSocket) return;
    // Non-blocking, so that a slow peer does not hold up the poll.
    Host_SocketSetNonBlocking(handle, true);
    Host_SocketSetNoDelay(handle, true);
    auto* client = new zuSocket(handle, m_kind, true);
    // The limit is checked after accepting because the refusal has to be sent over the new
    // connection: with a maximum of 2, the third client is accepted, told and closed.
    if (m_clientCount >= m_maximum) {
        Refuse(client);
        return;
    }
    if (m_main->m_debugger) {
        client->m_debugger = true;
        // A debugger client has no slot and causes no script events; it is freed through
        // NetSocket_Retire instead.
        client->m_slot = -1;
    } else {
        const int32_t slot = NetSlot_Alloc();
        if (slot < 0) {
            Refuse(client);
            return;
        }
        NetSlot* entry = NetSlot_Get(slot);
        entry->serverClient = 1;
        entry->socket = client;
        client->m_slot = slot;
    }
    ++m_clientCount;
    m_table->Add(client);
    client->ReadPeerAddress();
    DebugConsoleOutput("Client(%d) Connected: %s\n", client->m_slot, client->m_peer);
    client->m_port = m_main->m_port;
    if (!m_raw) {
        // The connect event waits until OnData has seen the right answer. A raw server has no
        // handshake and reports the client at once.
        client->m_state = NET_STATE_GREETED;
        if (client->Send(kNetGreeting, kNetGreetingSize) != kNetGreetingSize) {
            // It stays in its slot without being read; the peer's close is
            // not seen by this server any more.
            if (m_table->Remove(client)) --m_clientCount;
            DebugConsoleOutput("send error\n");
        }
    } else {
        client->m_state = NET_STATE_CONNECTED;
        // Stays the last step: the event runs scripts, and nothing of the client or server is
        // touched after it.
        Network_PostConnectEvent(m_slot, client->m_slot, client->m_port, client->m_otherPort, client->m_peer, true);
    }
}

void zuServer::DropClient(zuSocket* client)
{
    DebugConsoleOutput("Client(%d) Disconnected: %s\n", client->m_slot, client->m_peer);
    // Taken off the table first, so scripts run by the event below no longer find it among this
    // server's clients.
    if (m_table->Remove(client)) --m_clientCount;
    client->Shutdown();
    const int32_t oldState = client->m_state;
    client->m_state = NET_STATE_DISCONNECTED;
    if (client->m_debugger) {
        if (m_debugSink && oldState == NET_STATE_CONNECTED) m_debugSink->OnDebugDisconnect(client);
        NetSocket_Retire(client);
        return;
    }
    // Copied now because the client may be gone once its slot is freed, and the event is posted
    // only after that.
    const int32_t port = client->m_port;
    const uint32_t otherPort = client->m_otherPort;
    char peer[64];
    std::memcpy(peer, client->m_peer, sizeof peer);
    const int32_t slot = NetSlot_FreeBySocket(client);
    // A client that never finished the handshake was never announced, so its end is not reported
    // either.
    if (oldState == NET_STATE_CONNECTED) Network_PostConnectEvent(m_slot, slot, port, otherPort, peer, false);
}

void zuServer::PollStream()
{
    if (!ReadReadyClients(true)) return;
    // A full server takes its newcomer after its clients are read: a client
    // that closed in the same poll (a debugger reconnecting at once) leaves
    // its place to it instead of the newcomer being refused. A close that
    // came behind data is seen on a second read.
    if (m_main && m_table && m_clientCount >= m_maximum) ReadReadyClients(false);
    // Events may have closed the server meanwhile. With a maximum of 1, a client that closed in
    // this poll has brought the count to 0 and the newcomer is taken; if the server is still full,
    // AcceptOne refuses it.
    if (m_main && m_table) AcceptOne();
}

bool zuServer::ReadReadyClients(bool mayAccept)
{
    // The loop below walks this copy, since accepting clients and running events change the table.
    // Both lists share their index with the ready flags.
    m_selectClients.clear();
    m_selectHandles.clear();
    for (zuSocket* c : m_table->Clients())
        if (c) {
            m_selectClients.push_back(c);
            m_selectHandles.push_back(c->m_handle);
        }
    std::vector<uint8_t> ready(m_selectHandles.size());
    const int r = Host_SocketPollReadable(m_selectHandles.data(), int(m_selectHandles.size()), ready.data());
    if (r == 0) return false;
    if (r < 0) Net_PrintError(-r);
    bool newcomerWaits = false;
    for (size_t i = 0; i < m_selectClients.size(); ++i) {
        if (!ready[i] || !m_main || !m_table) continue;
        zuSocket* client = m_selectClients[i];
        // An event of an earlier entry may have destroyed this client.
        if (!m_table->Contains(client)) continue;
        if (client == m_main) {
            // On the second pass, or when the server is full, the newcomer is only reported, so
            // PollStream decides about it after the clients are read.
            if (mayAccept && m_clientCount < m_maximum) AcceptOne();
            else newcomerWaits = true;
            continue;
        }
        if (!client->ReadStream(this) || client->m_closeRequested) {
            // A failed login has already removed and released the client inside ReadStream; the
            // table check keeps it from being dropped twice.
            if (m_table && m_table->Contains(client)) DropClient(client);
        }
    }
    return newcomerWaits;
}

void zuServer::PollDatagrams()
{
    // The bound keeps a steady flow of datagrams from holding the frame, and m_main is tested each
    // time because an event may close the server.
    for (int count = 0; count < kNetDatagramsPerPoll && m_main; ++count) {
        // Grows in steps of 32768 until the waiting bytes fit: 70000 waiting turn 65536 into
        // 98304.
        const int waiting = m_main->BytesAvailable();
        while (int(m_datagram.size()) < waiting || m_datagram.empty()) m_datagram.resize(m_datagram.size() + 32768);
        uint32_t from = 0;
        int port = 0;
        const int n = Host_SocketRecvFrom(m_main->m_handle, m_datagram.data(), m_datagram.size(), &from, &port);
        if (n < 0) break;
        // There is no client object for a datagram's sender, so the main socket carries the
        // sender's address and port while OnData runs.
        Net_AddressText(from, m_main->m_peer, int(sizeof m_main->m_peer));
        m_main->m_peerAddress = from;
        m_main->m_port = port;
        m_main->m_otherPort = uint32_t(port);
        OnData(m_main, m_datagram.data(), n);
    }
}

void zuServer::OnData(zuSocket* client, const uint8_t* data, int size)
{
    const bool datagram = m_kind == NET_UDP || m_kind == NET_KIND4;
    // Once a close is asked for, further frames of the same read are ignored.
    if (client->m_closeRequested) return;
    if (!datagram && client->m_state == NET_STATE_GREETED) {
        // The answer must arrive as exactly these 16 bytes in one delivery; anything else ends the
        // connection.
        if (size == kNetAnswerSize && std::memcmp(data, kNetAnswer, kNetAnswerSize) == 0) {
            client->Send(kNetReply, kNetReplySize);
            // Set before the sink or the event runs, so both meet a client that is already
            // connected.
            client->m_state = NET_STATE_CONNECTED;
            if (client->m_debugger && m_debugSink) m_debugSink->OnDebugConnect(client);
            if (!client->m_debugger)
                Network_PostConnectEvent(m_slot, client->m_slot, client->m_port, client->m_otherPort, client->m_peer,
                                         true);
            return;
        }
        DebugConsoleOutput("ERROR: login failed\n");
        if (m_table->Remove(client)) --m_clientCount;
        client->Shutdown();
        client->m_state = NET_STATE_DISCONNECTED;
        if (client->m_debugger) NetSocket_Retire(client);
        else NetSlot_FreeBySocket(client);
        return;
    }
    if (!datagram && client->m_debugger && client != m_main) {
        if (client->m_state == NET_STATE_CONNECTED && m_debugSink &&
            !m_debugSink->OnDebugRequest(client, data, size))
            client->m_closeRequested = true;
        return;
    }
    if (datagram || client->m_state == NET_STATE_CONNECTED) {
        client->PostData(size, data);
    }
}

bool zuServer::RemoveClient(zuSocket* client)
{
    // Takes the client off the table and the count without shutting or freeing it; that is left to
    // the caller.
    if (!m_table || !m_table->Remove(client)) return false;
    --m_clientCount;
    return true;
}

void zuServer::Close()
{
    // A debugger server's clients hold no slot: nothing else frees them.
    if (m_table && m_main && m_main->m_debugger) {
        for (zuSocket* c : m_table->Clients())
            if (c && c != m_main) {
                if (m_debugSink && c->m_state == NET_STATE_CONNECTED) m_debugSink->OnDebugDisconnect(c);
                NetSocket_Retire(c);
            }
    }
    // The pointers are cleared, so a second call, such as the destructor's after an explicit
    // Close, finds nothing to free.
    delete m_main;
    m_main = nullptr;
    delete m_table;
    m_table = nullptr;
    // Swapping with an empty vector gives the memory back, which clear would not do.
    std::vector<uint8_t>().swap(m_datagram);
}
