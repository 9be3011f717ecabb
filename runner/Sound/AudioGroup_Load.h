// Audio groups past group 0: their sounds' data lives in "audiogroup<n>.dat"
// beside the game. A group is read on request, its sounds prepared on a
// loader thread, and freed again on request once nothing plays them.
#pragma once
#include <cstddef>
#include <cstdint>

struct SoundAsset;

enum : int32_t {
    AUDIOGROUP_UNLOADED = 0,
    AUDIOGROUP_LOADING = 1,
    AUDIOGROUP_LOADED = 2,
    AUDIOGROUP_UNLOADING = 3,
};

// True when a load has started.
bool AudioGroup_LoadGroup(int32_t group);
// The same with the file already read (a memory-manager block the group
// takes over); name is the file's name for the messages.
bool AudioGroup_LoadImage(int32_t group, uint8_t* image, size_t length, const char* name);
// True when an unload has started.
bool AudioGroup_Unload(int32_t group);
// 0 for group 0 and ids outside the list.
int32_t AudioGroup_GetState(int32_t group);
int32_t AudioGroup_LoadProgress(int32_t group);
// Soft-stops every voice of the group's sounds.
void Audio_StopGroup(int32_t group);
void Audio_SetGroupGain(int32_t group, float gain, int32_t milliseconds);
// True when no active voice plays a sound of the group.
bool Audio_GroupIsSilent(int32_t group);
// The frame step: finished loads become loaded (with their event), pending
// unloads free their data once the group is silent.
void AudioGroup_Update();
// Waits for loader threads and frees every group's data.
void AudioGroup_FreeAll();

// Asked before a group's file is freed: true when something that is not a
// voice (a sync-group track) still decodes the sound. Null restores the
// default, which asks the sync groups.
using AudioSoundHeldQuery = bool (*)(const SoundAsset* sound);
void AudioGroup_SetSoundHeldQuery(AudioSoundHeldQuery query);
