// A debugger for the tests: connects over loopback, completes the engine's
// handshake and speaks the link's requests and replies. Blocking, with a
// receive time-out; the caller polls the runner's side between calls when
// both live in one process (Pump).
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// A request: the 16-byte header (magic, 44, total size, command) and the
// parameters appended with the typed writers.
class CDebugRequest {
public:
    explicit CDebugRequest(int32_t command)
    {
        U32(0xBE11C0DE).U32(44).U32(0).S32(command);
    }
    CDebugRequest& U32(uint32_t v) { return Put(v); }
    CDebugRequest& S32(int32_t v) { return Put(v); }
    CDebugRequest& U64(uint64_t v) { return Put(v); }
    CDebugRequest& F64(double v) { return Put(v); }
    CDebugRequest& String(const std::string& s)
    {
        U32(uint32_t(s.size() + 1));
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
        return *this;
    }
    // The bytes with the size word filled in (or left as the caller set it).
    std::vector<uint8_t> Bytes(bool fillSize = true) const
    {
        std::vector<uint8_t> b = bytes;
        if (fillSize) {
            const uint32_t n = uint32_t(b.size());
            std::memcpy(b.data() + 8, &n, 4);
        }
        return b;
    }
    std::vector<uint8_t> bytes;

private:
    template <typename T> CDebugRequest& Put(T v)
    {
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        bytes.insert(bytes.end(), b, b + sizeof(T));
        return *this;
    }
};

// Reads a reply's fields in order; a read past the end sets failed.
class CReplyReader {
public:
    explicit CReplyReader(std::vector<uint8_t> data) : bytes(std::move(data)) {}
    uint32_t U32() { return Get<uint32_t>(); }
    int32_t S32() { return Get<int32_t>(); }
    uint16_t U16() { return Get<uint16_t>(); }
    uint64_t U64() { return Get<uint64_t>(); }
    float F32() { return Get<float>(); }
    double F64() { return Get<double>(); }
    std::string String()
    {
        const uint32_t n = U32();
        if (failed || n == 0 || at + n > bytes.size()) {
            failed = true;
            return "";
        }
        std::string s(reinterpret_cast<const char*>(bytes.data() + at), n - 1);
        at += n;
        return s;
    }
    void Skip(size_t n)
    {
        if (at + n > bytes.size()) failed = true;
        else at += n;
    }
    size_t Left() const { return bytes.size() - at; }
    std::vector<uint8_t> bytes;
    size_t at = 0;
    bool failed = false;

private:
    template <typename T> T Get()
    {
        T v{};
        if (at + sizeof(T) > bytes.size()) {
            failed = true;
            return v;
        }
        std::memcpy(&v, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return v;
    }
};

class CDebugTestClient {
public:
    // pump: runs the runner's side between the steps of a blocking exchange
    // (null when the runner is another process).
    explicit CDebugTestClient(std::function<void()> pump = nullptr) : m_pump(std::move(pump)) {}
    ~CDebugTestClient() { Close(); }
    CDebugTestClient(const CDebugTestClient&) = delete;
    CDebugTestClient& operator=(const CDebugTestClient&) = delete;

    // Connects and completes the handshake; false on any failure.
    bool Connect(int port, const char* address = "127.0.0.1");
    void Send(const std::vector<uint8_t>& bytes);
    void Send(const CDebugRequest& request) { Send(request.Bytes()); }
    // One reply (header included); empty when none came or the link closed.
    std::vector<uint8_t> Receive();
    // Sends and receives one reply; the reader starts after the reply header.
    CReplyReader Ask(const CDebugRequest& request, bool hasCommandWord = true);
    // Whether the runner closed the connection (waits for it a little).
    bool Closed();
    void Close();

private:
    bool ReadExactly(uint8_t* out, size_t n);
    int m_socket = -1;
    std::function<void()> m_pump;
};
