// The network_* builtins: sockets and servers in the slot table, connects,
// the sends, name resolution, destruction and the settings.
#include <cstring>

#include "Buffer/Buffer_Table.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Networking/NetAddress.h"
#include "Networking/NetServer.h"
#include "Networking/NetSlots.h"
#include "Networking/NetSocket.h"

namespace {

// The socket of a used slot that holds one (not a server), or null.
zuSocket* SocketOfSlot(int32_t id)
{
    // A slot marked as a server gives null even if it also holds a socket, so callers need one
    // null test for an unused slot, an empty one and a server alike.
    NetSlot* slot = NetSlot_Used(id);
    return slot && !slot->server ? slot->socket : nullptr;
}

// A buffer and a size that lies inside it, or null.
IBuffer* SendBuffer(const RValue* args, int bufferArg, int sizeArg, int* size)
{
    // The buffer is looked up first; when it is missing, *size is left untouched, which is why
    // callers start it at 0.
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, bufferArg));
    if (!buffer) return nullptr;
    *size = Arg_GetInt32(args, sizeArg);
    // Both ends are allowed: for a 16-byte buffer, sizes 0 to 16 pass, while -1 and 17 give null.
    // On that path *size already holds the rejected value, so test the pointer before using the
    // size.
    if (*size < 0 || *size > buffer->Size()) return nullptr;
    return buffer;
}

// Shared first half of both socket builtins: it reserves a slot, builds the socket and links the
// two. No handle is requested here; the callers do that, because they differ in which kinds get
// one at once.
int32_t CreateSocket(int32_t kind)
{
    Net_Startup();
    if (kind == NET_BLUETOOTH) Net_Report("Error: Bluetooth not yet implemented");
    // The slot is reserved before the socket is built, so a full table needs no cleanup.
    const int32_t id = NetSlot_Alloc();
    if (id < 0) {
        Net_Report("Cannot allocate any more sockets");
        return -1;
    }
    auto* socket = new zuSocket(kind);
    // Slot and socket refer to each other: the socket carries its slot id, and the slot entry
    // carries the pointer. Both must be set before the id goes back to the script.
    socket->m_slot = id;
    socket->AllocReceiveBuffer(kNetSocketReceiveBuffer);
    NetSlot_Get(id)->socket = socket;
    return id;
}

FUNCTION_BUILTIN(F_NetworkCreateSocket)
{
    const int32_t kind = Arg_GetInt32(args, 0);
    const int32_t id = CreateSocket(kind);
    // Just these two kinds get a handle and non-blocking mode straight away. For other kinds the
    // script receives an id whose socket has had no CreateHandle call from this builtin.
    if (id >= 0 && (kind == NET_UDP || kind == NET_KIND4)) {
        zuSocket* socket = NetSlot_Get(id)->socket;
        socket->CreateHandle();
        Host_SocketSetNonBlocking(socket->m_handle, true);
    }
    RValue_SetReal(result, id);
}

FUNCTION_BUILTIN(F_NetworkCreateSocketExt)
{
    const int32_t kind = Arg_GetInt32(args, 0);
    const int32_t port = Arg_GetInt32(args, 1);
    const int32_t id = CreateSocket(kind);
    // Written early so that the returns below already carry the right answer: -1 when no slot was
    // free, or the id for a kind that is not bound.
    RValue_SetReal(result, id);
    if (id < 0) return;
    zuSocket* socket = NetSlot_Get(id)->socket;
    socket->CreateHandle();
    Host_SocketSetNonBlocking(socket->m_handle, true);
    // This kind leaves before the bind, so the port argument has no effect and m_port is not set
    // from it.
    if (kind == NET_KIND3) return;
    // The handle is tested first, so Bind is not tried without one. Either failure gives the slot
    // back and replaces the id with -1, so the script does not keep the id of a destroyed slot.
    if (socket->m_handle == kHostNoSocket || socket->Bind(0, port) < 0) {
        NetSlot_Destroy(id);
        RValue_SetReal(result, -1);
        return;
    }
    // Recorded after a successful bind, so a port that could not be taken is not stored.
    socket->m_port = port;
}

FUNCTION_BUILTIN(F_NetworkCreateServer)
{
    // The two server builtins hand the same three integers to Network_CreateServer and differ just
    // in the last flag, false here and true for the raw one.
    RValue_SetReal(result, Network_CreateServer(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1),
                                                Arg_GetInt32(args, 2), false));
}

