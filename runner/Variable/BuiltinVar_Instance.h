// The getters and setters of the built-in instance variables that do more
// than store one field; Variable_InstanceRows.cpp puts them in table order.
#pragma once
#include <cstdint>

#include "Code/RValue.h"
#include "Code/Variable_BuiltIn.h"

// Serves both for the declarations below and for the definitions, so the signature is written once
// and has to suit the function pointers in the variable table. It also names the parameters:
// bodies use self, arrayIndex and out without declaring them, and renaming one here breaks them. A
// getter returns true once out is filled and false when it has nothing to read, such as a missing
// instance.
#define BUILTIN_VAR_GETTER(name) bool name(ZuObjectBase* self, int32_t arrayIndex, RValue* out)
// Differs from the getter in its last parameter, which carries the assigned value in. False means
// the assignment had no target.
#define BUILTIN_VAR_SETTER(name) bool name(ZuObjectBase* self, int32_t arrayIndex, RValue* value)

// Position and motion.
BUILTIN_VAR_SETTER(SV_X);
BUILTIN_VAR_SETTER(SV_Y);
BUILTIN_VAR_SETTER(SV_HSpeed);
BUILTIN_VAR_SETTER(SV_VSpeed);
BUILTIN_VAR_SETTER(SV_Direction);
BUILTIN_VAR_SETTER(SV_Speed);

// Identity, alarms, flags, depth and layer.
BUILTIN_VAR_GETTER(GV_Alarm);
BUILTIN_VAR_SETTER(SV_Alarm);
BUILTIN_VAR_SETTER(SV_Depth);
BUILTIN_VAR_GETTER(GV_Layer);
BUILTIN_VAR_SETTER(SV_Layer);

// Sprite, image and mask.
BUILTIN_VAR_GETTER(GV_BBoxLeft);
BUILTIN_VAR_GETTER(GV_BBoxRight);
BUILTIN_VAR_GETTER(GV_BBoxTop);
BUILTIN_VAR_GETTER(GV_BBoxBottom);
BUILTIN_VAR_SETTER(SV_SpriteIndex);
// This pair has no field of its own: it folds the image index and the image speed into one number.
BUILTIN_VAR_GETTER(GV_ImageSingle);
BUILTIN_VAR_SETTER(SV_ImageSingle);
BUILTIN_VAR_GETTER(GV_ImageNumber);
// The four sprite measures are worked out from the sprite and the instance's scale at each read,
// so there is no stored value to set.
BUILTIN_VAR_GETTER(GV_SpriteWidth);
BUILTIN_VAR_GETTER(GV_SpriteHeight);
BUILTIN_VAR_GETTER(GV_SpriteXOffset);
BUILTIN_VAR_GETTER(GV_SpriteYOffset);
BUILTIN_VAR_SETTER(SV_ImageXScale);
BUILTIN_VAR_SETTER(SV_ImageYScale);
BUILTIN_VAR_SETTER(SV_ImageAngle);
// The tint is an unsigned field, which the int32_t template for plain fields does not accept, so
// both directions are written out.
BUILTIN_VAR_GETTER(GV_ImageBlend);
BUILTIN_VAR_SETTER(SV_ImageBlend);
BUILTIN_VAR_SETTER(SV_MaskIndex);

// Path.
BUILTIN_VAR_SETTER(SV_PathPosition);
BUILTIN_VAR_SETTER(SV_PathPositionPrevious);
BUILTIN_VAR_SETTER(SV_PathSpeed);

// Values of the running event and the device, the same on every instance.
BUILTIN_VAR_GETTER(GV_AsyncLoad);
BUILTIN_VAR_GETTER(GV_EventData);
BUILTIN_VAR_GETTER(GV_IapData);
BUILTIN_VAR_GETTER(GV_DisplayAA);
BUILTIN_VAR_GETTER(GV_DeltaTime);
BUILTIN_VAR_GETTER(GV_WebGLEnabled);

// Physics (rows 54 to 81).
BUILTIN_VAR_GETTER(GV_PhyRotation);
BUILTIN_VAR_SETTER(SV_PhyRotation);
BUILTIN_VAR_GETTER(GV_PhyPositionX);
BUILTIN_VAR_SETTER(SV_PhyPositionX);
BUILTIN_VAR_GETTER(GV_PhyPositionY);
BUILTIN_VAR_SETTER(SV_PhyPositionY);
BUILTIN_VAR_GETTER(GV_PhyAngularVelocity);
BUILTIN_VAR_SETTER(SV_PhyAngularVelocity);
BUILTIN_VAR_GETTER(GV_PhyLinearVelocityX);
BUILTIN_VAR_SETTER(SV_PhyLinearVelocityX);
BUILTIN_VAR_GETTER(GV_PhyLinearVelocityY);
BUILTIN_VAR_SETTER(SV_PhyLinearVelocityY);
BUILTIN_VAR_GETTER(GV_PhySpeedX);
BUILTIN_VAR_SETTER(SV_PhySpeedX);
BUILTIN_VAR_GETTER(GV_PhySpeedY);
BUILTIN_VAR_SETTER(SV_PhySpeedY);
BUILTIN_VAR_GETTER(GV_PhyAngularDamping);
BUILTIN_VAR_SETTER(SV_PhyAngularDamping);
BUILTIN_VAR_GETTER(GV_PhyLinearDamping);
BUILTIN_VAR_SETTER(SV_PhyLinearDamping);
BUILTIN_VAR_GETTER(GV_PhyBullet);
BUILTIN_VAR_SETTER(SV_PhyBullet);
BUILTIN_VAR_GETTER(GV_PhyFixedRotation);
BUILTIN_VAR_SETTER(SV_PhyFixedRotation);
BUILTIN_VAR_GETTER(GV_PhyActive);
BUILTIN_VAR_SETTER(SV_PhyActive);
// From here on the physics rows have getters alone. Together with the 13 pairs above, these 15
// make the 28 rows from 54 to 81.
BUILTIN_VAR_GETTER(GV_PhyMass);
BUILTIN_VAR_GETTER(GV_PhyInertia);
BUILTIN_VAR_GETTER(GV_PhyComX);
BUILTIN_VAR_GETTER(GV_PhyComY);
BUILTIN_VAR_GETTER(GV_PhySpeed);
BUILTIN_VAR_GETTER(GV_PhyDynamic);
BUILTIN_VAR_GETTER(GV_PhyKinematic);
BUILTIN_VAR_GETTER(GV_PhySleeping);
BUILTIN_VAR_GETTER(GV_PhyPositionXPrevious);
BUILTIN_VAR_GETTER(GV_PhyPositionYPrevious);
BUILTIN_VAR_GETTER(GV_PhyCollisionPoints);
BUILTIN_VAR_GETTER(GV_PhyCollisionX);
BUILTIN_VAR_GETTER(GV_PhyCollisionY);
BUILTIN_VAR_GETTER(GV_PhyColNormalX);
BUILTIN_VAR_GETTER(GV_PhyColNormalY);
