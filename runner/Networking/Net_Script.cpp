/*
 * Carries out the script's socket calls on the slot table. Creation reserves a slot, puts a new
 * socket in it and hands the slot id back to the script; later calls turn that id into a socket
 * again. Sends also look up a buffer and check the size against it before any bytes go out.
 * Connecting and the timeouts use the looked-up socket directly, so their callers must have
 * checked the slot with NetSlot_HasSocket or NetSlot_HasSendSocket.
 */
#include "Networking/Net_Script.h"

#include "Buffer/Buffer_Table.h"
#include "Host/Host_Socket.h"
#include "Networking/NetAddress.h"
#include "Networking/NetSlots.h"
#include "Networking/NetSocket.h"

namespace {

int32_t AllocSocket(int32_t kind)
{
    Net_Startup();
    if (kind == NET_BLUETOOTH) Net_Report("Error: Bluetooth not yet implemented");
    const int32_t id = NetSlot_Alloc();
    if (id < 0) {
        Net_Report("Cannot allocate any more sockets");
        return -1;
    }
    auto* socket = new zuSocket(kind);
    // The socket keeps its own slot id, which PollConnect passes along when it posts a connect
    // result.
    socket->m_slot = id;
    socket->AllocReceiveBuffer(kNetSocketReceiveBuffer);
    NetSlot_Get(id)->socket = socket;
    return id;
}

// The buffer when size lies inside it, else null.
IBuffer* SendBuffer(int32_t bufferId, int32_t size)
{
    IBuffer* buffer = Buffer_Get(bufferId);
    return buffer && size >= 0 && size <= buffer->Size() ? buffer : nullptr;
}

} // namespace

// A server's slot gives null, so a connect can't be run on a listening server.
zuSocket* NetSlot_Socket(int32_t id)
{
    NetSlot* slot = NetSlot_Used(id);
    return slot && !slot->server ? slot->socket : nullptr;
}

bool NetSlot_HasSocket(int32_t id)
{
    return NetSlot_Socket(id) != nullptr;
}

bool NetSlot_HasSendSocket(int32_t id)
{
    return NetSlot_SendSocket(id) != nullptr;
}

int32_t NetScript_CreateSocket(int32_t kind)
{
    const int32_t id = AllocSocket(kind);
    // Datagram kinds never need a connect before use, so their handle is made here and set
    // non-blocking, which keeps a receive from stalling the step.
    if (id >= 0 && (kind == NET_UDP || kind == NET_KIND4)) {
        zuSocket* socket = NetSlot_Get(id)->socket;
        socket->CreateHandle();
        Host_SocketSetNonBlocking(socket->m_handle, true);
    }
    return id;
}

int32_t NetScript_CreateSocketExt(int32_t kind, int32_t port)
{
    const int32_t id = AllocSocket(kind);
    if (id < 0) return id;
    zuSocket* socket = NetSlot_Get(id)->socket;
    socket->CreateHandle();
    Host_SocketSetNonBlocking(socket->m_handle, true);
    if (kind == NET_KIND3) return id;
    // A failed bind gives the slot back; otherwise each failed attempt would use up one place in
    // the table.
    if (socket->m_handle == kHostNoSocket || socket->Bind(0, port) < 0) {
        NetSlot_Destroy(id);
        return -1;
    }
    socket->m_port = port;
    return id;
}

int32_t NetScript_ConnectFramed(int32_t id, const char* host, int32_t port)
{
    return NetSlot_Socket(id)->ConnectFramed(host, port);
}

int32_t NetScript_ConnectRaw(int32_t id, const char* host, int32_t port)
{
    zuSocket* socket = NetSlot_Socket(id);
    const int r = socket->Connect(host, port);
    // A 0 from Connect may mean that a non-blocking attempt is still under way. The state is then
    // left for PollConnect to set once the socket is writable.
    if (r == 0 && !socket->m_connecting) socket->m_state = NET_STATE_CONNECTED;
    return r;
}

int32_t NetScript_SendPacket(int32_t id, int32_t bufferId, int32_t size)
{
    zuSocket* socket = NetSlot_SendSocket(id);
    IBuffer* buffer = SendBuffer(bufferId, size);
    return socket && buffer ? socket->SendPacket(buffer->GetData(), size) : -1;
}

int32_t NetScript_SendRaw(int32_t id, int32_t bufferId, int32_t size)
{
    zuSocket* socket = NetSlot_SendSocket(id);
    IBuffer* buffer = SendBuffer(bufferId, size);
    return socket && buffer ? socket->Send(buffer->GetData(), size) : -1;
}

int32_t NetScript_SendBroadcast(int32_t id, int32_t port, int32_t bufferId, int32_t size)
{
    zuSocket* socket = NetSlot_SendSocket(id);
    IBuffer* buffer = SendBuffer(bufferId, size);
    // The buffer is checked before the socket, so a bad buffer or size is reported even when the
    // slot has no socket.
    if (!buffer) {
        Net_Report("Illegal Buffer ID");
        return -1;
    }
    if (!socket) return -1;
    const int r = socket->Broadcast(port, buffer->GetData(), size);
    // Broadcast answers 0 for success, which is turned into the byte count the script expects.
    return r == 0 ? size : r;
}

std::string NetScript_Resolve(const char* host)
{
    Net_Startup();
    char text[16] = "";
    if (!host || !Net_ResolveToText(host, text)) text[0] = 0;
    return text;
}

int32_t NetScript_SetTimeout(int32_t id, uint32_t receiveMs, uint32_t sendMs)
{
    return NetSlot_SendSocket(id)->SetTimeouts(receiveMs, sendMs);
}
