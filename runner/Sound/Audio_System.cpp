// The audio system's records, chunk readers, start-up and frame step.
#include "Sound/Audio_System.h"

#include <cstring>
#include <string>

#include "Archive/ArchiveDamage.h"
#include "Archive/ArchiveReader.h"
#include "Code/VM_Stack.h"
#include "Debug/Console.h"
#include "Option/GameOptions.h"
#include "Option/Switches.h"
#include "Platform/MemoryManager.h"
#include "Platform/Timer.h"
#include "Sound/AL_Loaders.h"
#include "Sound/Audio.h"
#include "Sound/Audio_Ogg.h"
#include "Sound/Audio_Sounds.h"
#include "Sound/Audio_Streams.h"
#include "Sound/LegacySound.h"
#include "Sound/AudioGroup_Load.h"
#include "Sound/BufferSound.h"
#include "Sound/OggAudio.h"

namespace {

constexpr size_t kSoundRecordSize = 36;
constexpr int kInitialSourceLimit = 127;

double DefaultFrameRate()
{
    return 30.0;
}

// The stream manager reaches the voices and sources through this.
class CAudioEngineLink final : public IOggEngine {
public:
    int SourceCount() override { return Audio_SourceCount(); }
    ALuint SourceId(int sourceIndex) override { return Audio_SourceId(sourceIndex); }
    int VoiceCount() override { return int(Audio_Voices().size()); }
    bool VoiceStreaming(int sourceIndex) override
    {
        auto& voices = Audio_Voices();
        if (sourceIndex < 0 || size_t(sourceIndex) >= voices.size()) return false;
        return voices[size_t(sourceIndex)]->active && voices[size_t(sourceIndex)]->streamed;
    }
    void ReleaseVoice(int sourceIndex) override
    {
        auto& voices = Audio_Voices();
        if (sourceIndex >= 0 && size_t(sourceIndex) < voices.size()) Audio_ReleaseVoice(voices[size_t(sourceIndex)]);
    }
    int StreamSlotCount() override { return AudioStream_SlotCount(); }
    SoundAsset* DeletedStream(int slot) override { return AudioStream_Destroyed(slot); }
    void FreeStream(int slot) override { AudioStream_Free(slot); }
};

// The sound system's own state: the records read from the archive, the
// source pool, the stream manager and the link it reaches the voices by.
struct Audio_State {
    bool inUse = false;
    std::vector<SoundAsset*> assets;
    std::vector<std::string> names;
    std::vector<ALuint> sources;
    int sourceLimit = kInitialSourceLimit;
    bool groupsLoaded = false; // an AGRP chunk with groups was read
    std::vector<std::string> groupNames;
    AudioFrameRateSource frameRate = DefaultFrameRate;
    COggAudio* streams = nullptr; // made on first use
    CAudioEngineLink engineLink;
};

Audio_State s_audio;

void ReleaseRecord(SoundAsset* sound)
{
    if (!sound) return;
    MemoryManager_Free(const_cast<char*>(sound->name));
    MemoryManager_Free(sound->mappedPath);
    sound->name = nullptr;
    sound->mappedPath = nullptr;
    if (sound->alBuffer > 0 && alIsBuffer(ALuint(sound->alBuffer))) {
        const ALuint id = ALuint(sound->alBuffer);
        alDeleteBuffers(1, &id);
    }
    sound->alBuffer = -1;
}

void FreeAssets()
{
    // Loader threads prepare these records: they end first.
    AudioGroup_FreeAll();
    for (SoundAsset* sound : s_audio.assets) {
        ReleaseRecord(sound);
        delete sound;
    }
    s_audio.assets.clear();
    s_audio.names.clear();
}

// The chunk [chunk, chunk + size) as offsets of the archive that holds it.
struct ChunkSpan {
    size_t begin, end;
    bool Holds(size_t offset, size_t length) const { return offset >= begin && offset <= end && length <= end - offset; }
};

} // namespace

bool Audio_InUse()
{
    return s_audio.inUse;
}

