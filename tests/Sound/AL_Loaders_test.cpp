// The WAVE and AU loaders: formats they map, and images that lie about their
// sizes or rates.
#include <cstring>

#include "Platform/MemoryManager.h"
#include "Sound/AL_Loaders.h"
#include "Sound/SoundTestUtil.h"

namespace AL_Loaders_test {

namespace {

// Appends the lowest bytes of value first, as RIFF fields are stored: 22050 (0x5622) in 4 bytes
// becomes 22 56 00 00. bytes must stay at 4 or below, since a 32-bit value can't be shifted
// further.
void PutLE(std::vector<uint8_t>& v, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
// AU headers are big-endian, so the high byte goes first: 24 becomes 00 00 00 18.
void PutBE(std::vector<uint8_t>& v, uint32_t value)
{
    for (int i = 3; i >= 0; --i) v.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Lays out a RIFF header (bytes 0 to 11), a LIST chunk (12 to 23), fmt (24 to 47) and data (header
// at 48, samples from 56). Tests that cut an image depend on these positions. The default
// claimedDataSize means "the true size"; another value is written as it is, while the samples stay
// the same.
std::vector<uint8_t> Wave(int tag, int channels, uint32_t rate, int bits, const std::vector<uint8_t>& data,
                          uint32_t claimedDataSize = 0xFFFFFFFF)
{
    std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
    PutLE(v, 36 + static_cast<uint32_t>(data.size()), 4);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T'});
    // The chunk claims 3 bytes but takes 4, since RIFF pads odd chunks to an even length. A reader
    // that skips only 3 lands on byte 23 instead of 24 and misses the fmt chunk.
    PutLE(v, 3, 4);
    v.insert(v.end(), {'a', 'b', 'c', 0}); // an odd chunk, padded
    v.insert(v.end(), {'f', 'm', 't', ' '});
    PutLE(v, 16, 4);
    PutLE(v, static_cast<uint32_t>(tag), 2);
    PutLE(v, static_cast<uint32_t>(channels), 2);
    PutLE(v, rate, 4);
    // Bytes per second, then bytes per frame: 22050 Hz in 16-bit stereo gives 88200 and 4.
    PutLE(v, rate * static_cast<uint32_t>(channels * bits / 8), 4);
    PutLE(v, static_cast<uint32_t>(channels * bits / 8), 2);
    PutLE(v, static_cast<uint32_t>(bits), 2);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    PutLE(v, claimedDataSize == 0xFFFFFFFF ? static_cast<uint32_t>(data.size()) : claimedDataSize, 4);
    v.insert(v.end(), data.begin(), data.end());
    return v;
}

// The header is 24 bytes long and the samples follow it directly, whatever offset says. So 24 is
// the true offset, and 4000 points far beyond the image.
std::vector<uint8_t> Au(uint32_t offset, uint32_t encoding, uint32_t rate, uint32_t channels,
                        const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> v = {'.', 's', 'n', 'd'};
    PutBE(v, offset);
    PutBE(v, static_cast<uint32_t>(data.size()));
    PutBE(v, encoding);
    PutBE(v, rate);
    PutBE(v, channels);
    v.insert(v.end(), data.begin(), data.end());
    return v;
}

// Takes its own copy, so the caller's image stays whole. Cutting a Wave image to 40 bytes leaves
// the fmt header and just 8 of the 16 bytes it announces.
std::vector<uint8_t> Cut(std::vector<uint8_t> image, size_t length)
{
    image.resize(length);
    return image;
}

} // namespace

// Each row gives an image and the outcome it must have; refused rows also expect format, size and
// rate to read 0. Sizes count whole frames only: 7 bytes of 4-byte frames give 4, while 3 bytes
// hold no frame and are refused. A claimed size of 1000000 is cut down to the 6 bytes really
// there.
TEST(ALLoaders, ImagesDecodeOrAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        int error;
        ALenum format;
        int32_t size;
        int32_t rate;
    } cases[] = {
        {"wave 16-bit stereo", Wave(1, 2, 22050, 16, std::vector<uint8_t>(8, 1)), kLoaderNoError, AL_FORMAT_STEREO16, 8, 22050},
        {"wave 8-bit mono", Wave(1, 1, 8000, 8, {1, 2, 3}), kLoaderNoError, AL_FORMAT_MONO8, 3, 8000},
        {"wave float", Wave(3, 1, 48000, 32, std::vector<uint8_t>(8, 0)), kLoaderNoError, AL_FORMAT_MONO_FLOAT32, 8, 48000},
        {"partial last frame dropped", Wave(1, 2, 22050, 16, std::vector<uint8_t>(7, 1)), kLoaderNoError, AL_FORMAT_STEREO16, 4, 22050},
        {"data longer than the image", Wave(1, 1, 22050, 16, std::vector<uint8_t>(6, 1), 1000000), kLoaderNoError, AL_FORMAT_MONO16, 6, 22050},
        {"rate 0", Wave(1, 1, 0, 16, std::vector<uint8_t>(4, 1)), kLoaderCorruptOrTruncatedData, 0, 0, 0},
        {"24-bit", Wave(1, 1, 22050, 24, std::vector<uint8_t>(6, 1)), kLoaderUnsupportedFileSubtype, 0, 0, 0},
        {"no whole frame", Wave(1, 2, 22050, 16, {1, 2, 3}), kLoaderCorruptOrTruncatedData, 0, 0, 0},
        {"cut inside fmt", Cut(Wave(1, 1, 22050, 16, {}), 40), kLoaderCorruptOrTruncatedData, 0, 0, 0},
        {"unknown type", {'O', 'g', 'g', 'S', 0, 0}, kLoaderUnsupportedFileType, 0, 0, 0},
        {"au 16-bit", Au(24, 3, 11025, 1, {0x12, 0x34, 0x00}), kLoaderNoError, AL_FORMAT_MONO16, 2, 11025},
        {"au mu-law", Au(24, 1, 8000, 1, {0xFF, 0x00}), kLoaderNoError, AL_FORMAT_MONO16, 4, 8000},
        {"au offset past the image", Au(4000, 3, 8000, 1, {0, 0}), kLoaderCorruptOrTruncatedData, 0, 0, 0},
        {"au rate 0", Au(24, 3, 0, 1, {0, 0}), kLoaderCorruptOrTruncatedData, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ALDecodedSound sound;
        EXPECT_EQ(AL_DecodeFileImage(c.image.data(), c.image.size(), &sound), c.error) << c.what;
        EXPECT_EQ(sound.format, c.format) << c.what;
        EXPECT_EQ(sound.size, c.size) << c.what;
        EXPECT_EQ(sound.frequency, c.rate) << c.what;
        // The file holds 12 34 in big-endian order, so the decoded sample must be in the machine's
        // own order to read 0x1234. The third byte is half a sample and is dropped.
        if (std::string(c.what) == "au 16-bit") {
            int16_t v;
            std::memcpy(&v, sound.samples, 2);
            EXPECT_EQ(v, 0x1234);
        }
        // Each mu-law byte expands to one 16-bit sample, so 2 bytes become 4. 0xFF is the code for
        // zero and 0x00 the one for the negative peak.
        if (std::string(c.what) == "au mu-law") {
            int16_t v[2];
            std::memcpy(v, sound.samples, 4);
            EXPECT_EQ(v[0], 0);
            EXPECT_EQ(v[1], -32124);
        }
        // Decoded samples belong to the caller and go back to the memory manager that counts them.
        if (sound.samples) MemoryManager_Free(sound.samples);
    }
    EXPECT_STREQ(AL_GetLoaderErrorString(kLoaderUnsupportedFileType), "Unsupported file type");
}

// The byte total is taken after the image is built and must be the same once the buffer is
// deleted, so deleting the buffer has to free the samples decoded for it.
TEST_F(ALTest, ALoadedBufferOwnsItsSamples)
{
    std::vector<uint8_t> image = Wave(1, 1, 22050, 16, std::vector<uint8_t>(4000, 1));
    int64_t before = MemoryManager_GetTotalBytes();
    ALuint id = AL_CreateBufferFromFileImage(image.data(), image.size());
    ASSERT_NE(id, 0u);
    EXPECT_EQ(AL_GetLoaderError(), kLoaderNoError);
    ALint size = 0;
    alGetBufferi(id, AL_SIZE, &size);
    EXPECT_EQ(size, 4000);
    alDeleteBuffers(1, &id);
    EXPECT_EQ(MemoryManager_GetTotalBytes(), before);

    // 20 bytes end right after the LIST chunk's header, before any format is known.
    EXPECT_EQ(AL_CreateBufferFromFileImage(image.data(), 20), 0u);
    EXPECT_EQ(AL_GetLoaderError(), kLoaderCorruptOrTruncatedData);
    // Reading the error also clears it, so a second read reports none.
    EXPECT_EQ(AL_GetLoaderError(), kLoaderNoError);
}

}  // namespace AL_Loaders_test
