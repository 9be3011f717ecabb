// Voices: one playing instance of a sound on one source of the pool.
#include <vector>

#include "Debug/Console.h"
#include "Option/Switches.h"
#include "Sound/Audio.h"
#include "Sound/Audio_System.h"
#include "Sound/BufferSound.h"
#include "Sound/OggAudio.h"

namespace {

// The voices and the id the next play takes.
struct VoiceState {
    // A voice's place in this list equals its sourceIndex, so entries must not be reordered or
    // erased one by one. Finished voices stay here and are handed out again by Audio_AllocVoice.
    std::vector<AudioVoice*> voices;
    int32_t nextVoiceId = kAudioFirstVoiceId;
};

VoiceState s_voiceState;
constexpr float kDefaultMaxDistance = 100000.0f;
// Far below ordinary priorities, so a voice that is fading out through a soft stop is the first to
// be stolen.
constexpr float kStoppingPriority = -1e9f;

// Compressed sounds held in memory count as streamed too, since they also play through the stream
// manager. A null sound gives false.
bool IsStreamed(const SoundAsset* sound)
{
    return sound && (sound->streamedFromFile || sound->compressed);
}

ALenum SourceState(const AudioVoice* voice)
{
    // Preset because a failed query leaves the value untouched; the voice then reads as not
    // playing.
    ALint state = AL_INITIAL;
    alGetSourcei(Audio_SourceId(voice->sourceIndex), AL_SOURCE_STATE, &state);
    return ALenum(state);
}

ALint QueuedBuffers(const AudioVoice* voice)
{
    ALint queued = 0;
    alGetSourcei(Audio_SourceId(voice->sourceIndex), AL_BUFFERS_QUEUED, &queued);
    return queued;
}

// Turns a fade time into a number of frames, at least 1 because the callers divide by it. At 30
// frames per second a frame is 1000 / 30 = 33 ms, so 500 ms gives 15 frames. A rate above 1000
// would make perFrame 0, hence the second floor.
int FadeFrames(int32_t milliseconds)
{
    int rate = int(Audio_FrameRate());
    if (rate <= 0) rate = 30;
    int perFrame = 1000 / rate;
    if (perFrame < 1) perFrame = 1;
    const int frames = milliseconds / perFrame;
    return frames < 1 ? 1 : frames;
}

} // namespace

std::vector<AudioVoice*>& Audio_Voices()
{
    return s_voiceState.voices;
}

void Audio_ResetVoiceIds()
{
    s_voiceState.nextVoiceId = kAudioFirstVoiceId;
}

int32_t Audio_NextVoiceId()
{
    return s_voiceState.nextVoiceId++;
}

// A voice in a soft stop is no longer found, so scripts lose hold of its id at once, although its
// record is still active.
AudioVoice* Audio_FindVoice(int32_t voiceId)
{
    for (AudioVoice* voice : s_voiceState.voices)
        if (voice->active && voice->stopCountdown == 0 && voice->voiceId == voiceId) return voice;
    return nullptr;
}

// Tries in order: the queue's own voice, the first reusable voice, a new voice on an unused
// source, then a steal. The record may still hold values of its last sound, so the caller must set
// its fields before Audio_StartVoice. Null means no audio or no voice of lower priority.
AudioVoice* Audio_AllocVoice(int32_t soundId, float priority)
{
    if (Switches_Get().noAudio) return nullptr;
    const bool newStreamed = IsStreamed(Audio_GetSound(soundId));
    // A queue keeps to one voice, because its buffers wait on that voice's source. A second play
    // of the same queue gets the same voice back.
    if (Audio_IsQueueId(soundId))
        for (AudioVoice* voice : s_voiceState.voices)
            if (voice->soundId == soundId && voice->stopCountdown == 0) return voice;
    for (AudioVoice* voice : s_voiceState.voices) {
        // A queue's voice keeps its source while buffers wait on it.
        if (Audio_IsQueueId(voice->soundId) && QueuedBuffers(voice) > 0) continue;
        if (!voice->active) return voice;
        if (!voice->streamed) {
            // A plain voice is not told when its sound ends, so its source is asked here.
            // Releasing it first detaches the old buffer and emitter.
            const ALenum state = SourceState(voice);
            if (state == AL_STOPPED || state == AL_INITIAL) {
                Audio_ReleaseVoice(voice);
                return voice;
            }
        } else if (voice->hardStopped && voice->stopCountdown == 0 && newStreamed) {
            // This path skips Audio_ReleaseVoice, so the emitter must be detached here; otherwise
            // the old emitter would go on steering a voice that now plays something else.
            if (voice->emitter) voice->emitter->RemoveVoice(voice);
            return voice;
        }
    }
    // The list size is also the index of the next unused source: with 3 voices the new one takes
    // source 3. Both limits are checked so that the index stays inside the pool.
    const int count = int(s_voiceState.voices.size());
    if (count < Audio_SourceLimit() && count < Audio_SourceCount()) {
        AudioVoice* voice = new AudioVoice();
        voice->sourceIndex = int32_t(s_voiceState.voices.size());
        s_voiceState.voices.push_back(voice);
        return voice;
    }
    // Steal the lowest priority strictly below the new one; the first in
    // list order wins a tie. A plain sound never takes a streaming voice.
    AudioVoice* victim = nullptr;
    for (AudioVoice* voice : s_voiceState.voices) {
        if (voice->streamed && !newStreamed) continue;
        // With voices at 4, 2 and 2, a new priority of 3 takes the second voice; a new priority of
        // 2 takes none and the play is refused.
        if (voice->priority >= priority) continue;
        if (!victim || voice->priority < victim->priority) victim = voice;
    }
    if (!victim) return nullptr;
    Audio_StopVoice(victim, true);
    return victim;
}

