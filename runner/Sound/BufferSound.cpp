// Buffer sounds and play queues: their tables, creation, freeing and the
// settling of played queue buffers.
#include "Sound/BufferSound.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "Debug/Error_LastMessage.h"
#include "Debug/Error_Report.h"
#include "IO/AsyncRequest.h"
#include "Option/Switches.h"
#include "Sound/AL.h"
#include "Sound/Audio_System.h"

namespace {

constexpr int32_t kFormatU8 = 1;
constexpr int32_t kFormatS16 = 4;
// Room added each time the table is full. Once 16 slots are taken, the next sound resizes the
// table to 32 and goes into slot 16.
constexpr size_t kBufferSoundGrowth = 16;
constexpr float kQueueMaxDistance = 100000.0f;
constexpr float kQueuePriority = 10.0f;

// Buffer sounds and queues by slot, and the slot of each AL buffer.
struct BufferSoundState {
    std::vector<SoundAsset*> bufferSounds;
    std::vector<SoundAsset*> queues;
    // No empty buffer-sound slot lies below this one.
    size_t firstFreeSlot = 0;
    // Buffer-sound slots by AL buffer, so settling a played buffer does not
    // scan the table.
    std::unordered_map<int32_t, size_t> slotByAlBuffer;
};

// The state that creation, queuing, settling and freeing share. A sound made by
// Audio_CreateBufferSound sits in one table slot and is also listed in slotByAlBuffer, so both
// must change together. Audio_QueueBufferSound feeds such sounds to a queue's source, and
// Audio_QueueProcessed finds them again by AL buffer and frees them. The tables own their records.
// An id is a base plus the slot, so a freed slot's id is handed out again.
BufferSoundState s_bufferState;

// A message for the user on its own line (no call trace); the game goes on.
void RuntimeMessage(const char* message)
{
    Error_RecordRuntimeMessage(message);
    Error_Display(message, false);
}

// Answers null for an id outside the table as well as for an empty slot. Callers therefore pass
// ids straight in, even the -1 of a failed creation.
SoundAsset* Slot(std::vector<SoundAsset*>& table, int32_t base, int32_t id)
{
    if (id < base || id - base >= int32_t(table.size())) return nullptr;
    return table[size_t(id - base)];
}

// Here channels is the script's layout code, not a count: 1 selects stereo, while 0 and 2 both
// give mono. The frame size in Audio_CreateBufferSound follows the same rule and must change with
// this one.
ALenum AlFormat(int32_t format, int32_t channels)
{
    const bool wide = format == kFormatS16;
    if (channels == 1) return wide ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8;
    return wide ? AL_FORMAT_MONO16 : AL_FORMAT_MONO8;
}

void DeleteAlBuffer(SoundAsset* sound)
{
    if (sound->alBuffer > 0 && alIsBuffer(ALuint(sound->alBuffer))) {
        const ALuint id = ALuint(sound->alBuffer);
        alDeleteBuffers(1, &id);
    }
    // The id is reset even when AL did not know the buffer, so a second call does nothing.
    sound->alBuffer = -1;
}

// The AL buffer stops referring to memory it does not own. Held under the
// context lock so the mixing thread never reads the block half-detached.
void DetachAlData(ALuint id)
{
    ALContextRec* context = alcGetCurrentContext();
    if (!context) return;
    CALContextLock lock(context);
    ALBufferRec* buffer = AL_FindBuffer(context, id);
    // A buffer that owns its data does not point into a script buffer, so it stays as it is.
    if (!buffer || buffer->ownedData) return;
    buffer->data = nullptr;
    buffer->size = 0;
    buffer->frameCount = 0;
}

// Matches the id the voice was started with. A queue's voice carries the queue's id, so passing a
// buffer sound's id does not stop the queue that is playing it.
void StopVoicesOf(int32_t id)
{
    for (AudioVoice* voice : Audio_Voices())
        if (voice->active && voice->soundId == id) Audio_StopVoice(voice, true);
}

void PostPlayback(int32_t queueId, int32_t bufferId, bool shutdown)
{
    // A small map: a freed queue may post thousands of these in one frame.
    const int mapId = DsMap_CreateSized(8);
    DsMap_AddReal(mapId, "queue_id", double(queueId));
    DsMap_AddReal(mapId, "buffer_id", double(bufferId));
    // Tells the script whether the buffer was settled during normal play (0) or because its queue
    // is shutting down (1).
    DsMap_AddReal(mapId, "queue_shutdown", shutdown ? 1.0 : 0.0);
    AsyncEvent_Post(mapId, kAudioPlaybackEvent);
}

} // namespace

