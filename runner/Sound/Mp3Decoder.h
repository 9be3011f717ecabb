// Decodes a whole MPEG audio file (layers I to III) held in memory into
// interleaved 16-bit stereo samples at the file's own rate; mono files come
// out with both channels alike.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Mp3Pcm {
    std::vector<int16_t> samples; // left, right, left, right...
    int32_t rate = 0;
};

// At most this many bytes of samples are kept (about twelve minutes at
// 44,100 Hz); a longer piece is cut there.
constexpr size_t kMp3MaxPcmBytes = size_t(128) << 20;

// False with a reason when the bytes hold no decodable frame.
bool Mp3_Decode(const uint8_t* data, size_t size, Mp3Pcm* out, std::string* error);
