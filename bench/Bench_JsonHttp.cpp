// json_decode and json_encode over texts of growing size (the time per
// member should stay flat), and one HTTP request round trip on loopback
// from the builtin's start to its delivered event.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "DataStructures/DataStructures.h"
#include "DataStructures/DsEntryPoints.h"
#include "Function/Function_Json.h"
#include "IO/AsyncRequest.h"
#include "Networking/Http.h"

namespace {

// Member i becomes "keyi": [i, "text/i", {"n": true}], so a count of 2 gives {"key0": [0,
// "text/0", {"n": true}], "key1": [1, "text/1", {"n": true}]}. Every member costs the decoder a
// nested array and a nested object, and a count of 0 gives {}.
std::string JsonOf(int members)
{
    std::string text = "{";
    for (int i = 0; i < members; ++i) {
        if (i) text += ", ";
        text += "\"key" + std::to_string(i) + "\": [" + std::to_string(i) + ", \"text/" + std::to_string(i) +
                "\", {\"n\": true}]";
    }
    return text + "}";
}

void BM_JsonDecode(benchmark::State& state)
{
    const std::string text = JsonOf(int(state.range(0)));
    for (auto _ : state) {
        const int32_t map = Json_DecodeToMap(text);
        benchmark::DoNotOptimize(map);
        // The decoded structures are released with the timer stopped, so only decoding is measured
        // and they do not pile up from one iteration to the next.
        state.PauseTiming();
        DataStructures_FreeAll();
        state.ResumeTiming();
    }
    // Items are members, not documents, so the rates of the 1,000 and 10,000 runs can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_JsonDecode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_JsonEncode(benchmark::State& state)
{
    // Decoded once outside the timed loop; the map has to stay alive until the last encode, so it
    // is freed only after the loop.
    const int32_t map = Json_DecodeToMap(JsonOf(int(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(Json_EncodeMap(map));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    DataStructures_FreeAll();
}
BENCHMARK(BM_JsonEncode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A server that answers every connection with the same short reply.
class CReplyServer {
public:
    // The socket is already listening before the thread starts, so a client that connects as soon
    // as the constructor returns waits in the backlog instead of being refused.
    CReplyServer()
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(m_listen, 64);
        // The port was left at 0, which lets the system pick a free one; getsockname is what
        // reveals the number that Url() hands out.
        socklen_t len = sizeof addr;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] {
            for (;;) {
                const int s = accept(m_listen, nullptr, nullptr);
                // A failed accept is the thread's only way out, and the destructor relies on it.
                if (s < 0) return;
                char buffer[4096];
                recv(s, buffer, sizeof buffer, 0);
                static const char kReply[] = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
                // The - 1 leaves out the string's terminating zero, so the body is exactly the 5
                // bytes that Content-Length announces. MSG_NOSIGNAL turns a client that has
                // already gone into an error return instead of a SIGPIPE.
                send(s, kReply, sizeof kReply - 1, MSG_NOSIGNAL);
                close(s);
            }
        });
    }
    ~CReplyServer()
    {
        // The shutdown wakes a thread blocked in accept, which then fails and returns; without
        // that the join below could wait forever.
        shutdown(m_listen, SHUT_RDWR);
        close(m_listen);
        m_thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
};

void BM_HttpGetRoundTrip(benchmark::State& state)
{
    CReplyServer server;
    const std::string url = server.Url();
    for (auto _ : state) {
        LoadSave_HttpGet(url.c_str(), Http_TextCompletion, nullptr, nullptr);
        // An empty request list marks the end of the round trip, so each iteration has one request
        // under way and the next starts with none.
        while (AsyncRequest_Head()) {
            Http_PollThreads();
            AsyncRequests_Pump();
            std::this_thread::yield();
        }
    }
    // Runs while the server is still alive, since its destructor is called only when the function
    // returns.
    Http_Shutdown();
    DataStructures_FreeAll();
}
BENCHMARK(BM_HttpGetRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
