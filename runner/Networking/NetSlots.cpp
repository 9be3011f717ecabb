/*
 * Hands out network slot ids, creates servers in them, sends buffers through them, polls them once
 * per step and tears them down. Everything hangs on one static table, where each used slot owns a
 * socket or a server. Network_Update walks the slots inside a PollScope, and the events this
 * raises may destroy the very object being polled. Destruction therefore goes through the two
 * Retire functions, which shut the connection at once but hold back the delete until the outermost
 * scope ends.
 */
#include "Networking/NetSlots.h"

#include <cstdio>
#include <span>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "Debug/Error_LastMessage.h"
#include "Debug/Error_Report.h"
#include "Networking/NetAddress.h"
#include "Networking/NetServer.h"
#include "Networking/NetSocket.h"
#include "Networking/Reliable.h"

namespace {

// The slot table, one past the highest slot ever handed out (the slots
// beyond it were never used, and the walks over every slot stop there: a run
// without networking never touches the table's pages, 24 KiB of it), the
// polls under way (while above 0, destroyed sockets and servers wait in the
// retired lists), and the connect settings.
struct NetTable_State {
    NetSlot slots[kNetSlotCount];
    // Raised by NetSlot_Alloc and never lowered, so freed slots below it are still walked and must
    // be tested for used.
    int32_t slotEnd = 0;
    int pollDepth = 0;
    std::vector<zuSocket*> retiredSockets;
    std::vector<zuServer*> retiredServers;
    NetSettings settings;
};

NetTable_State s_net;

std::span<NetSlot> SlotsEverUsed()
{
    return {s_net.slots, size_t(s_net.slotEnd)};
}

// Does nothing while a poll is under way. The lists are swapped into locals before deleting, so
// the loops run over vectors nothing else can change, and the outer loop goes round again for
// entries added meanwhile.
void FlushRetired()
{
    if (s_net.pollDepth > 0) return;
    while (!s_net.retiredSockets.empty() || !s_net.retiredServers.empty()) {
        std::vector<zuSocket*> sockets;
        sockets.swap(s_net.retiredSockets);
        std::vector<zuServer*> servers;
        servers.swap(s_net.retiredServers);
        for (zuSocket* s : sockets) delete s;
        for (zuServer* s : servers) delete s;
    }
}

// Polls can nest: when Network_PollServers runs inside Network_Update, the depth goes 1, 2, 1, 0,
// and only the last step down deletes anything.
struct PollScope {
    PollScope() { ++s_net.pollDepth; }
    ~PollScope()
    {
        --s_net.pollDepth;
        FlushRetired();
    }
};

} // namespace

// The handle is shut at once even when the delete waits, so a read loop still running on this
// socket finds kHostNoSocket and stops while the object itself stays valid.
void NetSocket_Retire(zuSocket* socket)
{
    if (!socket) return;
    socket->Shutdown();
    if (s_net.pollDepth > 0) s_net.retiredSockets.push_back(socket);
    else delete socket;
}

void NetServer_Retire(zuServer* server)
{
    if (!server) return;
    if (server->MainSocket()) server->MainSocket()->Shutdown();
    if (s_net.pollDepth > 0) s_net.retiredServers.push_back(server);
    else delete server;
}

NetSettings& Net_Settings()
{
    return s_net.settings;
}

void Net_Report(const char* message)
{
    Error_RecordRuntimeMessage(message);
    Error_ReportRuntime(message, false);
}

NetSlot* NetSlot_Get(int32_t id)
{
    return id >= 0 && id < kNetSlotCount ? &s_net.slots[id] : nullptr;
}

NetSlot* NetSlot_Used(int32_t id)
{
    NetSlot* slot = NetSlot_Get(id);
    return slot && slot->used ? slot : nullptr;
}

// Takes the lowest free index, so a freed id is soon used again. With slots 0 to 4 used and 2 then
// freed, the next call answers 2 and slotEnd stays 5.
int32_t NetSlot_Alloc()
{
    for (int32_t i = 0; i < kNetSlotCount; ++i)
        if (!s_net.slots[i].used) {
            s_net.slots[i] = NetSlot{};
            s_net.slots[i].used = 1;
            if (i >= s_net.slotEnd) s_net.slotEnd = i + 1;
            return i;
        }
    return -1;
}

int32_t NetSlot_FreeBySocket(zuSocket* socket)
{
    for (int32_t i = 0; i < s_net.slotEnd; ++i) {
        NetSlot& slot = s_net.slots[i];
        if (!slot.used || slot.socket != socket) continue;
        zuServer* server = slot.server;
        // The slot is emptied before the objects are retired, so no lookup can reach them through
        // it; the server pointer is copied first because this clears it.
        slot = NetSlot{};
        NetSocket_Retire(socket);
        NetServer_Retire(server);
        return i;
    }
    return -1;
}

