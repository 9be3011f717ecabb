// Physics rows. They read and write the instance's physics body; an instance
// without one reads nothing and refuses writes with a runtime error. Bodies
// come with the physics world, so until it is linked in every instance is
// one without a body.
#include "Debug/Error_Runtime.h"
#include "Object/Object_Table.h"
#include "Room/GameRoom.h"
#include "Variable/BuiltinVar_Instance.h"
#include "Variable/BuiltinVar_Values.h"

namespace {

bool RoomHasScene()
{
    return Run_Room && Run_Room->physicsScene;
}

// Getters of body values read nothing without a body, and getters of the
// collision being reported read nothing for an instance without one.
bool BodyValue(ZuObjectBase*)
{
    return false;
}

bool BodyLength(ZuObjectBase*)
{
    return false;
}

bool ContactValue(ZuObjectBase*)
{
    return false;
}

bool RefuseWithoutBody(ZuObjectBase* self)
{
    CInstance* inst = BuiltinVar_Instance(self);
    if (!inst) return false;
    if (!inst->m_physicsBody) {
        Error_Runtime("Can not set the physics property for object \"%s\", as physics have not been enabled for this "
                      "object.",
                      Object_GetName(inst->m_objectIndex));
    }
    return false;
}

bool RefuseLengthWithoutBody(ZuObjectBase* self)
{
    if (!BuiltinVar_Instance(self)) return false;
    if (!RoomHasScene()) {
        Error_Runtime("Can not set any physics properties as physics has not been in this room.");
        return false;
    }
    return RefuseWithoutBody(self);
}

} // namespace

#define PHYSICS_GETTER(name, check)                                                                                    \
    BUILTIN_VAR_GETTER(name)                                                                                           \
    {                                                                                                                  \
        (void)arrayIndex, (void)out;                                                                                   \
        return check(self);                                                                                            \
    }
#define PHYSICS_SETTER(name, refuse)                                                                                   \
    BUILTIN_VAR_SETTER(name)                                                                                           \
    {                                                                                                                  \
        (void)arrayIndex, (void)value;                                                                                 \
        return refuse(self);                                                                                           \
    }

PHYSICS_GETTER(GV_PhyRotation, BodyValue)
PHYSICS_SETTER(SV_PhyRotation, RefuseWithoutBody)
PHYSICS_GETTER(GV_PhyPositionX, BodyLength)
PHYSICS_SETTER(SV_PhyPositionX, RefuseLengthWithoutBody)
PHYSICS_GETTER(GV_PhyPositionY, BodyLength)
PHYSICS_SETTER(SV_PhyPositionY, RefuseLengthWithoutBody)
PHYSICS_GETTER(GV_PhyAngularVelocity, BodyValue)
PHYSICS_SETTER(SV_PhyAngularVelocity, RefuseWithoutBody)
PHYSICS_GETTER(GV_PhyLinearVelocityX, BodyLength)
PHYSICS_SETTER(SV_PhyLinearVelocityX, RefuseLengthWithoutBody)
PHYSICS_GETTER(GV_PhyLinearVelocityY, BodyLength)
PHYSICS_SETTER(SV_PhyLinearVelocityY, RefuseLengthWithoutBody)
PHYSICS_GETTER(GV_PhySpeedX, BodyLength)
PHYSICS_SETTER(SV_PhySpeedX, RefuseLengthWithoutBody)
PHYSICS_GETTER(GV_PhySpeedY, BodyLength)
PHYSICS_SETTER(SV_PhySpeedY, RefuseLengthWithoutBody)
PHYSICS_GETTER(GV_PhyAngularDamping, BodyValue)
PHYSICS_SETTER(SV_PhyAngularDamping, RefuseWithoutBody)
PHYSICS_GETTER(GV_PhyLinearDamping, BodyValue)
PHYSICS_SETTER(SV_PhyLinearDamping, RefuseWithoutBody)
PHYSICS_GETTER(GV_PhyBullet, BodyValue)
PHYSICS_SETTER(SV_PhyBullet, RefuseWithoutBody)
PHYSICS_GETTER(GV_PhyFixedRotation, BodyValue)
PHYSICS_SETTER(SV_PhyFixedRotation, RefuseWithoutBody)
PHYSICS_GETTER(GV_PhyActive, BodyValue)
PHYSICS_SETTER(SV_PhyActive, RefuseWithoutBody)
PHYSICS_GETTER(GV_PhyMass, BodyValue)
PHYSICS_GETTER(GV_PhyInertia, BodyValue)
PHYSICS_GETTER(GV_PhyComX, BodyLength)
PHYSICS_GETTER(GV_PhyComY, BodyLength)
PHYSICS_GETTER(GV_PhySpeed, BodyLength)
PHYSICS_GETTER(GV_PhyDynamic, BodyValue)
PHYSICS_GETTER(GV_PhyKinematic, BodyValue)
PHYSICS_GETTER(GV_PhySleeping, BodyValue)
PHYSICS_GETTER(GV_PhyPositionXPrevious, BodyLength)
PHYSICS_GETTER(GV_PhyPositionYPrevious, BodyLength)
PHYSICS_GETTER(GV_PhyCollisionX, ContactValue)
PHYSICS_GETTER(GV_PhyCollisionY, ContactValue)
PHYSICS_GETTER(GV_PhyColNormalX, ContactValue)
PHYSICS_GETTER(GV_PhyColNormalY, ContactValue)

// The contact points of the collision being reported that the instance owns
// a body of; needs only the scene.
BUILTIN_VAR_GETTER(GV_PhyCollisionPoints)
{
    (void)arrayIndex;
    if (!RoomHasScene()) return false;
    (void)self;
    return BuiltinVar_OutReal(out, 0);
}
