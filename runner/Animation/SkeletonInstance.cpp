// A skeleton record's life, animations, skins and frames.
#include "Animation/SkeletonInstance.h"

#include <cmath>

#include "Animation/SkeletonHooks.h"
#include "Animation/SkeletonKitState.h"
#include "Animation/SkeletonSprite.h"
#include "Debug/Console.h"

namespace {

// The positive remainder of a modulo b in single precision; a when b <= 0.
float Wrap(float a, float b)
{
    if (b <= 0) return a;
    // Flooring rounds towards minus infinity, so negative input wraps upwards: a = -5, b = 20
    // gives q = -0.25, floor -1, result 15.
    const float q = a / b;
    return (q - std::floor(q)) * b;
}

float Fps()
{
    return float(Skeleton_Hooks().fps());
}

int32_t FramesOf(const SkAnimation* a)
{
    // Adding 0.5 before the cast rounds to the nearest frame: 0.52 s at 30 fps is 15.6, giving 16.
    // A null animation counts as 0 frames.
    return a ? int32_t(a->duration * Fps() + 0.5f) : 0;
}

void Listener(SkAnimationState& state, int track, int kind, const SkEvent* event, int)
{
    if (kind != SK_STATE_EVENT || !event) return;
    auto* kit = static_cast<SkeletonKitState*>(state.rendererObject);
    const SkEventData* d = event->data;
    // A string set on the event itself wins over the one in its data, and with neither the text is
    // empty. The event is only queued here; nothing runs inside the state's callback.
    std::string text = event->hasString ? event->stringValue : d && d->hasString ? d->stringValue : std::string();
    kit->pending.push_back({track, d ? d->name : std::string(), event->intValue, event->floatValue, std::move(text)});
}

} // namespace

CSkeletonInstance::CSkeletonInstance() = default;

CSkeletonInstance::~CSkeletonInstance()
{
    Clear();
}

void CSkeletonInstance::Clear()
{
    // Clearing leaves m_uses and m_discarded alone, so a record can be emptied while it is still
    // in use.
    delete m_kit;
    m_kit = nullptr;
    m_currentFrame = 0;
    m_drawCollision = false;
    m_changed = false;
    m_rootScaleX = m_rootScaleY = 1;
}

void CSkeletonInstance::Release(CSkeletonInstance* record)
{
    if (!record) return;
    if (record->m_uses > 0) --record->m_uses;
    // The last user deletes a record that Discard had to leave alive. Without a prior Discard, a
    // count of zero keeps it.
    if (record->m_uses == 0 && record->m_discarded) delete record;
}

void CSkeletonInstance::Discard(CSkeletonInstance* record)
{
    if (!record) return;
    if (record->m_uses > 0) record->m_discarded = true;
    else delete record;
}

void CSkeletonInstance::InitFromSprite(const CSkeletonSprite* sprite)
{
    Clear();
    if (sprite && sprite->Data()) Init(sprite->Data());
}

void CSkeletonInstance::Init(const SkSkeletonData* data)
{
    // The kit is created even for null data, so a non-null m_kit doesn't prove there is a
    // skeleton; HasSkeleton tests both. The data is held by raw pointer and must outlive the kit.
    delete m_kit;
    m_kit = new SkeletonKitState();
    SkeletonKitState& k = *m_kit;
    k.data = data;
    if (!data) return;
    k.skeleton = std::make_unique<SkSkeleton>(*data);
    if (SkBone* root = k.skeleton->RootBone()) {
        m_rootScaleX = root->scaleX;
        m_rootScaleY = root->scaleY;
    }
    k.stateData = std::make_unique<SkAnimationStateData>(*data);
    k.state = std::make_unique<SkAnimationState>(*k.stateData);
    // Listener finds its event queue through this pointer. The kit is on the heap, so the address
    // holds until the kit is deleted.
    k.state->rendererObject = &k;
    k.state->listener = Listener;
    if (!data->animations.empty()) {
        k.current = data->animations[0].get();
        m_currentFrame = 0;
        k.state->SetAnimation(0, k.current, true);
    }
    // The skin is chosen before the slots are reset, so that the setup attachments are looked up
    // in it.
    if (data->defaultSkin) k.skeleton->SetSkinByName(data->defaultSkin->name);
    k.skeleton->SetSlotsToSetupPose();
    k.bounds = std::make_unique<SkSkeletonBounds>();
    // A new record has never computed its world pose: its first pose must,
    // whatever it is asked for.
    m_changed = true;
}

bool CSkeletonInstance::HasSkeleton() const
{
    return m_kit && m_kit->skeleton;
}

// --- Animations ---