// A plain range test: it holds for an id between the two bases even when no such queue exists.
bool Audio_IsQueueId(int32_t id)
{
    return id >= kAudioQueueBase && id < kAudioStreamBase;
}

SoundAsset* BufferSound_Find(int32_t id)
{
    if (id >= kAudioBufferSoundBase && id < kAudioQueueBase)
        return Slot(s_bufferState.bufferSounds, kAudioBufferSoundBase, id);
    if (Audio_IsQueueId(id)) return Slot(s_bufferState.queues, kAudioQueueBase, id);
    return nullptr;
}

int32_t Audio_CreateBufferSound(int32_t bufferId, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels)
{
    if (!Audio_InUse()) return -1;
    if (format != kFormatU8 && format != kFormatS16) {
        RuntimeMessage("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)");
        return -1;
    }
    IBuffer* buffer = Buffer_Get(bufferId);
    if (!buffer) {
        OutputConsoleOutput("audio_create_buffer_sound: Invalid buffer id: %d\n", bufferId);
        return -1;
    }
    const int64_t used = buffer->UsedSize();
    if (used <= 0) {
        OutputConsoleOutput("audio_create_buffer_sound: not queueing data, buffer %d is empty\n", bufferId);
        return -1;
    }
    // Rates are clamped, not refused: 500 becomes 1000 and 96000 becomes 48000.
    rate = rate < 1000 ? 1000 : rate > 48000 ? 48000 : rate;
    if (channels < 0 || channels > 2) {
        RuntimeMessage("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d");
        return -1;
    }
    if (offset < 0) offset = 0;
    // In 64 bits: a large offset plus length must not wrap past the check.
    if (length < 0 || int64_t(offset) + int64_t(length) > used) {
        OutputConsoleOutput(
            "audio_create_buffer_sound: not enough data in buffer to create sound with offset %d length %d\n",
            offset, length);
        return -1;
    }
    // A length of 0 means everything from the offset on. With 10 bytes used and offset 3 that is 7
    // bytes; as 16-bit stereo a frame takes 4, so the next lines cut it to 4 bytes, one frame.
    int64_t bytes = length == 0 ? used - offset : length;
    const int32_t frameBytes = (format == kFormatS16 ? 2 : 1) * (channels == 1 ? 2 : 1);
    bytes -= bytes % frameBytes; // a partial last frame is not played

    // The search can begin at firstFreeSlot because every slot below it is taken. Any code that
    // empties a slot has to lower that mark, as Audio_FreeBufferSound does, or the slot is never
    // found again.
    size_t slot = s_bufferState.firstFreeSlot;
    while (slot < s_bufferState.bufferSounds.size() && s_bufferState.bufferSounds[slot]) ++slot;
    if (slot == s_bufferState.bufferSounds.size())
        s_bufferState.bufferSounds.resize(s_bufferState.bufferSounds.size() + kBufferSoundGrowth, nullptr);
    s_bufferState.firstFreeSlot = slot + 1;
    SoundAsset* sound = new SoundAsset();
    s_bufferState.bufferSounds[slot] = sound;

    ALuint al = 0;
    alGenBuffers(1, &al);
    Audio_CheckError("Audio_CreateBufferSound(1)");
    // The data pointer leads into the script buffer's own block. That is why
    // BufferSound_ReleaseScriptBuffer has to run before the block moves or goes away.
    alBufferData(al, AlFormat(format, channels), buffer->GetData() + offset, int32_t(bytes), rate);
    Audio_CheckError("Audio_CreateBufferSound(2)");
    sound->alBuffer = int32_t(al);
    // Without this entry Audio_QueueProcessed could not tell which sound a played AL buffer
    // belongs to, and would neither free it nor name its script buffer.
    s_bufferState.slotByAlBuffer[sound->alBuffer] = slot;
    sound->channels = channels == 1 ? 2 : 1;
    sound->sampleRate = rate;
    // The length of the bytes this sound plays, by its own frame size.
    sound->lengthSeconds = float(double(bytes / frameBytes) / double(rate));
    sound->scriptBufferId = bufferId;
    // One use per living sound. It is given back by Audio_FreeBufferSound, or by
    // BufferSound_ReleaseScriptBuffer when the script buffer is deleted first.
    ++buffer->m_audioUseCount;
    return kAudioBufferSoundBase + int32_t(slot);
}

