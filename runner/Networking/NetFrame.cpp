/*
 * Cuts a TCP byte stream into frames and writes and reads their little-endian headers. The reader
 * gathers 12 bytes, decides from them whether a frame of known length or unframed data follows,
 * then reads on and hands the bytes to a callback. Its frame length and received count carry a
 * half-read header or frame from one pump to the next. Frames are delivered with their header,
 * which NetFrame_Payload strips afterwards.
 */
#include "Networking/NetFrame.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "Debug/Console.h"
#include "Option/Switches.h"

const uint8_t kNetGreeting[kNetGreetingSize] = {'B', 'R', 'A', 'N', 'T', 'L', 'E', '-', 'N',
                                                'E', 'T', '-', 'H', 'E', 'L', 'L', 'O', 0};
// Two words, the message's size, and a closing word.
const uint8_t kNetAnswer[kNetAnswerSize] = {0x01, 0x7E, 0xA1, 0xB4, 0xDE, 0xC0, 0x1E, 0x5A,
                                            16,   0,    0,    0,    0x0D, 0xF0, 0xAD, 0x0B};
const uint8_t kNetReply[kNetReplySize] = {0x02, 0x7E, 0xA1, 0xB4, 0x00, 0x55, 0xCE, 0xAC, 12, 0, 0, 0};

