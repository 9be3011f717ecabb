/*
 * Decodes WAVE and AU images in memory into samples the AL library can play, turns them into
 * buffers, and starts and shuts down the library. AL_DecodeFileImage picks the decoder by
 * signature and returns an error code; AL_CreateBufferFromFileImage stores such a code for
 * AL_GetLoaderError, uploads the samples and gives the buffer ownership of them. The decoders
 * write their output only on success, with memory from MM_Alloc. AL_Init and AL_Exit manage the
 * one device and context kept in s_loader.
 */
#include <cstring>

#include "Platform/MemoryManager.h"
#include "Sound/AL_Device.h"
#include "Sound/AL_Loaders.h"

namespace {
// The device and context opened at start-up, and the last loader error.
struct LoaderState {
    int error = kLoaderNoError;
    ALCdevice_struct* device = nullptr;
    ALContextRec* context = nullptr;
};

LoaderState s_loader;

int Fail(int error)
{
    s_loader.error = error;
    return error;
}

// A bounds-checked view of the image: every read stays inside it.
struct CReader {
    const uint8_t* data;
    size_t size;
    // Subtracting after the first test avoids an overflow that offset + bytes could have. With
    // size 100 and offset 96, 8 bytes fail because only 4 are left. The read methods below do not
    // check, so callers test the range first.
    bool Has(size_t offset, size_t bytes) const { return offset <= size && bytes <= size - offset; }
    uint32_t LE32(size_t o) const
    {
        // The top byte is widened to unsigned first, as shifting 0x80 or more into the sign bit of
        // an int would go wrong.
        return data[o] | (data[o + 1] << 8) | (data[o + 2] << 16) | (static_cast<uint32_t>(data[o + 3]) << 24);
    }
    uint16_t LE16(size_t o) const { return static_cast<uint16_t>(data[o] | (data[o + 1] << 8)); }
    uint32_t BE32(size_t o) const
    {
        return (static_cast<uint32_t>(data[o]) << 24) | (data[o + 1] << 16) | (data[o + 2] << 8) | data[o + 3];
    }
};

// Returns 0 for what cannot be played as it is, such as 24-bit samples or more than two channels.
ALenum FormatFor(int channels, int bytes, bool isFloat)
{
    if (channels == 1) {
        if (isFloat) return bytes == 4 ? AL_FORMAT_MONO_FLOAT32 : 0;
        return bytes == 1 ? AL_FORMAT_MONO8 : bytes == 2 ? AL_FORMAT_MONO16 : 0;
    }
    if (channels == 2) {
        if (isFloat) return bytes == 4 ? AL_FORMAT_STEREO_FLOAT32 : 0;
        return bytes == 1 ? AL_FORMAT_STEREO8 : bytes == 2 ? AL_FORMAT_STEREO16 : 0;
    }
    return 0;
}

// Mu-law bytes are stored inverted, with a sign, a 3-bit exponent and a 4-bit mantissa. 0xFF
// becomes 0 after inversion and decodes to 132 - 132 = 0; 0x00 decodes to -((252 << 7) - 132) =
// -32124, so the result fits 16 bits.
int16_t MuLawToLinear(uint8_t v)
{
    v = static_cast<uint8_t>(~v);
    int sign = v & 0x80;
    int exponent = (v >> 4) & 0x07;
    int mantissa = v & 0x0F;
    int sample = ((mantissa << 3) + 0x84) << exponent;
    sample -= 0x84;
    return static_cast<int16_t>(sign ? -sample : sample);
}

// Walks the chunks after the 12-byte header and finishes at the first "data" chunk. The format
// chunk has to come earlier, since the samples cannot be interpreted without it; other chunks are
// skipped.
int DecodeWave(const CReader& r, ALDecodedSound* out)
{
    if (!r.Has(0, 12)) return kLoaderCorruptOrTruncatedData;
    size_t offset = 12;
    bool haveFormat = false;
    int tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    while (r.Has(offset, 8)) {
        uint32_t chunkSize = r.LE32(offset + 4);
        size_t body = offset + 8;
        // A chunk that claims more than the image holds is cut to what is there
        // for the samples, and is refused for the format.
        size_t avail = r.size - body;
        size_t length = chunkSize < avail ? chunkSize : avail;
        if (std::memcmp(r.data + offset, "fmt ", 4) == 0) {
            if (chunkSize < 16 || length < 16) return kLoaderCorruptOrTruncatedData;
            tag = r.LE16(body);
            channels = r.LE16(body + 2);
            rate = r.LE32(body + 4);
            bits = r.LE16(body + 14);
            if (tag == 0xFFFE && length >= 26) tag = r.LE16(body + 24); // the extensible form's sub-format
            haveFormat = true;
        } else if (std::memcmp(r.data + offset, "data", 4) == 0) {
            if (!haveFormat) return kLoaderCorruptOrTruncatedData;
            bool isFloat = tag == 3;
            // Tag 1 is integer PCM and 3 is float. Widths such as 12 bits are refused here, since
            // the division by 8 would lose the remainder.
            if ((tag != 1 && tag != 3) || bits % 8 != 0) return kLoaderUnsupportedFileSubtype;
            ALenum format = FormatFor(channels, bits / 8, isFloat);
            if (format == 0) return kLoaderUnsupportedFileSubtype;
            // The rate ends up in a signed 32-bit field, so larger values are refused instead of
            // turning negative.
            if (rate == 0 || rate > 0x7FFFFFFF) return kLoaderCorruptOrTruncatedData;
            // Cannot be 0, because FormatFor has already refused zero channels and zero bits.
            size_t frame = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
            // With 4-byte frames, 4002 bytes become 4000.
            size_t bytes = length - length % frame; // a partial last frame is dropped
            if (bytes == 0 || bytes > 0x7FFFFFFF) return kLoaderCorruptOrTruncatedData;
            void* samples = MM_Alloc(bytes, false);
            std::memcpy(samples, r.data + body, bytes);
            out->format = format;
            out->frequency = static_cast<int32_t>(rate);
            out->samples = samples;
            out->size = static_cast<int32_t>(bytes);
            return kLoaderNoError;
        }
        // Such a chunk reaches past the end, so no further header can follow it.
        if (chunkSize > avail) break;
        // Chunks are padded to an even length: a size of 5 moves on by 6.
        offset = body + chunkSize + (chunkSize & 1);
    }
    return kLoaderCorruptOrTruncatedData;
}

// All header fields are big-endian, and samples wider than a byte are too. The data may start
// later than byte 24, as the header can carry extra text.
int DecodeAu(const CReader& r, ALDecodedSound* out)
{
    if (!r.Has(0, 24)) return kLoaderCorruptOrTruncatedData;
    uint32_t dataOffset = r.BE32(4);
    uint32_t dataSize = r.BE32(8);
    uint32_t encoding = r.BE32(12);
    uint32_t rate = r.BE32(16);
    uint32_t channels = r.BE32(20);
    if (dataOffset < 24 || dataOffset > r.size) return kLoaderCorruptOrTruncatedData;
    if (rate == 0 || rate > 0x7FFFFFFF) return kLoaderCorruptOrTruncatedData;
    if (channels != 1 && channels != 2) return kLoaderUnsupportedFileSubtype;
    size_t avail = r.size - dataOffset;
    // 0xFFFFFFFF means the length was not known when the header was written, so everything up to
    // the end is taken.
    size_t length = (dataSize == 0xFFFFFFFFu || dataSize > avail) ? avail : dataSize;
    const uint8_t* in = r.data + dataOffset;

    int inBytes = 0, outBytes = 0;
    bool isFloat = false;
    switch (encoding) {
    case 1: inBytes = 1; outBytes = 2; break; // 8-bit mu-law
    case 2: inBytes = 1; outBytes = 1; break; // 8-bit linear
    case 3: inBytes = 2; outBytes = 2; break; // 16-bit linear
    case 6: inBytes = 4; outBytes = 4; isFloat = true; break;
    default: return kLoaderUnsupportedFileSubtype;
    }
    size_t frame = channels * static_cast<size_t>(inBytes);
    // Counts single samples over all channels, not frames. For stereo mu-law, 4001 bytes lose the
    // odd one, give 4000 samples and grow to 8000 bytes of output.
    size_t count = (length - length % frame) / static_cast<size_t>(inBytes);
    size_t bytes = count * static_cast<size_t>(outBytes);
    if (bytes == 0 || bytes > 0x7FFFFFFF) return kLoaderCorruptOrTruncatedData;
    auto* samples = static_cast<uint8_t*>(MM_Alloc(bytes, false));
    for (size_t i = 0; i < count; ++i) {
        switch (encoding) {
        case 1: {
            int16_t v = MuLawToLinear(in[i]);
            std::memcpy(samples + i * 2, &v, 2);
            break;
        }
        // Flipping the top bit moves silence from 0 to 0x80 and the lowest value, 0x80, to 0.
        case 2: samples[i] = static_cast<uint8_t>(in[i] ^ 0x80); break; // signed to offset
        case 3: {
            // Building the value by shifts and copying it out gives the machine's own byte order:
            // bytes 0x12, 0x34 become 0x1234.
            auto v = static_cast<int16_t>((in[i * 2] << 8) | in[i * 2 + 1]);
            std::memcpy(samples + i * 2, &v, 2);
            break;
        }
        // Only encoding 6 gets here, as the earlier switch refused the rest. The float's bits
        // travel as an integer, so no value is altered on the way.
        default: {
            uint32_t v = (static_cast<uint32_t>(in[i * 4]) << 24) | (in[i * 4 + 1] << 16) | (in[i * 4 + 2] << 8) |
                         in[i * 4 + 3];
            std::memcpy(samples + i * 4, &v, 4);
            break;
        }
        }
    }
    out->format = FormatFor(static_cast<int>(channels), outBytes, isFloat);
    out->frequency = static_cast<int32_t>(rate);
    out->samples = samples;
    out->size = static_cast<int32_t>(bytes);
    return kLoaderNoError;
}
} // namespace

