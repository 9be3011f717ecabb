// Feeds arbitrary bytes to the two readers of network input: the stream
// reader that cuts a TCP stream into packets (the input split into reads
// of sizes the input itself chooses), the payload taken from each delivered
// chunk, and the reliable-datagram check, once as received and once with
// its checksum made right so that the type, id and acknowledgement paths
// are reached too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "Debug/Console.h"
#include "Networking/NetFrame.h"
#include "Networking/Reliable.h"
#include "Support/Crc32.h"

namespace {

class CFuzzStream final : public INetStreamSource {
public:
    CFuzzStream(const uint8_t* data, size_t size, uint8_t step) : m_data(data), m_size(size), m_step(step ? step : 1) {}
    // Makes the next slice readable; false at the end.
    bool Next()
    {
        if (m_visible >= m_size) return false;
        m_visible = std::min(m_size, m_visible + size_t(m_step) * 7 + 1);
        return true;
    }
    int Available() override { return int(m_visible - m_read); }
    int Read(uint8_t* buffer, int size) override
    {
        const size_t n = std::min(size_t(size), m_visible - m_read);
        std::memcpy(buffer, m_data + m_read, n);
        m_read += n;
        return int(n);
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_visible = 0, m_read = 0;
    uint8_t m_step;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (Console_SetHeadless(true), true);
    (void)quiet;
    if (size < 1) return 0;
    // An exact-size copy, so any read past the end is caught.
    std::vector<uint8_t> bytes(data + 1, data + size);
    CFuzzStream stream(bytes.data(), bytes.size(), data[0]);
    CNetFrameReader reader(16);
    while (stream.Next()) {
        if (reader.Pump(stream, [](const uint8_t* chunk, int length) {
                const uint8_t* payload = nullptr;
                int payloadSize = 0;
                NetFrame_Payload(chunk, length, &payload, &payloadSize);
                volatile uint8_t sink = 0;
                for (int i = 0; i < payloadSize; ++i) sink = sink ^ payload[i];
            }) == CNetFrameReader::PUMP_REFUSED)
            break;
    }

    uint8_t* exact = new uint8_t[bytes.size() ? bytes.size() : 1];
    if (!bytes.empty()) std::memcpy(exact, bytes.data(), bytes.size());
    Reliable_Receive(0, exact, int(bytes.size()), "127.0.0.1", 4000);
    if (bytes.size() >= 4) {
        const uint32_t crc = Crc32_Bytes(exact + 4, bytes.size() - 4);
        NetFrame_WriteU32(exact, crc);
        Reliable_Receive(0, exact, int(bytes.size()), "127.0.0.1", 4000);
        Reliable_Receive(0, exact, int(bytes.size()), "127.0.0.1", 4000);
    }
    delete[] exact;
    Reliable_Reset();
    Buffer_DeleteAll();
    return 0;
}
