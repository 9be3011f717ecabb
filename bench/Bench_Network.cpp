// Packets per second and bytes per second over loopback: framed TCP packets
// from a client socket to a server's client (each delivered as a data event
// with its buffer), reliable datagrams between two sockets (checksums, ids,
// acknowledgements), and, as the limit, the same bytes through a plain pair
// of TCP handles with no framing and no events.
#include <benchmark/benchmark.h>

#include <vector>

#include "Buffer/Buffer_Table.h"
#include "DataStructures/DataStructures.h"
#include "Debug/Console.h"
#include "Host/Host_Socket.h"
#include "Networking/NetEvents.h"
#include "Networking/NetServer.h"
#include "Networking/NetSlots.h"
#include "Networking/NetSocket.h"
#include "Networking/Reliable.h"

namespace {

// Advanced by the dispatcher for each event; the benchmarks spin on it to learn that their packets
// have arrived.
int64_t s_events = 0;
void CountEvent()
{
    ++s_events;
}

// Declared first in a benchmark, so its destructor runs after the other locals are gone. The
// network is shut down while the dispatcher is still set, and buffers and data structures are
// freed last.
struct NetScope {
    NetScope()
    {
        Console_SetHeadless(true);
        Network_SetEventDispatcher(&CountEvent);
        s_events = 0;
    }
    ~NetScope()
    {
        Network_Shutdown();
        Network_SetEventDispatcher(nullptr);
        Buffer_DeleteAll();
        DataStructures_FreeAll();
    }
};

// Links slot and socket both ways, so the socket can be reached by its id or by pointer. The
// benchmarks pass 0 for a TCP socket and 1 for a datagram socket, and do not delete the result
// themselves.
zuSocket* NewSocket(int32_t kind)
{
    const int32_t id = NetSlot_Alloc();
    auto* s = new zuSocket(kind);
    s->m_slot = id;
    s->AllocReceiveBuffer(kNetSocketReceiveBuffer);
    NetSlot_Get(id)->socket = s;
    return s;
}

void BM_TcpFramedPackets(benchmark::State& state)
{
    NetScope scope;
    const int size = int(state.range(0));
    // Port 0 leaves the choice to the system, so the real number is read back from the main socket
    // before connecting.
    const int32_t server = Network_CreateServer(0, 0, 4, true);
    const int port = NetSlot_Get(server)->server->MainSocket()->m_port;
    zuSocket* client = NewSocket(0);
    client->Connect("127.0.0.1", port);
    while (NetSlot_Get(server)->server->ClientCount() == 0) Network_Update();
    std::vector<uint8_t> payload(size_t(size), 0x5A);
    constexpr int kBurst = 64;
    for (auto _ : state) {
        // The target is relative to the current count, so events from connecting do not matter:
        // with 1 already counted, the burst is done at 65.
        const int64_t target = s_events + kBurst;
        for (int i = 0; i < kBurst; ++i) client->SendPacket(payload.data(), size);
        while (s_events < target) Network_Update();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
    // Counts payload only, without the framing, so the figure compares directly with the plain
    // socket pair.
    state.SetBytesProcessed(state.iterations() * kBurst * size);
}
BENCHMARK(BM_TcpFramedPackets)->Arg(64)->Arg(1024)->Arg(16384);

void BM_ReliableUdpPackets(benchmark::State& state)
{
    NetScope scope;
    const int size = int(state.range(0));
    zuSocket* a = NewSocket(1);
    zuSocket* b = NewSocket(1);
    a->CreateHandle();
    b->CreateHandle();
    // 0x7F000001 is 127.0.0.1. Both sockets bind to port 0, and only b's port is looked up,
    // because packets go only from a to b.
    a->Bind(0x7F000001u, 0);
    b->Bind(0x7F000001u, 0);
    const int portB = Host_SocketLocalPort(b->m_handle);
    a->m_reliable = b->m_reliable = true;
    const int buffer = Buffer_Create(size, 1, 1);
    constexpr int kBurst = 32;
    for (auto _ : state) {
        const int64_t target = s_events + kBurst;
        for (int i = 0; i < kBurst; ++i) Network_SendUdp(a->m_slot, "127.0.0.1", portB, buffer, size, true);
        while (s_events < target) Network_Update();
        // Acknowledge at once, as the per-second flush would, so the
        // pending list stays the size of one burst.
        state.PauseTiming();
        while (Reliable_PendingCount() > 0) {
            Reliable_Reset();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
    state.SetBytesProcessed(state.iterations() * kBurst * size);
}
BENCHMARK(BM_ReliableUdpPackets)->Arg(64)->Arg(1024);

void BM_PlainSocketPair(benchmark::State& state)
{
    const int size = int(state.range(0));
    const HostSocket listener = Host_SocketCreate(false);
    Host_SocketBind(listener, 0x7F000001u, 0);
    Host_SocketListen(listener, 1);
    const HostSocket out = Host_SocketCreate(false);
    Host_SocketConnect(out, 0x7F000001u, Host_SocketLocalPort(listener));
    // One thread can play both ends because the listener's backlog completes the connection before
    // accept is called.
    const HostSocket in = Host_SocketAccept(listener, nullptr, nullptr);
    // Without this, small sends could be held back to be merged, and the 64-byte run would measure
    // that delay.
    Host_SocketSetNoDelay(out, true);
    // The sink has room for a whole burst, so one receive can take everything that is waiting.
    std::vector<uint8_t> payload(size_t(size), 0x5A), sink(size_t(size) * 64);
    constexpr int kBurst = 64;
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) Host_SocketSend(out, payload.data(), payload.size());
        // TCP keeps no message boundaries, so sends may arrive merged or split and the loop counts
        // bytes, not receives: 64 sends of 64 bytes are done after 4,096.
        int64_t left = int64_t(kBurst) * size;
        while (left > 0) {
            const int n = Host_SocketRecv(in, sink.data(), size_t(std::min<int64_t>(left, int64_t(sink.size()))));
            // Zero means the peer closed and a negative value an error; neither would reduce the
            // remainder, so the loop has to stop here.
            if (n <= 0) break;
            left -= n;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
    state.SetBytesProcessed(state.iterations() * kBurst * size);
    Host_SocketClose(in);
    Host_SocketClose(out);
    Host_SocketClose(listener);
}
BENCHMARK(BM_PlainSocketPair)->Arg(64)->Arg(1024)->Arg(16384);

} // namespace
