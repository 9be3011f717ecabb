// Emitters, the listener, and plays on an emitter.
#include <vector>

#include "Debug/Console.h"
#include "Option/Switches.h"
#include "Sound/Audio_System.h"

namespace {

// The listener as the game set it, kept here until Audio_UploadListener sends it. It faces along
// +z, unlike OpenAL's own default of -z, with +y up.
struct AudioListener {
    float x = 0, y = 0, z = 0;
    float vx = 0, vy = 0, vz = 0;
    float at[3] = {0, 0, 1};
    float up[3] = {0, 1, 0};
    float gain = 1.0f;
};
// The emitters by id, the one listener and the mask new voices and emitters take.
struct EmitterState {
    // An emitter's id is its place here. Entries may be null, as the list grows by eight and fills
    // the new places only when they are needed.
    std::vector<AudioEmitter*> emitters;
    AudioListener listener;
    // Copied when an emitter record is made, so a later change leaves existing emitters as they
    // are.
    uint32_t defaultMask = 1;
};

EmitterState s_emitterState;

bool Off()
{
    return Switches_Get().noAudio || !Audio_InUse();
}

// Gives the record for any id that has one, including a freed emitter: inUse is not checked here.
// Callers that care, such as Audio_EmitterExists, test it themselves.
AudioEmitter* Live(int32_t id)
{
    return Off() ? nullptr : Audio_GetEmitter(id);
}

} // namespace

// Puts back the member defaults, which also empties the voice list, then takes the current default
// mask in place of the member's own.
void AudioEmitter::Reset()
{
    *this = AudioEmitter();
    listenerMask = s_emitterState.defaultMask;
}

// Ties a voice to this emitter and hands it the emitter's mask. Places that are null or hold an
// inactive voice are used again, so the list grows only when all of its voices are active.
void AudioEmitter::AddVoice(AudioVoice* voice)
{
    voice->emitter = this;
    voice->listenerMask = listenerMask;
    for (AudioVoice*& slot : voices) {
        if (!slot || !slot->active) {
            slot = voice;
            return;
        }
    }
    voices.push_back(voice);
}

// Empties the voice's places but keeps the list's length, so a loop running over the list stays
// valid.
void AudioEmitter::RemoveVoice(AudioVoice* voice)
{
    for (AudioVoice*& slot : voices)
        if (slot == voice) slot = nullptr;
    voice->emitter = nullptr;
}

AudioEmitter* Audio_GetEmitter(int32_t id)
{
    if (id < 0 || size_t(id) >= s_emitterState.emitters.size()) return nullptr;
    return s_emitterState.emitters[size_t(id)];
}

int32_t Audio_EmitterSlotCount()
{
    return int32_t(s_emitterState.emitters.size());
}

// A freed emitter is taken again as it was left: only a record made for a
// new slot starts from the defaults.
int32_t Audio_CreateEmitter()
{
    if (Off()) return -1;
    // Looks for the lowest id not in use. A null place gets its record here, with the default
    // mask, and is then taken at once because a new record is not in use.
    for (size_t i = 0; i < s_emitterState.emitters.size(); ++i) {
        if (!s_emitterState.emitters[i]) {
            s_emitterState.emitters[i] = new AudioEmitter();
            s_emitterState.emitters[i]->listenerMask = s_emitterState.defaultMask;
        }
        if (!s_emitterState.emitters[i]->inUse) {
            s_emitterState.emitters[i]->inUse = true;
            return int32_t(i);
        }
    }
    const size_t first = s_emitterState.emitters.size();
    // The first emitter ever made grows the list to 8 and gets id 0. Ids 1 to 7 are then served by
    // the loop above, and the ninth emitter grows the list to 16 and gets id 8.
    s_emitterState.emitters.resize(first + 8, nullptr);
    AudioEmitter* emitter = new AudioEmitter();
    emitter->Reset();
    emitter->inUse = true;
    s_emitterState.emitters[first] = emitter;
    return int32_t(first);
}

// Stops the emitter's sounds and gives the id back for use. Voices already counting down to a stop
// are left to finish it. The record and its settings stay in the list.
void Audio_FreeEmitter(int32_t id)
{
    AudioEmitter* emitter = Live(id);
    if (!emitter) return;
    for (AudioVoice* voice : emitter->voices)
        if (voice && voice->active && voice->stopCountdown == 0 && Audio_SourceId(voice->sourceIndex) != 0)
            Audio_StopSound(voice->voiceId);
    emitter->inUse = false;
}

bool Audio_EmitterExists(int32_t id)
{
    const AudioEmitter* emitter = Live(id);
    return emitter && emitter->inUse;
}

