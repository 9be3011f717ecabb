// Feeds arbitrary bytes to the debugger link's request reader: once as they
// come (header included) and once behind a well-formed header whose command
// the first byte picks, so every command's parameter reader is reached.
// Replies go to one end of a socket pair and are drained.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Debug/Console.h"
#include "Debugger/DebugPacket.h"
#include "Debugger/Debugger.h"
#include "Networking/NetSocket.h"

namespace {

zuSocket* Client(int* peer)
{
    static int ends[2] = {-1, -1};
    static zuSocket* client = nullptr;
    if (!client) {
        socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
        client = new zuSocket(ends[0], NET_TCP, false);
    }
    *peer = ends[1];
    return client;
}

void Drain(int peer)
{
    uint8_t sink[65536];
    while (recv(peer, sink, sizeof sink, MSG_DONTWAIT) > 0) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (Console_SetHeadless(true), true);
    (void)quiet;
    int peer = -1;
    zuSocket* client = Client(&peer);
    // An exact-size copy, so any read past the end is caught.
    std::vector<uint8_t> raw(data, data + size);
    ProcessDebugPacket(client, raw.data(), int(raw.size()));
    Drain(peer);

    if (size >= 1) {
        std::vector<uint8_t> request(16 + size - 1);
        const uint32_t header[4] = {kDebugMagic, kDebugHeaderWord, uint32_t(request.size()), uint32_t(data[0] % 23)};
        std::memcpy(request.data(), header, sizeof header);
        if (size > 1) std::memcpy(request.data() + 16, data + 1, size - 1);
        ProcessDebugPacket(client, request.data(), int(request.size()));
        Drain(peer);
    }
    client->m_closeRequested = false;
    Debugger_Get().paused = false;
    Debugger_Get().stepMode = -1;
    return 0;
}