COggAudio& Audio_Streams()
{
    if (!s_audio.streams) s_audio.streams = new COggAudio();
    return *s_audio.streams;
}

void Audio_SetFrameRateSource(AudioFrameRateSource source)
{
    s_audio.frameRate = source ? source : DefaultFrameRate;
}

double Audio_FrameRate()
{
    return s_audio.frameRate();
}

void Audio_CheckError(const char* text)
{
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return;
    if (text)
        OutputConsoleOutput("OpenAL error: %d (%s)\n", int(error), text);
    else
        OutputConsoleOutput("OpenAL error: %d\n", int(error));
}

void Audio_SetKind(SoundAsset* sound, uint32_t kind)
{
    sound->streamedFromFile = false;
    sound->compressed = false;
    sound->decompressOnLoad = false;
    if (kind < 100) {
        sound->streamedFromFile = kind > 0;
        sound->compressed = kind > 0;
    } else if (kind == 100) {
        sound->streamedFromFile = true;
        sound->compressed = true;
    } else if (kind == 102) {
        sound->compressed = true;
    } else if (kind == 103) {
        sound->decompressOnLoad = true;
    }
}

// Records lie inside the chunk and are read whole; a record that does not
// leaves its slot empty, so nothing past the chunk is ever read as a sound,
// and is named as left out. A list that does not fit in the chunk fails the
// load.
bool Audio_Load(const uint8_t* chunk, size_t size, const uint8_t* archive)
{
    OutputConsoleOutput("Audio_Load()\n");
    const CArchiveReader& current = Archive_Current();
    const bool sameImage = archive && current.Base() == archive;
    const size_t begin = size_t(chunk - archive);
    const ChunkSpan span{begin, begin + size};
    CArchiveReader c(chunk, size);
    uint32_t count = 0;
    FreeAssets();
    if (!c.U32(0, &count) || !c.Has(4, size_t(count) * 4)) {
        DebugConsoleOutput("Sound list is damaged\n");
        return false;
    }
    s_audio.assets.assign(count, nullptr);
    s_audio.names.assign(count, std::string());
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t record = 0;
        c.U32(4 + 4 * size_t(i), &record);
        if (record == 0) continue;
        if (!span.Holds(record, kSoundRecordSize)) {
            DebugConsoleOutput("Sound record %u is damaged\n", i);
            ArchiveDamage_LeaveOut("sound " + std::to_string(i) + ": its record does not fit in the SOND chunk");
            continue;
        }
        CArchiveReader r(archive + record, kSoundRecordSize);
        uint32_t nameAt = 0, kind = 0, fileAt = 0, group = 0;
        float gain = 1.0f;
        int32_t audo = -1;
        r.U32(0, &nameAt);
        r.U32(4, &kind);
        r.U32(12, &fileAt);
        r.F32(20, &gain);
        r.U32(28, &group);
        r.I32(32, &audo);
        SoundAsset* sound = new SoundAsset();
        const char* file = sameImage ? current.String(fileAt) : nullptr;
        sound->name = file ? VM_CopyString(file) : nullptr;
        sound->gain = gain;
        sound->pitch = 1.0f;
        sound->audoIndex = audo;
        sound->alBuffer = 0;
        sound->lengthSeconds = -1.0f;
        sound->channels = 1;
        sound->group = int32_t(group);
        Audio_SetKind(sound, kind);
        s_audio.assets[i] = sound;
        const char* name = sameImage ? current.String(nameAt) : nullptr;
        s_audio.names[i] = name ? name : "";
    }
    return true;
}

