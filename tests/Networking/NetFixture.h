// Network tests in one process: the network and buffer builtins called by
// name, every networking event recorded with its map's keys and its
// payload, and a loopback peer made of plain sockets that the test drives.
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DataStructures.h"
#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "Function/BuiltinFixture.h"
#include "IO/AsyncRequest.h"
#include "Networking/NetEvents.h"
#include "Networking/NetSlots.h"
#include "Platform/SharedString.h"

struct NetEvent {
    std::map<std::string, std::string> keys;
    std::string payload;  // the data event's buffer, copied during the event
    std::string Key(const std::string& k) const
    {
        auto it = keys.find(k);
        return it == keys.end() ? "<none>" : it->second;
    }
    int Int(const std::string& k) const { return std::atoi(Key(k).c_str()); }
};

class CNetTest : public CBuiltinTest {
protected:
    static std::vector<NetEvent>& Events()
    {
        static std::vector<NetEvent> events;
        return events;
    }
    // Called during each event after it is recorded (a script's reaction).
    static std::function<void(const NetEvent&)>& OnEvent()
    {
        static std::function<void(const NetEvent&)> f;
        return f;
    }

    void SetUp() override
    {
        CBuiltinTest::SetUp();
        Console_SetHeadless(true);
        Buffer_RegisterBuiltins();
        Network_Init();
        Events().clear();
        OnEvent() = nullptr;
        Network_SetEventDispatcher(&Record);
    }
    void TearDown() override
    {
        Network_Shutdown();
        Network_SetEventDispatcher(nullptr);
        OnEvent() = nullptr;
        Buffer_DeleteAll();
        DataStructures_FreeAll();
        Console_SetHeadless(false);
        CBuiltinTest::TearDown();
    }

    static void Record()
    {
        NetEvent e;
        const int32_t map = AsyncLoad_GetMapId();
        for (const char* k : {"type", "id", "socket", "port", "other_port", "ip", "buffer", "size", "succeeded"}) {
            const std::string v = Field(map, k);
            if (v != "<none>") e.keys[k] = v;
        }
        if (e.keys.count("buffer")) {
            IBuffer* b = Buffer_Get(e.Int("buffer"));
            if (b) e.payload.assign(reinterpret_cast<const char*>(b->GetData()), size_t(b->Size()));
        }
        Events().push_back(e);
        if (OnEvent()) OnEvent()(e);
    }
    static std::string Field(int32_t map, const char* key)
    {
        CDS_KeyMap* m = DsMap_Get(map);
        if (!m) return "<none>";
        RValue k;
        RValue_SetUndefined(&k);
        RValue_InitString(&k, key);
        KeyMapEntry* e = m->Find(&k);
        RValue_Release(&k);
        if (!e) return "<none>";
        if (RValue_Kind(&e->value) == VALUE_STRING) return e->value.pStr->Text();
        return std::to_string(int64_t(e->value.val));
    }

    // Events of one type so far.
    static std::vector<NetEvent> OfType(int type)
    {
        std::vector<NetEvent> out;
        for (const NetEvent& e : Events())
            if (e.Int("type") == type) out.push_back(e);
        return out;
    }

    // Steps the network until the condition holds (at most about 10 s). A
    // step takes what is ready (a step may take one connection at a time), so
    // the first few follow at once; only then does it sleep between steps.
    static bool PumpUntil(const std::function<bool()>& done, int milliseconds = 10000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (int step = 0; std::chrono::steady_clock::now() < end; ++step) {
            Network_Update();
            if (done()) return true;
            if (step >= 16) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }
    static void Pump(int times)
    {
        for (int i = 0; i < times; ++i) {
            Network_Update();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    // A buffer holding the bytes; its id.
    int MakeBuffer(const std::string& bytes)
    {
        const int id = Buffer_Create(int(bytes.size()), 1, 1);
        if (!bytes.empty()) std::memcpy(Buffer_Get(id)->GetData(), bytes.data(), bytes.size());
        return id;
    }

    // A port that was free a moment ago.
    static int FreePort(bool udp = false)
    {
        const int s = socket(AF_INET, udp ? SOCK_DGRAM : SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
        close(s);
        return ntohs(a.sin_port);
    }
};

// A plain loopback TCP peer.
class CTestPeer {
public:
    CTestPeer() = default;
    ~CTestPeer() { Close(); }
    CTestPeer(const CTestPeer&) = delete;
    CTestPeer& operator=(const CTestPeer&) = delete;

    bool Connect(int port)
    {
        m_s = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(m_s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        return connect(m_s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    void Adopt(int s) { m_s = s; }
    void Send(const std::string& bytes) { ::send(m_s, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // What arrives within the time (until the peer closes or n bytes came).
    std::string Receive(size_t n, int milliseconds = 3000)
    {
        std::string out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (out.size() < n && std::chrono::steady_clock::now() < end) {
            pollfd p{m_s, POLLIN, 0};
            if (poll(&p, 1, 5) <= 0) {
                Network_Update();
                continue;
            }
            char buf[4096];
            const ssize_t r = recv(m_s, buf, std::min(sizeof buf, n - out.size()), 0);
            if (r <= 0) break;
            out.append(buf, size_t(r));
        }
        return out;
    }
    // Whether the other side has closed (a read gives end of stream or an error).
    bool Closed(int milliseconds = 3000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            Network_Update();
            pollfd p{m_s, POLLIN, 0};
            if (poll(&p, 1, 5) > 0) {
                char buf[256];
                const ssize_t r = recv(m_s, buf, sizeof buf, MSG_DONTWAIT);
                if (r <= 0) return true;
            }
        }
        return false;
    }
    void Close()
    {
        if (m_s >= 0) close(m_s);
        m_s = -1;
    }
    int Handle() const { return m_s; }

private:
    int m_s = -1;
};

// Little-endian words as bytes.
inline std::string Words(std::initializer_list<uint32_t> words)
{
    std::string out;
    for (uint32_t w : words)
        for (int k = 0; k < 4; ++k) out += char((w >> (8 * k)) & 0xFF);
    return out;
}