void CSkeletonInstance::SetAnimation(const char* name)
{
    SetAnimationOnTrack(name, 0);
}

void CSkeletonInstance::SetAnimationOnTrack(const char* name, int32_t track)
{
    if (!HasSkeleton() || !m_kit->state) return;
    const SkSkeletonData& d = *m_kit->data;
    const SkAnimation* a = nullptr;
    // An unknown name, or a null name on a track other than 0, leaves what is playing untouched.
    // Null on track 0 picks the first animation.
    if (name) a = d.FindAnimation(name);
    else if (track == 0 && !d.animations.empty()) a = d.animations[0].get();
    if (!a || !m_kit->state->SetAnimation(track, a, true)) return;
    // m_currentFrame and the kit's current animation follow track 0 only; other tracks leave them
    // as they are.
    if (track == 0) {
        m_currentFrame = 0;
        m_kit->current = a;
    }
}

void CSkeletonInstance::ClearTrack(int32_t track)
{
    if (!HasSkeleton() || !m_kit->state) return;
    if (track >= 0 && track < m_kit->state->TrackCount()) m_kit->state->ClearTrack(track);
}

void CSkeletonInstance::SetMix(const char* from, const char* to, float seconds)
{
    if (HasSkeleton() && m_kit->stateData && from && to) m_kit->stateData->SetMixByName(from, to, seconds);
}

const char* CSkeletonInstance::GetAnimationName(int32_t track) const
{
    if (!HasSkeleton() || !m_kit->state) return "";
    const SkTrackEntry* e = m_kit->state->GetCurrent(track);
    // The returned pointer belongs to the animation's own name, so it is good only as long as the
    // skeleton data.
    return e && e->animation ? e->animation->name.c_str() : "";
}

float CSkeletonInstance::GetAnimationDuration(const char* name) const
{
    // A missing skeleton or a null name takes the same path as an unknown animation: a warning and
    // 0.
    const SkAnimation* a = HasSkeleton() && name ? m_kit->data->FindAnimation(name) : nullptr;
    if (!a) {
        Console_Debug()->Output("WARNING: Could not find animation \"%s\"\n", name ? name : "");
        return 0;
    }
    return a->duration;
}

int32_t CSkeletonInstance::GetAnimationFrames(const char* name) const
{
    const SkAnimation* a = HasSkeleton() && name ? m_kit->data->FindAnimation(name) : nullptr;
    if (!a) {
        Console_Debug()->Output("WARNING: Could not find animation \"%s\"\n", name ? name : "");
        return 0;
    }
    return FramesOf(a);
}

int32_t CSkeletonInstance::GetFrameCount(int32_t track) const
{
    if (!HasSkeleton() || !m_kit->state) return 0;
    const SkTrackEntry* e = m_kit->state->GetCurrent(track);
    return e ? FramesOf(e->animation) : 0;
}

float CSkeletonInstance::GetFrame(int32_t track) const
{
    if (!HasSkeleton() || !m_kit->state) return 0;
    const SkTrackEntry* e = m_kit->state->GetCurrent(track);
    const float fps = Fps();
    if (!e || !e->animation || fps <= 0) return 0;
    // Wraps by the unrounded length, so the result is fractional and can differ from what
    // GetFrameCount suggests: at 30 fps, 1 s into a 0.52 s loop is 30 mod 15.6 = 14.4.
    return Wrap(e->time * fps, e->animation->duration * fps);
}

void CSkeletonInstance::SetFrame(int32_t track, float frame)
{
    if (!HasSkeleton() || !m_kit->state) return;
    SkTrackEntry* e = m_kit->state->GetCurrent(track);
    const float fps = Fps();
    if (!e || !e->animation || fps <= 0) return;
    // Out-of-range frames wrap into the loop before becoming seconds: with a 1 s animation at 30
    // fps, frame 45 becomes 15, or 0.5 s, and -3 becomes 27, or 0.9 s.
    e->time = Wrap(frame, e->animation->duration * fps) / fps;
    m_changed = true;
}

// --- Skins ---

void CSkeletonInstance::SetSkin(const char* name)
{
    if (!HasSkeleton()) return;
    // Null selects the default skin. If the data has none, the present skin stays, but the slots
    // are still reset.
    if (!name && m_kit->data->defaultSkin) name = m_kit->data->defaultSkin->name.c_str();
    if (name) m_kit->skeleton->SetSkinByName(name);
    m_kit->skeleton->SetSlotsToSetupPose();
}

const char* CSkeletonInstance::GetSkinName() const
{
    return HasSkeleton() && m_kit->skeleton->skin ? m_kit->skeleton->skin->name.c_str() : "";
}