// Starts the sound in one of three ways: a queue's source is just played, a streamed sound goes to
// the stream manager, and a plain sound gets its buffer attached. The voice's loop flag and
// listener mask must be set before the call, as they are read here. Returns false when nothing
// could be started.
bool Audio_StartVoice(SoundAsset* sound, AudioVoice* voice)
{
    if (Switches_Get().noAudio || !sound || !voice) return false;
    bool started = false;
    const ALuint source = Audio_SourceId(voice->sourceIndex);
    if (sound->isQueue) {
        alSourcePlay(source);
        started = true;
    } else if (IsStreamed(sound)) {
        // A streamed file is mapped and checked by the stream manager's
        // info read; without a path the manager refuses the play.
        if (sound->streamedFromFile && !sound->mappedPath) Audio_Streams().GetSoundInfo(sound);
        started = Audio_Streams().PlaySound(voice->sourceIndex, sound, voice->loop, sound->startOffset,
                                            voice->listenerMask, -1) != -1;
    } else if (sound->alBuffer > 0) {
        alSourcei(source, AL_BUFFER, sound->alBuffer);
        alBufferName(ALuint(sound->alBuffer), sound->name ? sound->name : "");
        if (alGetError() != AL_NO_ERROR) OutputConsoleOutput("Error setting sample buffer\n");
        alSourcei(source, AL_LOOPING, voice->loop ? 1 : 0);
        // The mask is set on the context, not on the source, so it has to come right before the
        // play it is meant for.
        alContextListenerMask(voice->listenerMask);
        alSourcePlay(source);
        // Play rewinds a stopped or new source, so the start offset goes in
        // after it; set before, it would be lost.
        if (sound->startOffset > 0.0f) {
            alSourcef(source, AL_SEC_OFFSET, sound->startOffset);
            Audio_CheckError("set track position offset failed");
        }
        started = true;
    }
    // The flags change only after a successful start. A fresh voice that failed stays inactive,
    // and the next allocation can take it again.
    if (started) {
        voice->hardStopped = false;
        voice->streamed = IsStreamed(sound);
        voice->active = true;
    }
    return started;
}

// Returns the new voice id, 0 when the sound does not exist, and -1 when audio is off, the group
// is not loaded, no voice can be had or the queue is already playing.
int32_t Audio_PlaySimpleSound(int32_t soundId, float priority, int32_t loop)
{
    if (Switches_Get().noAudio || !Audio_InUse()) return -1;
    SoundAsset* sound = Audio_GetSound(soundId);
    if (!sound) {
        OutputConsoleOutput("Error: no sound exists for soundid %d\n", soundId);
        return 0;
    }
    if (!Audio_SoundGroupReady(soundId, sound)) return -1;
    AudioVoice* voice = Audio_AllocVoice(soundId, priority);
    if (!voice) return -1;
    // The allocation hands back a queue's existing voice, so this check keeps a second play from
    // giving a running queue a new id.
    if (sound->isQueue && SourceState(voice) == AL_PLAYING) return -1;
    // Reading the error also clears it, so the check after the start reports only what this play
    // caused.
    if (alGetError() != AL_NO_ERROR) OutputConsoleOutput("Error before playing sample %d\n", soundId);
    voice->voiceId = Audio_NextVoiceId();
    voice->soundId = soundId;
    // The record may come from an earlier sound, so its gain and any unfinished fade are reset.
    voice->gain = 1.0f;
    voice->fadeFramesLeft = 0;
    voice->listenerMask = Audio_GetDefaultListenerMask();
    voice->loop = loop > 0;
    voice->priority = priority;
    const ALuint source = Audio_SourceId(voice->sourceIndex);
    alSourcef(source, AL_MAX_DISTANCE, kDefaultMaxDistance);
    alSourcef(source, AL_GAIN, sound->gain);
    alSourcef(source, AL_PITCH, sound->pitch);
    // Relative to the listener and at the origin, the source sits on the listener itself, so the
    // sound does not weaken with distance.
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSource3f(source, AL_VELOCITY, 0, 0, 0);
    Audio_StartVoice(sound, voice);
    if (alGetError() != AL_NO_ERROR) OutputConsoleOutput("Error playing simple sound %d\n", soundId);
    return voice->voiceId;
}

