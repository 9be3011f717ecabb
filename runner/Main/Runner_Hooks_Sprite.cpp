// A sprite whose frames, origin or box change tells the instances that use
// it to work their boxes out again.
#include "Main/Runner.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Sprite/Sprite_Add.h"

namespace {

void MarkInstancesDirty(int32_t sprite)
{
    InstanceIdMap& map = Instance_IdMap();
    for (int b = 0; b <= map.Mask(); ++b)
        for (auto* node = map.BucketHead(b); node; node = node->next) {
            CInstance* inst = node->value;
            if (inst && (inst->m_spriteIndex == sprite || inst->m_maskIndex == sprite)) inst->MarkBoundsDirty();
        }
}

} // namespace

void Runner_InstallSpriteHooks()
{
    Sprite_SetInstancesDirtyHook(MarkInstancesDirty);
}