void NetSlot_Destroy(int32_t id)
{
    NetSlot* slot = NetSlot_Used(id);
    if (!slot) return;
    // Cleared first, so the walks below and any lookup by id already pass over this slot.
    slot->used = 0;
    slot->serverClient = 0;
    if (zuServer* server = slot->server) {
        // The server's clients hold slots of their own, which stay in use. Clearing serverClient
        // stops Network_Update from skipping them as sockets their server reads.
        for (NetSlot& other : SlotsEverUsed())
            if (other.used && other.serverClient && other.socket && server->RemoveClient(other.socket))
                other.serverClient = 0;
        server->Close();
        NetServer_Retire(server);
    } else if (zuSocket* socket = slot->socket) {
        // The socket doesn't know which server holds it, so every server is asked to let go of it
        // before it is retired.
        for (NetSlot& other : SlotsEverUsed())
            if (other.used && other.server) other.server->RemoveClient(socket);
        socket->Shutdown();
        socket->m_state = NET_STATE_DISCONNECTED;
        NetSocket_Retire(socket);
    }
    slot->socket = nullptr;
    slot->server = nullptr;
}

zuSocket* NetSlot_SendSocket(int32_t id)
{
    NetSlot* slot = NetSlot_Used(id);
    if (!slot) return nullptr;
    if (slot->server) return slot->server->MainSocket();
    return slot->socket;
}

// Accepts 1 to kNetMaxServerClients clients. The slot is taken before the server opens, so a
// failed Open must give it back, and the id is stored in the server only once it is listening or
// bound.
int32_t Network_CreateServer(int32_t kind, int32_t port, int32_t maximum, bool raw)
{
    Net_Startup();
    if (maximum > kNetMaxServerClients) {
        char text[128];
        std::snprintf(text, sizeof text, "Maximum number of clients for server must be less than %d on this platform",
                      kNetMaxServerClients);
        Net_Report(text);
        return -1;
    }
    if (maximum < 1) {
        Net_Report("Maximum number of clients for server cannot be less than 1");
        return -1;
    }
    if (kind == NET_BLUETOOTH) Net_Report("Error: Bluetooth not yet implemented");
    const int32_t id = NetSlot_Alloc();
    if (id < 0) {
        Net_Report("Cannot allocate anymore sockets");
        return -1;
    }
    auto* server = new zuServer(raw);
    if (server->Open(kind, port, maximum, false) != 0) {
        delete server;
        s_net.slots[id] = NetSlot{};
        return -1;
    }
    s_net.slots[id].server = server;
    server->SetSlot(id);
    return id;
}

int32_t Network_SendUdp(int32_t slot, const char* host, int32_t port, int32_t bufferId, int32_t size, bool framed)
{
    zuSocket* socket = NetSlot_SendSocket(slot);
    IBuffer* buffer = Buffer_Get(bufferId);
    if (!socket || !buffer) return -1;
    // Only an unframed send may leave the size to the buffer: with 10 of 256 bytes used it sends
    // 10, with none used all 256. A framed send with -1 fails the check below.
    if (size == -1 && !framed) size = buffer->UsedSize() > 0 ? buffer->UsedSize() : buffer->Size();
    // Never more than the buffer holds.
    if (size < 0 || size > buffer->Size()) return -1;
    NetSlot* entry = NetSlot_Used(slot);
    if (framed && !entry->server && socket->m_reliable) return Reliable_Send(slot, host, port, bufferId, size);
    return socket->SendTo(host, port, buffer->GetData(), size, framed);
}

void Network_PollServers()
{
    PollScope scope;
    for (NetSlot& slot : SlotsEverUsed())
        if (slot.used && slot.server) slot.server->Poll();
}

void Network_Update()
{
    PollScope scope;
    // Counts against slotEnd afresh on each turn, so slots handed out by an event during the walk
    // are reached too.
    for (int32_t i = 0; i < s_net.slotEnd; ++i) {
        if (!s_net.slots[i].used) continue;
        if (s_net.slots[i].socket) s_net.slots[i].socket->PollConnect();
        // An event may have changed the slot: look again.
        if (!s_net.slots[i].used) continue;
        if (zuServer* server = s_net.slots[i].server) {
            server->Poll();
            continue;
        }
        zuSocket* socket = s_net.slots[i].socket;
        // Left alone here are sockets without a receive buffer, clients that their server's poll
        // reads, and sockets still connecting or shaking hands, whose bytes are not yet data for
        // events.
        if (!socket || !socket->HasReceiveBuffer() || s_net.slots[i].serverClient || socket->m_connecting ||
            socket->m_handshakeRunning)
            continue;
        if (socket->m_kind == NET_TCP || socket->m_kind == NET_KIND3) socket->ReadStream(nullptr);
        else if (socket->m_kind == NET_UDP || socket->m_kind == NET_KIND4) socket->ReadDatagrams();
    }
    Reliable_Update();
}

void Network_Shutdown()
{
    {
        // The scope holds every delete back until all slots are destroyed and the reliable layer
        // is reset, so neither step meets a freed object.
        PollScope scope;
        for (int32_t i = 0; i < s_net.slotEnd; ++i) NetSlot_Destroy(i);
        Reliable_Reset();
    }
    s_net.settings = NetSettings{};
}
