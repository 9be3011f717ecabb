// The sound record of the audio system: the fields the Ogg decoder and the
// streaming threads use. The audio system fills and plays these records.
#pragma once
#include <cstdint>

struct SoundAsset {
    // The file name (owned by the record when the audio system made it).
    const char* name = nullptr;
    float gain = 1.0f;
    bool streamedFromFile = false;
    // The Ogg file image in memory (inside the archive or a group file).
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    // The mapped path of a streamed file (a copy owned by the record), or null.
    char* mappedPath = nullptr;
    // Written back by the reader.
    float lengthSeconds = 0.0f;
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int64_t lengthFrames = 0;

    // Filled by the audio system's readers and plays.
    float pitch = 1.0f;
    // The AUDO entry (u32 length, then the file image), or null.
    const uint8_t* entry = nullptr;
    int32_t audoIndex = 0;
    int32_t alBuffer = -1;
    float gainStep = 0.0f;
    int32_t fadeFramesLeft = 0;
    bool compressed = false;
    bool decompressOnLoad = false;
    float startOffset = 0.0f;
    int32_t group = 0;

    // Buffer sounds: the script buffer whose memory the AL buffer plays
    // (-1 once that memory is gone).
    int32_t scriptBufferId = -1;
    // Play queues.
    bool isQueue = false;
    int32_t queueFormat = 0; // 1 unsigned 8-bit, 4 signed 16-bit
    int32_t queueLayout = 0; // 0 mono, 1 stereo, 2 3D
    struct AudioVoice* queueVoice = nullptr;
};