void Audio_SetEmitterPosition(int32_t id, float x, float y, float z)
{
    if (AudioEmitter* e = Live(id)) e->x = x, e->y = y, e->z = z;
}

void Audio_SetEmitterVelocity(int32_t id, float x, float y, float z)
{
    if (AudioEmitter* e = Live(id)) e->vx = x, e->vy = y, e->vz = z;
}

// Stores the values for later plays and also sends them to the sources playing now, since
// Audio_UpdateEmitters sends only position and velocity.
void Audio_SetEmitterFalloff(int32_t id, float reference, float maximum, float factor)
{
    AudioEmitter* e = Live(id);
    if (!e) return;
    e->falloffReference = reference;
    e->falloffMaximum = maximum;
    e->falloffFactor = factor;
    for (AudioVoice* voice : e->voices) {
        if (!voice || !Audio_VoiceIsPlaying(voice)) continue;
        const ALuint source = Audio_SourceId(voice->sourceIndex);
        alSourcef(source, AL_MAX_DISTANCE, maximum);
        alSourcef(source, AL_REFERENCE_DISTANCE, reference);
        alSourcef(source, AL_ROLLOFF_FACTOR, factor);
        // alGetError also clears the error, so asking after each voice keeps one failure from
        // being reported again for the next.
        if (alGetError() != AL_NO_ERROR) OutputConsoleOutput("Error updating emitter\n");
    }
}

// Only stores the gain; no source is touched here. Audio_PlaySound multiplies it in when a sound
// starts. Negative values and NaN leave the old gain in place.
void Audio_SetEmitterGain(int32_t id, float gain)
{
    AudioEmitter* e = Live(id);
    if (e && gain >= 0.0f) e->gain = gain;
}

void Audio_SetEmitterPitch(int32_t id, float pitch)
{
    AudioEmitter* e = Live(id);
    // Written as a negated comparison so that NaN is turned away along with negative values.
    if (!e || !(pitch >= 0.0f)) return;
    e->pitch = pitch;
    for (AudioVoice* voice : e->voices) {
        if (!voice || !voice->active || voice->stopCountdown != 0) continue;
        const ALuint source = Audio_SourceId(voice->sourceIndex);
        const SoundAsset* sound = Audio_GetSound(voice->soundId);
        if (source == 0 || !sound) continue;
        // The sound's own pitch stays a factor: a sound at 1.5 on an emitter at 2 plays at 3.
        // Setting the emitter's pitch alone would lose it.
        alSourcef(source, AL_PITCH, sound->pitch * pitch);
    }
}

// Reaches voices added from now on, as AddVoice copies the mask. Audio_SetSoundMask changes one
// that already plays.
void Audio_SetEmitterMask(int32_t id, uint32_t mask)
{
    if (AudioEmitter* e = Live(id)) e->listenerMask = mask;
}

uint32_t Audio_GetEmitterMask(int32_t id)
{
    const AudioEmitter* e = Live(id);
    return e ? e->listenerMask : 1u;
}

// Sends each used emitter's position and velocity to its playing sources. The setters only store
// these two, so a moved emitter is heard at its new place after this step. Voices that no longer
// play are marked inactive and let go.
void Audio_UpdateEmitters()
{
    for (AudioEmitter* e : s_emitterState.emitters) {
        if (!e || !e->inUse) continue;
        for (AudioVoice*& voice : e->voices) {
            if (!voice) continue;
            if (voice->active && Audio_VoiceIsPlaying(voice)) {
                const ALuint source = Audio_SourceId(voice->sourceIndex);
                alSource3f(source, AL_POSITION, e->x, e->y, e->z);
                alSource3f(source, AL_VELOCITY, e->vx, e->vy, e->vz);
                if (alGetError() != AL_NO_ERROR) OutputConsoleOutput("Error updating emitter\n");
            } else {
                voice->active = false;
                voice->stopCountdown = 0;
                voice->hardStopped = false;
                voice->emitter = nullptr;
                // The loop variable is a reference, so this empties the place in the list for
                // AddVoice to fill again.
                voice = nullptr;
            }
        }
    }
}

void Audio_FreeEmitters()
{
    for (AudioEmitter* e : s_emitterState.emitters) delete e;
    s_emitterState.emitters.clear();
}

