// Physics rows. They read and write the instance's physics body; an instance
// without one reads nothing and refuses writes with a runtime error. Lengths
// convert with the room scene's pixels-to-metres factor.
#include <cmath>

#include "Archive/GameHeader.h"
#include "Debug/Error_Runtime.h"
#include "Object/Object_Table.h"
#include "Physics/PhysicsBody.h"
#include "Physics/PhysicsScene.h"
#include "Room/GameRoom.h"
#include "Run/Run_Frame.h"
#include "Variable/BuiltinVar_Instance.h"
#include "Variable/BuiltinVar_Values.h"

namespace {

// Kept in single precision so that Degrees works in float throughout.
constexpr float kPi = 3.1415927f;

// Looked up again on every call instead of being cached, so a change of room takes effect at the
// next read or write. Null means either that there is no current room or that the room has no
// physics scene.
CPhysicsScene* Scene()
{
    return Room_Current() ? Room_Current()->physicsScene : nullptr;
}

// Treats a physics body whose inner m_body is null like a missing one, so a caller that gets a
// non-null result needs no further check. A self that is not an instance gives null as well.
CPhysicsBody* BodyOf(ZuObjectBase* self)
{
    CInstance* inst = BuiltinVar_Instance(self);
    CPhysicsBody* b = inst ? inst->m_physicsBody : nullptr;
    return b && b->m_body ? b : nullptr;
}

// Used by the getters whose body value is an angle or a rate of turn; half a turn, 3.1415927,
// reads as about 180.
float Degrees(float radians)
{
    return float(radians * 180.0f / kPi);
}

// Factor between velocities per second, as the body holds them, and the per-step values of the
// PhySpeed rows. A newer-format game takes the rate of the game's frame timer, an older one the
// speed of the current room. Without a room the older format gives 0, but the length rows never
// divide by that, since Scene() is null then too and they stop first.
double StepsPerSecond()
{
    if (Archive_NewerFormat()) return Frame_GameTimer().GetFps();
    return Room_Current() ? Room_Current()->speed : 0;
}

// The body for a setter, or null after its message.
CPhysicsBody* SetterBody(ZuObjectBase* self)
{
    CInstance* inst = BuiltinVar_Instance(self);
    // With no instance there is no object to name in the message, so this case refuses the write
    // silently.
    if (!inst) return nullptr;
    // Going through BodyOf means that a body object with a null m_body is reported in the same way
    // as no body at all.
    CPhysicsBody* b = BodyOf(self);
    if (!b) {
        Error_Runtime("Can not set the physics property for object \"%s\", as physics have not been enabled for this "
                      "object.",
                      Object_GetName(inst->m_objectIndex));
    }
    return b;
}

// Setters that convert lengths check the scene first.
CPhysicsBody* LengthSetterBody(ZuObjectBase* self, CPhysicsScene** scene)
{
    // Tested before the scene so that a self which is not an instance produces no message; *scene
    // then keeps the value the caller gave it.
    if (!BuiltinVar_Instance(self)) return nullptr;
    *scene = Scene();
    // A missing scene is reported ahead of a missing body, so one failed write shows one of the
    // two messages and not both.
    if (!*scene) {
        Error_Runtime("Can not set any physics properties as physics has not been in this room.");
        return nullptr;
    }
    // The scene is known to be set by now, so a non-null result promises LENGTH_SETTER both
    // pointers.
    return SetterBody(self);
}

} // namespace

// Defines a getter for a value that needs no length conversion. The expression is evaluated after
// the null check and may use b freely. Without a body the getter returns false, shows no message
// and leaves out untouched.
#define BODY_GETTER(name, expr)                                                                                        \
    BUILTIN_VAR_GETTER(name)                                                                                           \
    {                                                                                                                  \
        (void)arrayIndex;                                                                                              \
        CPhysicsBody* b = BodyOf(self);                                                                                \
        if (!b) return false;                                                                                          \
        return BuiltinVar_OutReal(out, (expr));                                                                        \
    }
