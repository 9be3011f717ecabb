// The wire forms of the debugger link: the request header and a bounds-
// checked reader over a request's bytes, and the reply writer. Every read
// past the end of the request fails the reader (and answers 0); the command
// handlers test Ok() before they act on what they read.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

constexpr uint32_t kDebugMagic = 0xBE11C0DE;
constexpr uint32_t kDebugHeaderWord = 44;
constexpr int kDebugRequestHeader = 16;
constexpr int kDebugFirstCommand = 1;
constexpr int kDebugLastCommand = 21;

// A request whose header holds: the magic, 44, a total size equal to the
// bytes delivered and at least the 16-byte header. The command is not
// checked here (unknown commands are reported and ignored).
bool DebugRequest_HeaderValid(const uint8_t* data, int size, int32_t* command);

class CDebugReader {
public:
    CDebugReader(const uint8_t* data, int size) : m_data(data), m_size(size < 0 ? 0 : size) {}
    bool Ok() const { return m_ok; }
    int Position() const { return m_at; }
    int Remaining() const { return m_size - m_at; }
    void Seek(int at)
    {
        if (at < 0 || at > m_size) m_ok = false;
        else m_at = at;
    }
    uint8_t U8() { return Read<uint8_t>(); }
    uint16_t U16() { return Read<uint16_t>(); }
    uint32_t U32() { return Read<uint32_t>(); }
    int32_t S32() { return Read<int32_t>(); }
    uint64_t U64() { return Read<uint64_t>(); }
    double F64() { return Read<double>(); }
    // A count of items of at least itemBytes each: fails when the rest of
    // the request cannot hold that many.
    uint32_t Count(int itemBytes)
    {
        const uint32_t n = U32();
        if (!m_ok) return 0;
        if (itemBytes > 0 && uint64_t(n) * uint64_t(itemBytes) > uint64_t(Remaining())) {
            m_ok = false;
            return 0;
        }
        return n;
    }
    // n bytes in place (null and failed when fewer remain).
    const uint8_t* Bytes(uint32_t n)
    {
        if (!m_ok || uint64_t(n) > uint64_t(Remaining())) {
            m_ok = false;
            return nullptr;
        }
        const uint8_t* p = m_data + m_at;
        m_at += int(n);
        return p;
    }
    // A request string: u32 n, then n bytes that include the closing zero
    // (a missing zero ends the text at the n bytes).
    std::string String()
    {
        const uint32_t n = U32();
        const uint8_t* p = Bytes(n);
        if (!p) return std::string();
        return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n));
    }

private:
    template <typename T> T Read()
    {
        T v{};
        if (!m_ok || Remaining() < int(sizeof(T))) {
            m_ok = false;
            return v;
        }
        std::memcpy(&v, m_data + m_at, sizeof(T));
        m_at += int(sizeof(T));
        return v;
    }
    const uint8_t* m_data;
    int m_size;
    int m_at = 0;
    bool m_ok = true;
};

class CDebugWriter {
public:
    explicit CDebugWriter(std::vector<uint8_t>& out) : m_out(out) {}
    size_t Size() const { return m_out.size(); }
    std::vector<uint8_t>& Buffer() { return m_out; }
    void U8(uint8_t v) { Put(v); }
    void U16(uint16_t v) { Put(v); }
    void U32(uint32_t v) { Put(v); }
    void S32(int32_t v) { Put(v); }
    void U64(uint64_t v) { Put(v); }
    void F32(float v) { Put(v); }
    void F64(double v) { Put(v); }
    void Bytes(const void* p, size_t n)
    {
        Append(p, n);
    }
    // u32 (length + 1), the bytes and a zero; a missing text is "<null>".
    void String(const char* text)
    {
        if (!text) text = "<null>";
        const size_t n = std::strlen(text);
        U32(uint32_t(n + 1));
        Bytes(text, n + 1);
    }
    void String(const std::string& text)
    {
        U32(uint32_t(text.size() + 1));
        Bytes(text.c_str(), text.size() + 1);
    }
    // The bytes, then zero bytes to a multiple of 4.
    void BytesPadded(const void* p, size_t n)
    {
        Bytes(p, n);
        while (n % 4) {
            U8(0);
            ++n;
        }
    }
    // A u32 to fill in later.
    size_t Placeholder()
    {
        const size_t at = m_out.size();
        U32(0);
        return at;
    }
    void Fill(size_t at, uint32_t v) { std::memcpy(m_out.data() + at, &v, 4); }

private:
    template <typename T> void Put(T v)
    {
        Append(&v, sizeof(T));
    }
    // Grows the packet and copies into its end (GCC's bounds warnings misread
    // a vector insert of a few bytes into a just-cleared vector).
    void Append(const void* p, size_t n)
    {
        if (n == 0) return;
        const size_t at = m_out.size();
        m_out.resize(at + n);
        std::memcpy(m_out.data() + at, p, n);
    }
    std::vector<uint8_t>& m_out;
};