// Starts a sound at an emitter and returns the new voice's id. The result is -1 when audio is off,
// the emitter is not usable or no voice is free, but 0 when the sound doesn't exist or its group
// isn't ready. The order matters: the voice is allocated last of the checks, so a refused play
// takes none, and its source is set up before it starts.
int32_t Audio_PlaySound(int32_t emitterId, int32_t soundId, int32_t loop, float priority)
{
    if (Off()) return -1;
    // Takes away an error left by earlier calls, so that the checks further down report only what
    // this play caused.
    if (alGetError() != AL_NO_ERROR) OutputConsoleOutput("Error prior to playing sample 2 %d\n", soundId);
    if (emitterId < 0 || emitterId >= Audio_EmitterSlotCount()) return -1;
    AudioEmitter* emitter = Audio_GetEmitter(emitterId);
    if (!emitter || !emitter->inUse) {
        OutputConsoleOutput("Audio_PlaySound Attempting to play sound on inactive emitter %d\n", emitterId);
        return -1;
    }
    SoundAsset* sound = Audio_GetSound(soundId);
    if (!sound) {
        OutputConsoleOutput("Error: no sound exists for soundid %d\n", soundId);
        return 0;
    }
    if (!Audio_SoundGroupReady(soundId, sound)) return 0;
    AudioVoice* voice = Audio_AllocVoice(soundId, priority);
    if (!voice) return -1;
    voice->voiceId = Audio_NextVoiceId();
    voice->soundId = soundId;
    voice->loop = loop > 0;
    voice->priority = priority;
    // Voice records are used again, so gain and fade are set back here; otherwise a fade of the
    // previous sound could carry over.
    voice->gain = 1.0f;
    voice->fadeFramesLeft = 0;
    emitter->AddVoice(voice);
    if (alGetError() != AL_NO_ERROR) OutputConsoleOutput("Error prior to playing sample %d\n", soundId);
    const ALuint source = Audio_SourceId(voice->sourceIndex);
    // Emitter positions are world coordinates, so the source must not be taken as relative to the
    // listener.
    alSourcei(source, AL_SOURCE_RELATIVE, 0);
    alSourcef(source, AL_MAX_DISTANCE, emitter->falloffMaximum);
    // Sound and emitter gain multiply: 0.5 and 0.8 give 0.4.
    alSourcef(source, AL_GAIN, sound->gain * emitter->gain);
    alSourcef(source, AL_PITCH, sound->pitch * emitter->pitch);
    alSourcef(source, AL_REFERENCE_DISTANCE, emitter->falloffReference);
    alSourcef(source, AL_ROLLOFF_FACTOR, emitter->falloffFactor);
    alSource3f(source, AL_POSITION, emitter->x, emitter->y, emitter->z);
    alSource3f(source, AL_VELOCITY, emitter->vx, emitter->vy, emitter->vz);
    // Comes after the source settings, so the first samples are already heard with the right
    // place, gain and pitch.
    Audio_StartVoice(sound, voice);
    if (alGetError() != AL_NO_ERROR) OutputConsoleOutput("Error playing sample %d\n", soundId);
    return voice->voiceId;
}

void Audio_SetListenerPosition(int32_t index, float x, float y, float z)
{
    // There is one listener, index 0; calls for another index change nothing.
    if (Off() || index != 0) return;
    s_emitterState.listener.x = x, s_emitterState.listener.y = y, s_emitterState.listener.z = z;
}

void Audio_SetListenerVelocity(int32_t index, float x, float y, float z)
{
    if (Off() || index != 0) return;
    s_emitterState.listener.vx = x, s_emitterState.listener.vy = y, s_emitterState.listener.vz = z;
}

void Audio_SetListenerOrientation(int32_t index, float ax, float ay, float az, float ux, float uy, float uz)
{
    if (Off() || index != 0) return;
    s_emitterState.listener.at[0] = ax, s_emitterState.listener.at[1] = ay, s_emitterState.listener.at[2] = az;
    s_emitterState.listener.up[0] = ux, s_emitterState.listener.up[1] = uy, s_emitterState.listener.up[2] = uz;
}

// Sends the stored position, velocity and orientation to the current context. Each call has its
// own error check, so the message names the value that was refused. The master gain isn't part of
// this: Audio_SetMasterGain sends it directly.
void Audio_UploadListener()
{
    if (!alcGetCurrentContext()) return;
    alListener3f(AL_POSITION, s_emitterState.listener.x, s_emitterState.listener.y, s_emitterState.listener.z);
    if (ALenum e = alGetError(); e != AL_NO_ERROR) OutputConsoleOutput("Error setting listener position %d\n", int(e));
    alListener3f(AL_VELOCITY, s_emitterState.listener.vx, s_emitterState.listener.vy, s_emitterState.listener.vz);
    if (ALenum e = alGetError(); e != AL_NO_ERROR) OutputConsoleOutput("Error setting listener velocity %d\n", int(e));
    const AudioListener& listener = s_emitterState.listener;
    // OpenAL takes the orientation as one array of six floats, the facing direction first and the
    // up vector after it.
    const float orientation[6] = {listener.at[0], listener.at[1], listener.at[2],
                                  listener.up[0], listener.up[1], listener.up[2]};
    alListenerfv(AL_ORIENTATION, orientation);
    if (ALenum e = alGetError(); e != AL_NO_ERROR) OutputConsoleOutput("Error setting listener orientation %d\n", int(e));
}