// Like BODY_GETTER, but it also needs the scene and offers its ratio to the expression as f.
// Dividing by f turns a body length into pixels: with a ratio of 0.1, a body at 3.2 reads as 32.
// The cast to void lets an expression leave f out without an unused-variable warning.
#define LENGTH_GETTER(name, expr)                                                                                      \
    BUILTIN_VAR_GETTER(name)                                                                                           \
    {                                                                                                                  \
        (void)arrayIndex;                                                                                              \
        CPhysicsBody* b = BodyOf(self);                                                                                \
        CPhysicsScene* s = Scene();                                                                                    \
        if (!b || !s) return false;                                                                                    \
        const float f = s->m_ratio;                                                                                    \
        (void)f;                                                                                                       \
        return BuiltinVar_OutReal(out, (expr));                                                                        \
    }
// Defines a setter whose statement works on b and number. The value is converted only once a body
// is found, so a refused write converts nothing. A comma in the statement must stand inside
// parentheses, or the preprocessor takes it for the end of the macro argument.
#define BODY_SETTER(name, stmt)                                                                                        \
    BUILTIN_VAR_SETTER(name)                                                                                           \
    {                                                                                                                  \
        (void)arrayIndex;                                                                                              \
        CPhysicsBody* b = SetterBody(self);                                                                            \
        if (!b) return false;                                                                                          \
        const double number = BuiltinVar_Number(value);                                                                \
        stmt;                                                                                                          \
        return true;                                                                                                   \
    }
// The reverse of LENGTH_GETTER: the statement multiplies by f, so with a ratio of 0.1 writing 32
// hands 3.2 to the body. LengthSetterBody fills in s, which may be read only after the check on b.
// The product is worked out in double and narrowed in the statement.
#define LENGTH_SETTER(name, stmt)                                                                                      \
    BUILTIN_VAR_SETTER(name)                                                                                           \
    {                                                                                                                  \
        (void)arrayIndex;                                                                                              \
        CPhysicsScene* s = nullptr;                                                                                    \
        CPhysicsBody* b = LengthSetterBody(self, &s);                                                                  \
        if (!b) return false;                                                                                          \
        const float f = s->m_ratio;                                                                                    \
        const double number = BuiltinVar_Number(value);                                                                \
        stmt;                                                                                                          \
        return true;                                                                                                   \
    }

// Position and velocity setters change one axis and pass the other back as the body reports it;
// that one is already in body units and must not be multiplied by f. The PhySpeed rows convert
// seconds to steps as well: with a ratio of 0.1 and 60 steps per second, a velocity of 12 reads as
// 12 / 0.1 / 60 = 2, and writing 2 gives 0.1 * 2 * 60 = 12 again. On/off rows take numbers above
// 0.5 as on, so 0.5 is off and 0.6 is on. Rows with a GV_ line alone have no setter here.
BODY_GETTER(GV_PhyRotation, Degrees(b->Angle()))
BODY_SETTER(SV_PhyRotation, b->SetRotation(float(number)))
LENGTH_GETTER(GV_PhyPositionX, b->X() / f)
LENGTH_SETTER(SV_PhyPositionX, b->SetPosition(float(f * number), b->Y()))
LENGTH_GETTER(GV_PhyPositionY, b->Y() / f)
LENGTH_SETTER(SV_PhyPositionY, b->SetPosition(b->X(), float(f * number)))
BODY_GETTER(GV_PhyAngularVelocity, Degrees(b->AngularVelocity()))
BODY_SETTER(SV_PhyAngularVelocity, b->SetAngularVelocity(float(number)))
LENGTH_GETTER(GV_PhyLinearVelocityX, b->LinearVelocityX() / f)
LENGTH_SETTER(SV_PhyLinearVelocityX, b->SetLinearVelocity(float(f * number), b->LinearVelocityY()))
LENGTH_GETTER(GV_PhyLinearVelocityY, b->LinearVelocityY() / f)
LENGTH_SETTER(SV_PhyLinearVelocityY, b->SetLinearVelocity(b->LinearVelocityX(), float(f * number)))
LENGTH_GETTER(GV_PhySpeedX, b->LinearVelocityX() / f / StepsPerSecond())
LENGTH_SETTER(SV_PhySpeedX, b->SetLinearVelocity(float(f * number * StepsPerSecond()), b->LinearVelocityY()))
LENGTH_GETTER(GV_PhySpeedY, b->LinearVelocityY() / f / StepsPerSecond())
LENGTH_SETTER(SV_PhySpeedY, b->SetLinearVelocity(b->LinearVelocityX(), float(f * number * StepsPerSecond())))
BODY_GETTER(GV_PhyAngularDamping, b->AngularDamping())
BODY_SETTER(SV_PhyAngularDamping, b->SetAngularDamping(float(number)))
BODY_GETTER(GV_PhyLinearDamping, b->LinearDamping())
BODY_SETTER(SV_PhyLinearDamping, b->SetLinearDamping(float(number)))
BODY_GETTER(GV_PhyBullet, b->Bullet() ? 1 : 0)
BODY_SETTER(SV_PhyBullet, b->SetBullet(number > 0.5))
BODY_GETTER(GV_PhyFixedRotation, b->FixedRotation() ? 1 : 0)
BODY_SETTER(SV_PhyFixedRotation, b->SetFixedRotation(number > 0.5))
BODY_GETTER(GV_PhyActive, b->Active() ? 1 : 0)
BODY_SETTER(SV_PhyActive, b->SetActive(number > 0.5))
BODY_GETTER(GV_PhyMass, b->Mass())
BODY_GETTER(GV_PhyInertia, b->Inertia())
LENGTH_GETTER(GV_PhyComX, b->CentreX() / f)
LENGTH_GETTER(GV_PhyComY, b->CentreY() / f)
LENGTH_GETTER(GV_PhySpeed, std::sqrt(float(b->LinearVelocityX() / f / StepsPerSecond()) *
                                         float(b->LinearVelocityX() / f / StepsPerSecond()) +
                                     float(b->LinearVelocityY() / f / StepsPerSecond()) *
                                         float(b->LinearVelocityY() / f / StepsPerSecond())))
