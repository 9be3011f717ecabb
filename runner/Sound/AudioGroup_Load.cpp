// Loading and unloading audio groups from their own files.
#include "Sound/AudioGroup_Load.h"
#include "Sound/Audio_Streams.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "IO/AsyncRequest.h"
#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Platform/Mutex.h"
#include "Platform/Thread.h"
#include "Sound/Audio.h"
#include "Sound/Audio_System.h"

namespace {

constexpr int kAudioGroupLoadEvent = 72;
// Bytes before the first chunk's data: its name stands at offset 8 and its size at offset 12.
constexpr size_t kGroupFileHeader = 16;

// The record owns the file image, and the group's sounds take their data from it, so it must stay
// until ReleaseGroupData has cleared them. The list of sounds is fixed when a load starts. While
// loading, the worker thread alone advances the prepared count, and the percentage is what other
// threads read, under the lock.
struct CAudioGroupState {
    int32_t state = AUDIOGROUP_UNLOADED;
    int32_t index = 0;
    std::vector<SoundAsset*> items;
    int32_t prepared = 0;
    int32_t percent = 0;
    uint8_t* image = nullptr;
    size_t imageSize = 0;
    CThread* loader = nullptr;
    CMutex progressLock{"AudioGroupProgress"};
};

// The groups' records by id, made when first asked for, and what says
// whether a sound of an unloading group is still held (by default a
// sync-group track holding the sound keeps the file alive).
struct AudioGroups_State {
    std::vector<CAudioGroupState*> records;
    AudioSoundHeldQuery heldQuery = Audio_SyncGroupHoldsSound;
};

AudioGroups_State s_groups;

const char* StateName(int32_t state)
{
    switch (state) {
    case AUDIOGROUP_LOADING: return "Loading...";
    case AUDIOGROUP_LOADED: return "Loaded";
    case AUDIOGROUP_UNLOADING: return "Unloading...";
    default: return "Unloaded";
    }
}

void SetState(CAudioGroupState* group, int32_t state)
{
    group->state = state;
    OutputConsoleOutput("Audio group %d -> %s\n", group->index, StateName(state));
}

// The group's record, made when first asked for; null for group 0, negative
// ids, ids past the AGRP list and groups without a name record.
CAudioGroupState* Group(int32_t group)
{
    if (group <= 0 || group >= AudioGroup_Count()) return nullptr;
    std::vector<CAudioGroupState*>& records = s_groups.records;
    // The vector holds pointers, so growing it never moves a record that a loader thread is using.
    if (records.size() < size_t(AudioGroup_Count())) records.resize(size_t(AudioGroup_Count()), nullptr);
    CAudioGroupState*& slot = records[size_t(group)];
    if (!slot) {
        slot = new CAudioGroupState();
        slot->index = group;
    }
    return slot;
}

bool HasRecord(int32_t group)
{
    return std::strcmp(AudioGroup_GetName(group), "<undefined>") != 0;
}

// The group's sounds in asset-table order.
std::vector<SoundAsset*> GroupSounds(int32_t group)
{
    std::vector<SoundAsset*> items;
    for (int32_t i = 0; i < Audio_GetSoundCount(); ++i) {
        SoundAsset* sound = Audio_GetSound(i);
        if (sound && sound->group == group) items.push_back(sound);
    }
    return items;
}

// Runs on the worker thread, or directly in AudioGroup_LoadImage when no thread could be started.
// It does not touch the group's state; AudioGroup_Update marks the group loaded once this has
// ended.
int LoaderThread(CThread* thread)
{
    auto* group = static_cast<CAudioGroupState*>(thread->m_data);
    const int32_t count = int32_t(group->items.size());
    for (SoundAsset* sound : group->items) {
        SoundAsset_Prepare(sound, group->index);
        ++group->prepared;
        group->progressLock.Lock();
        // Integer division rounds down, so 3 of 8 sounds read as 37.
        group->percent = count > 0 ? group->prepared * 100 / count : 100;
        group->progressLock.Unlock();
    }
    return 0;
}

// The group's records lose the data that lay in its file.
void ReleaseGroupData(CAudioGroupState* group)
{
    for (SoundAsset* sound : group->items) {
        // Sounds without a buffer are passed over, and the id is checked with AL before it is
        // deleted.
        if (sound->alBuffer > 0 && alIsBuffer(ALuint(sound->alBuffer))) {
            const ALuint id = ALuint(sound->alBuffer);
            alDeleteBuffers(1, &id);
        }
        sound->alBuffer = -1;
        sound->entry = nullptr;
        sound->data = nullptr;
        sound->dataSize = 0;
    }
    // Freed only after the sounds above have dropped their pointers to the data.
    MemoryManager_Free(group->image);
    group->image = nullptr;
    group->imageSize = 0;
}

// The group's record if it was made, else null.
CAudioGroupState* Existing(int32_t group)
{
    if (group < 0 || size_t(group) >= s_groups.records.size()) return nullptr;
    return s_groups.records[size_t(group)];
}

// Waits only when there is a loader with a handle, so it can also be called for a group that was
// never loaded.
void JoinLoader(CAudioGroupState* group)
{
    if (group->loader && group->loader->m_handle) group->loader->Join();
}

} // namespace