// The source must already be stopped, because AL refuses to change the buffer of a playing or
// paused one. Audio_StopVoice stops it first, and Audio_AllocVoice calls this only for stopped or
// initial sources.
void Audio_ReleaseVoice(AudioVoice* voice)
{
    if (!voice) return;
    voice->active = false;
    voice->stopCountdown = 0;
    voice->hardStopped = false;
    if (voice->emitter) voice->emitter->RemoveVoice(voice);
    // Comes before the buffer is set to 0, which also empties the source's queue of buffers.
    Audio_QueueVoiceReleased(voice);
    alSourcei(Audio_SourceId(voice->sourceIndex), AL_BUFFER, 0);
}

// A hard stop ends a plain voice at once and releases it. A soft stop only silences the source and
// marks the voice with a countdown, leaving it active.
void Audio_StopVoice(AudioVoice* voice, bool hard)
{
    // A queue's voice is stopped hard even before it started, so its queue settles.
    if (!voice || (!voice->active && !(hard && Audio_IsQueueId(voice->soundId)))) return;
    const ALuint source = Audio_SourceId(voice->sourceIndex);
    if (hard) {
        // For a streamed voice this flag stays set, which lets Audio_AllocVoice give the voice to
        // another streamed sound. For a plain voice the release below clears it again.
        voice->hardStopped = true;
        if (voice->streamed) {
            // The stream manager ends the voice once its channel is idle.
            Audio_Streams().StopChannel(voice->sourceIndex);
            return;
        }
        alSourceStop(source);
        const ALenum error = alGetError();
        if (error != AL_NO_ERROR) OutputConsoleOutput("Error stopping sound %d error code %d\n", voice->soundId, int(error));
        Audio_ReleaseVoice(voice);
    } else if (voice->stopCountdown == 0) {
        // Set only from 0, so a repeated soft stop does not start the countdown again.
        voice->stopCountdown = 1;
        voice->gain = 0.0f;
        voice->priority = kStoppingPriority;
        alSourcef(source, AL_GAIN, 0.0f);
    }
}

void Audio_StopSound(int32_t id)
{
    if (Switches_Get().noAudio || !Audio_InUse()) return;
    if (id >= kAudioVoiceBase) {
        // An unknown voice id yields null, which Audio_StopVoice ignores.
        Audio_StopVoice(Audio_FindVoice(id), false);
        return;
    }
    for (AudioVoice* voice : s_voiceState.voices)
        if (voice->active && voice->soundId == id && !voice->hardStopped) Audio_StopVoice(voice, false);
}

void Audio_StopAll()
{
    for (AudioVoice* voice : s_voiceState.voices) Audio_StopVoice(voice, true);
}

// A paused voice counts as playing. A streamed one counts for as long as it is active, whatever
// its source reports.
bool Audio_VoiceIsPlaying(AudioVoice* voice)
{
    if (!voice || !voice->active || !Audio_GetSound(voice->soundId)) return false;
    if (voice->streamed) return true;
    const ALenum state = SourceState(voice);
    return state == AL_PLAYING || state == AL_PAUSED;
}

bool Audio_IsPlaying(int32_t id)
{
    if (Switches_Get().noAudio || !Audio_InUse()) return false;
    if (id >= kAudioVoiceBase) return Audio_VoiceIsPlaying(Audio_FindVoice(id));
    // Unlike the lookup by voice id, this also counts voices in a soft stop until they are
    // released.
    for (AudioVoice* voice : s_voiceState.voices)
        if (voice->soundId == id && Audio_VoiceIsPlaying(voice)) return true;
    return false;
}

bool Audio_SoundExists(int32_t id)
{
    if (Switches_Get().noAudio) return false;
    // A voice id exists only while its voice plays or is paused.
    if (id >= kAudioVoiceBase) return Audio_VoiceIsPlaying(Audio_FindVoice(id));
    return id >= 0 && id < Audio_GetSoundCount() && Audio_GetSound(id);
}

