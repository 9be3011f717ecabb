// The stream reader on its own: bytes arrive in the pieces a table gives,
// and what it delivers (frames whole, unframed chunks as they came) is
// compared with what each case expects.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "Networking/NetFrame.h"

namespace NetFrame_test {

namespace {

// Builds the 12 bytes that open a stream: three 32-bit words at offsets 0, 4 and 8. The last word
// means different things by magic. A packet counts only its payload there, while a debugger
// request counts the whole frame, so Header(kNetDebugMagic, 44, 16) goes with just 4 bytes more.
std::string Header(uint32_t magic, uint32_t headerSize, uint32_t word)
{
    std::string out(12, '\0');
    NetFrame_WriteU32(reinterpret_cast<uint8_t*>(out.data()), magic);
    NetFrame_WriteU32(reinterpret_cast<uint8_t*>(out.data()) + 4, headerSize);
    NetFrame_WriteU32(reinterpret_cast<uint8_t*>(out.data()) + 8, word);
    return out;
}

// The word holds the payload size without the header, so Packet("abc") is 15 bytes with 3 in its
// last word.
std::string Packet(const std::string& payload)
{
    return Header(kNetPacketMagic, 12, uint32_t(payload.size())) + payload;
}

// Bytes that become readable one piece per pump.
class CPieces final : public INetStreamSource {
public:
    // The piece stays invisible to Available and Read until Next moves it over, which is how a
    // case fixes what each pump can see.
    void Add(const std::string& piece) { m_pending.push_back(piece); }
    // Makes the next piece readable; false when none is left.
    bool Next()
    {
        if (m_pending.empty()) return false;
        // Appends, so bytes the reader left unread stay in front of the new piece and the stream
        // keeps its order.
        m_ready += m_pending.front();
        m_pending.pop_front();
        return true;
    }
    int Available() override { return int(m_ready.size()); }
    int Read(uint8_t* buffer, int size) override
    {
        // Gives at most what is ready, and 0 when nothing is, so a read never crosses into a piece
        // that is still pending.
        const int n = std::min(size, int(m_ready.size()));
        std::memcpy(buffer, m_ready.data(), size_t(n));
        m_ready.erase(0, size_t(n));
        return n;
    }

private:
    std::deque<std::string> m_pending;
    std::string m_ready;
};

struct Delivered {
    std::vector<std::string> chunks;
    bool refused = false;
};

// One reader lives through all the pieces and is pumped once after each, so a frame cut between
// pieces must be kept inside it from one pump to the next. The default capacity of 16 is less than
// most of the frames here, which makes the reader grow.
Delivered Feed(const std::vector<std::string>& pieces, int capacity = 16)
{
    CPieces source;
    for (const std::string& p : pieces) source.Add(p);
    CNetFrameReader reader(capacity);
    Delivered d;
    while (source.Next()) {
        if (reader.Pump(source, [&](const uint8_t* data, int size) {
                // Copied during the callback, so the result does not depend on the reader's buffer
                // afterwards.
                d.chunks.emplace_back(reinterpret_cast<const char*>(data), size_t(size));
            }) == CNetFrameReader::PUMP_REFUSED)
            d.refused = true;
    }
    return d;
}

struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> expected;
    bool refused;
};

TEST(NetFrameReader, DeliversWholeFramesAndUnframedChunksAsTheyArrive)
{
    const std::string big(100000, 'x');
    // The first bytes decide whether the reader waits. "hi" cannot begin a header and comes out at
    // once, but 5 bytes of a real header are held. If 6 held bytes are then followed by "xxxxxx",
    // the 12 together are no header and come out as one chunk, with "tail" separate. A frame that
    // claims 50 bytes and has 9 gives neither a chunk nor a refusal.
    const std::vector<Case> cases = {
        {"one frame", {Packet("abc")}, {Packet("abc")}, false},
        {"split in three pumps", {Packet("hello").substr(0, 13), "ell", "o"}, {Packet("hello")}, false},
        // A header split across reads is kept until it is whole.
        {"header cut short", {Packet("hi").substr(0, 5), Packet("hi").substr(5)}, {Packet("hi")}, false},
        {"header in three reads", {Packet("hi").substr(0, 1), Packet("hi").substr(1, 7), Packet("hi").substr(8)}, {Packet("hi")}, false},
        {"split header of an oversized frame", {Header(kNetPacketMagic, 12, 0xFFFFFFFFu).substr(0, 8), Header(kNetPacketMagic, 12, 0xFFFFFFFFu).substr(8)}, {}, true},
        {"a header's start, then no header", {Packet("").substr(0, 6), "xxxxxx", "tail"}, {Packet("").substr(0, 6) + "xxxxxx", "tail"}, false},
        {"two in one pump", {Packet("a") + Packet("bb")}, {Packet("a"), Packet("bb")}, false},
        {"empty payload", {Packet("")}, {Packet("")}, false},
        {"short start is unframed", {"hi"}, {"hi"}, false},
        {"twelve bytes of no header", {"twelve bytes", "more"}, {"twelve bytes", "more"}, false},
        {"wrong magic", {Header(0xDEADBEEF, 12, 4) + "body"}, {Header(0xDEADBEEF, 12, 4) + "body"}, false},
        {"header size not 12", {Header(kNetPacketMagic, 16, 0)}, {Header(kNetPacketMagic, 16, 0)}, false},
        {"frame larger than the buffer", {Packet(big)}, {Packet(big)}, false},
        {"debugger request by its total", {Header(kNetDebugMagic, 44, 16) + "wxyz"}, {Header(kNetDebugMagic, 44, 16) + "wxyz"}, false},
        {"size 2^31 is refused", {Header(kNetPacketMagic, 12, 0x80000000u) + "abc"}, {}, true},
        {"size 2^32-1 is refused", {Header(kNetPacketMagic, 12, 0xFFFFFFFFu)}, {}, true},
        {"debugger total below a header", {Header(kNetDebugMagic, 44, 3)}, {}, true},
        {"incomplete frame waits", {Header(kNetPacketMagic, 12, 50) + "only some"}, {}, false},
    };
    for (const Case& c : cases) {
        const Delivered d = Feed(c.pieces);
        EXPECT_EQ(d.chunks, c.expected) << c.name;
        EXPECT_EQ(d.refused, c.refused) << c.name;
    }
}

// Every split of a packet and of a debugger request, the first read holding
// 1 to 11 bytes of the header, gives the frame whole.
TEST(NetFrameReader, AFrameSplitAnywhereInItsHeaderArrivesWhole)
{
    // The total of 20 is the 12 header bytes plus the 8 digits.
    const std::string request = Header(kNetDebugMagic, 44, 20) + "12345678";
    for (const std::string& frame : {Packet("payload"), request}) {
        for (size_t cut = 1; cut < 12; ++cut) {
            // The second piece brings the rest of the header and the whole body, so exactly one
            // chunk must come out, with no early chunk from the cut header.
            const Delivered d = Feed({frame.substr(0, cut), frame.substr(cut)});
            EXPECT_EQ(d.chunks, std::vector<std::string>{frame}) << "cut after " << cut;
            EXPECT_FALSE(d.refused);
        }
    }
}

TEST(NetFrameReader, AnEndlessUnframedStreamIsHandedOnInBoundedChunks)
{
    CPieces source;
    // None of these bytes starts a header. Being 7 bytes over five full chunks, the stream needs
    // at least six deliveries to stay within the limit.
    const std::string lots(5 * kNetMaxUnframed + 7, 'z');
    source.Add(lots);
    source.Next();
    CNetFrameReader reader(16);
    size_t total = 0, largest = 0;
    // Ends only when the source is drained, so each pump has to make progress even though no
    // further piece arrives.
    while (source.Available() > 0)
        reader.Pump(source, [&](const uint8_t*, int size) {
            total += size_t(size);
            largest = std::max(largest, size_t(size));
        });
    EXPECT_EQ(total, lots.size());
    EXPECT_LE(largest, size_t(kNetMaxUnframed));
    // The buffer's size depends on the limit and not on the length of the stream, although
    // everything was readable at once.
    EXPECT_LE(reader.Capacity(), 2 * kNetMaxUnframed);
}

TEST(NetFrameReader, PayloadOfADeliveredChunk)
{
    const std::string p = Packet("payload");
    const uint8_t* start = nullptr;
    int size = 0;
    // Of the 19 bytes, the 12 of the header are skipped and 7 remain.
    NetFrame_Payload(reinterpret_cast<const uint8_t*>(p.data()), int(p.size()), &start, &size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(start), size_t(size)), "payload");
    // A raw chunk that merely begins like a header claiming more than it
    // holds gives what it holds.
    const std::string lying = Header(kNetPacketMagic, 12, 1000) + "abc";
    NetFrame_Payload(reinterpret_cast<const uint8_t*>(lying.data()), int(lying.size()), &start, &size);
    EXPECT_EQ(size, 3);
    const std::string plain = "not a packet";
    // This text is exactly 12 bytes, as long as a header, but without the magic nothing is
    // stripped and all 12 count as payload.
    NetFrame_Payload(reinterpret_cast<const uint8_t*>(plain.data()), int(plain.size()), &start, &size);
    EXPECT_EQ(size, int(plain.size()));
}

} // namespace

}  // namespace NetFrame_test
