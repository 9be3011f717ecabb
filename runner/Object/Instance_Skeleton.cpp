// The skeleton record of an instance whose sprite is a skeleton sprite.
#include "Animation/SkeletonInstance.h"
#include "Object/Instance.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

CSkeletonInstance* CInstance::GetSkeleton()
{
    if (m_skeleton) return m_skeleton;
    const CSprite* s = Sprite_Get(m_spriteIndex);
    if (!s || s->m_kind != SpriteKind_Skeleton) return nullptr;
    m_skeleton = new CSkeletonInstance();
    m_skeleton->InitFromSprite(s->m_skeleton);
    return m_skeleton;
}

void CInstance::FreeSkeleton()
{
    CSkeletonInstance* r = m_skeleton;
    m_skeleton = nullptr;
    CSkeletonInstance::Discard(r);
}
