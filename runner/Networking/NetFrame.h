// Packets on a TCP stream: the 12-byte packet header (magic, header size,
// payload size, little-endian), the debugger request header that the same
// reader recognises, the connect handshake's messages, and the reader that
// turns what a stream delivers into whole packets or unframed chunks.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

constexpr uint32_t kNetPacketMagic = 0xDEADC0DE;
constexpr uint32_t kNetDebugMagic = 0xBE11C0DE;
constexpr int kNetHeaderSize = 12;
constexpr int kNetDebugHeaderSize = 44;
// The largest frame (header included) a stream may announce; a larger one
// cannot be taken and the connection is closed.
constexpr int32_t kNetMaxFrame = 64 * 1024 * 1024;
// Unframed bytes are handed on as a chunk at the latest when this many are held.
constexpr int32_t kNetMaxUnframed = 1024 * 1024;
// One read of a stream takes at most this many bytes; the rest waits for
// the next poll, so a peer that sends without pause cannot hold the step.
constexpr int32_t kNetReadBudget = 8 * 1024 * 1024;

// The handshake: the server's greeting (17 characters and a zero), the
// client's 16-byte answer and the server's 12-byte reply.
constexpr int kNetGreetingSize = 18;
constexpr int kNetAnswerSize = 16;
constexpr int kNetReplySize = 12;
extern const uint8_t kNetGreeting[kNetGreetingSize];
extern const uint8_t kNetAnswer[kNetAnswerSize];
extern const uint8_t kNetReply[kNetReplySize];
// The refusal a full server sends before closing a newcomer (no zero).
constexpr char kNetRefusal[] = "BR:BYE";
constexpr int kNetRefusalSize = 6;

uint32_t NetFrame_ReadU32(const uint8_t* p);
void NetFrame_WriteU32(uint8_t* p, uint32_t v);
// The packet header for a payload of size bytes.
void NetFrame_WriteHeader(uint8_t* out, uint32_t payloadSize);
// Where the payload of a delivered chunk starts and how long it is: after
// the header when the chunk begins with a packet header (a payload size
// beyond the chunk is cut to what the chunk holds), else the whole chunk.
void NetFrame_Payload(const uint8_t* data, int size, const uint8_t** payload, int* payloadSize);

// True when the size bytes (fewer than a header) can be the start of a packet
// or debugger request header: its magic and header size as far as they go.
bool NetFrame_IsHeaderStart(const uint8_t* data, int size);

// Where a stream reader's bytes come from.
class INetStreamSource {
public:
    virtual ~INetStreamSource() = default;
    // Bytes that can be read at once.
    virtual int Available() = 0;
    // Bytes read (at most size), 0 or less when none could be.
    virtual int Read(uint8_t* buffer, int size) = 0;
};

class CNetFrameReader {
public:
    using Deliver = std::function<void(const uint8_t* data, int size)>;
    explicit CNetFrameReader(int capacity = 0);

    enum PumpResult { PUMP_NOTHING = 0, PUMP_READ = 1, PUMP_REFUSED = -1 };
    // Reads what is waiting and delivers each complete frame whole (header
    // included) and, at the end, the unframed bytes held as one chunk. A
    // frame that is still incomplete stays for the next pump, and so do the
    // first bytes of a header split across reads (fewer than 12 that begin
    // as a header does); bytes that cannot begin one are unframed. PUMP_REFUSED:
    // the stream announced a frame that cannot be taken (the caller closes
    // it); nothing of it is delivered.
    PumpResult Pump(INetStreamSource& source, const Deliver& deliver);

    int Capacity() const { return int(m_buffer.size()); }
    int FrameLength() const { return m_frameLength; }
    int Received() const { return m_received; }
    void Reset();
    void SetCapacity(int capacity);

private:
    bool Grow(int needed);
    std::vector<uint8_t> m_buffer;
    int32_t m_frameLength = 0;  // 0 none begun (m_received: header bytes so far), -1 unframed, else the frame's total length
    int32_t m_received = 0;
};

// With "-networkdebug": rows of 16 bytes after the prefix ("WRI : ", "RCV : ").
void Net_HexDump(const char* prefix, const uint8_t* data, int size);