// The group list: one name per AGRP record. A record offset must leave its
// name word inside the chunk; one that does not gives a group without a name.
bool AudioGroup_Load(const uint8_t* chunk, size_t size, const uint8_t* archive)
{
    OutputConsoleOutput("AudioGroup_Load()\n");
    s_audio.groupNames.clear();
    CArchiveReader c(chunk, size);
    uint32_t count = 0;
    if (!c.U32(0, &count) || !c.Has(4, size_t(count) * 4)) count = 0;
    s_audio.groupsLoaded = count != 0;
    const CArchiveReader& current = Archive_Current();
    const bool sameImage = archive && current.Base() == archive;
    const size_t begin = size_t(chunk - archive);
    const ChunkSpan span{begin, begin + size};
    s_audio.groupNames.assign(count, std::string());
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t record = 0, nameAt = 0;
        c.U32(4 + 4 * size_t(i), &record);
        if (record == 0) continue;
        if (!span.Holds(record, 4)) {
            DebugConsoleOutput("Audio group record %u is damaged\n", i);
            continue;
        }
        CArchiveReader(archive + record, 4).U32(0, &nameAt);
        const char* name = sameImage ? current.String(nameAt) : nullptr;
        if (name) s_audio.groupNames[i] = name;
    }
    return true;
}

int32_t AudioGroup_Count()
{
    return int32_t(s_audio.groupNames.size());
}

const char* AudioGroup_GetName(int32_t group)
{
    if (group < 0 || size_t(group) >= s_audio.groupNames.size() || s_audio.groupNames[size_t(group)].empty())
        return "<undefined>";
    return s_audio.groupNames[size_t(group)].c_str();
}

bool Audio_SoundGroupReady(int32_t soundId, const SoundAsset* sound)
{
    if (AudioGroup_IsLoaded(sound->group)) return true;
    const char* name = Audio_GetSoundName(soundId);
    OutputConsoleOutput("%s: Audio Group %d is not loaded\n", name ? name : "", sound->group);
    return false;
}

// Binds each asset of the group to its entry: the index must name a slot
// of the table and the entry (length word and bytes) must lie inside the
// chunk; otherwise the asset has no data, and an asset that names an entry
// it cannot have is reported. An entry list that does not fit in the chunk
// binds nothing and answers false.
bool Audio_WAVs(const uint8_t* chunk, size_t size, const uint8_t* archive, int group)
{
    OutputConsoleOutput("Audio_WAVs()\n");
    const size_t begin = size_t(chunk - archive);
    const ChunkSpan span{begin, begin + size};
    CArchiveReader c(chunk, size);
    uint32_t count = 0;
    const bool listed = c.U32(0, &count) && c.Has(4, size_t(count) * 4);
    if (!listed) {
        DebugConsoleOutput("The audio list does not fit in its chunk\n");
        count = 0;
    }
    for (size_t i = 0; i < s_audio.assets.size(); ++i) {
        SoundAsset* sound = s_audio.assets[i];
        if (!sound) continue;
        if (!s_audio.groupsLoaded) sound->group = 0;
        if (sound->group != group) continue;
        sound->entry = nullptr;
        const int32_t index = sound->audoIndex;
        if (index < 0) continue;
        uint32_t offset = 0, length = 0;
        if (uint32_t(index) < count) c.U32(4 + 4 * size_t(index), &offset);
        if (offset != 0 && span.Holds(offset, 4)) CArchiveReader(archive + offset, 4).U32(0, &length);
        if (offset == 0 || !span.Holds(offset, 4) || !span.Holds(size_t(offset) + 4, length)) {
            OutputConsoleOutput("Sound %s has no audio data: its audio entry %d is missing or damaged\n",
                                s_audio.names[i].c_str(), index);
            continue;
        }
        sound->entry = archive + offset;
    }
    return listed;
}

bool Audio_SoundsNameArchiveAudio()
{
    for (const SoundAsset* sound : s_audio.assets)
        if (sound && sound->audoIndex >= 0 && (sound->group == 0 || !s_audio.groupsLoaded)) return true;
    return false;
}

SoundAsset* Audio_GetSound(int32_t id)
{
    if (id < 0) return nullptr;
    const size_t count = s_audio.assets.size();
    if (size_t(id) < count) return s_audio.assets[size_t(id)];
    if (id >= kAudioBufferSoundBase && id < kAudioStreamBase) return BufferSound_Find(id);
    if (id >= kAudioStreamBase && id < kAudioVoiceBase) return AudioStream_Get(id);
    return nullptr;
}

