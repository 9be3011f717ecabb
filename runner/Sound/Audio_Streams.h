// Script-made streams, sync groups and recording. Streams are Ogg files of
// the bundle or save area played through the stream manager; sync groups are
// the manager's lockstep groups; recorders read a capture device of the host
// and hand the samples to the game as asynchronous events.
#pragma once
#include <cstdint>

#include "Sound/SoundAsset.h"

class IAudioCapture;

// Streams: ids from 300000. A destroyed stream stays in its slot until the
// stream manager no longer decodes it.
int32_t Audio_CreateStream(const char* fileName);
int32_t Audio_DestroyStream(int32_t id);
// The live record of a stream id, or null (also for a destroyed one).
SoundAsset* AudioStream_Get(int32_t id);
int AudioStream_SlotCount();
// The record in the slot when it is marked destroyed, else null.
SoundAsset* AudioStream_Destroyed(int slot);
void AudioStream_Free(int slot);
void AudioStream_FreeAll();

// Sync groups.
int32_t Audio_CreateSyncGroup(int32_t looping);
int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId);
void Audio_StartSyncGroup(int32_t group);
void Audio_StopSyncGroup(int32_t group);
void Audio_PauseSyncGroup(int32_t group);
void Audio_ResumeSyncGroup(int32_t group);
void Audio_DestroySyncGroup(int32_t group);
double Audio_GetSyncGroupTrackPos(int32_t group);
bool Audio_IsSyncGroupPlaying(int32_t group);
// Picks the sync group the debug overlay shows; its view then replaces
// every other view of the overlay (-1: no group and no view).
void Audio_SetSyncGroupDebug(int32_t group);
// True while a track of a live sync group refers to the record: a stopped
// group can be started again and reopen it, so its data must stay.
bool Audio_SyncGroupHoldsSound(const SoundAsset* sound);

// Recording.
int32_t Audio_ListRecorders();
int32_t Audio_GetRecorderInfo(int32_t index);
int32_t Audio_StartRecording(int32_t index);
int32_t Audio_StopRecording(int32_t recorder);
// The frame step: posts the captured samples of each recording recorder.
void AudioRecord_Tick();
// The capture host: null picks the system's (none headless or under
// -noaudio). Tests install a recording twin.
void AudioRecord_SetCapture(IAudioCapture* capture);
// Closes every recorder and forgets the device list.
void AudioRecord_Reset();
