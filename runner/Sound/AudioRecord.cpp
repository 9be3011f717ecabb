// Recorders: capture devices of the host read by polling each frame. More
// than 0.1 s of captured samples goes to the game in a new buffer carried by
// an asynchronous event (the buffer is deleted after the event).
#include <string>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "Host/Host_AudioCapture.h"
#include "IO/AsyncRequest.h"
#include "Option/Switches.h"
#include "Sound/Audio_Streams.h"

namespace {

// The rate asked of every device and reported by audio_get_recorder_info, so the game can read the
// sample data without a rate in the event.
constexpr int kRecordRate = 16000;
// Two seconds at kRecordRate (32000 / 16000). It is passed to Open and also caps what one tick
// reads from a device.
constexpr int kRecordMaxSamples = 32000;
constexpr int kRecordingEvent = 73;
constexpr int kDataFormatS16 = 4;

// One open capture. The record is made only after Open gave a handle and is deleted together with
// closing it. It keeps the device's name, not its index, because listing the devices again can
// shift the indexes.
struct AudioRecorder {
    int sampleRate = kRecordRate;
    std::string deviceName;
    bool recording = false;
    int handle = 0;
};

// The host's capture device names, the recorders by id, and a capture
// installed in place of the host's.
struct RecordState {
    std::vector<std::string> devices;
    // A recorder's id is its place here. Stopping leaves a null that a later start fills, so the
    // ids of the other recorders don't move.
    std::vector<AudioRecorder*> recorders;
    IAudioCapture* capture = nullptr;
    bool captureInstalled = false;
};

RecordState s_record;

// Headless or without audio there is no capture device at all.
IAudioCapture* Capture()
{
    // An installed capture comes before the switches, so it also works when the game runs headless
    // or without audio.
    if (s_record.captureInstalled) return s_record.capture;
    if (Switches_Get().noAudio || Switches_Get().headless) return nullptr;
    return Host_SystemAudioCapture();
}

// Indexes up to the count pass the range test; the count itself names no
// device (the empty text that ends the host's list).
bool OutOfRange(int32_t index)
{
    // With three entries, index 3 still passes and is then turned down by Named, while 4 and -1
    // fail here. The two tests give different messages, so callers ask this one first.
    return index < 0 || size_t(index) > s_record.devices.size();
}

bool Named(int32_t index)
{
    return size_t(index) < s_record.devices.size() && !s_record.devices[size_t(index)].empty();
}

} // namespace

// The recorders of the previous host close with it.
void AudioRecord_SetCapture(IAudioCapture* capture)
{
    // The reset must come before the swap: it closes the handles through Capture(), which has to
    // return the capture that opened them.
    AudioRecord_Reset();
    s_record.capture = capture;
    s_record.captureInstalled = capture != nullptr;
}

// Takes a fresh copy of the device names, and the indexes given to the other calls refer to that
// copy. Until this has run the list is empty, so no device can be started. Running recorders are
// not touched.
int32_t Audio_ListRecorders()
{
    s_record.devices.clear();
    if (IAudioCapture* capture = Capture()) s_record.devices = capture->DeviceNames();
    return int32_t(s_record.devices.size());
}

// Answers from the list of the last Audio_ListRecorders without asking the device again. The
// result is the id of a new map, or -1 for an index that names no device.
int32_t Audio_GetRecorderInfo(int32_t index)
{
    if (OutOfRange(index)) {
        OutputConsoleOutput("audio_get_recorder_info: device %d not available\n", index);
        return -1;
    }
    if (!Named(index)) {
        OutputConsoleOutput("audio_get_recorder_info: device %d no longer attached\n", index);
        return -1;
    }
    return DsMap_CreateFromPairs({{"name", 0, s_record.devices[size_t(index)].c_str()},
                                  {"index", double(index), nullptr},
                                  {"data_format", kDataFormatS16, nullptr},
                                  {"sample_rate", kRecordRate, nullptr},
                                  {"channels", 0, nullptr}});
}

