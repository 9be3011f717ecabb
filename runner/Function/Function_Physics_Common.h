// What the physics builtins share: the current room's scene, the calling
// instance's body, argument readers and the missing-scene message.
#pragma once
#include <cstdint>

#include "Code/ArgReaders.h"
#include "Code/RValue.h"

class CInstance;
class CPhysicsScene;
class CPhysicsBody;

inline constexpr const char* kNoPhysicsWorld = "The current room does not have a physics world representation";

// The current room's scene, or null.
CPhysicsScene* PhysicsFn_Scene();
// The instance's body, or null.
CPhysicsBody* PhysicsFn_Body(CInstance* inst);
// Reports "<prefix> The current room ..." for a particle builtin.
void PhysicsFn_ReportNoScene(const char* prefix);
// Runs fn on every live target instance, in iteration order.
template <class F> void PhysicsFn_ForTargets(int32_t target, CInstance* self, CInstance* other, F fn);

inline float PhysicsFn_F(RValue* args, int i)
{
    return Arg_GetFloat(args, i);
}
inline int32_t PhysicsFn_I(RValue* args, int i)
{
    return Arg_GetInt32(args, i);
}

#include "Object/Instance.h"
#include "Object/InstanceIterator.h"

template <class F> void PhysicsFn_ForTargets(int32_t target, CInstance* self, CInstance* other, F fn)
{
    for (CInstanceIterator it(target, self, other, false); CInstance* inst = it.Current(); it.Next()) {
        if (inst->m_destroyed || inst->m_deactivated) continue;
        if (!fn(inst)) return;
    }
}