int32_t Audio_FreeBufferSound(int32_t id)
{
    SoundAsset* sound = Slot(s_bufferState.bufferSounds, kAudioBufferSoundBase, id);
    if (!sound) return 0;
    // The voices stop before the AL buffer is deleted, because OpenAL refuses to delete a buffer
    // that is still attached to a source.
    StopVoicesOf(id);
    if (IBuffer* buffer = Buffer_Get(sound->scriptBufferId))
        if (buffer->m_audioUseCount > 0) --buffer->m_audioUseCount;
    // This has to come before DeleteAlBuffer, which overwrites the id used as the key here.
    s_bufferState.slotByAlBuffer.erase(sound->alBuffer);
    DeleteAlBuffer(sound);
    delete sound;
    const size_t slot = size_t(id - kAudioBufferSoundBase);
    s_bufferState.bufferSounds[slot] = nullptr;
    if (slot < s_bufferState.firstFreeSlot) s_bufferState.firstFreeSlot = slot;
    return 1;
}

int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t channels)
{
    if (channels < 0 || channels > 2) {
        RuntimeMessage("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d");
        return -1;
    }
    if (rate < 1000) rate = 1000;
    if (format != kFormatU8 && format != kFormatS16) {
        RuntimeMessage("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)");
        return -1;
    }
    // The lowest empty slot is taken, so a new queue may get the id of one freed earlier.
    size_t slot = 0;
    while (slot < s_bufferState.queues.size() && s_bufferState.queues[slot]) ++slot;
    if (slot == s_bufferState.queues.size()) s_bufferState.queues.push_back(nullptr);
    SoundAsset* queue = new SoundAsset();
    queue->alBuffer = -1;
    // The record itself counts as one channel. The layout the script asked for is kept in
    // queueLayout and handed to Audio_CreateBufferSound for each queued piece.
    queue->channels = 1;
    queue->lengthSeconds = 0.0f;
    queue->sampleRate = rate > 48000 ? 48000 : rate;
    queue->queueFormat = format;
    queue->queueLayout = channels;
    queue->isQueue = true;
    s_bufferState.queues[slot] = queue;
    const int32_t id = kAudioQueueBase + int32_t(slot);
    OutputConsoleOutput("create queue %d\n", id);
    return id;
}

