// Positioned plays, pause and resume, and the per-sound and per-voice
// properties beyond gain.
#include <cmath>

#include "Debug/Console.h"
#include "Option/Switches.h"
#include "Sound/Audio_System.h"
#include "Sound/OggAudio.h"

namespace {

bool Off()
{
    return Switches_Get().noAudio || !Audio_InUse();
}

ALenum SourceState(const AudioVoice* voice)
{
    ALint state = AL_INITIAL;
    alGetSourcei(Audio_SourceId(voice->sourceIndex), AL_SOURCE_STATE, &state);
    return ALenum(state);
}

// Reading the error clears it, so each check reports only what went wrong since the one before.
void CheckPrinted(const char* text)
{
    if (alGetError() != AL_NO_ERROR) OutputConsoleOutput("%s", text);
}

// Runs f on the voice of a voice id, or on every voice of a sound id.
template <typename F>
void EachVoiceOf(int32_t id, F f)
{
    if (id >= kAudioVoiceBase) {
        // A voice in a soft stop is not found by its id, while the loop below does reach it by its
        // sound id.
        if (AudioVoice* voice = Audio_FindVoice(id)) f(voice);
        return;
    }
    // f must not start sounds: a new voice could grow the list and invalidate this loop.
    for (AudioVoice* voice : Audio_Voices())
        if (voice->active && voice->soundId == id) f(voice);
}

} // namespace

// Plays a sound at a fixed point without an emitter. Returns the voice id, 0 when the sound is
// missing or its group is not loaded, and -1 when audio is off or no voice can be had. Placement
// and falloff go to the source before Audio_StartVoice, so the sound is never heard from a wrong
// place.
int32_t Audio_PlaySoundAt(int32_t soundId, float x, float y, float z, float reference, float maximum, float factor,
                          int32_t loop, float priority)
{
    if (Off()) return -1;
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
    voice->gain = 1.0f;
    voice->fadeFramesLeft = 0;
    voice->loop = loop > 0;
    voice->priority = priority;
    const ALuint source = Audio_SourceId(voice->sourceIndex);
    // Clears and reports an error left by earlier calls, so that it is not blamed on this play.
    CheckPrinted("Error prior to playing sample\n");
    // Sources are shared, and Audio_PlaySimpleSound leaves them relative to the listener; without
    // this reset x, y and z would be taken as an offset from the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, 0);
    alSourcef(source, AL_GAIN, sound->gain);
    alSourcef(source, AL_PITCH, sound->pitch);
    CheckPrinted("Error setting sample buffer\n");
    alSourcef(source, AL_MAX_DISTANCE, maximum);
    CheckPrinted("Error playing sample\n");
    alSourcef(source, AL_REFERENCE_DISTANCE, reference);
    alSourcef(source, AL_ROLLOFF_FACTOR, factor);
    alSource3f(source, AL_POSITION, x, y, z);
    // Clears a velocity left by the source's previous use, which would otherwise shift the pitch.
    alSource3f(source, AL_VELOCITY, 0, 0, 0);
    CheckPrinted("Error updating sample position\n");
    Audio_StartVoice(sound, voice);
    return voice->voiceId;
}

void Audio_StopAllVoices(bool hard)
{
    if (Off()) return;
    for (AudioVoice* voice : Audio_Voices()) Audio_StopVoice(voice, hard);
}

void Audio_PauseVoice(AudioVoice* voice)
{
    if (!voice || !voice->active || !Audio_GetSound(voice->soundId)) return;
    // The stream manager handles the pause of a streamed voice by channel, and the channel number
    // is the source index.
    if (voice->streamed) {
        Audio_Streams().PauseChannel(voice->sourceIndex);
        return;
    }
    if (SourceState(voice) != AL_PLAYING) return;
    alSourcePause(Audio_SourceId(voice->sourceIndex));
    if (ALenum e = alGetError(); e != AL_NO_ERROR)
        OutputConsoleOutput("Error pausing sound %d error code %d\n", voice->soundId, int(e));
}

