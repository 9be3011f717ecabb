// Sounds made by scripts from their buffers: buffer sounds (PCM played in
// place from a script buffer) and play queues (a source fed buffer sound
// after buffer sound, with an event for each one played).
#pragma once
#include <cstdint>

class IBuffer;
struct AudioVoice;
struct SoundAsset;

constexpr int kAudioPlaybackEvent = 74;

// The buffer sound or play queue of an id, or null.
SoundAsset* BufferSound_Find(int32_t id);
bool Audio_IsQueueId(int32_t id);

// -1 while the audio system does not run.
int32_t Audio_CreateBufferSound(int32_t bufferId, int32_t format, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels);
int32_t Audio_FreeBufferSound(int32_t id);
int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t channels);
int32_t Audio_QueueBufferSound(int32_t queueId, int32_t bufferId, int32_t offset, int32_t length);
int32_t Audio_FreePlayQueue(int32_t queueId);
// Settles the buffers the voice's source has played: each is freed and, for
// a queue voice, announced by a playback event with the shut-down flag.
void Audio_QueueProcessed(AudioVoice* voice, int32_t queueId, bool shutdown);
// A queue voice is being released: its queue settles what is left and
// forgets it.
void Audio_QueueVoiceReleased(AudioVoice* voice);

// The frame steps: gain fades of these records, then the queues' played
// buffers.
void BufferSound_StepFades();
void BufferSound_UpdateQueues();

// The script buffer's memory is about to move or be freed (deleting): the
// voices of its buffer sounds stop and their AL buffers let go of it; a
// deleted buffer is forgotten.
void BufferSound_ReleaseScriptBuffer(IBuffer* buffer, bool deleting);

// Frees both tables (shutdown and reset).
void BufferSound_FreeAll();