// On success the caller owns out->samples and releases them with MemoryManager_Free. The error is
// returned but not stored for AL_GetLoaderError.
int AL_DecodeFileImage(const void* data, size_t size, ALDecodedSound* out)
{
    if (!data || !out) return kLoaderInvalidOperation;
    CReader r{static_cast<const uint8_t*>(data), size};
    if (r.Has(0, 12) && std::memcmp(r.data, "RIFF", 4) == 0 && std::memcmp(r.data + 8, "WAVE", 4) == 0) {
        return DecodeWave(r, out);
    }
    if (r.Has(0, 4) && std::memcmp(r.data, ".snd", 4) == 0) return DecodeAu(r, out);
    return kLoaderUnsupportedFileType;
}

ALuint AL_CreateBufferFromFileImage(const void* data, size_t size)
{
    // Checked first because alGenBuffers does nothing without a context and would leave no error
    // behind.
    if (!alcGetCurrentContext()) {
        Fail(kLoaderInvalidOperation);
        return 0;
    }
    ALDecodedSound sound;
    int error = AL_DecodeFileImage(data, size, &sound);
    if (error != kLoaderNoError) {
        Fail(error);
        return 0;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, sound.format, sound.samples, sound.size, sound.frequency);
    // If the buffer cannot be found, nobody has taken the samples, so they are freed here.
    if (!AL_BufferAdoptSamples(buffer, sound.samples)) MemoryManager_Free(sound.samples);
    return buffer;
}