void Audio_ResumeVoice(AudioVoice* voice)
{
    if (!voice || !voice->active || !Audio_GetSound(voice->soundId)) return;
    if (voice->streamed) {
        Audio_Streams().ResumeChannel(voice->sourceIndex);
        return;
    }
    // Only a paused source may be played here: AL would restart a playing source from its
    // beginning and start a finished one over.
    if (SourceState(voice) != AL_PAUSED) return;
    // The mask belongs to the context, and other plays may have changed it since this voice
    // started.
    alContextListenerMask(voice->listenerMask);
    alSourcePlay(Audio_SourceId(voice->sourceIndex));
    if (ALenum e = alGetError(); e != AL_NO_ERROR)
        OutputConsoleOutput("Error resuming sound %d error code %d\n", voice->soundId, int(e));
}

void Audio_PauseSound(int32_t id)
{
    if (!Off()) EachVoiceOf(id, Audio_PauseVoice);
}

void Audio_ResumeSound(int32_t id)
{
    if (!Off()) EachVoiceOf(id, Audio_ResumeVoice);
}

void Audio_PauseAll()
{
    if (Off()) return;
    for (AudioVoice* voice : Audio_Voices()) Audio_PauseVoice(voice);
}

void Audio_ResumeAll()
{
    if (Off()) return;
    for (AudioVoice* voice : Audio_Voices()) Audio_ResumeVoice(voice);
}

// A paused voice is reported as playing by Audio_VoiceIsPlaying as well, so the two answers do not
// exclude each other.
bool Audio_VoiceIsPaused(AudioVoice* voice)
{
    return voice && voice->active && SourceState(voice) == AL_PAUSED;
}

bool Audio_IsPaused(int32_t id)
{
    if (Off()) return false;
    if (id >= kAudioVoiceBase) return Audio_VoiceIsPaused(Audio_FindVoice(id));
    for (AudioVoice* voice : Audio_Voices())
        if (voice->soundId == id && Audio_VoiceIsPaused(voice)) return true;
    return false;
}

// 1 for a sound streamed from a file, 0 for other sounds, -1 for a voice id or an unknown sound. A
// compressed sound in memory gives 0, though it too plays through the stream manager.
int32_t Audio_GetType(int32_t id)
{
    if (Switches_Get().noAudio) return -1;
    const SoundAsset* sound = id < kAudioVoiceBase ? Audio_GetSound(id) : nullptr;
    if (!sound) return -1;
    return sound->streamedFromFile ? 1 : 0;
}

const char* Audio_GetName(int32_t id)
{
    if (!Audio_InUse()) return "<undefined>";
    if (id >= kAudioVoiceBase) {
        const AudioVoice* voice = Audio_FindVoice(id);
        if (!voice) return "<undefined>";
        // A voice has no name of its own, so the id of its sound is looked up instead.
        id = voice->soundId;
    }
    const char* name = Audio_GetSoundName(id);
    return name ? name : "<undefined>";
}

void Audio_SetPitch(int32_t id, float pitch)
{
    if (Off()) return;
    // The range runs from about 1/256 to 256, which keeps the pitch above zero as AL requires.
    if (pitch < 0.0039f) pitch = 0.0039f;
    if (pitch > 256.0f) pitch = 256.0f;
    if (id >= kAudioVoiceBase) {
        AudioVoice* voice = Audio_FindVoice(id);
        if (!voice) return;
        voice->pitch = pitch;
        if (const ALuint source = Audio_SourceId(voice->sourceIndex)) alSourcef(source, AL_PITCH, pitch);
        return;
    }
    SoundAsset* sound = Audio_GetSound(id);
    // Later plays read the pitch from the record; the loop below brings the voices already
    // sounding up to date.
    if (sound) sound->pitch = pitch;
    for (AudioVoice* voice : Audio_Voices()) {
        if (!voice->active || voice->stopCountdown != 0 || voice->soundId != id) continue;
        const float emitterPitch = voice->emitter ? voice->emitter->pitch : 1.0f;
        // A pitch of 1.5 on an emitter with pitch 2 plays at 3.
        alSourcef(Audio_SourceId(voice->sourceIndex), AL_PITCH, pitch * emitterPitch);
    }
}

float Audio_GetPitch(int32_t id)
{
    if (Off()) return 1.0f;
    if (id >= kAudioVoiceBase) {
        const AudioVoice* voice = Audio_FindVoice(id);
        return voice ? voice->pitch : 1.0f;
    }
    const SoundAsset* sound = Audio_GetSound(id);
    return sound ? sound->pitch : 1.0f;
}

