// Posing a skeleton record from a frame number, and the events a pose runs
// in the instance: the pose event, and one event per animation key crossed,
// each with its data in a ds_map named by event_data.
#include <cmath>

#include "Animation/EventData.h"
#include "Animation/Kit/SkSkeleton.h"
#include "Animation/SkeletonHooks.h"
#include "Animation/SkeletonInstance.h"
#include "Animation/SkeletonKitState.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "Sprite/Sprite_Draw.h"

void CSkeletonInstance::Pose(int32_t n, float x, float y, float sx, float sy, float angle, CInstance* instance)
{
    if (!HasSkeleton()) return;
    // The room's y grows downwards, for a pose that is only hit-tested as
    // much as for one that is drawn.
    SkBone_SetYDown(1);
    SkeletonKitState& k = *m_kit;
    SkSkeleton& s = *k.skeleton;
    SkBone* root = s.RootBone();
    if (!root) return;
    const float ax = std::fabs(sx * m_rootScaleX), ay = std::fabs(sy * m_rootScaleY);
    const bool change = m_changed || n != m_currentFrame || s.x != x || s.y != y || root->scaleX != ax ||
                        root->scaleY != ay || root->rotation != angle;
    if (change) {
        const int32_t frames = GetFrameCount(0);
        if (frames > 0 && k.state) {
            const int32_t a = n % frames, b = m_currentFrame % frames;
            // Wrapping from the last frame to the first is one step forward.
            int32_t d = a - b;
            if (int64_t(b) - a >= int64_t(frames) - 1) d += frames;
            const float duration = k.current ? k.current->duration : 0.0f;
            k.state->Update(float(d) / float(frames) * duration);
            k.state->Apply(s);
        }
        m_currentFrame = n;
        s.x = x;
        s.y = y;
        s.flipX = sx * m_rootScaleX < 0;
        s.flipY = sy * m_rootScaleY < 0;
        root->scaleX = ax;
        root->scaleY = ay;
        root->rotation = angle;
        m_changed = false;
    }
    if (!k.pending.empty()) {
        // Events run only now that the apply is over: their scripts may set
        // animations on this very record.
        std::vector<SkeletonPendingEvent> events;
        events.swap(k.pending);
        for (const SkeletonPendingEvent& e : events)
            OnAnimationEvent(e.track, e.name.c_str(), e.intValue, e.floatValue, e.text.c_str());
        if (!m_kit) return;
    }
    if (!change && !instance) return;
    if (instance) Skeleton_Hooks().performOther(instance, kSkeletonPoseEvent);
    if (!HasSkeleton()) return;
    m_kit->skeleton->UpdateWorldTransform();
    m_kit->bounds->Update(*m_kit->skeleton, true);
}

void CSkeletonInstance::OnAnimationEvent(int32_t track, const char* name, int32_t intValue, float floatValue,
                                         const char* text)
{
    CInstance* inst = Sprite_GetDrawingInstance();
    if (!inst) return;
    const int32_t map = DsMap_CreateFromPairs({{"name", 0, name ? name : ""},
                                               {"track", double(track), nullptr},
                                               {"integer", double(intValue), nullptr},
                                               {"float", double(floatValue), nullptr},
                                               {"string", 0, text ? text : ""}});
    CDS_KeyMap* made = nullptr;
    {
        DsScopedLock lock;
        made = Ds_MapTable().Get(map);
    }
    EventData_SetMapId(map);
    Skeleton_Hooks().performOther(inst, kSkeletonAnimationEvent);
    {
        // The script may have destroyed the map and a new one taken its id.
        DsScopedLock lock;
        if (made && Ds_MapTable().Get(map) == made) DsMap_Destroy(map);
    }
    EventData_SetMapId(-1);
}
