// The slots of the legacy sound system: each loaded sound has one AL buffer
// and four sources used in turn, a gain and a fade counted in frames. Music
// (MP3 and MIDI names) goes to the multimedia commands, one piece at a time.
#include <cstring>
#include <string>
#include <vector>

#include "Debug/Console.h"
#include "Option/Switches.h"
#include "Sound/AL_Loaders.h"
#include "Sound/Audio_System.h"
#include "Sound/LegacySound.h"
#include "Sound/Mci.h"

namespace {

// A fifth play of one sound takes the first source again, so at most four copies of it overlap.
constexpr int kSourcesPerSound = 4;
constexpr int32_t kKindMusic = 1;
// LegacySlot_Alloc stores this kind as kKindMusic, so later checks need to test one value.
constexpr int32_t kKindMusicFile = 3;
// Counts the closing zero, so a name has at most 255 characters.
constexpr size_t kMusicNameCapacity = 256;

// The gain here excludes the master volume, which is multiplied in when a gain is sent to a
// source. While fadeFramesLeft is above 0, each tick adds gainStep to the gain.
struct LegacyHardwareRecord {
    ALuint buffer = 0;
    ALuint sources[kSourcesPerSound] = {};
    // Index of the source the next play starts, kept in 0 to 3.
    int32_t next = 0;
    float gain = 1.0f;
    float gainStep = 0.0f;
    int32_t fadeFramesLeft = 0;
};

// A slot owns its record. The record is null for music, for a slot given no image and after a
// failed load, and the slot still counts as used.
struct LegacySoundSlot {
    bool used = false;
    int32_t kind = 0;
    LegacyHardwareRecord* record = nullptr;
};

struct MusicState {
    // The name handed to the music commands, empty when none was started. For "tune.mid" it holds
    // "tune.mp3", while currentSound keeps "tune.mid", the name callers ask about.
    char name[kMusicNameCapacity] = {};
    std::string currentSound; // the file name of the legacy sound playing as music
    bool hasCurrentSound = false;
    float gain = 1.0f;
    float gainStep = 0.0f;
    int32_t fadeFramesLeft = 0;
};

// The hardware's slots, master volume and the music playing.
struct HardwareState {
    std::vector<LegacySoundSlot> slots;
    float masterVolume = 1.0f;
    MusicState music;
};

HardwareState s_hardware;

void CheckError()
{
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) OutputConsoleOutput("AL Error : %08x(%d)\n", unsigned(error), int(error));
}

// Null for an index out of range or a freed slot, so callers can pass the -1 of a refused
// allocation. The pointer goes stale when LegacySlot_Alloc grows the vector.
LegacySoundSlot* Slot(int32_t slot)
{
    if (slot < 0 || size_t(slot) >= s_hardware.slots.size() || !s_hardware.slots[size_t(slot)].used) return nullptr;
    return &s_hardware.slots[size_t(slot)];
}

LegacyHardwareRecord* Load(const uint8_t* image, size_t length, const char* bufferName)
{
    // Clears an error left by earlier calls; otherwise the check after loading would blame it on
    // this sound and throw the buffer away.
    alGetError();
    const ALuint buffer = AL_CreateBufferFromFileImage(image, length);
    const int loaderError = AL_GetLoaderError();
    if (loaderError != kLoaderNoError || buffer == 0) {
        OutputConsoleOutput("ALUT error on load %08x(%d) : %s\n", unsigned(loaderError), loaderError,
                            AL_GetLoaderErrorString(loaderError));
        if (buffer != 0) alDeleteBuffers(1, &buffer);
        return nullptr;
    }
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        OutputConsoleOutput("AL error on load %08x(%d)\n", unsigned(error), int(error));
        alDeleteBuffers(1, &buffer);
        return nullptr;
    }
    // From here on AL errors are printed but the record is still returned.
    auto* record = new LegacyHardwareRecord();
    record->buffer = buffer;
    alGenSources(kSourcesPerSound, record->sources);
    CheckError();
    // The four sources share one buffer, so the sample data is held once.
    for (ALuint source : record->sources) alSourcei(source, AL_BUFFER, ALint(buffer));
    CheckError();
    alBufferName(buffer, bufferName ? bufferName : "");
    CheckError();
    return record;
}

// The order matters: AL refuses to delete a buffer that is still attached to a source, so the
// sources are stopped and deleted first. The caller must drop its own pointer afterwards.
void FreeRecord(LegacyHardwareRecord* record)
{
    if (!record) return;
    for (ALuint source : record->sources) alSourceStop(source);
    alDeleteSources(kSourcesPerSound, record->sources);
    alDeleteBuffers(1, &record->buffer);
    delete record;
}

