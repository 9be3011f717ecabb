// Playing animations on a skeleton: tracks of entries with their time,
// looping, cross-fades between animations (mix durations by animation
// pair) and notifications to a listener.
#pragma once
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "Animation/Kit/SkSkeletonData.h"

struct SkSkeleton;

struct SkAnimationStateData {
    const SkSkeletonData* skeletonData = nullptr;
    float defaultMix = 0;
    // Mix durations (seconds) by (from, to).
    std::map<std::pair<const SkAnimation*, const SkAnimation*>, float> mixes;

    explicit SkAnimationStateData(const SkSkeletonData& data) : skeletonData(&data) {}
    void SetMix(const SkAnimation* from, const SkAnimation* to, float duration);
    // False when either name is not an animation of the data.
    bool SetMixByName(std::string_view from, std::string_view to, float duration);
    float GetMix(const SkAnimation* from, const SkAnimation* to) const;
};

struct SkTrackEntry {
    const SkAnimation* animation = nullptr;
    bool loop = false;
    float time = 0;       // seconds played, unwrapped; may go down (negative deltas)
    float lastTime = 0;   // time at the last apply (0, the start, before it)
    bool started = false; // applied at least once (events start at time)
    float timeScale = 1;
    // Cross-fade from the entry this one replaced.
    std::unique_ptr<SkTrackEntry> previous;
    float mixTime = 0, mixDuration = 0;
};

// Notification kinds.
enum SkStateEventKind : int {
    SK_STATE_START = 0,     // an entry was set on a track
    SK_STATE_END = 1,       // an entry was replaced or cleared
    SK_STATE_COMPLETE = 2,  // an entry reached its duration (once per loop)
    SK_STATE_EVENT = 3,     // an event key fired (event not null)
};

struct SkAnimationState;
using SkStateListener = void (*)(SkAnimationState& state, int trackIndex, int kind,
                                 const SkEvent* event, int loopCount);

// Tracks are capped so a wild index cannot exhaust memory.
constexpr int SK_MAX_TRACKS = 256;

struct SkAnimationState {
    const SkAnimationStateData* data = nullptr;
    std::vector<std::unique_ptr<SkTrackEntry>> tracks;  // null for an empty track
    float timeScale = 1;
    void* rendererObject = nullptr;  // the caller's
    SkStateListener listener = nullptr;

    explicit SkAnimationState(const SkAnimationStateData& data) : data(&data) {}
    SkAnimationState(const SkAnimationState&) = delete;
    SkAnimationState& operator=(const SkAnimationState&) = delete;

    int TrackCount() const { return int(tracks.size()); }
    // The entry on the track, or null (bad index or empty track).
    SkTrackEntry* GetCurrent(int trackIndex) const;
    // Starts the animation on the track (grown as needed), cross-fading from
    // the entry there by the data's mix duration. Null for a track index
    // outside 0..SK_MAX_TRACKS-1 or a null animation.
    SkTrackEntry* SetAnimation(int trackIndex, const SkAnimation* animation, bool loop);
    SkTrackEntry* SetAnimationByName(int trackIndex, std::string_view name, bool loop);
    void ClearTrack(int trackIndex);
    void ClearTracks();
    // Advances every entry (and cross-fade) by delta seconds; negative
    // deltas play backwards. An entry fading out advances only as far as
    // the fade lasts.
    void Update(float delta);
    // Poses the skeleton from the tracks, lowest first, and notifies the
    // listener of the events crossed since the last apply: each key once,
    // also across a loop's wrap and when playing backwards, and those of an
    // entry fading out (heard first) until its fade is over.
    void Apply(SkSkeleton& skeleton);
};
