// The table of 1,024 network slots whose index is the id scripts see, the
// process-wide connect settings, and the per-step poll of every slot.
#pragma once
#include <cstdint>

class zuSocket;
class zuServer;

constexpr int kNetSlotCount = 1024;

struct NetSlot {
    uint8_t used = 0;
    uint8_t serverClient = 0;  // a server's client: read by its server's poll
    zuSocket* socket = nullptr;
    zuServer* server = nullptr;
};

struct NetSettings {
    uint32_t connectTimeoutMs = 50000;
    bool nonBlocking = false;
};
// The connect settings network_set_config changes; Network_Shutdown puts
// them back.
NetSettings& Net_Settings();

// The slot, or null for an id outside the table.
NetSlot* NetSlot_Get(int32_t id);
// The slot when it is in use, else null.
NetSlot* NetSlot_Used(int32_t id);
// The first free slot, marked used with its flags cleared; -1 when full.
int32_t NetSlot_Alloc();
// Frees the used slot that holds the socket (closing and deleting it); -1 if none.
int32_t NetSlot_FreeBySocket(zuSocket* socket);
// network_destroy's work; posts no event.
void NetSlot_Destroy(int32_t id);
// The socket a send on the slot goes through (a server's main socket for a
// server slot); null for a bad id.
zuSocket* NetSlot_SendSocket(int32_t id);

int32_t Network_CreateServer(int32_t kind, int32_t port, int32_t maximum, bool raw);
int32_t Network_SendUdp(int32_t slot, const char* host, int32_t port, int32_t bufferId, int32_t size, bool framed);
// Every slot once: connects, servers, reads; then the reliable layer.
void Network_Update();
// Polls every slot's server (the blocking handshake's wait).
void Network_PollServers();
// Destroys every slot and resets the settings.
void Network_Shutdown();

// Deletes a socket or server now, or, while a poll may still be using it
// (an event's script destroyed it), once the outermost poll has ended.
void NetSocket_Retire(zuSocket* socket);
void NetServer_Retire(zuServer* server);

// A runtime error that the game goes on after.
void Net_Report(const char* message);
