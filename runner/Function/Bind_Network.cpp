// The network_* builtins: sockets and servers in the slot table, connects,
// the sends, name resolution, destruction and the settings
// (Networking/Net_Script, Networking/NetSlots).
#include "Buffer/Buffer_Table.h"
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "Networking/NetSlots.h"
#include "Networking/NetSocket.h"
#include "Networking/Net_Script.h"

namespace {

using namespace binding;

// The socket to connect, before any other argument is read: with
// network_connect, a count other than 3 is a runtime error answering 0;
// ids below 0 are one too; ids past the table, free slots and server slots
// answer -1.
template <bool Counted>
struct Connects {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        if (Counted && argc != 3) {
            Net_Report("Illegal argument count");
            RValue_SetReal(result, 0);
            return false;
        }
        const int32_t id = Arg_GetInt32(args, 0);
        if (id < 0) {
            Net_Report("Illegal socket index");
            RValue_SetReal(result, 0);
            return false;
        }
        if (NetSlot_HasSocket(id)) return true;
        RValue_SetReal(result, -1);
        return false;
    }
};

// -1 first; a missing buffer (argument I) stops the send before its size is
// read, reported by the broadcast.
template <int I, bool Reported>
struct SendsBuffer {
    static bool Runs(RValue* result, int32_t, const RValue* args)
    {
        RValue_SetReal(result, -1);
        if (Buffer_Get(Arg_GetInt32(args, I))) return true;
        if (Reported) Net_Report("Illegal Buffer ID");
        return false;
    }
};

// Stays hand-written: the option decides how its value is read (a number of
// milliseconds, a switch, or a socket id).
FUNCTION_BUILTIN(F_NetworkSetConfig)
{
    RValue_SetReal(result, 0);
    const int32_t option = Arg_GetInt32(args, 0);
    switch (option) {
    case 0: Net_Settings().connectTimeoutMs = Arg_GetUInt32(args, 1); break;
    case 1: Net_Settings().nonBlocking = Arg_GetBool(args, 1); break;
    case 2:
    case 3:
        if (zuSocket* socket = NetSlot_Socket(Arg_GetInt32(args, 1))) socket->m_reliable = option == 2;
        break;
    case 4:
        if (zuSocket* socket = NetSlot_Socket(Arg_GetInt32(args, 1))) RValue_SetReal(result, socket->SetHardClose());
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
    Network_Shutdown();
    Bind<NetScript_CreateSocket>("network_create_socket", 1, 0);
    Bind<NetScript_CreateSocketExt>("network_create_socket_ext", 2, 0);
    Bind<Network_CreateServer, Always, Int, Int, Int, Fixed<false>>("network_create_server", 3, 0);
    Bind<Network_CreateServer, Always, Int, Int, Int, Fixed<true>>("network_create_server_raw", 3, 0);
    Bind<NetScript_ConnectFramed, Connects<true>, Int, TextOrEmpty, Int>("network_connect", 3, 0);
    Bind<NetScript_ConnectRaw, Connects<false>, Int, TextOrEmpty, Int>("network_connect_raw", 3, 0);
    Bind<NetScript_SendPacket, SendsBuffer<1, false>>("network_send_packet", 3, 0);
    Bind<NetScript_SendRaw, SendsBuffer<1, false>>("network_send_raw", 3, 0);
    Bind<NetScript_SendBroadcast, SendsBuffer<2, true>>("network_send_broadcast", 4, 0);
    Bind<Network_SendUdp, Always, Int, TextOrEmpty, Int, Int, Int, Fixed<true>>("network_send_udp", 5, 0);
    Bind<Network_SendUdp, Always, Int, TextOrEmpty, Int, Int, Int, Fixed<false>>("network_send_udp_raw", 5, 0);
    Bind<NetScript_Resolve>("network_resolve", 1, 0);
    Bind<NetSlot_Destroy, AnswersUndefined>("network_destroy", 1, 0);
    Bind<NetScript_SetTimeout, IfFound<0, NetSlot_HasSendSocket, 0>>("network_set_timeout", 3, 0);
    Builtin_Register("network_set_config", F_NetworkSetConfig, 2, 0);
}