void StopRecord(LegacyHardwareRecord* record)
{
    if (!record) return;
    for (ALuint source : record->sources) alSourceStop(source);
}

bool Playing(const LegacyHardwareRecord* record)
{
    if (!record) return false;
    for (ALuint source : record->sources) {
        // Preset, so a query that writes nothing counts as not playing.
        ALint state = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return true;
    }
    return false;
}

// Turns a time into whole ticks, at least 1 because callers divide by the result. At 30 frames a
// second a frame is 1000 / 30 = 33 ms, so 200 ms gives 6 ticks.
int FadeFrames(int32_t milliseconds)
{
    int rate = int(Audio_FrameRate());
    if (rate <= 0) rate = 30;
    int perFrame = 1000 / rate;
    // A rate above 1000 would give 0 here and a division by zero below.
    if (perFrame < 1) perFrame = 1;
    const int frames = milliseconds / perFrame;
    return frames < 1 ? 1 : frames;
}

bool EndsWith(const char* text, const char* suffix)
{
    const size_t n = std::strlen(text), m = std::strlen(suffix);
    // The length test comes first, so the comparison never starts before the text.
    return n >= m && std::memcmp(text + n - m, suffix, m) == 0;
}

// Leaves currentSound alone: LegacySound_Play sets it before PlayMusic, which may come through
// here to end the previous piece.
void StopMusic()
{
    s_hardware.music.name[0] = 0;
    Mp3_Stop();
}

// The name must fit the music name; one that does not plays nothing.
void PlayMusic(const char* name, bool loop)
{
    if (std::strlen(name) >= kMusicNameCapacity) return;
    if (s_hardware.music.name[0]) StopMusic();
    // The length check above leaves room for the closing zero copied here.
    std::memcpy(s_hardware.music.name, name, std::strlen(name) + 1);
    Mp3_Play(s_hardware.music.name, loop, s_hardware.music.gain);
}

// Decides whether a stop or a query goes to the music or to the slot's sources.
bool IsMusic(const char* fileName)
{
    return s_hardware.music.hasCurrentSound && s_hardware.music.currentSound == fileName;
}

} // namespace

// Takes the lowest free slot and returns its index. Freed slots stay in the vector, so the indexes
// of the others never shift. A failed load still returns a valid index, whose plays then do
// nothing.
int32_t LegacySlot_Alloc(int32_t kind, const uint8_t* image, size_t length, const char* bufferName)
{
    if (Switches_Get().noAudio) return -1;
    size_t index = 0;
    while (index < s_hardware.slots.size() && s_hardware.slots[index].used) ++index;
    // Growing can move the slots, so the reference is taken after this line.
    if (index == s_hardware.slots.size()) s_hardware.slots.emplace_back();
    LegacySoundSlot& slot = s_hardware.slots[index];
    slot = LegacySoundSlot{};
    slot.used = true;
    slot.kind = kind == kKindMusicFile ? kKindMusic : kind;
    if (slot.kind != kKindMusic && image) slot.record = Load(image, length, bufferName);
    return int32_t(index);
}

// Returns 0 for a bad slot, a slot without a record or an index outside 0 to 3.
uint32_t LegacySlot_Source(int32_t slot, int index)
{
    const LegacySoundSlot* s = Slot(slot);
    return s && s->record && index >= 0 && index < kSourcesPerSound ? s->record->sources[index] : 0;
}

float LegacySlot_Gain(int32_t slot)
{
    const LegacySoundSlot* s = Slot(slot);
    return s && s->record ? s->record->gain : 0.0f;
}

// Includes freed slots, so it is the upper bound for indexes and not the number of loaded sounds.
int32_t LegacySlot_Count()
{
    return int32_t(s_hardware.slots.size());
}

void LegacySlot_Free(int32_t slot)
{
    LegacySoundSlot* s = Slot(slot);
    if (!s) return;
    FreeRecord(s->record);
    *s = LegacySoundSlot{};
}

void LegacySlots_Free()
{
    for (LegacySoundSlot& slot : s_hardware.slots) FreeRecord(slot.record);
    s_hardware.slots.clear();
    s_hardware.music = MusicState{};
    s_hardware.masterVolume = 1.0f;
}

