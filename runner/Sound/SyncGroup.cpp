// Sync groups as the scripts see them: streamed sounds added as tracks of
// one of the stream manager's lockstep groups. Tracks have no voices.
#include "Debug/Console.h"
#include "Option/Switches.h"
#include "Platform/Mutex.h"
#include "Sound/Audio_Streams.h"
#include "Sound/Audio_System.h"
#include "Sound/OggAudio.h"

namespace {

constexpr int kSyncGroupOverlay = 32;

// While this is false, the calls that test it do nothing or return -1 or false.
bool Serving()
{
    return !Switches_Get().noAudio && Audio_InUse();
}

} // namespace

int32_t Audio_CreateSyncGroup(int32_t looping)
{
    if (!Serving()) return -1;
    // Zero and negative values both make a group that does not loop.
    const int group = Audio_Streams().CreateSyncGroup(looping > 0);
    Audio_CheckError("Audio_CreateSyncGroup");
    return group;
}

int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId)
{
    if (!Serving()) return -1;
    SoundAsset* sound = Audio_GetSound(soundId);
    if (!sound) {
        OutputConsoleOutput("Error: no sound exists for soundid %d\n", soundId);
        return -1;
    }
    // Either flag is enough: a compressed sound held in memory passes as well as a streamed file.
    if (!sound->streamedFromFile && !sound->compressed) {
        OutputConsoleOutput("Error: cannot play uncompressed sounds in a sync group\n");
        return -1;
    }
    if (!Audio_SoundGroupReady(soundId, sound)) return -1;
    COggAudio& streams = Audio_Streams();
    if (sound->streamedFromFile && !sound->mappedPath) streams.GetSoundInfo(sound);
    // Source index -1 stands for no voice. The track itself is added with loop false and offset 0,
    // as looping was chosen for the whole group at creation.
    return streams.PlaySound(-1, sound, false, 0.0f, 1, group);
}

void Audio_StartSyncGroup(int32_t group)
{
    if (Serving()) Audio_Streams().StartSyncGroup(group);
}

void Audio_StopSyncGroup(int32_t group)
{
    if (Serving()) Audio_Streams().StopSyncGroup(group);
}

void Audio_PauseSyncGroup(int32_t group)
{
    if (Serving()) Audio_Streams().PauseSyncGroup(group);
}

void Audio_ResumeSyncGroup(int32_t group)
{
    if (Serving()) Audio_Streams().ResumeSyncGroup(group);
}

void Audio_DestroySyncGroup(int32_t group)
{
    if (Serving()) Audio_Streams().DestroySyncGroup(group);
}

double Audio_GetSyncGroupTrackPos(int32_t group)
{
    if (!Serving()) return -1.0;
    return Audio_Streams().GetSyncGroupTrackPos(group);
}

bool Audio_IsSyncGroupPlaying(int32_t group)
{
    return Serving() && Audio_Streams().IsSyncGroupPlaying(group);
}

void Audio_SetSyncGroupDebug(int32_t group)
{
    // Only -1 clears the overlay; group 0 is a real choice and sets it to 32.
    Switches_SetDebugOverlay(group != -1 ? kSyncGroupOverlay : 0);
    Audio_Streams().SetSyncGroupDebug(group);
}

// Compares record addresses, not names. A track counts as holding the sound when it is either
// current or still pending, since a queued command reaches the worker only on its next pass. Each
// group is locked just for its own scan, and empty slots in the list are skipped.
bool Audio_SyncGroupHoldsSound(const SoundAsset* sound)
{
    if (!sound) return false;
    for (OggSyncGroup* group : Audio_Streams().groups) {
        if (!group || !group->tracks) continue;
        bool held = false;
        group->lock.Lock();
        // Testing held here ends the loop at the first match; otherwise the next track would
        // overwrite it with false.
        for (int i = 0; i < group->trackCount && !held; ++i)
            held = group->tracks[i].sound == sound || group->tracks[i].pendingSound == sound;
        group->lock.Unlock();
        if (held) return true;
    }
    return false;
}