void AudioGroup_SetSoundHeldQuery(AudioSoundHeldQuery query)
{
    // Null brings back the default query, so the pointer can be called without a check.
    s_groups.heldQuery = query ? query : Audio_SyncGroupHoldsSound;
}

bool AudioGroup_IsLoaded(int32_t group)
{
    if (group == 0) return true;
    const CAudioGroupState* g = Existing(group);
    return g && g->state == AUDIOGROUP_LOADED;
}

// Looks the record up without making one; a group that has none reads as unloaded.
int32_t AudioGroup_GetState(int32_t group)
{
    const CAudioGroupState* g = group > 0 ? Existing(group) : nullptr;
    return g ? g->state : AUDIOGROUP_UNLOADED;
}

int32_t AudioGroup_LoadProgress(int32_t group)
{
    if (group == 0) return 100;
    CAudioGroupState* g = Existing(group);
    if (!g) return 0;
    // While loading, the percentage can already be 100 before the state changes, because the
    // change waits for the next AudioGroup_Update.
    if (g->state == AUDIOGROUP_LOADED) return 100;
    if (g->state != AUDIOGROUP_LOADING) return 0;
    g->progressLock.Lock();
    const int32_t percent = g->percent;
    g->progressLock.Unlock();
    return percent;
}

namespace {

// The group when it may load now: it has a record, sounds and is unloaded.
CAudioGroupState* Loadable(int32_t id)
{
    if (!HasRecord(id)) return nullptr;
    CAudioGroupState* group = Group(id);
    if (!group || group->state != AUDIOGROUP_UNLOADED || GroupSounds(id).empty()) return nullptr;
    return group;
}

} // namespace

// Reads the group's file, audiogroup2.dat for id 2, and starts the load. True means that loading
// has begun, not that it is done. AudioGroup_LoadImage takes over the image, so nothing is freed
// here.
bool AudioGroup_LoadGroup(int32_t id)
{
    if (!Audio_InUse() || !Loadable(id)) return false;
    char name[128];
    std::snprintf(name, sizeof name, "audiogroup%d.dat", id);
    size_t length = 0;
    auto* image = static_cast<uint8_t*>(LoadSave_ReadBundleFile(name, &length));
    if (!image) {
        OutputConsoleOutput("Failed to load %s\n", name);
        return false;
    }
    return AudioGroup_LoadImage(id, image, length, name);
}

// Owns the image from the call on: it is freed when the load is refused, and otherwise kept in the
// record until the group is released.
bool AudioGroup_LoadImage(int32_t id, uint8_t* image, size_t length, const char* name)
{
    CAudioGroupState* group = Loadable(id);
    if (!group) {
        MemoryManager_Free(image);
        return false;
    }
    // The first chunk must be a non-empty AUDO that lies inside the file.
    CArchiveReader header(image, length);
    uint32_t chunkSize = 0;
    // The length is tested first because the subtraction is unsigned and would wrap for a file
    // shorter than the header. A file of 100 bytes can hold a chunk of at most 84.
    const bool isAudo = image && length >= kGroupFileHeader && std::memcmp(image + 8, "AUDO", 4) == 0 &&
                        header.U32(12, &chunkSize) && chunkSize != 0 && chunkSize <= length - kGroupFileHeader;
    if (!isAudo) {
        OutputConsoleOutput("Format error loading %s\n", name);
        MemoryManager_Free(image);
        return false;
    }
    // An earlier loader thread must have ended before the fields it reads are replaced.
    JoinLoader(group);
    group->image = image;
    group->imageSize = length;
    group->items = GroupSounds(id);
    group->prepared = 0;
    group->progressLock.Lock();
    group->percent = 0;
    group->progressLock.Unlock();
    SetState(group, AUDIOGROUP_LOADING);
    // Comes before the thread starts, so that the chunk has been read when the sounds are
    // prepared.
    Audio_WAVs(image + kGroupFileHeader, chunkSize, image, id);
    if (!group->loader) group->loader = new CThread();
    if (!group->loader->Start(LoaderThread, group)) {
        // Without a thread the sounds are prepared here; the frame step then
        // finds the load finished all the same.
        group->loader->m_data = group;
        LoaderThread(group->loader);
    }
    return true;
}