int32_t Audio_GetSoundCount()
{
    return int32_t(s_audio.assets.size());
}

const char* Audio_GetSoundName(int32_t index)
{
    if (index < 0 || size_t(index) >= s_audio.names.size() || !s_audio.assets[size_t(index)]) return nullptr;
    return s_audio.names[size_t(index)].c_str();
}

int32_t Audio_FindSound(const char* name)
{
    if (!name) return -1;
    for (size_t i = s_audio.names.size(); i-- > 0;)
        if (s_audio.assets[i] && s_audio.names[i] == name) return int32_t(i);
    return -1;
}

void SoundAsset_Prepare(SoundAsset* sound, int group)
{
    if (Switches_Get().noAudio || !sound || !sound->entry) return;
    if (!s_audio.groupsLoaded)
        sound->group = 0;
    else if (sound->group != group)
        return;
    uint32_t length = 0;
    CArchiveReader(sound->entry, 4).U32(0, &length);
    const uint8_t* bytes = sound->entry + 4;
    if (sound->streamedFromFile) {
        MemoryManager_Free(sound->mappedPath);
        sound->mappedPath = nullptr;
    } else if (sound->decompressOnLoad) {
        sound->data = bytes;
        sound->dataSize = length;
        sound->alBuffer = int32_t(DecompressOgg(sound));
    } else if (sound->compressed) {
        sound->data = bytes;
        sound->dataSize = length;
    } else {
        const ALuint buffer = AL_CreateBufferFromFileImage(bytes, length);
        const int loaderError = AL_GetLoaderError();
        if (loaderError == kLoaderNoError && alGetError() == AL_NO_ERROR && buffer != 0)
            sound->alBuffer = int32_t(buffer);
        else if (buffer != 0)
            alDeleteBuffers(1, &buffer);
    }
}

void Audio_PrepareSounds()
{
    if (Switches_Get().noAudio || !s_audio.inUse) return;
    for (SoundAsset* sound : s_audio.assets) SoundAsset_Prepare(sound, 0);
}

static void DeleteSources();

