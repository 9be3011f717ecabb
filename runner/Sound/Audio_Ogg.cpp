/*
 * Feeds Ogg Vorbis data to the decoder through callbacks that read either a sound's bytes in
 * memory or a host file stream, with the channel as the data source in both cases. A sound is
 * either decoded whole into one AL buffer, opened briefly to learn its length and format, or
 * streamed by refilling one half of a block at a time. For streaming, a channel is opened first,
 * then filled repeatedly, then stopped. Stopping empties the source's queue before the block is
 * given back, because queued buffers may still use it.
 */
#include <cstdarg>
#include <cstring>

#include "Debug/Console.h"
#include "Host/Host_ReadStream.h"
#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Code/VM_Stack.h"
#include "Sound/Audio_Ogg.h"
#include "Sound/Ogg_Links.h"

namespace {
constexpr int kInvalidArgument = -131; // the decoder's "invalid argument" code

void Report(COggErrorSink* errors, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Report(COggErrorSink* errors, const char* format, ...)
{
    // Longer messages are cut to 255 characters and a terminator.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text goes through "%s" so that a percent sign in a file path is not read as a
    // format.
    if (errors) errors->ReportError("%s", text);
    else OutputConsoleOutput("%s", text);
}

size_t FileRead(void* destination, size_t size, size_t count, void* data)
{
    auto* channel = static_cast<SOggChannel*>(data);
    // A size of 0 would divide by zero below. The result counts whole items as fread does: 10
    // bytes read with a size of 4 give 2.
    if (!channel->stream || size == 0) return 0;
    return channel->stream->Read(destination, size * count) / size;
}
int FileSeek(void* data, ogg_int64_t offset, int origin)
{
    auto* channel = static_cast<SOggChannel*>(data);
    // Without a stream the answer is -1, which the decoder takes as a source that cannot seek.
    return channel->stream ? channel->stream->Seek(offset, origin) : -1;
}
// Closes nothing, since the channel owns the stream and OggChannel_Close deletes it after ov_clear
// has made this call.
int FileClose(void*)
{
    return 0;
}
long FileTell(void* data)
{
    auto* channel = static_cast<SOggChannel*>(data);
    return channel->stream ? static_cast<long>(channel->stream->Tell()) : -1;
}

// The order is fixed by ov_callbacks: read, seek, close, tell. Both sets expect the SOggChannel as
// data source.
const ov_callbacks kMemoryCallbacks = {OggMemory_Read, OggMemory_Seek, OggMemory_Close, OggMemory_Tell};
const ov_callbacks kFileCallbacks = {FileRead, FileSeek, FileClose, FileTell};

} // namespace

size_t OggMemory_Read(void* destination, size_t size, size_t count, void* data)
{
    auto* channel = static_cast<SOggChannel*>(data);
    const SoundAsset* sound = channel->sound;
    if (!sound || !sound->data || !destination) return 0;
    // Signed, so that a position at or past the end gives zero or less and reads as end of stream
    // instead of wrapping to a huge count.
    int64_t left = static_cast<int64_t>(sound->dataSize) - channel->readPosition;
    if (left <= 0) return 0;
    uint64_t wanted = static_cast<uint64_t>(size) * static_cast<uint64_t>(count);
    // Clamps the request to what is left: with 1000 bytes of data and the position at 900, a
    // request for 4096 copies 100, and the next read gives 0.
    size_t bytes = static_cast<size_t>(wanted < static_cast<uint64_t>(left) ? wanted : static_cast<uint64_t>(left));
    std::memcpy(destination, sound->data + channel->readPosition, bytes);
    channel->readPosition += static_cast<int64_t>(bytes);
    return bytes;
}

int OggMemory_Seek(void* data, ogg_int64_t offset, int origin)
{
    auto* channel = static_cast<SOggChannel*>(data);
    int64_t size = channel->sound ? static_cast<int64_t>(channel->sound->dataSize) : 0;
    int64_t target;
    // The origins are the values of SEEK_SET, SEEK_CUR and SEEK_END. With 1000 bytes, origin 2 and
    // offset -100 lead to 900. An unknown origin leaves the position alone.
    switch (origin) {
    case 0: target = offset; break;
    case 1: target = channel->readPosition + offset; break;
    case 2: target = size + offset; break;
    default: return -1;
    }
    // A place before the start is refused; one past the end stops at the end.
    if (target < 0) return -1;
    if (target > size) {
        channel->readPosition = size;
        return -1;
    }
    channel->readPosition = target;
    return 0;
}

// The bytes belong to the sound asset, so there is nothing to release.
int OggMemory_Close(void*)
{
    return 0;
}

long OggMemory_Tell(void* data)
{
    return static_cast<long>(static_cast<SOggChannel*>(data)->readPosition);
}

SOggChannel::SOggChannel()
{
    std::memset(&file, 0, sizeof file);
}

SOggChannel::~SOggChannel()
{
    // Only a channel that went through Init has AL buffers to delete; the short-lived channels in
    // DecompressOgg and OggChannel_ReadInfo never make them.
    if (buffersCreated) alDeleteBuffers(2, buffers);
    if (block) MemoryManager_Free(block);
    OggChannel_Close(this);
}

// Call it once per channel: a second call would overwrite the names of the first two buffers, and
// the destructor could no longer delete them.
void SOggChannel::Init(ALuint source)
{
    sourceId = source;
    alGenBuffers(2, buffers);
    buffersCreated = true;
}

bool OggChannel_TakeBlock(SOggChannel* channel)
{
    if (channel->block) return true;
    // One allocation of 32768 bytes serves both halves, the second starting 16384 bytes in. Only
    // block is ever freed; the halves just point into it.
    channel->block = static_cast<uint8_t*>(MM_Alloc(2 * kOggHalfBytes, false));
    if (!channel->block) return false;
    channel->halves[0] = channel->block;
    channel->halves[1] = channel->block + kOggHalfBytes;
    return true;
}

void OggChannel_ReleaseBlock(SOggChannel* channel)
{
    if (!channel->block) return;
    // A buffer still queued on the source may yet be read by the mixer: the
    // block stays until the next stop finds the queue empty.
    if (channel->sourceId != 0) {
        ALint queued = 0;
        alGetSourcei(channel->sourceId, AL_BUFFERS_QUEUED, &queued);
        if (queued > 0) return;
    }
    MemoryManager_Free(channel->block);
    channel->block = nullptr;
    channel->halves[0] = channel->halves[1] = nullptr;
}

namespace {

// The decoder may keep state of a stream it refused: release it too (the
// structure is left cleared, so this is safe whatever the library kept;
// the close callbacks release nothing). A chained stream whose later link
// cannot be read is refused before the decoder opens it (see Ogg_Links.h).
int OpenStream(void* source, OggVorbis_File* file, ov_callbacks callbacks)
{
    // A refusal here goes back as the open error, and the decoder never touches the file
    // structure.
    if (const int refused = OggLinks_CheckLater(source, callbacks)) return refused;
    const int result = ov_open_callbacks(source, file, nullptr, 0, callbacks);
    if (result != 0) ov_clear(file);
    return result;
}

} // namespace

void OggChannel_Close(SOggChannel* channel)
{
    // The decoder is cleared while its data source still exists, because ov_clear calls the close
    // callback; only then is the stream deleted. Calling this on a closed channel does nothing, so
    // the open functions can start with it and the destructor can end with it.
    if (channel->fileOpen) ov_clear(&channel->file);
    channel->fileOpen = false;
    delete channel->stream;
    channel->stream = nullptr;
}

bool OggChannel_OpenFile(const char* path, SOggChannel* channel, COggErrorSink* errors)
{
    OggChannel_Close(channel);
    // The stream must be in the channel before OpenStream runs, since the file callbacks read
    // through channel->stream.
    channel->stream = Host_OpenReadStream(path ? path : "");
    if (!channel->stream) {
        Report(errors, "Could not open Ogg file %s\n", path ? path : "");
        return false;
    }
    int result = OpenStream(channel, &channel->file, kFileCallbacks);
    if (result != 0) {
        Report(errors, "ov_open error %d\n", result);
        // fileOpen is still false here and OpenStream has cleared the decoder, so only the stream
        // is left to release.
        delete channel->stream;
        channel->stream = nullptr;
        return false;
    }
    channel->fileOpen = true;
    // Copied by value because the decoder owns the structure ov_info points to. OggChannel_Format
    // and OggChannel_Fill rely on this copy.
    if (vorbis_info* info = ov_info(&channel->file, -1)) channel->info = *info;
    return true;
}

// The caller sets channel->sound first, and the sound's data must stay in place while the channel
// is open, since the callbacks read straight from it.
bool OggChannel_OpenMemory(SOggChannel* channel, COggErrorSink* errors)
{
    OggChannel_Close(channel);
    channel->readPosition = 0;
    int result = OpenStream(channel, &channel->file, kMemoryCallbacks);
    if (result != 0) {
        // Without a sink this failure is silent, unlike those of OggChannel_OpenFile, which then
        // go to the console.
        if (errors) errors->ReportError("ov_open_callbacks error %d\n", result);
        return false;
    }
    channel->fileOpen = true;
    if (vorbis_info* info = ov_info(&channel->file, -1)) channel->info = *info;
    return true;
}

ALenum OggChannel_Format(const SOggChannel* channel)
{
    return channel->info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

ALuint DecompressOgg(SoundAsset* sound)
{
    if (!sound || !sound->data || sound->dataSize == 0) return 0;
    const char* name = sound->name ? sound->name : "";
    OutputConsoleOutput("Decoding ogg %s ...\n", name);
    // A local channel, so its destructor closes the decoder on each return below once fileOpen is
    // set.
    SOggChannel channel;
    channel.sound = sound;
    channel.readPosition = 0;
    int result = OpenStream(&channel, &channel.file, kMemoryCallbacks);
    if (result != 0) {
        OutputConsoleOutput("Error %d opening ogg stream for %s\n", result, name);
        return 0;
    }
    channel.fileOpen = true;
    vorbis_info* info = ov_info(&channel.file, -1);
    if (!info || info->channels < 1 || info->rate <= 0) {
        OutputConsoleOutput("Error %d opening ogg stream for %s\n", kInvalidArgument, name);
        return 0;
    }
    channel.info = *info;
    const ALenum format = OggChannel_Format(&channel);
    // Samples are 16-bit, so a frame takes 2 bytes in mono and 4 in stereo.
    const int64_t frameBytes = format == AL_FORMAT_MONO16 ? 2 : 4;
    // A buffer's size is a 32-bit count: a stream claiming more, or an error
    // in place of a length, is refused rather than wrapped.
    const int64_t total = ov_pcm_total(&channel.file, -1);
    const int64_t expected = total * frameBytes;
    // In stereo 536870911 frames still fit, at 2147483644 bytes; one more makes 2147483648 and is
    // refused.
    if (total <= 0 || expected > INT32_MAX) {
        // For a negative total the number printed is the decoder's error code, not a size.
        OutputConsoleOutput("ERROR: failed to allocate buffer of %lld bytes for sound %s\n",
                            static_cast<long long>(total < 0 ? total : expected), name);
        return 0;
    }
    auto* block = static_cast<char*>(MM_Alloc(static_cast<size_t>(expected), true));
    if (!block) {
        OutputConsoleOutput("ERROR: failed to allocate buffer of %d bytes for sound %s\n",
                            static_cast<int>(expected), name);
        return 0;
    }
    int64_t got = 0;
    while (got < expected) {
        int bitstream = 0;
        // Asks for at most 65536 bytes and never more than the block has left, so the last read
        // cannot run past its end.
        int want = static_cast<int>(expected - got < 0x10000 ? expected - got : 0x10000);
        long n = ov_read(&channel.file, block + got, want, &bitstream);
        if (n == 0) break;
        // An error ends the decoding but keeps what came before it: the shorter sound is still put
        // in the buffer, after the size mismatch is logged.
        if (n < 0) {
            OutputConsoleOutput("ov_read error: %d\n", static_cast<int>(n));
            break;
        }
        got += n;
    }
    if (got != expected) {
        OutputConsoleOutput("Ogg unexpected decompressed size: %d (expected: %d)\n", static_cast<int>(got),
                            static_cast<int>(expected));
    }
    // Keep only whole frames: a cut stream may end inside one.
    got -= got % frameBytes;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, format, block, static_cast<int32_t>(got), static_cast<int32_t>(channel.info.rate));
    // The samples live and die with the buffer.
    if (!buffer || !AL_BufferAdoptSamples(buffer, block)) MemoryManager_Free(block);
    return buffer;
}

// When the file is not found or the stream does not open, the sound's length, rate and channels
// keep their earlier values.
void OggChannel_ReadInfo(SoundAsset* sound)
{
    if (!sound) return;
    SOggChannel channel;
    channel.sound = sound;
    bool opened = false;
    if (sound->streamedFromFile) {
        if (!sound->mappedPath) {
            const char* name = sound->name ? sound->name : "";
            std::string path = LoadSave_MapReadPath(name);
            if (path.empty() || !LoadSave_CanOpen(path)) {
                OutputConsoleOutput("can't find file for %s at %s\n", name, path.c_str());
                return;
            }
            // Kept on the asset so that later calls skip the lookup. The asset owns the copy:
            // SoundAsset_Prepare and ReleaseRecord free it.
            sound->mappedPath = VM_CopyString(path.c_str());
        }
        opened = OggChannel_OpenFile(sound->mappedPath, &channel, nullptr);
    } else {
        opened = OggChannel_OpenMemory(&channel, nullptr);
    }
    if (!opened) return;
    int64_t frames = ov_pcm_total(&channel.file, -1);
    sound->lengthFrames = frames;
    sound->sampleRate = static_cast<int32_t>(channel.info.rate);
    sound->channels = channel.info.channels;
    // ov_pcm_total gives the invalid-argument code for a stream it cannot seek, and that must not
    // be turned into a time. Otherwise 88200 frames at 44100 Hz give 2.0 seconds.
    sound->lengthSeconds =
        (frames == kInvalidArgument || channel.info.rate <= 0) ? 0.0f
                                                               : static_cast<float>(frames) / static_cast<float>(channel.info.rate);
}

// Returns 0 when the channel is closed, no block could be had, decoding failed or the stream has
// ended; the AL buffer is then left as it was. Each return flips nextHalf, so the halves keep
// alternating even after a failed fill.
int OggChannel_Fill(SOggChannel* channel, COggErrorSink* errors, ALuint buffer, bool loop)
{
    uint8_t* half = channel->fileOpen && OggChannel_TakeBlock(channel) ? channel->halves[channel->nextHalf] : nullptr;
    if (!half) {
        channel->nextHalf ^= 1;
        return 0;
    }
    int got = 0;
    // A looping stream that reaches its end again without giving a byte has
    // nothing to loop over; it stops instead of seeking for ever.
    bool dataSinceWrap = true;
    // ov_read may give less than asked, so it is called until the half is full. A looping sound of
    // 6000 bytes is read twice in full and then for 4384 bytes more, making 16384.
    while (got < kOggHalfBytes) {
        int bitstream = 0;
        long n = ov_read(&channel->file, reinterpret_cast<char*>(half + got), kOggHalfBytes - got, &bitstream);
        if (n > 0) {
            got += static_cast<int>(n);
            dataSinceWrap = true;
        } else if (n < 0) {
            Report(errors, "ov_read error: %d\n", static_cast<int>(n));
            // A decode error drops the bytes already gathered in this half, while an end of stream
            // or a failed seek keeps them.
            channel->nextHalf ^= 1;
            return 0;
        } else {
            // For a looping stream with no samples, the first empty read seeks to the start and
            // clears the flag; the second finds it clear and leaves the loop.
            if (!loop || !dataSinceWrap) break;
            int seek = ov_raw_seek(&channel->file, 0);
            if (seek != 0) {
                Report(errors, "ov_raw_seek error %d\n", seek);
                break;
            }
            dataSinceWrap = false;
        }
    }
    int frameBytes = channel->info.channels == 1 ? 2 : 4;
    // Uploads whole frames only, so that a stereo buffer cannot end between left and right.
    got -= got % frameBytes;
    if (got > 0) alBufferData(buffer, OggChannel_Format(channel), half, got, static_cast<int32_t>(channel->info.rate));
    channel->nextHalf ^= 1;
    return got;
}

void OggChannel_Stop(SOggChannel* channel)
{
    if (channel->state == 0) return;
    // AL unqueues only processed buffers, and stopping the source marks all its queued ones as
    // processed, so this must come before the loop.
    alSourceStop(channel->sourceId);
    ALint queued = 0;
    alGetSourcei(channel->sourceId, AL_BUFFERS_QUEUED, &queued);
    for (ALint i = 0; i < queued; ++i) {
        ALuint id = 0;
        alSourceUnqueueBuffers(channel->sourceId, 1, &id);
    }
    OggChannel_Close(channel);
    // Has to follow the unqueueing: with buffers still queued, OggChannel_ReleaseBlock would keep
    // the block.
    OggChannel_ReleaseBlock(channel);
    channel->state = 0;
    channel->refillCount = 0;
}