BODY_GETTER(GV_PhyDynamic, b->Dynamic() ? 1 : 0)
BODY_GETTER(GV_PhyKinematic, b->Kinematic() ? 1 : 0)
BODY_GETTER(GV_PhySleeping, b->Awake() ? 0 : 1)
LENGTH_GETTER(GV_PhyPositionXPrevious, b->m_xPrevious / f)
LENGTH_GETTER(GV_PhyPositionYPrevious, b->m_yPrevious / f)

// The collision being reported: points counted across its manifolds.
BUILTIN_VAR_GETTER(GV_PhyCollisionPoints)
{
    (void)arrayIndex;
    // Needs the scene but not the instance's own body, which is why this getter does not go
    // through BODY_GETTER. Without a scene the read fails instead of giving 0.
    CPhysicsScene* s = Scene();
    if (!s) return false;
    return BuiltinVar_OutReal(out, s->GetContactPointCount(BuiltinVar_Instance(self)));
}

namespace {

// Common body of the four collision getters below: normal chooses between the contact normal and
// the contact point, wantY chooses the coordinate. The index goes to the scene unchanged, and when
// the scene finds nothing the read fails with out untouched. Unlike the position rows, this hands
// the coordinates out as the scene gives them, with no ratio applied here.
bool ContactValue(ZuObjectBase* self, int32_t index, RValue* out, bool normal, bool wantY)
{
    CPhysicsScene* s = Scene();
    if (!s) return false;
    float x = 0, y = 0;
    const bool found = normal ? s->GetContactNormal(BuiltinVar_Instance(self), index, &x, &y)
                              : s->GetContactPoint(BuiltinVar_Instance(self), index, &x, &y);
    if (!found) return false;
    return BuiltinVar_OutReal(out, wantY ? y : x);
}

} // namespace

// The array index selects the contact, so a script can step through the points up to the count
// from GV_PhyCollisionPoints.
BUILTIN_VAR_GETTER(GV_PhyCollisionX)
{
    return ContactValue(self, arrayIndex, out, false, false);
}
BUILTIN_VAR_GETTER(GV_PhyCollisionY)
{
    return ContactValue(self, arrayIndex, out, false, true);
}
// The first flag is true from here on, which switches from contact points to contact normals.
BUILTIN_VAR_GETTER(GV_PhyColNormalX)
{
    return ContactValue(self, arrayIndex, out, true, false);
}
BUILTIN_VAR_GETTER(GV_PhyColNormalY)
{
    return ContactValue(self, arrayIndex, out, true, true);
}