// For a voice id this moves the playing voice. For a sound id it only stores where later plays
// begin, and voices already playing are not moved. Negative times become 0.
void Audio_SetTrackPosition(int32_t id, float seconds)
{
    if (Off()) return;
    if (seconds < 0.0f) seconds = 0.0f;
    if (id >= kAudioQueueBase && id < kAudioStreamBase) {
        OutputConsoleOutput("Error: audio_sound_set_track_position not supported on sound queues.\n");
        return;
    }
    if (id >= kAudioVoiceBase) {
        AudioVoice* voice = Audio_FindVoice(id);
        if (!voice) return;
        if (voice->streamed) {
            Audio_Streams().SeekChannel(voice->sourceIndex, seconds);
        } else if (Audio_VoiceIsPlaying(voice)) {
            alSourcef(Audio_SourceId(voice->sourceIndex), AL_SEC_OFFSET, seconds);
            Audio_CheckError("Set track position failed");
        }
        return;
    }
    SoundAsset* sound = Audio_GetSound(id);
    // A time at or past the end is ignored and the old offset stays: with a length of 10, a
    // request for 12 changes nothing. An unknown length is -1, so it refuses every time.
    if (sound && seconds < Audio_GetLength(id)) sound->startOffset = seconds;
}

// For a sound id this is the stored start offset. A plain voice asks its source directly, but a
// streamed source knows only the buffers queued on it, so that position is rebuilt from the
// stream's counters.
float Audio_GetTrackPos(int32_t id)
{
    if (Off()) return 0.0f;
    const AudioVoice* voice = nullptr;
    if (id >= kAudioVoiceBase) {
        voice = Audio_FindVoice(id);
    } else {
        const SoundAsset* sound = Audio_GetSound(id);
        return sound ? sound->startOffset : 0.0f;
    }
    if (!voice) return 0.0f;
    SoundAsset* sound = Audio_GetSound(voice->soundId);
    if (!sound) return 0.0f;
    const ALuint source = Audio_SourceId(voice->sourceIndex);
    if (!voice->streamed) {
        float seconds = 0.0f;
        alGetSourcef(source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    if (voice->hardStopped) return 0.0f;
    // The info read fills in the rate needed to turn samples into seconds; if it is still unknown,
    // the result is 0 below.
    if (sound->sampleRate <= 0) Audio_Streams().GetSoundInfo(sound);
    ALint sampleOffset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &sampleOffset);
    Audio_CheckError("Audio_GetTrackPos");
    SOggChannel* channel = Audio_Streams().FindChannel(voice->sourceIndex, voice->syncGroup);
    if (!channel || sound->sampleRate <= 0 || sound->channels <= 0) return 0.0f;
    // The streaming thread writes these counters; read them under its lock.
    int32_t refills = 0, offsetMs = 0;
    int slot = 0;
    if (OggStreamThread* thread = Audio_Streams().GetThread(voice->sourceIndex, &slot)) {
        thread->lock.Lock();
        refills = channel->refillCount;
        offsetMs = channel->offsetMs;
        thread->lock.Unlock();
    }
    // Samples are 16-bit, so a frame takes 2 bytes per channel; in stereo a half holds
    // kOggHalfBytes / 4 frames.
    const float framesPerHalf = float(kOggHalfBytes) / float(2 * sound->channels);
    // Refilled halves count as played, the sample offset adds the part within the queued buffers,
    // and offsetMs adds the stream's own offset. If a half held 22050 frames, 3 refills and a
    // sample offset of 11025 at 44100 Hz would give 1.75 seconds, and an offset of 500 ms would
    // make it 2.25.
    float position = (framesPerHalf * float(refills) + float(sampleOffset)) / float(sound->sampleRate) +
                     float(offsetMs) / 1000.0f;
    const float length = sound->lengthSeconds;
    // The counters run on past the end, so with a length of 10 a position of 12.5 becomes 2.5 when
    // looping and 10 otherwise. Without a known length the position is returned as it is.
    if (length > 0.0f && position > length) position = voice->loop ? std::fmod(position, length) : length;
    return position;
}