void Audio_ApplyVoiceGain(AudioVoice* voice)
{
    // A stopping voice is left out, or a gain change on its sound or emitter would make it audible
    // again.
    if (!voice || !voice->active || voice->stopCountdown != 0) return;
    const ALuint source = Audio_SourceId(voice->sourceIndex);
    if (source == 0) return;
    const SoundAsset* sound = Audio_GetSound(voice->soundId);
    const float emitterGain = voice->emitter ? voice->emitter->gain : 1.0f;
    // The three factors multiply: sound 0.8, voice 0.5 and emitter 0.5 give 0.2.
    alSourcef(source, AL_GAIN, (sound ? sound->gain : 1.0f) * voice->gain * emitterGain);
}

void Audio_ApplySoundGain(int32_t soundId)
{
    for (AudioVoice* voice : s_voiceState.voices)
        if (voice->soundId == soundId) Audio_ApplyVoiceGain(voice);
}

// With a time given, only the step and the frame count are stored and the source is not touched
// here. Going from 1 to 0 in 500 ms at 30 frames per second stores 15 frames with a step of about
// -0.067. With time 0 the gain applies at once and cancels a running fade.
void Audio_SetGain(int32_t id, float gain, int32_t milliseconds)
{
    if (Switches_Get().noAudio || !Audio_InUse()) return;
    if (gain < 0.0f) gain = 0.0f;
    if (id >= kAudioVoiceBase) {
        AudioVoice* voice = Audio_FindVoice(id);
        if (!voice) return;
        if (milliseconds != 0) {
            const int frames = FadeFrames(milliseconds);
            voice->gainStep = (gain - voice->gain) / float(frames);
            voice->fadeFramesLeft = frames;
            return;
        }
        // An equal gain may be skipped only when no fade runs; otherwise the fade would carry on
        // past this call.
        if (gain == voice->gain && voice->fadeFramesLeft == 0) return;
        voice->gain = gain;
        voice->fadeFramesLeft = 0;
        Audio_ApplyVoiceGain(voice);
        return;
    }
    SoundAsset* sound = Audio_GetSound(id);
    if (!sound) return;
    if (milliseconds != 0) {
        const int frames = FadeFrames(milliseconds);
        sound->gainStep = (gain - sound->gain) / float(frames);
        sound->fadeFramesLeft = frames;
    } else if (gain != sound->gain || sound->fadeFramesLeft != 0) {
        sound->gain = gain;
        sound->fadeFramesLeft = 0;
        Audio_ApplySoundGain(id);
    }
}

// Gives the voice's or the sound's own factor, not the product sent to the source.
float Audio_GetGain(int32_t id)
{
    if (Switches_Get().noAudio || !Audio_InUse()) return 0.0f;
    if (id >= kAudioVoiceBase) {
        const AudioVoice* voice = Audio_FindVoice(id);
        return voice ? voice->gain : 0.0f;
    }
    const SoundAsset* sound = Audio_GetSound(id);
    return sound ? sound->gain : 0.0f;
}

// A buffer's length from its size and format; a buffer that reports no
// channels, bits or rate lasts 0 rather than dividing by zero.
float Audio_GetLength(int32_t id)
{
    if (Switches_Get().noAudio || !Audio_InUse()) return -1.0f;
    if (id >= kAudioVoiceBase) {
        const AudioVoice* voice = Audio_FindVoice(id);
        if (!voice) return -1.0f;
        id = voice->soundId;
    }
    SoundAsset* sound = Audio_GetSound(id);
    if (!sound) return -1.0f;
    // A negative length means not yet known. Once found it is kept in the record, so later calls
    // skip the queries.
    if (sound->lengthSeconds < 0.0f) {
        if (IsStreamed(sound)) {
            Audio_Streams().GetSoundInfo(sound);
        } else if (sound->alBuffer != -1) {
            ALint size = 0, bits = 0, channels = 0, frequency = 0;
            const ALuint buffer = ALuint(sound->alBuffer);
            alGetBufferi(buffer, AL_SIZE, &size);
            alGetBufferi(buffer, AL_BITS, &bits);
            alGetBufferi(buffer, AL_CHANNELS, &channels);
            alGetBufferi(buffer, AL_FREQUENCY, &frequency);
            // Nothing is stored on an error, so the next call tries again.
            if (alGetError() != AL_NO_ERROR) return -1.0f;
            // For 176400 bytes of 16-bit stereo at 44100 Hz: 176400 / 2 channels / 2 bytes = 44100
            // frames, which is 1 second.
            const int bytes = bits / 8;
            if (channels <= 0 || bytes <= 0 || frequency <= 0)
                sound->lengthSeconds = 0.0f;
            else
                sound->lengthSeconds = float(size / channels / bytes) / float(frequency);
        }
    }
    return sound->lengthSeconds;
}
