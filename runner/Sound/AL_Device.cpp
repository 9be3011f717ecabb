/*
 * Opens, runs and closes the output devices. Each kind has a thread that calls its Pump, which has
 * the mixer fill a block and then steps the sources; the null device is paced by the timer, the
 * sink device by how much the output still has queued. Open, Reset and Start return nothing, so
 * alcOpenDevice reads their failures through alGetError and falls back to the null device. Format
 * and block size must be settled before the thread starts, because the block is allocated once, on
 * the first pass.
 */
#include <cstring>

#include "Debug/Console.h"
#include "Host/Host_AudioSink.h"
#include "Option/Switches.h"
#include "Platform/MemoryManager.h"
#include "Platform/Timer.h"
#include "Sound/AL_Device.h"
#include "Sound/Mixer.h"

namespace {
AudioOutputOpener s_opener = nullptr;

IAudioSink* OpenOutput(int* outputs)
{
    return s_opener ? s_opener(outputs) : Host_OpenAudioOutput(outputs);
}

// Size of one block: 1600 frames of 16-bit stereo take 1600 * 2 * 2 = 6400 bytes.
uint32_t BlockBytes(const ALCdevice_struct* device)
{
    ALFormatInfo info = AL_FormatInfo(device->format);
    return device->updateSize * static_cast<uint32_t>(info.channels * info.bytesPerSample);
}

int NullThread(CThread* thread)
{
    auto* device = static_cast<ALCdevice_null*>(thread->m_data);
    // Must come before the first Pump: with startTime still 0, every block since the timer's zero
    // would count as due.
    device->BeginClock(Timer_GetMicroseconds());
    while (!thread->IsStopRequested()) {
        const int64_t now = Timer_GetMicroseconds();
        // Mixing took time, so look at the clock again before deciding to sleep.
        if (device->Pump(now) != 0) continue;
        // Nothing is due before the next block: sleep until then (at most
        // 10 ms) instead of waking every millisecond, which takes a core's
        // worth of wake-ups from the rest of the game. A stop ends the sleep,
        // so closing the device (every exit) does not wait it out.
        thread->SleepUnlessStopped(device->MillisecondsToNextBlock(now));
    }
    return 0;
}

int SinkThread(CThread* thread)
{
    auto* device = static_cast<ALCdevice_sink*>(thread->m_data);
    while (!thread->IsStopRequested()) {
        // Sleeps only when the queue is full enough, so an emptied queue is refilled without
        // pauses.
        if (!device->Pump()) thread->SleepUnlessStopped(1);
    }
    return 0;
}

void FreeBlock(void*& block)
{
    if (block) MemoryManager_Free(block);
    block = nullptr;
}
} // namespace

void AL_SetAudioOutputOpener(AudioOutputOpener opener)
{
    s_opener = opener;
}

// Null device.

ALCdevice_null::~ALCdevice_null()
{
    // The thread calls Pump on this object and writes into the block, so it has to be finished
    // before either goes away.
    thread.RequestStop();
    thread.Join();
    FreeBlock(block);
}

void ALCdevice_null::Start()
{
    thread.Start(NullThread, this);
}

void ALCdevice_null::Stop()
{
    thread.RequestStop();
}

void ALCdevice_null::BeginClock(int64_t now)
{
    startTime = now;
}

// At 48000 Hz a block of 1600 frames lasts 33333 microseconds. Asked 30000 after startTime, the
// answer is 3 ms; asked at startTime, 33 is cut to 10.
int ALCdevice_null::MillisecondsToNextBlock(int64_t now) const
{
    if (frequency <= 0) return 1;
    const int64_t blockEnd = startTime + static_cast<int64_t>(updateSize) * 1000000 / frequency;
    const int64_t ms = (blockEnd - now) / 1000;
    return static_cast<int>(ms < 1 ? 1 : ms > 10 ? 10 : ms);
}

// A late call catches up: 70000 microseconds at 48000 Hz make 3360 frames due, so two blocks of
// 1600 are mixed. All of them use the same memory, so only the last remains readable.
int ALCdevice_null::Pump(int64_t now)
{
    if (!block) block = MM_Alloc(BlockBytes(this), true);
    int mixed = 0;
    int64_t due = (now - startTime) * frequency / 1000000;
    while (due >= static_cast<int64_t>(updateSize)) {
        Mixer_MixBlock(this, block, static_cast<int>(updateSize));
        Mixer_StepSources(this, static_cast<int>(updateSize));
        // Moves on by one block's length rather than to now, so the 160 frames left over in that
        // example count towards the next block.
        startTime += static_cast<int64_t>(updateSize) * 1000000 / frequency;
        due -= updateSize;
        ++mixed;
    }
    return mixed;
}

// Sink device.

ALCdevice_sink::ALCdevice_sink()
{
    // Four blocks of 1600 frames at 48000 Hz keep about 133 ms queued.
    updateCount = 4;
}

