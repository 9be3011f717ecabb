// Skeleton sprites loaded into the sprite table and drawn into the recording
// device. Pose and animation events reach a recorder in place of the
// instance's events.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Animation/SkeletonHooks.h"
#include "Animation/SkeletonInstance.h"
#include "Animation/SkeletonKitState.h"
#include "Animation/SkeletonSprite.h"
#include "Sprite/SpriteDrawFixture.h"
#include "Sprite/Sprite_Draw.h"
#include "Sprite/Sprite_Table.h"
#include "Animation/SkeletonTexts.h"

// Runs skeleton sprites through the engine with three hooks of its own: one finds an instance's
// record, one delivers skeleton events and one gives the frame rate. The hooks capture nothing, so
// they reach the running test through s_test, which must be set while they are installed. A test
// loads a sprite, may set animations on the record, then draws with DrawSelf; events raised on the
// way arrive in OnEvent.
class CSkeletonTest : public CSpriteDrawTest {
protected:
    void SetUp() override
    {
        CSpriteDrawTest::SetUp();
        Function_Skeleton_Register();
        m_savedHooks = Skeleton_Hooks();
        s_test = this;
        Skeleton_SetHooks({[](CInstance* i) { return i ? i->GetSkeleton() : nullptr; },
                           [](CInstance* i, int32_t subtype) { s_test->OnEvent(i, subtype); },
                           [] { return s_test->m_fps; }});
    }
    void TearDown() override
    {
        // The record goes first, while the test's hooks and the base fixture's state are still in
        // place.
        if (m_self) m_self->FreeSkeleton();
        Skeleton_SetHooks(m_savedHooks);
        s_test = nullptr;
        CSpriteDrawTest::TearDown();
    }

    void OnEvent(CInstance* i, int32_t subtype)
    {
        // Logged before the callback, so the subtype is kept even if onEvent changes the instance.
        events.push_back(subtype);
        if (onEvent) onEvent(i, subtype);
    }

    // Sprite 0 is the skeleton; the instance shows it.
    void LoadSkeleton(const SkeletonParts& p = {})
    {
        Load({SkeletonSpriteDesc(SkeletonJson(p), SkeletonAtlas())});
        Self()->m_spriteIndex = 0;
    }
    CSkeletonInstance* Record() { return Self()->GetSkeleton(); }
    SkTrackEntry* Track0() { return Record()->Kit()->state->GetCurrent(0); }
    SkBone* Bone(const char* name) { return Record()->Kit()->skeleton->FindBone(name); }
    // Draws the instance as its own draw does.
    void DrawSelf()
    {
        CInstance* self = Self();
        // Events run only while a drawing instance is set, so it covers just this draw.
        Sprite_SetDrawingInstance(self);
        Sprite_Get(self->m_spriteIndex)
            ->DrawExt(int32_t(self->m_imageIndex), self->m_x, self->m_y, self->m_imageXScale, self->m_imageYScale,
                      self->m_imageAngle, self->m_imageBlend, self->m_imageAlpha);
        Sprite_SetDrawingInstance(nullptr);
    }

    static inline CSkeletonTest* s_test = nullptr;
    SkeletonHooks m_savedHooks{};
    double m_fps = 30;
    std::vector<int32_t> events;
    std::function<void(CInstance*, int32_t)> onEvent;
};
