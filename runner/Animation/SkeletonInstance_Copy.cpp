// Copying a skeleton record: what instance copies and drawing another
// instance's skeleton start from.
#include "Animation/SkeletonInstance.h"
#include "Animation/SkeletonKitState.h"

// Rebuilds this record from the other's data instead of sharing its state: Clear and Init first,
// then tracks, skin, created attachments, slots and mixes, and last a pose at the other's frame.
// Copying from itself does nothing, and a source without a skeleton leaves this record cleared.
// Created attachments must exist before the slots are filled, since SetAttachment finds them by
// name.
void CSkeletonInstance::CopyFrom(const CSkeletonInstance& other)
{
    if (&other == this) return;
    Clear();
    if (!other.HasSkeleton()) return;
    const SkeletonKitState& o = *other.m_kit;
    Init(o.data);
    if (!HasSkeleton()) return;
    SkeletonKitState& k = *m_kit;
    if (o.state && k.state)
        for (int t = 0; t < o.state->TrackCount(); ++t) {
            const SkTrackEntry* e = o.state->GetCurrent(t);
            // Tracks restart from their beginning and loop; the final Pose then moves them on, so
            // a source at frame 12 of 30 advances 12/30 of track 0's duration.
            if (!e || !e->animation || !k.state->SetAnimation(t, e->animation, true)) continue;
            if (t == 0) {
                k.current = e->animation;
                m_currentFrame = 0;
            }
        }
    const SkSkeleton& os = *o.skeleton;
    const char* skin = "";
    if (os.skin) skin = !os.skin->name.empty() ? os.skin->name.c_str()
                        : o.data->defaultSkin ? o.data->defaultSkin->name.c_str() : "";
    k.skeleton->SetSkinByName(skin);
    k.skeleton->SetSlotsToSetupPose();
    for (size_t i = 0; i < o.created.size() && i < o.createdAtlases.size(); ++i) {
        const SkAttachment& a = *o.created[i];
        if (a.kind != SK_ATTACHMENT_REGION || !a.region || !a.region->page) continue;
        const SkAtlasRegion& r = *a.region;
        CreateRegionAttachment(a.name.c_str(), r.page->name.c_str(), r.page->rendererObject, r.width, r.height, r.u,
                               r.v, r.u2, r.v2, a.x, a.y, a.scaleX, a.scaleY, a.rotation);
    }
    for (size_t i = 0; i < o.data->slots.size() && i < os.slots.size(); ++i)
        if (os.slots[i]->attachment)
            SetAttachment(o.data->slots[i].name.c_str(), os.slots[i]->attachment->name.c_str(), false);
    if (o.stateData && k.stateData) k.stateData->mixes = o.stateData->mixes;
    m_drawCollision = other.m_drawCollision;
    const SkBone* root = os.RootBone();
    // A source x of 50 starts here as -50, so Pose sees a difference and applies the animation
    // even at frame 0.
    k.skeleton->x = -os.x;
    Pose(other.m_currentFrame, os.x, os.y, root ? root->scaleX : 1, root ? root->scaleY : 1,
         root ? root->rotation : 0, nullptr);
    m_changed = false;
}
