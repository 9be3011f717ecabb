// Ogg decoding: whole sounds into one AL buffer that owns the samples, cut or
// broken images, the memory callbacks, and the stream channel's looping fill.
#include <ogg/ogg.h>

#include "Platform/MemoryManager.h"
#include "Sound/Audio_Ogg.h"
#include "Sound/OggFixture.h"
#include "Sound/SoundTestUtil.h"

namespace AudioOgg_test {

namespace {

// The image with every page given another stream's serial number (and its
// checksum made again), so that it can follow another as a chained link.
std::vector<uint8_t> WithSerial(std::vector<uint8_t> bytes, uint32_t serial)
{
    // Walks the image page by page. A page header has 27 fixed bytes, the last of them the number
    // of segments, followed by one length byte per segment; the loop ends when no full fixed
    // header is left.
    for (size_t at = 0; at + 27 <= bytes.size();) {
        const size_t segments = bytes[at + 26];
        size_t body = 0;
        // The body is as long as its segment lengths added up: two segments of 255 and 10 give a
        // 29-byte header and a 265-byte body.
        for (size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
        const size_t header = 27 + segments;
        // The serial number is little-endian in bytes 14 to 17, so 7 becomes 07 00 00 00.
        for (int i = 0; i < 4; ++i) bytes[at + 14 + size_t(i)] = uint8_t(serial >> (8 * i));
        // The page only points into bytes, so the checksum is written in place. It must come after
        // the new serial, which it covers; with the old checksum the decoder would drop the page.
        ogg_page page{&bytes[at], long(header), &bytes[at + header], long(body)};
        ogg_page_checksum_set(&page);
        at += header + body;
    }
    return bytes;
}

} // namespace

// Both fixtures hold 22050 frames, a full second in mono and half a second in stereo, so the
// buffers take 44100 and 88200 bytes. OggChannel_ReadInfo fills in the length and rate that the
// buffer is compared with.
TEST_F(ALTest, DecompressOggMakesA16BitBufferOfTheWholeStream)
{
    struct Case {
        const char* file;
        ALenum format;
        int frameBytes;
        int rate;
    } cases[] = {{"mono_22050.ogg", AL_FORMAT_MONO16, 2, 22050}, {"stereo_44100.ogg", AL_FORMAT_STEREO16, 4, 44100}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = ReadOggFixture(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        SoundAsset sound = MemorySound("snd_tone", bytes);
        OggChannel_ReadInfo(&sound);
        EXPECT_EQ(sound.lengthFrames, 22050);
        EXPECT_EQ(sound.sampleRate, c.rate);

        CConsoleCapture capture;
        ALuint id = DecompressOgg(&sound);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(capture.Text(), "Decoding ogg snd_tone ...\n");
        ALBufferRec* buffer = AL_FindBuffer(context, id);
        EXPECT_EQ(buffer->format, c.format);
        EXPECT_EQ(buffer->size, sound.lengthFrames * c.frameBytes);
        EXPECT_EQ(buffer->frequency, c.rate);
    }
}

// While the buffer lives, the total must have grown by at least the 44100 decoded bytes (22050
// frames of 2); after deletion it must be back exactly. Three rounds would show anything left
// behind by each one.
TEST_F(ALTest, DecodedSamplesDieWithTheirBuffer)
{
    std::vector<uint8_t> bytes = ReadOggFixture("mono_22050.ogg");
    SoundAsset sound = MemorySound("snd", bytes);
    int64_t before = MemoryManager_GetTotalBytes();
    for (int i = 0; i < 3; ++i) {
        CConsoleCapture quiet;
        ALuint id = DecompressOgg(&sound);
        ASSERT_NE(id, 0u);
        EXPECT_GE(MemoryManager_GetTotalBytes(), before + 44100);
        alDeleteBuffers(1, &id);
        EXPECT_EQ(MemoryManager_GetTotalBytes(), before);
    }
}

TEST_F(ALTest, ACutOrBrokenImageIsReportedNotTrusted)
{
    std::vector<uint8_t> bytes = ReadOggFixture("mono_22050.ogg");
    std::vector<size_t> pages = OggPages(bytes);
    ASSERT_GE(pages.size(), 5u);
    // Drop one page from the middle of the audio.
    size_t middle = pages.size() / 2;
    // Joins everything before the middle page to everything after it. The last page stays and
    // still states the full length, so 44100 bytes are expected while fewer can be decoded.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(pages[middle]));
    cut.insert(cut.end(), bytes.begin() + static_cast<long>(pages[middle + 1]), bytes.end());
    SoundAsset sound = MemorySound("snd_cut", cut);
    CConsoleCapture capture;
    ALuint id = DecompressOgg(&sound);
    ASSERT_NE(id, 0u);
    // A shorter result is kept, not refused: the buffer takes what was decoded, in whole 2-byte
    // frames, and the console names both sizes.
    int32_t size = AL_FindBuffer(context, id)->size;
    EXPECT_LT(size, 44100);
    EXPECT_EQ(size % 2, 0);
    EXPECT_NE(capture.Text().find("Ogg unexpected decompressed size: " + std::to_string(size) + " (expected: 44100)\n"),
              std::string::npos)
        << capture.Text();

    // No Ogg page starts anywhere in these bytes, so opening fails, and the message names the
    // sound.
    std::vector<uint8_t> garbage(300, 0x5A);
    SoundAsset broken = MemorySound("snd_bad", garbage);
    CConsoleCapture capture2;
    EXPECT_EQ(DecompressOgg(&broken), 0u);
    EXPECT_NE(capture2.Text().find("opening ogg stream for snd_bad\n"), std::string::npos) << capture2.Text();

    // A sound with no image at all gives no buffer either.
    SoundAsset empty;
    EXPECT_EQ(DecompressOgg(&empty), 0u);
}

// The callbacks follow stdio: whence 0 counts from the start, 1 from the current position and 2
// from the end. The steps depend on each other, as each starts where the last one left the
// position.
TEST_F(ALTest, MemoryCallbacksStayInsideTheImage)
{
    std::vector<uint8_t> bytes(100, 7);
    SoundAsset sound = MemorySound("m", bytes);
    SOggChannel channel;
    channel.sound = &sound;
    uint8_t out[64];
    EXPECT_EQ(OggMemory_Seek(&channel, 90, 0), 0);
    // Only 10 of the 64 bytes asked for lie after position 90. The next read returns 0, which
    // tells the decoder that the data has ended.
    EXPECT_EQ(OggMemory_Read(out, 1, 64, &channel), 10u);
    EXPECT_EQ(OggMemory_Read(out, 1, 64, &channel), 0u);
    // A target before the start is refused and leaves the position at 100, as the tell below
    // shows.
    EXPECT_EQ(OggMemory_Seek(&channel, -5, 0), -1);
    EXPECT_EQ(OggMemory_Tell(&channel), 100);
    EXPECT_EQ(OggMemory_Seek(&channel, -200, 1), -1);
    EXPECT_EQ(OggMemory_Seek(&channel, 50, 2), -1); // past the end: stops there
    EXPECT_EQ(OggMemory_Tell(&channel), 100);
    EXPECT_EQ(OggMemory_Seek(&channel, -30, 2), 0);
    EXPECT_EQ(OggMemory_Tell(&channel), 70);
    EXPECT_EQ(OggMemory_Seek(&channel, 0, 3), -1);
}

// A half holds 0x4000 (16384) bytes. Two fills use 32768 of the 44100, so the third finds 11332:
// without looping it returns those, with looping it adds 5052 from the start of the sound.
TEST_F(ALTest, ALoopingFillWrapsToFillTheHalf)
{
    std::vector<uint8_t> bytes = ReadOggFixture("mono_22050.ogg"); // 44,100 bytes decoded
    SoundAsset sound = MemorySound("m", bytes);
    for (bool loop : {false, true}) {
        SOggChannel channel;
        // Init comes first, as the fills below need the channel's AL buffers.
        channel.Init(0);
        channel.sound = &sound;
        ASSERT_TRUE(OggChannel_OpenMemory(&channel, nullptr));
        EXPECT_EQ(OggChannel_Fill(&channel, nullptr, channel.buffers[0], loop), 0x4000);
        EXPECT_EQ(OggChannel_Fill(&channel, nullptr, channel.buffers[1], loop), 0x4000);
        int third = OggChannel_Fill(&channel, nullptr, channel.buffers[0], loop);
        EXPECT_EQ(third, loop ? 0x4000 : 44100 - 0x8000);
        EXPECT_EQ(AL_FindBuffer(context, channel.buffers[0])->size, third);
        // The AL buffer reads the channel's own half instead of a copy, so that memory has to
        // outlive the buffer's use of it, and refilling the half changes what the buffer plays.
        EXPECT_EQ(AL_FindBuffer(context, channel.buffers[0])->data, channel.halves[0]);
    }
}

// Going back to the start of this stream yields no samples again, so a looping fill must give up
// and return 0 rather than retry forever.
TEST_F(ALTest, ALoopingFillOfAStreamWithoutSamplesStops)
{
    std::vector<uint8_t> bytes = ReadOggFixture("empty.ogg");
    SoundAsset sound = MemorySound("e", bytes);
    SOggChannel channel;
    channel.Init(0);
    channel.sound = &sound;
    ASSERT_TRUE(OggChannel_OpenMemory(&channel, nullptr));
    EXPECT_EQ(OggChannel_Fill(&channel, nullptr, channel.buffers[0], true), 0);
}

namespace {
// The page checksum of the container (polynomial 0x04C11DB7, no reflection).
uint32_t OggCrc(const uint8_t* data, size_t size)
{
    // Starts at 0 and takes the high bit first, with no final inversion. The single byte 0x01
    // enters as 0x01000000, reaches the top bit after seven shifts, and the eighth leaves
    // 0x04C11DB7.
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}
} // namespace

// 2^30 mono frames of 2 bytes make 2147483648 bytes, one more than a signed 32-bit size can hold.
// DecompressOgg must refuse this with an error instead of letting the size wrap.
TEST_F(ALTest, ALengthBeyondABuffersSizeIsRefused)
{
    std::vector<uint8_t> bytes = ReadOggFixture("mono_22050.ogg");
    std::vector<size_t> pages = OggPages(bytes);
    // The last page's granule position claims 2^30 frames: 2 GiB of 16-bit
    // samples, past what a buffer's 32-bit size can hold.
    size_t last = pages.back();
    uint64_t granule = 1ull << 30;
    // The granule position is a little-endian 64-bit field in bytes 6 to 13 of the page.
    for (int i = 0; i < 8; ++i) bytes[last + 6 + static_cast<size_t>(i)] = static_cast<uint8_t>(granule >> (8 * i));
    // The checksum covers its own four bytes as zeros, so they are cleared before it is computed
    // and filled in afterwards. Otherwise the decoder would reject the page and never see the
    // false length.
    for (int i = 0; i < 4; ++i) bytes[last + 22 + static_cast<size_t>(i)] = 0;
    uint32_t crc = OggCrc(bytes.data() + last, bytes.size() - last);
    for (int i = 0; i < 4; ++i) bytes[last + 22 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));

    SoundAsset sound = MemorySound("snd_huge", bytes);
    OggChannel_ReadInfo(&sound);
    ASSERT_EQ(sound.lengthFrames, static_cast<int64_t>(granule)); // the decoder believes the page
    CConsoleCapture capture;
    EXPECT_EQ(DecompressOgg(&sound), 0u);
    EXPECT_EQ(capture.Text(),
              "Decoding ogg snd_huge ...\nERROR: failed to allocate buffer of 2147483648 bytes for sound snd_huge\n");
}


// Two links one after the other play as one stream; a stream whose later
// link's headers are damaged (its second page no longer passes its
// checksum) is refused as a whole, as it was before, and the decoder keeps
// nothing of it (the leak check of the sanitized run sees any).
TEST_F(ALTest, AChainedStreamOpensWholeAndOneWithABrokenLaterLinkIsRefused)
{
    // The second link is the same sound under serial 7, since the links of a chain need different
    // serial numbers.
    const std::vector<uint8_t> first = ReadOggFixture("mono_22050.ogg");
    const std::vector<uint8_t> second = WithSerial(ReadOggFixture("mono_22050.ogg"), 7);
    ASSERT_FALSE(first.empty());
    std::vector<uint8_t> chained = first;
    chained.insert(chained.end(), second.begin(), second.end());
    std::vector<uint8_t> broken = chained;
    // Flips one byte of the second link's second page and leaves its checksum alone, so the two no
    // longer match. The first link stays whole.
    broken[first.size() + OggPages(second)[1] + 40] ^= 0xFF;

    SoundAsset whole = MemorySound("snd_chained", chained);
    OggChannel_ReadInfo(&whole);
    // The lengths of the links add up: 44100 frames, which decode to 88200 bytes below.
    EXPECT_EQ(whole.lengthFrames, 2 * 22050);
    SOggChannel channel;
    channel.sound = &whole;
    EXPECT_TRUE(OggChannel_OpenMemory(&channel, nullptr));
    CConsoleCapture quiet;
    ALuint id = DecompressOgg(&whole);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(AL_FindBuffer(context, id)->size, 2 * 22050 * 2);
    alDeleteBuffers(1, &id);

    SoundAsset damaged = MemorySound("snd_broken", broken);
    // Reading the info, opening a channel and decoding must all agree on refusing the stream; a
    // length of 0 is how the first of them shows it.
    OggChannel_ReadInfo(&damaged);
    EXPECT_EQ(damaged.lengthFrames, 0);
    SOggChannel refused;
    refused.sound = &damaged;
    EXPECT_FALSE(OggChannel_OpenMemory(&refused, nullptr));
    EXPECT_EQ(DecompressOgg(&damaged), 0u);
}

}  // namespace AudioOgg_test