int32_t Audio_QueueBufferSound(int32_t queueId, int32_t bufferId, int32_t offset, int32_t length)
{
    if (Switches_Get().noAudio || !Audio_InUse()) return -1;
    SoundAsset* queue = Slot(s_bufferState.queues, kAudioQueueBase, queueId);
    if (!queue) {
        OutputConsoleOutput("audio_queue_buffer_sound : Invalid queue id: %d\n", queueId);
        return -1;
    }
    // Each queued piece becomes a buffer sound of its own, with the queue's format, rate and
    // layout. Audio_CreateBufferSound does all checks of the data and answers -1 on failure, which
    // the lookup below turns into null.
    const int32_t soundId =
        Audio_CreateBufferSound(bufferId, queue->queueFormat, queue->sampleRate, offset, length, queue->queueLayout);
    SoundAsset* sound = Slot(s_bufferState.bufferSounds, kAudioBufferSoundBase, soundId);
    if (!sound) {
        OutputConsoleOutput("audio_queue_buffer_sound : Invalid buffer sound id: %d\n", soundId);
        return -1;
    }
    // The first piece allocates a voice and later pieces reuse it, until the voice is released or
    // the queue is freed and queueVoice is null again.
    AudioVoice* voice = queue->queueVoice;
    if (!voice) {
        voice = Audio_AllocVoice(queueId, kQueuePriority);
        if (!voice) {
            // Nothing will ever play it: the buffer sound goes again.
            Audio_FreeBufferSound(soundId);
            return -1;
        }
        voice->voiceId = Audio_NextVoiceId();
        voice->soundId = queueId;
        voice->gain = 1.0f;
        voice->fadeFramesLeft = 0;
        voice->listenerMask = Audio_GetDefaultListenerMask();
        voice->loop = false;
        voice->priority = kQueuePriority;
        const ALuint source = Audio_SourceId(voice->sourceIndex);
        alSourcef(source, AL_MAX_DISTANCE, kQueueMaxDistance);
        // Gain and pitch are taken from the queue record only here, when the voice is new; queuing
        // a further piece does not apply them again.
        alSourcef(source, AL_GAIN, queue->gain);
        alSourcef(source, AL_PITCH, queue->pitch);
        // With a relative source at the origin the queue sounds at the listener, wherever the
        // listener is.
        alSourcei(source, AL_SOURCE_RELATIVE, 1);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSource3f(source, AL_VELOCITY, 0, 0, 0);
        queue->queueVoice = voice;
    }
    const ALuint source = Audio_SourceId(voice->sourceIndex);
    if (sound->alBuffer > 0) {
        const ALuint al = ALuint(sound->alBuffer);
        alSourceQueueBuffers(source, 1, &al);
        if (alGetError() != AL_NO_ERROR) OutputConsoleOutput("audio_queue_buffer_sound : OpenAL Error queueing buffer\n");
        // A looping source repeats its whole queue and, by OpenAL's rules, reports no buffer as
        // processed, so the pieces would never be settled.
        alSourcei(source, AL_LOOPING, 0);
    }
    if (alGetError() != AL_NO_ERROR) OutputConsoleOutput("audio_queue_buffer_sound : OpenAL Error playing queued sound\n");
    // The same voice id comes back for each piece queued while the voice lasts.
    return voice->voiceId;
}

void Audio_QueueProcessed(AudioVoice* voice, int32_t queueId, bool shutdown)
{
    if (!voice) return;
    const ALuint source = Audio_SourceId(voice->sourceIndex);
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint al = 0;
        // Unqueuing comes first, since a buffer still in a source's queue cannot be deleted.
        // Buffers leave in the order they were queued, so the events follow that order too.
        alSourceUnqueueBuffers(source, 1, &al);
        int32_t scriptBuffer = -1;
        const auto found = s_bufferState.slotByAlBuffer.find(int32_t(al));
        if (al != 0 && found != s_bufferState.slotByAlBuffer.end()) {
            // Read before the free below, which deletes the record and erases the map entry; found
            // must not be used after that call.
            scriptBuffer = s_bufferState.bufferSounds[found->second]->scriptBufferId;
            Audio_FreeBufferSound(kAudioBufferSoundBase + int32_t(found->second));
        }
        // The event is posted even when no sound was found for the buffer, with -1 as buffer_id.
        // Voices that do not belong to a queue get their buffers freed without an event.
        if (Audio_IsQueueId(voice->soundId)) PostPlayback(queueId, scriptBuffer, shutdown);
    }
}

void Audio_QueueVoiceReleased(AudioVoice* voice)
{
    if (!voice || !Audio_IsQueueId(voice->soundId)) return;
    SoundAsset* queue = Slot(s_bufferState.queues, kAudioQueueBase, voice->soundId);
    // Only the voice the queue currently holds may settle it. A voice the queue has already let go
    // of is ignored.
    if (!queue || queue->queueVoice != voice) return;
    Audio_QueueProcessed(voice, voice->soundId, true);
    // What was queued and never played goes with the source's queue.
    queue->queueVoice = nullptr;
}

