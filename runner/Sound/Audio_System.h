// The audio system: its sound records and id space, the readers of its
// archive chunks, the source pool and voices, and the per-frame step.
// Everything here runs on the main thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Sound/AL.h"
#include "Sound/SoundAsset.h"

class COggAudio;

constexpr int32_t kAudioBufferSoundBase = 100000;
constexpr int32_t kAudioQueueBase = 200000;
constexpr int32_t kAudioStreamBase = 300000;
constexpr int32_t kAudioVoiceBase = 400000;
constexpr int32_t kAudioFirstVoiceId = 400001;

struct AudioEmitter;

struct AudioVoice {
    bool loop = false;
    bool active = false;
    int32_t stopCountdown = 0;
    bool streamed = false;
    bool hardStopped = false;
    int32_t sourceIndex = -1;
    int32_t voiceId = 0;
    int32_t soundId = 0;
    float priority = 1.0f;
    float pitch = 1.0f;
    float gain = 1.0f;
    float gainStep = 0.0f;
    int32_t fadeFramesLeft = 0;
    int32_t syncGroup = -1;
    uint32_t listenerMask = 1;
    AudioEmitter* emitter = nullptr;
};

// A script-made sound source: every voice played on it follows its
// position, velocity, falloff, gain and pitch.
struct AudioEmitter {
    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    bool inUse = false;
    float falloffReference = 100.0f;
    float falloffMaximum = 100000.0f;
    float falloffFactor = 1.0f;
    float gain = 1.0f;
    float pitch = 1.0f;
    uint32_t listenerMask = 1;
    std::vector<AudioVoice*> voices; // a slot may be empty

    void Reset();
    void AddVoice(AudioVoice* voice);
    void RemoveVoice(AudioVoice* voice);
};

// True when the game uses this system (set at start-up, never while running).
bool Audio_InUse();
// Start-up of the system: the source pool of count sources, the distance
// model and the listener. Nothing under "-noaudio" or for the legacy system.
void Audio_Init();
void Audio_CreateSources(int count);
// Releases voices, sources, the stream manager and every record.
void Audio_Shutdown();
// Back to the state before any archive was read (tests and game restart).
void Audio_Reset();

// Records by id (asset, buffer sound, queue or stream); null when none.
SoundAsset* Audio_GetSound(int32_t id);
int32_t Audio_GetSoundCount();
const char* Audio_GetSoundName(int32_t index);
// Decodes the kind code of a sound record into its flags.
void Audio_SetKind(SoundAsset* sound, uint32_t kind);
// Makes one record's data ready (group 0 at start-up).
void SoundAsset_Prepare(SoundAsset* sound, int group);

// The step of each frame.
void Audio_Tick();
// The game's frame rate for fades (a hook; 30 until installed).
using AudioFrameRateSource = double (*)();
void Audio_SetFrameRateSource(AudioFrameRateSource source);
double Audio_FrameRate();
void Audio_SetChannelCount(int count);
int Audio_SourceCount();
// The number of voices that may exist (the pool size once started).
int Audio_SourceLimit();
ALuint Audio_SourceId(int index);
COggAudio& Audio_Streams();
// Prints the AL error (and clears it) when there is one.
void Audio_CheckError(const char* text);

// Voices.
std::vector<AudioVoice*>& Audio_Voices();
// Voice ids start again at 400001 (a new run).
void Audio_ResetVoiceIds();
// The id of the next play (ids are never reused during a run).
int32_t Audio_NextVoiceId();
AudioVoice* Audio_FindVoice(int32_t voiceId);
AudioVoice* Audio_AllocVoice(int32_t soundId, float priority);
bool Audio_StartVoice(SoundAsset* sound, AudioVoice* voice);
int32_t Audio_PlaySimpleSound(int32_t soundId, float priority, int32_t loop);
void Audio_StopVoice(AudioVoice* voice, bool hard);
void Audio_ReleaseVoice(AudioVoice* voice);
void Audio_StopSound(int32_t id);
bool Audio_VoiceIsPlaying(AudioVoice* voice);
bool Audio_IsPlaying(int32_t id);
bool Audio_SoundExists(int32_t id);
void Audio_SetGain(int32_t id, float gain, int32_t milliseconds);
void Audio_ApplyVoiceGain(AudioVoice* voice);
void Audio_ApplySoundGain(int32_t soundId);
float Audio_GetGain(int32_t id);
float Audio_GetLength(int32_t id);