// Finds a recorder by device name, or opens the device and stores a record in the first free slot.
// The returned id is that slot, not the device index: device 2 started first gets id 0. Starting a
// device that already records fails with -1.
int32_t Audio_StartRecording(int32_t index)
{
    if (OutOfRange(index)) {
        OutputConsoleOutput("audio_start_recording: device %d out of range\n", index);
        return -1;
    }
    if (!Named(index)) {
        OutputConsoleOutput("audio_start_recording: device %d not available\n", index);
        return -1;
    }
    IAudioCapture* capture = Capture();
    const std::string& name = s_record.devices[size_t(index)];
    size_t slot = 0;
    auto& recorders = s_record.recorders;
    while (slot < recorders.size() && !(recorders[slot] && recorders[slot]->deviceName == name)) ++slot;
    if (slot == s_record.recorders.size()) {
        slot = 0;
        while (slot < s_record.recorders.size() && s_record.recorders[slot]) ++slot;
        // The new slot stays null until Open succeeds, so a failed open leaves only a free slot
        // for the next start.
        if (slot == s_record.recorders.size()) s_record.recorders.push_back(nullptr);
        // Without a capture the handle is 0 as well, so both cases leave through the message below
        // and capture is not null once a record is made.
        const int handle = capture ? capture->Open(name.c_str(), kRecordRate, kRecordMaxSamples) : 0;
        if (handle == 0) {
            OutputConsoleOutput("audio_start_recording : Unable to open recording device '%s'\n", name.c_str());
            return -1;
        }
        auto* recorder = new AudioRecorder();
        recorder->deviceName = name;
        recorder->handle = handle;
        s_record.recorders[slot] = recorder;
    } else if (s_record.recorders[slot]->recording) {
        OutputConsoleOutput("audio_start_recording: device %d already recording\n", index);
        return -1;
    }
    capture->Start(s_record.recorders[slot]->handle);
    s_record.recorders[slot]->recording = true;
    return int32_t(slot);
}

// Takes the id returned by Audio_StartRecording. An id out of range, a free slot and a missing
// capture all end in the same message and -1.
int32_t Audio_StopRecording(int32_t id)
{
    const auto& recorders = s_record.recorders;
    AudioRecorder* recorder = id >= 0 && size_t(id) < recorders.size() ? recorders[size_t(id)] : nullptr;
    IAudioCapture* capture = Capture();
    if (!recorder || !recorder->recording || !capture) {
        OutputConsoleOutput("audio_stop_recording : recorder %d is not currently recording\n", id);
        return -1;
    }
    capture->Stop(recorder->handle);
    capture->Close(recorder->handle);
    delete recorder;
    // The slot is emptied, not erased: erasing would renumber the recorders behind it while the
    // game still holds their ids.
    s_record.recorders[size_t(id)] = nullptr;
    return 0;
}

void AudioRecord_Tick()
{
    IAudioCapture* capture = Capture();
    if (!capture) return;
    for (size_t id = 0; id < s_record.recorders.size(); ++id) {
        AudioRecorder* recorder = s_record.recorders[id];
        if (!recorder || !recorder->recording) continue;
        int n = capture->Available(recorder->handle);
        if (n > kRecordMaxSamples) n = kRecordMaxSamples;
        // At 16000 Hz, 1600 samples are exactly 0.1 s and still wait; 1601 are sent. Skipped
        // samples are not read, so they stay with the device and count again next frame.
        if (double(n) / recorder->sampleRate <= 0.1) continue;
        // Two bytes for each 16-bit sample: 1601 samples make a buffer of 3202 bytes.
        const int bufferId = Buffer_Create(2 * n, BUFFER_FAST, 1);
        IBuffer* buffer = Buffer_Get(bufferId);
        if (!buffer || !buffer->GetData()) {
            // No event will carry this buffer, so it has to be deleted here.
            if (bufferId >= 0) Buffer_Delete(bufferId);
            continue;
        }
        const int got = capture->Read(recorder->handle, reinterpret_cast<int16_t*>(buffer->GetData()), n);
        // Read may deliver fewer samples than asked, or a negative result, which counts as none.
        // data_len tells the game the bytes really read, not the buffer's size.
        const int bytes = 2 * (got < 0 ? 0 : got);
        buffer->RaiseUsedSize(bytes < buffer->Size() ? bytes : buffer->Size());
        const int map = DsMap_CreateFromPairs({{"buffer_id", double(bufferId), nullptr},
                                               {"channel_index", double(id), nullptr},
                                               {"data_len", double(bytes), nullptr}});
        // From here the event owns the buffer, so the tick must not delete it.
        AsyncEvent_PostWithBuffer(map, bufferId, kRecordingEvent);
    }
}

// Stops and closes each device before its record is deleted, since the handle is lost with the
// record. Without a capture only the records go. Ids start again at 0, and the devices must be
// listed anew before the next start.
void AudioRecord_Reset()
{
    IAudioCapture* capture = Capture();
    for (AudioRecorder* recorder : s_record.recorders) {
        if (recorder && capture) {
            if (recorder->recording) capture->Stop(recorder->handle);
            capture->Close(recorder->handle);
        }
        delete recorder;
    }
    s_record.recorders.clear();
    s_record.devices.clear();
}