int32_t Audio_FreePlayQueue(int32_t queueId)
{
    SoundAsset* queue = Slot(s_bufferState.queues, kAudioQueueBase, queueId);
    if (!queue) return 0;
    if (AudioVoice* voice = queue->queueVoice) {
        // OpenAL ignores a stop on a source that has never played, which would leave its buffers
        // unprocessed. Playing it first makes the stop take effect.
        const ALuint source = Audio_SourceId(voice->sourceIndex);
        // After a stop every queued buffer counts as processed.
        alSourcePlay(source);
        alSourceStop(source);
        Audio_QueueProcessed(voice, queueId, true);
        // Cleared before the voice stops, so that Audio_QueueVoiceReleased, if called for this
        // voice, finds it no longer held and does not settle the queue twice.
        queue->queueVoice = nullptr;
        Audio_StopVoice(voice, true);
    }
    delete queue;
    s_bufferState.queues[size_t(queueId - kAudioQueueBase)] = nullptr;
    return 1;
}

void BufferSound_StepFades()
{
    for (auto* table : {&s_bufferState.bufferSounds, &s_bufferState.queues}) {
        for (SoundAsset* sound : *table) {
            if (!sound || sound->fadeFramesLeft <= 0) continue;
            const float gain = sound->gain + sound->gainStep;
            // The clamp does not end the fade early: from 0.95 with a step of 0.1 the gain reaches
            // 1 on the first frame and stays there while the remaining frames count down.
            sound->gain = gain < 0.0f ? 0.0f : gain > 1.0f ? 1.0f : gain;
            --sound->fadeFramesLeft;
        }
    }
}

void BufferSound_UpdateQueues()
{
    for (size_t slot = 0; slot < s_bufferState.queues.size(); ++slot) {
        if (!s_bufferState.queues[slot]) continue;
        const int32_t id = kAudioQueueBase + int32_t(slot);
        for (AudioVoice* voice : Audio_Voices()) {
            // A voice that is already counting down to its stop is passed over. The first match
            // ends the search, as a queue has one voice at a time.
            if (voice->stopCountdown != 0 || voice->soundId != id) continue;
            Audio_QueueProcessed(voice, id, false);
            break;
        }
    }
}

void BufferSound_ReleaseScriptBuffer(IBuffer* buffer, bool deleting)
{
    for (size_t slot = 0; slot < s_bufferState.bufferSounds.size(); ++slot) {
        SoundAsset* sound = s_bufferState.bufferSounds[slot];
        // The script buffer is recognised through its id, so it must still be registered in the
        // buffer table when this runs.
        if (!sound || sound->scriptBufferId < 0 || Buffer_Get(sound->scriptBufferId) != buffer) continue;
        StopVoicesOf(kAudioBufferSoundBase + int32_t(slot));
        // Queue voices are not matched by the stop above, so for a queued piece this detach is
        // what cuts the tie to the memory.
        if (sound->alBuffer > 0) DetachAlData(ALuint(sound->alBuffer));
        if (deleting) {
            --buffer->m_audioUseCount;
            // The record lives on until it is freed, but no longer counts as a user of the buffer
            // and is skipped by later calls.
            sound->scriptBufferId = -1;
        }
    }
}

void BufferSound_FreeAll()
{
    // Queues go first and post no playback events. With their table empty,
    // Audio_QueueVoiceReleased finds no queue and returns at once.
    for (size_t slot = 0; slot < s_bufferState.queues.size(); ++slot)
        if (s_bufferState.queues[slot]) delete s_bufferState.queues[slot];
    s_bufferState.queues.clear();
    for (size_t slot = 0; slot < s_bufferState.bufferSounds.size(); ++slot)
        if (s_bufferState.bufferSounds[slot]) Audio_FreeBufferSound(kAudioBufferSoundBase + int32_t(slot));
    s_bufferState.bufferSounds.clear();
    s_bufferState.slotByAlBuffer.clear();
    s_bufferState.firstFreeSlot = 0;
}