// Only begins the unloading: the voices are told to stop, and AudioGroup_Update frees the data
// later. A group that is still loading is refused.
bool AudioGroup_Unload(int32_t id)
{
    if (!Audio_InUse() || !HasRecord(id)) return false;
    CAudioGroupState* group = Group(id);
    if (!group || group->state != AUDIOGROUP_LOADED) return false;
    SetState(group, AUDIOGROUP_UNLOADING);
    Audio_StopGroup(id);
    return true;
}

bool Audio_GroupIsSilent(int32_t group)
{
    for (AudioVoice* voice : Audio_Voices()) {
        if (!voice->active) continue;
        const SoundAsset* sound = Audio_GetSound(voice->soundId);
        // Sounds numbered from kAudioBufferSoundBase up belong to no group and do not count.
        if (sound && voice->soundId < kAudioBufferSoundBase && sound->group == group) return false;
    }
    return true;
}

void Audio_StopGroup(int32_t group)
{
    if (!Audio_InUse()) return;
    for (AudioVoice* voice : Audio_Voices()) {
        if (!voice->active || voice->soundId >= kAudioBufferSoundBase) continue;
        const SoundAsset* sound = Audio_GetSound(voice->soundId);
        if (sound && sound->group == group) Audio_StopVoice(voice, false);
    }
}

void Audio_SetGroupGain(int32_t group, float gain, int32_t milliseconds)
{
    if (!Audio_InUse()) return;
    for (int32_t i = 0; i < Audio_GetSoundCount(); ++i) {
        const SoundAsset* sound = Audio_GetSound(i);
        if (sound && sound->group == group) Audio_SetGain(i, gain, milliseconds);
    }
}

// Finishes what load and unload began, so it has to be called regularly. It starts at 1 because
// group 0 never has a record.
void AudioGroup_Update()
{
    for (size_t i = 1; i < s_groups.records.size(); ++i) {
        CAudioGroupState* group = s_groups.records[i];
        if (!group) continue;
        if (group->state == AUDIOGROUP_UNLOADING) {
            // The data goes only when no voice plays a sound of the group and nothing else holds
            // one; until then the group stays unloading and is tried again at the next call.
            if (!Audio_GroupIsSilent(group->index)) continue;
            bool held = false;
            for (const SoundAsset* sound : group->items) held = held || s_groups.heldQuery(sound);
            if (held) continue;
            ReleaseGroupData(group);
            SetState(group, AUDIOGROUP_UNLOADED);
        } else if (group->state == AUDIOGROUP_LOADING) {
            // Loading is over once the thread is no longer running. The join comes before the
            // state change, so a loaded group has no worker left.
            if (!group->loader || group->loader->m_running.load()) continue;
            JoinLoader(group);
            SetState(group, AUDIOGROUP_LOADED);
            // Posted after the state change, so whoever handles the event finds the group loaded.
            const int mapId = DsMap_CreateFromPairs({
                {"type", 0.0, "audiogroup_load"},
                {"group_id", double(group->index), nullptr},
            });
            AsyncEvent_Post(mapId, kAudioGroupLoadEvent);
        }
    }
}

void AudioGroup_FreeAll()
{
    for (CAudioGroupState* group : s_groups.records) {
        if (!group) continue;
        // The thread works on the group's sounds and image, so it must end before either is freed.
        JoinLoader(group);
        if (group->image) ReleaseGroupData(group);
        delete group->loader;
        delete group;
    }
    s_groups.records.clear();
    s_groups.heldQuery = Audio_SyncGroupHoldsSound;
}