FUNCTION_BUILTIN(F_NetworkCreateServerRaw)
{
    RValue_SetReal(result, Network_CreateServer(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1),
                                                Arg_GetInt32(args, 2), true));
}

// The socket to connect: ids below 0 are a runtime error answering 0; ids
// past the table, free slots and server slots answer -1.
zuSocket* ConnectTarget(const RValue* args, RValue* result)
{
    const int32_t id = Arg_GetInt32(args, 0);
    // Whenever this function returns null it has already written the result, so the connect
    // builtins can simply return.
    if (id < 0) {
        Net_Report("Illegal socket index");
        RValue_SetReal(result, 0);
        return nullptr;
    }
    zuSocket* socket = SocketOfSlot(id);
    if (!socket) RValue_SetReal(result, -1);
    return socket;
}

FUNCTION_BUILTIN(F_NetworkConnect)
{
    // The count is tested before any argument is read, so a short call cannot make the code below
    // read past the supplied values.
    if (argc != 3) {
        Net_Report("Illegal argument count");
        RValue_SetReal(result, 0);
        return;
    }
    zuSocket* socket = ConnectTarget(args, result);
    if (!socket) return;
    const char* host = Arg_GetString(args, 1);
    // A null string becomes an empty one, so ConnectFramed does not receive a null host.
    RValue_SetReal(result, socket->ConnectFramed(host ? host : "", Arg_GetInt32(args, 2)));
}

FUNCTION_BUILTIN(F_NetworkConnectRaw)
{
    zuSocket* socket = ConnectTarget(args, result);
    if (!socket) return;
    const char* host = Arg_GetString(args, 1);
    const int r = socket->Connect(host ? host : "", Arg_GetInt32(args, 2));
    // The state changes here just for a connect that finished at once. With r at 0 but
    // m_connecting set, the attempt is still running and the state is left as it was.
    if (r == 0 && !socket->m_connecting) socket->m_state = NET_STATE_CONNECTED;
    RValue_SetReal(result, r);
}

FUNCTION_BUILTIN(F_NetworkSendPacket)
{
    // Set before the lookups, so a bad socket, a bad buffer or a size outside the buffer answers
    // -1.
    RValue_SetReal(result, -1);
    zuSocket* socket = NetSlot_SendSocket(Arg_GetInt32(args, 0));
    int size = 0;
    IBuffer* buffer = SendBuffer(args, 1, 2, &size);
    if (!socket || !buffer) return;
    RValue_SetReal(result, socket->SendPacket(buffer->GetData(), size));
}

FUNCTION_BUILTIN(F_NetworkSendRaw)
{
    RValue_SetReal(result, -1);
    zuSocket* socket = NetSlot_SendSocket(Arg_GetInt32(args, 0));
    int size = 0;
    IBuffer* buffer = SendBuffer(args, 1, 2, &size);
    if (!socket || !buffer) return;
    // Follows the same steps as F_NetworkSendPacket, but hands the bytes to Send instead of
    // SendPacket.
    RValue_SetReal(result, socket->Send(buffer->GetData(), size));
}

FUNCTION_BUILTIN(F_NetworkSendBroadcast)
{
    RValue_SetReal(result, -1);
    zuSocket* socket = NetSlot_SendSocket(Arg_GetInt32(args, 0));
    int size = 0;
    IBuffer* buffer = SendBuffer(args, 2, 3, &size);
    // The buffer is tested before the socket, so a bad buffer or size is reported even when the
    // socket is bad too. A bad socket alone answers -1 without a message.
    if (!buffer) {
        Net_Report("Illegal Buffer ID");
        return;
    }
    if (!socket) return;
    const int r = socket->Broadcast(Arg_GetInt32(args, 1), buffer->GetData(), size);
    // Broadcast signals success with 0, and the script gets the byte count instead: sending 64
    // bytes with r at 0 answers 64. Any other r is passed through unchanged.
    RValue_SetReal(result, r == 0 ? size : r);
}

void SendUdp(RValue* result, const RValue* args, bool framed)
{
    const char* host = Arg_GetString(args, 1);
    // The slot id and the last two integers go on as they are, so judging them is left to
    // Network_SendUdp. The flag is the one difference between the two UDP builtins.
    RValue_SetReal(result, Network_SendUdp(Arg_GetInt32(args, 0), host ? host : "", Arg_GetInt32(args, 2),
                                           Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), framed));
}