// Reading resets the error, so a second call in a row reports none.
int AL_GetLoaderError()
{
    int error = s_loader.error;
    s_loader.error = kLoaderNoError;
    return error;
}

const char* AL_GetLoaderErrorString(int error)
{
    switch (error) {
    case kLoaderNoError: return "No error";
    case kLoaderOutOfMemory: return "Out of memory";
    case kLoaderInvalidOperation: return "Invalid operation";
    case kLoaderNoDevice: return "Could not open the audio device";
    case kLoaderNoContext: return "Could not create the audio context";
    case kLoaderUnsupportedFileType: return "Unsupported file type";
    case kLoaderUnsupportedFileSubtype: return "Unsupported mode within an otherwise usable file type";
    case kLoaderCorruptOrTruncatedData: return "Corrupt or truncated data";
    default: return "An impossible error code";
    }
}

// Refuses a second start. A missing output is not a failure, since alcOpenDevice then supplies the
// null device.
bool AL_Init()
{
    if (s_loader.device) {
        Fail(kLoaderInvalidOperation);
        return false;
    }
    s_loader.device = alcOpenDevice();
    s_loader.context = alcCreateContext(s_loader.device);
    // The device's thread is already running by now, so the context is published only once it is
    // fully built.
    alcMakeContextCurrent(s_loader.context);
    return true;
}

void AL_Exit()
{
    if (!s_loader.device) return;
    // The mixing thread ends before the context it reads goes.
    ALCdevice_struct* device = s_loader.device;
    // Cleared first, so AL_IsStarted answers false during the shutdown and a repeated AL_Exit
    // returns at once.
    s_loader.device = nullptr;
    device->Stop();
    // Stop merely requests the end; without this wait the thread could still be mixing from the
    // context destroyed below.
    device->thread.Join();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s_loader.context);
    s_loader.context = nullptr;
    alcCloseDevice(device);
}

bool AL_IsStarted()
{
    return s_loader.device != nullptr;
}