uint32_t NetFrame_ReadU32(const uint8_t* p)
{
    // Put together byte by byte, so the pointer needs no alignment and the host's byte order does
    // not matter: 0C 00 00 00 reads as 12.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void NetFrame_WriteU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

void NetFrame_WriteHeader(uint8_t* out, uint32_t payloadSize)
{
    // out needs room for 12 bytes. The size written leaves the header out, so a 5-byte payload
    // makes a 17-byte frame.
    NetFrame_WriteU32(out, kNetPacketMagic);
    NetFrame_WriteU32(out + 4, kNetHeaderSize);
    NetFrame_WriteU32(out + 8, payloadSize);
}

void NetFrame_Payload(const uint8_t* data, int size, const uint8_t** payload, int* payloadSize)
{
    *payload = data;
    *payloadSize = size;
    // A chunk with another start, a debugger request included, is returned whole.
    if (size < kNetHeaderSize || NetFrame_ReadU32(data) != kNetPacketMagic ||
        NetFrame_ReadU32(data + 4) != uint32_t(kNetHeaderSize))
        return;
    // The declared size comes from the peer and is cut to what is held: in a 20-byte chunk a
    // declared 5 gives 5 bytes, a declared 100 gives 8.
    const uint32_t declared = NetFrame_ReadU32(data + 8);
    *payload = data + kNetHeaderSize;
    *payloadSize = int(std::min<uint32_t>(declared, uint32_t(size - kNetHeaderSize)));
}

bool NetFrame_IsHeaderStart(const uint8_t* data, int size)
{
    uint8_t packet[8], debug[8];
    NetFrame_WriteU32(packet, kNetPacketMagic);
    NetFrame_WriteU32(packet + 4, kNetHeaderSize);
    NetFrame_WriteU32(debug, kNetDebugMagic);
    NetFrame_WriteU32(debug + 4, kNetDebugHeaderSize);
    // Only magic and header size are compared, so from 8 bytes on the result no longer depends on
    // size; with 0 bytes it is true.
    const size_t n = size_t(std::clamp(size, 0, 8));
    return std::memcmp(data, packet, n) == 0 || std::memcmp(data, debug, n) == 0;
}

CNetFrameReader::CNetFrameReader(int capacity) : m_buffer(size_t(std::max(capacity, 0)))
{
}

void CNetFrameReader::Reset()
{
    m_frameLength = 0;
    m_received = 0;
}

void CNetFrameReader::SetCapacity(int capacity)
{
    // Drops whatever was held, a half-read frame included.
    m_buffer.assign(size_t(std::max(capacity, 0)), 0);
    Reset();
}

// Doubles the buffer until it holds needed bytes (needed is already bounded
// by the caller).
bool CNetFrameReader::Grow(int needed)
{
    if (int(m_buffer.size()) >= needed) return true;
    // An empty buffer starts from 64 because doubling 0 would never end; 100 needed bytes then
    // give 128.
    size_t n = std::max<size_t>(m_buffer.size(), 64);
    while (n < size_t(needed)) n *= 2;
    m_buffer.resize(n);
    return true;
}

CNetFrameReader::PumpResult CNetFrameReader::Pump(INetStreamSource& source, const Deliver& deliver)
{
    bool any = false;
    int64_t taken = 0;
    for (;;) {
        // 0 means the header is still being gathered. The read below asks only for the header's
        // missing bytes, so it cannot run into the payload.
        if (m_frameLength == 0) {
            // A header may arrive split across reads: its first bytes are
            // kept until all 12 are here.
            if (source.Available() <= 0 || taken >= kNetReadBudget) break;
            Grow(kNetHeaderSize);
            const int n = source.Read(m_buffer.data() + m_received, kNetHeaderSize - m_received);
            if (n <= 0) break;
            any = true;
            taken += n;
            m_received += n;
            if (m_received < kNetHeaderSize) {
                // Still a possible header: go round for the rest. If nothing more is waiting, the
                // length stays 0 and the next pump continues here.
                if (NetFrame_IsHeaderStart(m_buffer.data(), m_received)) continue;
                m_frameLength = -1;
            } else {
                m_frameLength = -1;
                const uint32_t magic = NetFrame_ReadU32(m_buffer.data());
                const uint32_t headerSize = NetFrame_ReadU32(m_buffer.data() + 4);
                const uint32_t word = NetFrame_ReadU32(m_buffer.data() + 8);
                // 64 bits wide so that a huge payload word cannot wrap: 0xFFFFFFFF plus 12 stays
                // above the limit and is refused, where 32 bits would give 11. The packet's word
                // counts the payload only, the debugger's the whole frame.
                uint64_t total = 0;
                if (magic == kNetPacketMagic && headerSize == uint32_t(kNetHeaderSize))
                    total = uint64_t(word) + kNetHeaderSize;
                else if (magic == kNetDebugMagic && headerSize == uint32_t(kNetDebugHeaderSize))
                    total = word;
                if (total != 0) {
                    // A debugger length below 12 is refused as well, since 12 bytes of the frame
                    // have already been read.
                    if (total < uint64_t(kNetHeaderSize) || total > uint64_t(kNetMaxFrame)) {
                        Reset();
                        return PUMP_REFUSED;
                    }
                    m_frameLength = int32_t(total);
                }
            }
        }
        // Read what is waiting, up to the end of the frame (unframed: up to
        // the chunk limit).
        const int limit = m_frameLength > 0 ? m_frameLength : kNetMaxUnframed;
        // Within a frame this stops at its last byte, leaving the next header in the stream. For a
        // packet without payload it is 0, and the frame is complete without another read.
        const int want = std::min(limit - m_received, source.Available());
        int n = 0;
        if (want > 0 && taken < kNetReadBudget) {
            Grow(m_received + want);
            n = source.Read(m_buffer.data() + m_received, want);
            if (n > 0) {
                m_received += n;
                taken += n;
                any = true;
            }
        }
        const bool complete = m_frameLength > 0 && m_received >= m_frameLength;
        const bool chunkFull = m_frameLength < 0 && m_received >= kNetMaxUnframed;
        if (complete || chunkFull) {
            const int size = m_received;
            // Reset clears the counters but not the bytes, so the data stays valid for the
            // callback while the reader is ready for the next frame. The callback must not resize
            // or destroy this reader: the data points into its buffer and the loop goes on
            // afterwards.
            Reset();
            deliver(m_buffer.data(), size);
            continue;
        }
        if (n <= 0) break;
    }
    // Unframed bytes have no known end, so they are not kept for the next pump as a partial header
    // or frame is.
    if (m_frameLength < 0 && m_received > 0) {
        const int size = m_received;
        Reset();
        deliver(m_buffer.data(), size);
    }
    return any ? PUMP_READ : PUMP_NOTHING;
}

void Net_HexDump(const char* prefix, const uint8_t* data, int size)
{
    if (!Switches_Get().networkDebug) return;
    std::string out = prefix;
    for (int row = 0; row < size; row += 16) {
        // A full row takes 93 characters: 12 for the offset, 48 for the hex, a tab and 32 for the
        // text.
        char line[160];
        int at = std::snprintf(line, sizeof line, "%08x :: ", unsigned(row));
        const int end = std::min(size, row + 16);
        for (int i = row; i < end; ++i) at += std::snprintf(line + at, sizeof line - size_t(at), " %02x", data[i]);
        at += std::snprintf(line + at, sizeof line - size_t(at), "\t");
        for (int i = row; i < end; ++i) {
            const char c = std::isalnum(data[i]) ? char(data[i]) : '.';
            at += std::snprintf(line + at, sizeof line - size_t(at), " %c", c);
        }
        out += line;
        out += "\n";
    }
    // Printed through "%s" so that a percent sign in the prefix is not taken as a format.
    DebugConsoleOutput("%s", out.c_str());
}