// The ending of the file name chooses the path: music names go to PlayMusic and ignore the slot,
// anything else plays from the slot's record.
void LegacySound_Play(const char* fileName, int32_t slot, bool loop)
{
    if (!fileName) fileName = "";
    if (EndsWith(fileName, ".mp3")) {
        s_hardware.music.currentSound = fileName;
        s_hardware.music.hasCurrentSound = true;
        PlayMusic(fileName, loop);
        return;
    }
    if (EndsWith(fileName, ".mid") || EndsWith(fileName, ".midi")) {
        s_hardware.music.currentSound = fileName;
        s_hardware.music.hasCurrentSound = true;
        // The piece is played from its MP3 rendering beside it.
        std::string name = fileName;
        name.replace(name.size() - 3, 3, "mp3");
        PlayMusic(name.c_str(), loop);
        return;
    }
    LegacySoundSlot* s = Slot(slot);
    if (!s || !s->record) return;
    LegacyHardwareRecord* record = s->record;
    // Sources are taken in turn 0, 1, 2, 3, 0, without asking whether the chosen one is still
    // playing; if it is, it starts over.
    const ALuint source = record->sources[record->next];
    record->next = (record->next + 1) % kSourcesPerSound;
    alSourcef(source, AL_GAIN, record->gain * s_hardware.masterVolume);
    alSourcei(source, AL_LOOPING, loop ? 1 : 0);
    alSourcePlay(source);
}

void LegacySound_Stop(const char* fileName, int32_t slot)
{
    if (fileName && IsMusic(fileName)) {
        StopMusic();
        s_hardware.music.hasCurrentSound = false;
        s_hardware.music.currentSound.clear();
        return;
    }
    if (LegacySoundSlot* s = Slot(slot)) StopRecord(s->record);
}

bool LegacySound_IsPlaying(const char* fileName, int32_t slot)
{
    if (fileName && IsMusic(fileName)) return Mp3_IsPlaying();
    const LegacySoundSlot* s = Slot(slot);
    return s && Playing(s->record);
}

// Forgets the name of the piece but keeps currentSound.
void LegacySound_StopAll()
{
    for (LegacySoundSlot& slot : s_hardware.slots)
        if (slot.used) StopRecord(slot.record);
    StopMusic();
}

// Even a time of 0 fades over one frame: the volume lands on the next frame.
void LegacySound_SetVolume(int32_t slot, double volume, int32_t milliseconds)
{
    // The step is worked out from the present gain, so a call during a fade carries on from where
    // it stands. From 1.0 to 0.4 over 6 frames the step is -0.1.
    LegacySoundSlot* s = Slot(slot);
    if (!s) return;
    const int frames = FadeFrames(milliseconds);
    // Music slots have no record; they all fade the one music gain, which also applies to the next
    // piece started.
    if (s->kind == kKindMusic) {
        s_hardware.music.gainStep = (float(volume) - s_hardware.music.gain) / float(frames);
        s_hardware.music.fadeFramesLeft = frames;
        return;
    }
    if (!s->record) return;
    s->record->gainStep = (float(volume) - s->record->gain) / float(frames);
    s->record->fadeFramesLeft = frames;
}

// Only stores the factor; it takes effect where a play or a fade step sends a gain.
void Sound_SetMasterVolume(float volume)
{
    s_hardware.masterVolume = volume;
}

float Sound_GetMasterVolume()
{
    return s_hardware.masterVolume;
}

// Moves each running fade on by one step, so fade times hold only if this runs once per frame.
void SoundHardware_Tick()
{
    if (Switches_Get().noAudio || !alcGetCurrentContext()) return;
    Audio_CheckError("SoundHardware::Tick");
    for (LegacySoundSlot& slot : s_hardware.slots) {
        LegacyHardwareRecord* record = slot.record;
        if (!slot.used || !record || record->fadeFramesLeft <= 0) continue;
        const float gain = record->gain + record->gainStep;
        // Rounding in the added steps, or a target outside the range, can carry the gain past 0 or
        // 1.
        record->gain = gain < 0.0f ? 0.0f : gain > 1.0f ? 1.0f : gain;
        --record->fadeFramesLeft;
        for (ALuint source : record->sources) {
            ALint state = AL_INITIAL;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            // Sources at rest are passed over, since LegacySound_Play sends the gain before it
            // starts one.
            if (state == AL_PLAYING) alSourcef(source, AL_GAIN, record->gain * s_hardware.masterVolume);
        }
    }
    if (s_hardware.music.fadeFramesLeft > 0) {
        --s_hardware.music.fadeFramesLeft;
        s_hardware.music.gain += s_hardware.music.gainStep;
        Mp3_SetVolume(s_hardware.music.gain);
    }
}