void Audio_ResetListener()
{
    s_emitterState.listener = AudioListener();
    s_emitterState.defaultMask = 1;
}

// Fills out with position, velocity, facing direction and up vector, three floats each, from the
// stored values. When it returns false, out is left unchanged.
bool Audio_GetListenerData(int32_t index, float out[12])
{
    if (Off() || index != 0) return false;
    const AudioListener& l = s_emitterState.listener;
    const float values[12] = {l.x, l.y, l.z, l.vx, l.vy, l.vz, l.at[0], l.at[1], l.at[2], l.up[0], l.up[1], l.up[2]};
    for (int i = 0; i < 12; ++i) out[i] = values[i];
    return true;
}

void Audio_SetMasterGain(int32_t index, float gain)
{
    if (Off() || index != 0) return;
    // Negative gains become 0 and are stored that way, so Audio_GetMasterGain returns 0 after -1
    // was set.
    s_emitterState.listener.gain = gain < 0.0f ? 0.0f : gain;
    alListenerf(AL_GAIN, s_emitterState.listener.gain);
}

float Audio_GetMasterGain(int32_t index)
{
    if (Off() || index != 0) return 0.0f;
    return s_emitterState.listener.gain;
}

void Audio_SetFalloffModel(int32_t model)
{
    if (Off()) return;
    if (model == 0) {
        alDistanceModel(AL_NONE);
    } else if (model >= 1 && model <= 6) {
        // OpenAL's distance models have consecutive values from AL_INVERSE_DISTANCE on, so 1 to 6
        // map by offset: 1 is the plain inverse model and 3 is AL_LINEAR_DISTANCE.
        alDistanceModel(AL_INVERSE_DISTANCE + ALenum(model - 1));
    } else {
        OutputConsoleOutput("Attempting to set audio falloff to unknown model\n");
    }
}

uint32_t Audio_GetDefaultListenerMask()
{
    return s_emitterState.defaultMask;
}

void Audio_SetDefaultListenerMask(uint32_t mask)
{
    s_emitterState.defaultMask = mask;
}

uint32_t Audio_GetSoundMask(int32_t voiceId)
{
    if (Off()) return 1;
    const AudioVoice* voice = Audio_FindVoice(voiceId);
    return voice ? voice->listenerMask : 1u;
}

// A mask without the output's bit 0 silences the voice.
void Audio_SetSoundMask(int32_t voiceId, uint32_t mask)
{
    // Ids below kAudioVoiceBase are not voice ids, so a sound's id can't be used to change its
    // voices here.
    if (Off() || voiceId < kAudioVoiceBase) return;
    AudioVoice* voice = Audio_FindVoice(voiceId);
    if (!voice) return;
    voice->listenerMask = mask;
    // The record alone would not change what is heard; the source needs the mask as well.
    alSourceListenerMask(Audio_SourceId(voice->sourceIndex), mask);
}

namespace {

// Shared body of the getters below, with the member to read chosen at compile time. The fallback
// is returned when audio is off or the id has no record. A freed emitter still reports its last
// values.
template <float AudioEmitter::*Field>
float EmitterValue(int32_t id, float fallback)
{
    const AudioEmitter* e = Live(id);
    return e ? e->*Field : fallback;
}

} // namespace

float Audio_GetEmitterGain(int32_t id) { return EmitterValue<&AudioEmitter::gain>(id, 0.0f); }
// The fallback is 1, the neutral factor for a pitch, where the other getters fall back to 0.
float Audio_GetEmitterPitch(int32_t id) { return EmitterValue<&AudioEmitter::pitch>(id, 1.0f); }
float Audio_GetEmitterX(int32_t id) { return EmitterValue<&AudioEmitter::x>(id, 0.0f); }
float Audio_GetEmitterY(int32_t id) { return EmitterValue<&AudioEmitter::y>(id, 0.0f); }
float Audio_GetEmitterZ(int32_t id) { return EmitterValue<&AudioEmitter::z>(id, 0.0f); }
float Audio_GetEmitterVx(int32_t id) { return EmitterValue<&AudioEmitter::vx>(id, 0.0f); }
float Audio_GetEmitterVy(int32_t id) { return EmitterValue<&AudioEmitter::vy>(id, 0.0f); }
float Audio_GetEmitterVz(int32_t id) { return EmitterValue<&AudioEmitter::vz>(id, 0.0f); }
