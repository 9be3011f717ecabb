// A plain PCM WAVE image for sound tests: the 44-byte header, then dataBytes
// bytes all set to fill.
#pragma once
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> WaveImage(int channels, uint32_t rate, int bits, uint32_t dataBytes, uint8_t fill = 0)
{
    std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
    auto put = [&v](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    const uint32_t frame = uint32_t(channels) * uint32_t(bits / 8);
    put(36 + dataBytes, 4);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);
    put(uint32_t(channels), 2);
    put(rate, 4);
    put(rate * frame, 4);
    put(frame, 2);
    put(uint32_t(bits), 2);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    put(dataBytes, 4);
    v.resize(v.size() + dataBytes, fill);
    return v;
}