FUNCTION_BUILTIN(F_NetworkSendUdp)
{
    SendUdp(result, args, true);
}

FUNCTION_BUILTIN(F_NetworkSendUdpRaw)
{
    SendUdp(result, args, false);
}

FUNCTION_BUILTIN(F_NetworkResolve)
{
    Net_Startup();
    char text[16] = "";
    const char* host = Arg_GetString(args, 0);
    // A failed lookup resets the text, so the script gets an empty string and not whatever the
    // attempt may have left in the array.
    if (!host || !Net_ResolveToText(host, text)) text[0] = 0;
    RValue_Release(result);
    RValue_SetString(result, text);
}

FUNCTION_BUILTIN(F_NetworkDestroy)
{
    NetSlot_Destroy(Arg_GetInt32(args, 0));
    Result_SetUndefined(result);
}

FUNCTION_BUILTIN(F_NetworkSetTimeout)
{
    zuSocket* socket = NetSlot_SendSocket(Arg_GetInt32(args, 0));
    if (!socket) {
        // A missing socket answers 0 here, unlike the sends, which answer -1.
        RValue_SetReal(result, 0);
        return;
    }
    RValue_SetReal(result, socket->SetTimeouts(Arg_GetUInt32(args, 1), Arg_GetUInt32(args, 2)));
}

FUNCTION_BUILTIN(F_NetworkSetConfig)
{
    // The default answer for options 0 to 3, and for option 4 when the id names no plain socket.
    RValue_SetReal(result, 0);
    const int32_t option = Arg_GetInt32(args, 0);
    switch (option) {
    // Options 0 and 1 change settings shared through g_NetSettings, while 2 to 4 read argument 1
    // as a socket id.
    case 0: g_NetSettings.connectTimeoutMs = Arg_GetUInt32(args, 1); break;
    case 1: g_NetSettings.nonBlocking = Arg_GetBool(args, 1); break;
    case 2:
    case 3:
        // Option 2 switches the flag on and option 3 switches it off. An id without a plain socket
        // changes nothing.
        if (zuSocket* socket = SocketOfSlot(Arg_GetInt32(args, 1))) socket->m_reliable = option == 2;
        break;
    case 4:
        if (zuSocket* socket = SocketOfSlot(Arg_GetInt32(args, 1))) RValue_SetReal(result, socket->SetHardClose());
        break;
    default:
        Net_Report("network_set_config : unknown parameter");
        RValue_SetReal(result, -1);
        break;
    }
}

} // namespace

void Network_Init()
{
    // Shutdown runs before the registrations, so calling Init a second time passes through it
    // again.
    Network_Shutdown();
    // The number after each handler is its argument count and must stay in step with the indices
    // the handler reads: F_NetworkSendUdp reads arguments 0 to 4 and is registered with 5.
    Builtin_Register("network_create_socket", F_NetworkCreateSocket, 1, 0);
    Builtin_Register("network_create_socket_ext", F_NetworkCreateSocketExt, 2, 0);
    Builtin_Register("network_create_server", F_NetworkCreateServer, 3, 0);
    Builtin_Register("network_create_server_raw", F_NetworkCreateServerRaw, 3, 0);
    Builtin_Register("network_connect", F_NetworkConnect, 3, 0);
    Builtin_Register("network_connect_raw", F_NetworkConnectRaw, 3, 0);
    Builtin_Register("network_send_packet", F_NetworkSendPacket, 3, 0);
    Builtin_Register("network_send_raw", F_NetworkSendRaw, 3, 0);
    Builtin_Register("network_send_broadcast", F_NetworkSendBroadcast, 4, 0);
    Builtin_Register("network_send_udp", F_NetworkSendUdp, 5, 0);
    Builtin_Register("network_send_udp_raw", F_NetworkSendUdpRaw, 5, 0);
    Builtin_Register("network_resolve", F_NetworkResolve, 1, 0);
    Builtin_Register("network_destroy", F_NetworkDestroy, 1, 0);
    Builtin_Register("network_set_timeout", F_NetworkSetTimeout, 3, 0);
    Builtin_Register("network_set_config", F_NetworkSetConfig, 2, 0);
}
