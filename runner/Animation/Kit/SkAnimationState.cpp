#include "Animation/Kit/SkAnimationState.h"

#include <algorithm>
#include <cmath>

#include "Animation/Kit/SkSkeleton.h"

void SkAnimationStateData::SetMix(const SkAnimation* from, const SkAnimation* to, float duration)
{
    if (!from || !to) return;
    mixes[{from, to}] = duration;
}

bool SkAnimationStateData::SetMixByName(std::string_view from, std::string_view to, float duration)
{
    const SkAnimation* a = skeletonData->FindAnimation(from);
    const SkAnimation* b = skeletonData->FindAnimation(to);
    if (!a || !b) return false;
    SetMix(a, b, duration);
    return true;
}

float SkAnimationStateData::GetMix(const SkAnimation* from, const SkAnimation* to) const
{
    auto it = mixes.find({from, to});
    return it == mixes.end() ? defaultMix : it->second;
}

SkTrackEntry* SkAnimationState::GetCurrent(int trackIndex) const
{
    if (trackIndex < 0 || trackIndex >= TrackCount()) return nullptr;
    return tracks[size_t(trackIndex)].get();
}

SkTrackEntry* SkAnimationState::SetAnimation(int trackIndex, const SkAnimation* animation, bool loop)
{
    if (!animation || trackIndex < 0 || trackIndex >= SK_MAX_TRACKS) return nullptr;
    if (trackIndex >= TrackCount()) tracks.resize(size_t(trackIndex) + 1);
    auto entry = std::make_unique<SkTrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    std::unique_ptr<SkTrackEntry> old = std::move(tracks[size_t(trackIndex)]);
    if (old) {
        const float mix = data->GetMix(old->animation, animation);
        if (mix > 0) {
            old->previous.reset();  // a fade in progress is cut short
            entry->mixDuration = mix;
            entry->previous = std::move(old);
        }
    }
    SkTrackEntry* raw = entry.get();
    tracks[size_t(trackIndex)] = std::move(entry);
    // Notified last: a listener may change the tracks again.
    const bool ended = old || raw->previous;
    old.reset();
    if (listener) {
        if (ended) listener(*this, trackIndex, SK_STATE_END, nullptr, 0);
        listener(*this, trackIndex, SK_STATE_START, nullptr, 0);
    }
    return GetCurrent(trackIndex);
}

SkTrackEntry* SkAnimationState::SetAnimationByName(int trackIndex, std::string_view name, bool loop)
{
    return SetAnimation(trackIndex, data->skeletonData->FindAnimation(name), loop);
}

void SkAnimationState::ClearTrack(int trackIndex)
{
    if (trackIndex < 0 || trackIndex >= TrackCount() || !tracks[size_t(trackIndex)]) return;
    tracks[size_t(trackIndex)].reset();
    if (listener) listener(*this, trackIndex, SK_STATE_END, nullptr, 0);
}

void SkAnimationState::ClearTracks()
{
    for (int i = 0; i < TrackCount(); ++i) ClearTrack(i);
    tracks.clear();
}

void SkAnimationState::Update(float delta)
{
    delta *= timeScale;
    for (auto& entry : tracks) {
        if (!entry) continue;
        const float step = delta * entry->timeScale;
        entry->time += step;
        if (SkTrackEntry* previous = entry->previous.get()) {
            // The entry fading out plays on only until the fade's end.
            const float left = std::max(entry->mixDuration - entry->mixTime, 0.0f);
            const float share = std::fabs(step) > left ? left / std::fabs(step) : 1.0f;
            previous->time += delta * previous->timeScale * share;
            // A fade completes after its duration of play in either direction;
            // the entry fading out is let go at the next apply, once the
            // events of its last stretch have been heard.
            entry->mixTime += std::fabs(step);
        }
    }
}

namespace {

struct Notice {
    int track;
    int kind;
    SkEvent event;
    int loopCount;
};

}  // namespace

void SkAnimationState::Apply(SkSkeleton& skeleton)
{
    // Pose first and notify after, so a listener that sets or clears
    // animations cannot pull an entry from under the loop.
    std::vector<Notice> notices;
    std::vector<SkEvent> events;
    for (int i = 0; i < TrackCount(); ++i) {
        SkTrackEntry* entry = tracks[size_t(i)].get();
        if (!entry) continue;
        const SkAnimation& animation = *entry->animation;
        events.clear();
        float alpha = 1;
        if (SkTrackEntry* previous = entry->previous.get()) {
            alpha = entry->mixDuration > 0 ? std::min(entry->mixTime / entry->mixDuration, 1.0f) : 1;
            // The animation fading out still plays: its keys crossed since
            // its last apply fire, before those of the one fading in.
            SkAnimation_CollectEvents(*previous->animation, previous->lastTime, previous->time,
                                      previous->loop, !previous->started, events);
            if (alpha < 1)
                SkAnimation_Apply(*previous->animation, skeleton, previous->time, previous->time,
                                  previous->loop, nullptr, 1);
            previous->lastTime = previous->time;
            previous->started = true;
            if (alpha >= 1) entry->previous.reset();
        }
        const float from = entry->lastTime;  // 0 for a new entry
        SkAnimation_CollectEvents(animation, from, entry->time, entry->loop, !entry->started, events);
        SkAnimation_Apply(animation, skeleton, entry->time, entry->time, entry->loop, nullptr, alpha);
        for (SkEvent& event : events) notices.push_back({i, SK_STATE_EVENT, std::move(event), 0});
        const float duration = animation.duration;
        if (entry->started && duration > 0) {
            // A pass completed: its end was crossed going forward.
            const float lastPass = std::floor(from / duration), pass = std::floor(entry->time / duration);
            const int loops = (pass >= 0 && pass < 2147483647.0f) ? int(pass) : 0;
            if (entry->loop ? pass > lastPass : (from < duration && entry->time >= duration))
                notices.push_back({i, SK_STATE_COMPLETE, SkEvent{}, loops});
        }
        entry->lastTime = entry->time;
        entry->started = true;
    }
    const SkStateListener notify = listener;
    if (!notify) return;
    for (const Notice& notice : notices)
        notify(*this, notice.track, notice.kind,
                 notice.kind == SK_STATE_EVENT ? &notice.event : nullptr, notice.loopCount);
}