// Emitters and the listener.
int32_t Audio_CreateEmitter();
void Audio_FreeEmitter(int32_t id);
// The emitter record of an id (in use or not), or null.
AudioEmitter* Audio_GetEmitter(int32_t id);
int32_t Audio_EmitterSlotCount();
bool Audio_EmitterExists(int32_t id);
void Audio_SetEmitterPosition(int32_t id, float x, float y, float z);
void Audio_SetEmitterVelocity(int32_t id, float x, float y, float z);
void Audio_SetEmitterFalloff(int32_t id, float reference, float maximum, float factor);
void Audio_SetEmitterGain(int32_t id, float gain);
void Audio_SetEmitterPitch(int32_t id, float pitch);
void Audio_SetEmitterMask(int32_t id, uint32_t mask);
uint32_t Audio_GetEmitterMask(int32_t id);
// An emitter's values as scripts read them: while the system runs and the
// emitter exists, else 0 (the pitch: 1).
float Audio_GetEmitterGain(int32_t id);
float Audio_GetEmitterPitch(int32_t id);
float Audio_GetEmitterX(int32_t id);
float Audio_GetEmitterY(int32_t id);
float Audio_GetEmitterZ(int32_t id);
float Audio_GetEmitterVx(int32_t id);
float Audio_GetEmitterVy(int32_t id);
float Audio_GetEmitterVz(int32_t id);
// Sends the emitters' positions to their live voices and frees the slots of
// voices that have ended (the frame step).
void Audio_UpdateEmitters();
void Audio_FreeEmitters();
int32_t Audio_PlaySound(int32_t emitter, int32_t soundId, int32_t loop, float priority);
void Audio_SetListenerPosition(int32_t index, float x, float y, float z);
void Audio_SetListenerVelocity(int32_t index, float x, float y, float z);
void Audio_SetListenerOrientation(int32_t index, float ax, float ay, float az, float ux, float uy, float uz);
void Audio_UploadListener();
void Audio_ResetListener();

// The listener's twelve values (position, velocity, look-at, up) for
// listener 0; false for any other index.
bool Audio_GetListenerData(int32_t index, float out[12]);
// A new map of the listener's twelve values under the names scripts read
// ("x" ... "up_z"); -1 for a listener other than 0.
int32_t Audio_GetListenerDataMap(int32_t index);
// A new map naming the listener ("name", "mask", "index"); -1 for any index
// but 0 or while the system does not run.
int32_t Audio_GetListenerInfoMap(int32_t index);
// There is one listener.
int32_t Audio_GetListenerCount();
void Audio_SetMasterGain(int32_t index, float gain);
float Audio_GetMasterGain(int32_t index);
void Audio_SetFalloffModel(int32_t model);
// The mask given to new plain voices and new emitters.
uint32_t Audio_GetDefaultListenerMask();
void Audio_SetDefaultListenerMask(uint32_t mask);
uint32_t Audio_GetSoundMask(int32_t voiceId);
void Audio_SetSoundMask(int32_t voiceId, uint32_t mask);

// The rest of playback: positioned plays, pause and resume, queries,
// pitch and track position.
int32_t Audio_PlaySoundAt(int32_t soundId, float x, float y, float z, float reference, float maximum, float factor,
                          int32_t loop, float priority);
void Audio_StopAllVoices(bool hard);
void Audio_PauseVoice(AudioVoice* voice);
void Audio_ResumeVoice(AudioVoice* voice);
void Audio_PauseSound(int32_t id);
void Audio_ResumeSound(int32_t id);
void Audio_PauseAll();
void Audio_ResumeAll();
bool Audio_VoiceIsPaused(AudioVoice* voice);
bool Audio_IsPaused(int32_t id);
int32_t Audio_GetType(int32_t id);
const char* Audio_GetName(int32_t id);
void Audio_SetPitch(int32_t id, float pitch);
float Audio_GetPitch(int32_t id);
void Audio_SetTrackPosition(int32_t id, float seconds);
float Audio_GetTrackPos(int32_t id);

// Audio groups: their names from AGRP; only group 0 is loaded.
int32_t AudioGroup_Count();
const char* AudioGroup_GetName(int32_t group);
bool AudioGroup_IsLoaded(int32_t group);
// True when the sound's group is loaded; else prints why it cannot play.
bool Audio_SoundGroupReady(int32_t soundId, const SoundAsset* sound);
