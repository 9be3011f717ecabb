/*
 * Mixes the playing sources of the current AL context into one float block and converts it to the
 * device's sample size. Mixer_MixBlock picks a mixing function from a table by output channels,
 * sample bytes and source channels, and that function reads from copies of the source's position.
 * The stored positions are moved by Mixer_StepSources, which must follow each mix with the same
 * frame count, because it uses up the late start the mix leaves in the source. Both take the
 * context's lock and use Mixer_Step, a 14-bit fixed-point step, so reading and moving stay in
 * step.
 */
#include <cmath>
#include <cstring>

#include "Debug/Console.h"
#include "Platform/MemoryManager.h"
#include "Platform/Timer.h"
#include "Sound/AL.h"
#include "Sound/AL_Device.h"
#include "Sound/Mixer.h"

namespace {

// The mixing thread's scratch buffer, grown as a mix needs.
struct MixScratch {
    float* floats = nullptr;
    // Counted in floats, not bytes.
    size_t count = 0;
};

MixScratch s_mix;

using MixFunction = void (*)(float* out, int frames, const ALSourceRec* source, const float* gains,
                             int32_t deviceFrequency);

// Has no general body, so the table can be filled only for sample sizes with a version below.
template <int Bytes>
inline float ReadSample(const uint8_t* p);
template <>
inline float ReadSample<1>(const uint8_t* p)
{
    // 8-bit samples are unsigned with silence at 128: 0 becomes -1.0 and 255 about 0.992.
    return (static_cast<float>(*p) - 128.0f) / 128.0f;
}
template <>
inline float ReadSample<2>(const uint8_t* p)
{
    int16_t v;
    // Copied bytewise, as the address need not be aligned for the type.
    std::memcpy(&v, p, 2);
    return static_cast<float>(v) / 32768.0f;
}
template <>
inline float ReadSample<4>(const uint8_t* p)
{
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

// Brings a position at or past its buffer's end onto real data: a looping
// source wraps, a queued one goes on in the next buffer. False when the
// source has nothing left to play.
bool Settle(bool looping, const ALBufferRec*& buffer, int64_t& position)
{
    // A loop, because a position can lie beyond several short buffers. In a buffer of 100 frames,
    // position 250 wraps to 50 when looping, or becomes 150 in the next queued buffer.
    while (position >= buffer->frameCount) {
        if (looping) {
            // An empty buffer would make the remainder below a division by zero.
            if (buffer->frameCount <= 0) return false;
            position %= buffer->frameCount;
        } else if (buffer->queueNext) {
            position -= buffer->frameCount;
            buffer = buffer->queueNext;
        } else {
            return false;
        }
    }
    return buffer->data != nullptr;
}

// Adds one source to the block, so sources sum up in out. It takes the frame at the whole position
// without blending neighbours, and leaves the source unchanged. When the data runs out, the rest
// of the block keeps what was there.
template <int OutChannels, int Bytes, int SourceChannels>
void MixSource(float* out, int frames, const ALSourceRec* source, const float* g, int32_t deviceFrequency)
{
    const ALBufferRec* buffer = source->current;
    int64_t position = source->playPosition;
    if (position < 0) position = 0;
    // The low 14 bits hold the part of a frame, in units of 1/16384.
    uint64_t fraction = source->playFraction & 0x3FFF;
    const bool looping = source->looping != 0;
    if (!Settle(looping, buffer, position)) return;
    int64_t step = Mixer_Step(buffer->frequency, source->dopplerPitch, deviceFrequency);
    for (int i = 0; i < frames; ++i) {
        const uint8_t* frame = static_cast<const uint8_t*>(buffer->data) + position * buffer->frameSize;
        if constexpr (SourceChannels == 1) {
            float v = ReadSample<Bytes>(frame);
            // A mono sample goes to every output channel, each with its own gain.
            for (int k = 0; k < OutChannels; ++k) out[k] += v * g[k];
        } else {
            float L = ReadSample<Bytes>(frame);
            float R = ReadSample<Bytes>(frame + Bytes);
            if constexpr (OutChannels == 1) {
                out[0] += (L + R) * g[0];
            } else {
                out[0] += L * g[0];
                out[1] += R * g[1];
                if constexpr (OutChannels == 4) {
                    out[2] += L * g[2];
                    out[3] += R * g[3];
                } else if constexpr (OutChannels >= 6) {
                    // Channels 2 and 3 take the mean of both sides, while the later pairs repeat
                    // left and right.
                    float m = (L + R) * 0.5f;
                    out[2] += m * g[2];
                    out[3] += m * g[3];
                    out[4] += L * g[4];
                    out[5] += R * g[5];
                    if constexpr (OutChannels == 8) {
                        out[6] += L * g[6];
                        out[7] += R * g[7];
                    }
                }
            }
        }
        out += OutChannels;
        fraction += static_cast<uint64_t>(step);
        // With a step of 8192, half a frame, the position moves on at every second output frame.
        position += static_cast<int64_t>(fraction >> 14);
        fraction &= 0x3FFF;
        if (position >= buffer->frameCount) {
            const ALBufferRec* before = buffer;
            if (!Settle(looping, buffer, position)) break;
            // Queued buffers may differ in frequency, so the step must follow the new one.
            if (buffer != before) step = Mixer_Step(buffer->frequency, source->dopplerPitch, deviceFrequency);
        }
    }
}

// [output channels][bytes per sample][source channels]
struct MixTable {
    // Entries left null mark combinations that cannot be mixed, such as 3 bytes per sample or more
    // than two source channels. The sizes let channel counts up to 8 and byte counts up to 7 index
    // directly.
    MixFunction f[9][8][9] = {};
    template <int Out>
    constexpr void Fill()
    {
        f[Out][1][1] = MixSource<Out, 1, 1>;
        f[Out][1][2] = MixSource<Out, 1, 2>;
        f[Out][2][1] = MixSource<Out, 2, 1>;
        f[Out][2][2] = MixSource<Out, 2, 2>;
        f[Out][4][1] = MixSource<Out, 4, 1>;
        f[Out][4][2] = MixSource<Out, 4, 2>;
    }
    constexpr MixTable()
    {
        Fill<1>();
        Fill<2>();
        Fill<4>();
        Fill<6>();
        Fill<8>();
    }
};
constexpr MixTable s_table;

bool HasOutputEntry(int channels)
{
    // Fill sets all six entries of an output count together, so testing one of them is enough.
    return channels >= 1 && channels <= 8 && s_table.f[channels][2][1] != nullptr;
}

// Scales to 16 bits and limits first, since casting a float outside the range of the type is
// undefined. 0.5 gives 16384, and 1.0 would give 32768 and is held at 32767.
int16_t ToSample16(float v)
{
    float scaled = v * 32768.0f;
    if (!(scaled == scaled)) return 0; // a number that is none is silence
    if (scaled >= 32767.0f) return 32767;
    if (scaled <= -32768.0f) return -32768;
    return static_cast<int16_t>(scaled);
}

} // namespace

// Source frames per output frame, times 16384. A 22050 Hz buffer at pitch 1 on a 44100 Hz device
// gives 8192.
int64_t Mixer_Step(int32_t bufferFrequency, float pitch, int32_t deviceFrequency)
{
    if (deviceFrequency <= 0) return 0;
    double step = static_cast<double>(bufferFrequency) * static_cast<double>(pitch) /
                  static_cast<double>(deviceFrequency) * 16384.0;
    // Written this way round so that a NaN also ends here. A step of 0 holds the source on its
    // frame.
    if (!(step > 0.0)) return 0;
    // Keeps the value within what int64_t can hold before the cast.
    if (step > 9.0e15) step = 9.0e15;
    return static_cast<int64_t>(step);
}

void Mixer_FreeScratch()
{
    if (s_mix.floats) MemoryManager_Free(s_mix.floats);
    s_mix.floats = nullptr;
    // Must go to 0 with the pointer, so that the next mix allocates again.
    s_mix.count = 0;
}

void Mixer_MixBlock(ALCdevice_struct* device, void* output, int frames)
{
    ALContextRec* context = alcGetCurrentContext();
    if (!context || !device || frames <= 0) return;
    CALContextLock lock(context);

    const ALFormatInfo outFormat = AL_FormatInfo(device->format);
    const int outChannels = outFormat.channels;
    size_t floats = static_cast<size_t>(frames) * static_cast<size_t>(outChannels > 0 ? outChannels : 1);
    // The buffer never shrinks between blocks; it is reallocated when a larger block is asked for.
    if (floats > s_mix.count) {
        s_mix.floats = static_cast<float*>(MM_Realloc(s_mix.floats, floats * sizeof(float)));
        s_mix.count = floats;
    }
    // The mixing functions add to what is there, so the block must start as silence.
    std::memset(s_mix.floats, 0, floats * sizeof(float));
    if (!HasOutputEntry(outChannels)) {
        OutputConsoleOutput("No mixing functions for %d destination channels\n", outChannels);
        return;
    }

    int slots[9];
    AL_ChannelSlots(device->format, slots);

    // Read once, so that all sources of the block are measured against the same moment.
    const int64_t lastMix = AL_GetClocks().lastMixTime.load();
    for (ALSourceRec* source = context->firstSource; source; source = source->next) {
        if (source->state != AL_PLAYING || !source->current) continue;
        const ALBufferRec* buffer = source->current;

        int startFrame = 0;
        source->lateStartFrames = 0;
        if (source->playPosition == 0 && lastMix > 0) {
            // Microseconds since the last mix become frames: a start 5000 us after it at 44100 Hz
            // gives 220.
            int64_t d = (source->playTime - lastMix) * static_cast<int64_t>(buffer->frequency) / 1000000;
            if (d > 0 && d < frames) {
                startFrame = static_cast<int>(d);
                // Tells Mixer_StepSources how much was really played: 804 frames for a start at
                // 220 in a block of 1024.
                source->lateStartFrames = frames - startFrame;
            }
        }

        // Every playing source gets its gains and pitch, heard or not, so the
        // stepper moves it on with the pitch it would have been read with.
        Mixer_ComputeGains(context, device, source);
        // A source is mixed only when it shares a listener bit with the device.
        if ((source->listenerMask & device->listenerMask) == 0) continue;

        ALFormatInfo in = AL_FormatInfo(buffer->format);
        if (in.bytesPerSample < 1 || in.bytesPerSample > 7 || !s_table.f[outChannels][in.bytesPerSample][1]) {
            OutputConsoleOutput("no mixing function for %d source bytes\n", in.bytesPerSample);
            continue;
        }
        if (in.channels < 1 || in.channels > 8 || !s_table.f[outChannels][in.bytesPerSample][in.channels]) {
            OutputConsoleOutput("no mixing function for %d source channels\n", in.channels);
            continue;
        }

        // Speaker gains are kept in the order of the speaker list; the block
        // is in the output's channel order, low frequency left silent.
        float gains[8] = {};
        // Output channels without a speaker keep a gain of 0.
        for (int i = 0; i < device->speakerCount && i < 9; ++i) {
            int slot = slots[device->speakers[i]];
            if (slot >= 0 && slot < outChannels) gains[slot] = source->speakerGains[i];
        }
        s_table.f[outChannels][in.bytesPerSample][in.channels](
            s_mix.floats + static_cast<size_t>(startFrame) * outChannels, frames - startFrame, source, gains,
            device->frequency);
    }

    if (outFormat.bytesPerSample == 2) {
        auto* out = static_cast<int16_t*>(output);
        for (size_t i = 0; i < floats; ++i) out[i] = ToSample16(s_mix.floats[i]);
    } else if (outFormat.bytesPerSample == 4) {
        // Float output is copied as mixed, without limiting it to -1.0 to 1.0.
        std::memcpy(output, s_mix.floats, floats * sizeof(float));
    }
    // The next block measures late starts from this time.
    AL_GetClocks().lastMixTime = Timer_GetMicroseconds();
}

// Moves each playing source on by what the last block used of it, ending or changing buffers on
// the way. Sources the device does not hear move too, so they stay in time.
void Mixer_StepSources(ALCdevice_struct* device, int frames)
{
    ALContextRec* context = alcGetCurrentContext();
    if (!context || !device) return;
    CALContextLock lock(context);
    for (ALSourceRec* source = context->firstSource; source; source = source->next) {
        if (source->state != AL_PLAYING || !source->current) continue;
        int count = source->lateStartFrames > 0 ? source->lateStartFrames : frames;
        int64_t step = Mixer_Step(source->current->frequency, source->dopplerPitch, device->frequency);
        // Done in one sum instead of frame by frame: 100 frames at a step of 8192 make 819200,
        // which is 50 whole frames and no rest.
        int64_t total = static_cast<int64_t>(source->playFraction & 0x3FFF) + static_cast<int64_t>(count) * step;
        int64_t position = static_cast<int64_t>(source->playPosition < 0 ? 0 : source->playPosition) + total / 16384;
        source->playFraction = static_cast<uint32_t>(total % 16384);
        // Used once; the next block counts in full unless the mix sets it again.
        source->lateStartFrames = 0;

        while (source->current && position >= source->current->frameCount) {
            ALBufferRec* buffer = source->current;
            if (source->looping && buffer->frameCount > 0) {
                position %= buffer->frameCount;
            } else if (source->queueHead) {
                // The part beyond the end carries over, so position 120 in a buffer of 100 frames
                // goes on at 20 in the next.
                position -= buffer->frameCount;
                source->current = buffer->queueNext;
                ++source->processed;
                // The queue has run out: the source stops with no current buffer, and later mixes
                // pass it over.
                if (!source->current) {
                    position = 0;
                    source->state = AL_STOPPED;
                }
            } else {
                position = 0;
                source->state = AL_STOPPED;
            }
        }
        source->playPosition = static_cast<int32_t>(position);
    }
}