// Also runs without a Close before it, when alcOpenDevice gives up on the device; after a Close
// the sink is already null.
ALCdevice_sink::~ALCdevice_sink()
{
    thread.RequestStop();
    thread.Join();
    delete sink;
    FreeBlock(block);
}

void ALCdevice_sink::Open(const char*)
{
    int outputs = 0;
    // Headless leaves both the sink and the count at zero, so it takes the same path as a machine
    // without outputs.
    if (!Switches_Get().headless) sink = OpenOutput(&outputs);
    if (!sink) {
        if (outputs == 0) {
            OutputConsoleOutput("No audio output devices found.  Will fallback to use dummy output.\n");
        } else {
            OutputConsoleOutput("Unable to open audio output device\n");
        }
        AL_SetDeviceFailure(AL_INVALID_VALUE);
    }
}

void ALCdevice_sink::Close()
{
    // The mixing thread queues into the sink until it has left its loop.
    thread.RequestStop();
    thread.Join();
    delete sink;
    sink = nullptr;
}

void ALCdevice_sink::Reset()
{
    if (!sink) {
        AL_SetDeviceFailure(AL_INVALID_VALUE);
        return;
    }
    // The output's channel count stands for its speaker set-up; anything we
    // cannot lay out plays as 16-bit stereo.
    switch (sink->Channels()) {
    case 1: format = AL_FORMAT_MONO16; break;
    case 2: format = AL_FORMAT_STEREO16; break;
    case 4: format = AL_FORMAT_QUAD16; break;
    case 6: format = AL_FORMAT_51CHN16; break;
    case 8: format = AL_FORMAT_71CHN16; break;
    default: format = AL_FORMAT_STEREO16; break;
    }
    frequency = 48000;
    if (!sink->Configure(AL_FormatInfo(format).channels, frequency, static_cast<int>(updateSize))) {
        OutputConsoleOutput("Unable to open audio output device \"%s\"\n", sink->Name());
        AL_SetDeviceFailure(AL_INVALID_VALUE);
    }
}

void ALCdevice_sink::Start()
{
    thread.Start(SinkThread, this);
}

void ALCdevice_sink::Stop()
{
    thread.RequestStop();
}

bool ALCdevice_sink::Pump()
{
    uint32_t bytes = BlockBytes(this);
    // Measured in bytes: with 6400-byte blocks and updateCount 4, nothing is added while 25600 or
    // more are waiting.
    if (!sink || sink->QueuedBytes() >= updateCount * bytes) return false;
    if (!block) block = MM_Alloc(bytes, true);
    // A block the mixer refuses goes out silent.
    std::memset(block, 0, bytes);
    Mixer_MixBlock(this, block, static_cast<int>(updateSize));
    Mixer_StepSources(this, static_cast<int>(updateSize));
    sink->Queue(block, bytes);
    return true;
}

// Opening and closing.

ALCdevice_struct* AL_OpenNullDevice(bool startThread)
{
    auto* device = new ALCdevice_null;
    device->Open("null");
    ALCdevice_SetupSpeakers(device);
    device->Reset();
    if (startThread) device->Start();
    return device;
}

ALCdevice_struct* alcOpenDevice()
{
    auto* device = new ALCdevice_sink;
    bool failed = false;
    device->Open("null");
    // Reading the failure also clears it, so each later check sees only what its own steps
    // reported.
    failed = alGetError() != AL_NO_ERROR;
    if (!failed) {
        ALCdevice_SetupSpeakers(device);
        failed = alGetError() != AL_NO_ERROR;
    }
    if (!failed) {
        device->Reset();
        failed = alGetError() != AL_NO_ERROR;
    }
    if (!failed) {
        // The speaker list follows the format the output asked for.
        ALCdevice_SetupSpeakers(device);
        device->Start();
        failed = alGetError() != AL_NO_ERROR;
    }
    if (!failed) return device;
    // The failed device goes before its replacement opens, which releases any output it had taken.
    delete device;
    return AL_OpenNullDevice(true);
}

// Stop only asks the thread to end; the wait happens in the sink's Close or in the null device's
// destructor.
bool alcCloseDevice(ALCdevice_struct* device)
{
    if (!device) return true;
    device->Stop();
    device->Close();
    delete device;
    return true;
}

int alcGetError(ALCdevice_struct*)
{
    return 0;
}

const char* alcGetString(ALCdevice_struct* device, int param)
{
    if (param == 0x1005) return device ? "Brantle AL Device" : nullptr;
    if (param == 0x310) {
        if (!device) return "";
        OutputConsoleOutput("alcGetString currently does not support getting the name of a device\n");
        return nullptr;
    }
    OutputConsoleOutput("alcGetIntegerv currently does not support parameter %d\n", param);
    return nullptr;
}

void alcGetIntegerv(ALCdevice_struct*, int param, int size, int* out)
{
    if (param == 0x312) {
        if (out && size > 0) *out = 0;
        return;
    }
    OutputConsoleOutput("alcGetIntegerv currently does not support parameter %d\n", param);
}