void Audio_Init()
{
    // A second start (a game loaded again) replaces the pool, never adds one.
    DeleteSources();
    s_audio.inUse = false;
    if (Switches_Get().noAudio || !Options_Get().Flag(Option_NewAudio)) return;
    s_audio.inUse = true;
    // Always the built-in pool of 128: the limit a running game had (128, or
    // what audio_channel_num set) must not grow the pool on a second start.
    s_audio.sourceLimit = kInitialSourceLimit;
    Audio_CreateSources(s_audio.sourceLimit + 1);
    alDistanceModel(AL_INVERSE_DISTANCE);
    alListener3f(AL_POSITION, 0, 0, 0);
    alListener3f(AL_VELOCITY, 0, 0, 0);
    const float orientation[6] = {0, 0, 1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    Audio_CheckError("Audio_Init");
}

void Audio_CreateSources(int count)
{
    s_audio.sourceLimit = count - 1;
    s_audio.sources.assign(size_t(count), 0);
    alGenSources(count, s_audio.sources.data());
    if (alGetError() != AL_NO_ERROR) OutputConsoleOutput("Error creating audio sources %d\n", count);
    Audio_Streams().Init(4, count, &s_audio.engineLink);
    s_audio.sourceLimit = count;
    Audio_CheckError("Audio_CreateSources");
}

int Audio_SourceCount()
{
    return int(s_audio.sources.size());
}

int Audio_SourceLimit()
{
    return s_audio.sourceLimit;
}

ALuint Audio_SourceId(int index)
{
    if (index < 0 || size_t(index) >= s_audio.sources.size()) return 0;
    return s_audio.sources[size_t(index)];
}

// Drops the voices and the sources (the stream manager first: its threads
// feed those sources).
static void DeleteSources()
{
    for (AudioVoice* voice : Audio_Voices()) Audio_StopVoice(voice, true);
    if (s_audio.streams) s_audio.streams->Shutdown();
    for (ALuint id : s_audio.sources) alSourcei(id, AL_BUFFER, 0);
    for (int32_t i = 0; i < Audio_EmitterSlotCount(); ++i)
        if (AudioEmitter* emitter = Audio_GetEmitter(i)) emitter->voices.clear();
    if (!s_audio.sources.empty()) alDeleteSources(int(s_audio.sources.size()), s_audio.sources.data());
    s_audio.sources.clear();
    for (AudioVoice* voice : Audio_Voices()) delete voice;
    Audio_Voices().clear();
}

void Audio_SetChannelCount(int count)
{
    if (!s_audio.inUse) return;
    if (count < 2) count = 2;
    count += count % 4;
    if (count == Audio_SourceCount()) return;
    OutputConsoleOutput("Audio setting channel count to %d\n", count);
    DeleteSources();
    Audio_CreateSources(count);
}

void Audio_Tick()
{
    if (!s_audio.inUse) return;
    const int64_t now = Timer_GetMicroseconds();
    // Seeds the mixer's clock only if the mixer has not written it yet.
    int64_t unset = 0;
    AL_GetClocks().lastMixTime.compare_exchange_strong(unset, now);
    AL_GetClocks().audioFrameTime = now;
    Audio_UploadListener();
    Audio_CheckError("Audio_Tick Start");
    AudioGroup_Update();
    Audio_Streams().Update();
    for (SoundAsset* sound : s_audio.assets) {
        if (!sound || sound->fadeFramesLeft <= 0) continue;
        float gain = sound->gain + sound->gainStep;
        sound->gain = gain < 0.0f ? 0.0f : gain > 1.0f ? 1.0f : gain;
        --sound->fadeFramesLeft;
    }
    BufferSound_StepFades();
    for (AudioVoice* voice : Audio_Voices()) {
        if (!voice->active) continue;
        if (voice->stopCountdown != 0) {
            // A soft stop lets the silenced source run out for two frames
            // before it is stopped for good.
            const int before = voice->stopCountdown++;
            if (voice->stopCountdown > 3) voice->stopCountdown = 0;
            if (before == 2) Audio_StopVoice(voice, true);
            continue;
        }
        if (voice->fadeFramesLeft > 0) {
            float gain = voice->gain + voice->gainStep;
            voice->gain = gain < 0.0f ? 0.0f : gain > 1.0f ? 1.0f : gain;
            --voice->fadeFramesLeft;
        }
        const ALuint source = Audio_SourceId(voice->sourceIndex);
        if (source == 0) continue;
        const SoundAsset* sound = Audio_GetSound(voice->soundId);
        const float emitterGain = voice->emitter ? voice->emitter->gain : 1.0f;
        alSourcef(source, AL_GAIN, voice->gain * (sound ? sound->gain : 1.0f) * emitterGain);
    }
    Audio_UpdateEmitters();
    AudioRecord_Tick();
    BufferSound_UpdateQueues();
    Audio_CheckError("Audio_Tick End");
}

void Audio_Update()
{
    if (Switches_Get().noAudio) return;
    SoundHardware_Tick();
    Audio_Tick();
}

void Audio_Shutdown()
{
    // The sound records are loaded with or without the system in use
    // (-noaudio, or the legacy system): they are freed either way.
    if (s_audio.inUse) {
        DeleteSources();
        Audio_FreeEmitters();
        BufferSound_FreeAll();
    }
    FreeAssets();
    AudioStream_FreeAll();
    AudioRecord_Reset();
}

void Audio_Reset()
{
    DeleteSources();
    Audio_FreeEmitters();
    Audio_ResetListener();
    delete s_audio.streams;
    s_audio.streams = nullptr;
    BufferSound_FreeAll();
    FreeAssets();
    AudioStream_FreeAll();
    AudioRecord_Reset();
    s_audio.inUse = false;
    s_audio.sourceLimit = kInitialSourceLimit;
    s_audio.groupsLoaded = false;
    s_audio.groupNames.clear();
    Audio_ResetVoiceIds();
}
