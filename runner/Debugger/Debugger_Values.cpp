// Values, variable slots and instance records as the debugger reads them.
#include <cmath>

#include "Code/RValue.h"
#include "Code/ZuObjectBase.h"
#include "Debugger/Debugger_Write.h"
#include "Archive/GameHeader.h"
#include "Object/Instance.h"
#include "Physics/PhysicsBody.h"
#include "Physics/PhysicsScene.h"
#include "Room/GameRoom.h"
#include "Run/Run_Frame.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

namespace {

// Turns radians into degrees: a body angle of 1.5707964 goes out as 90.
constexpr float kDegreesPerRadian = 180.0f / 3.1415927f;

// The physics block: the body's figures as the phy_ variables read them
// (lengths in pixels by the room scene's factor, angles in degrees, speeds
// per step); an instance without a body sends the 18 words as zeros.
void WritePhysics(CDebugWriter& w, const CInstance* in)
{
    const CPhysicsBody* b = in->m_physicsBody;
    // Both the wrapper and the body inside it must exist. The 18 zero words match the 18 writes
    // below one for one, so the timeline fields that follow stay at the same offset either way; a
    // field added below needs the loop count raised too.
    if (!b || !b->m_body) {
        for (int i = 0; i < 18; ++i) w.U32(0);
        return;
    }
    // The ratio is metres per pixel, so dividing by it gives pixels: with 0.1, a position of 5
    // metres reads 50.
    const CPhysicsScene* scene = Room_Current() ? Room_Current()->physicsScene : nullptr;
    const float ratio = scene ? scene->m_ratio : 0.0f;
    // Lengths need the scene; without one (or a zero factor) they read 0.
    auto length = [ratio](float metres) { return ratio != 0.0f ? metres / ratio : 0.0f; };
    // The step rate comes from the game timer in the newer format and from the room's speed
    // otherwise, 0 without a room; perStep then sends 0 instead of dividing. At ratio 0.1 and 60
    // steps, 3 metres a second is 30 pixels a second, or 0.5 a step.
    const double steps = Archive_NewerFormat() ? Frame_GameTimer().GetFps() : (Room_Current() ? Room_Current()->speed : 0);
    auto perStep = [&](float metresPerSecond) { return steps > 0 ? float(length(metresPerSecond) / steps) : 0.0f; };
    w.U32(b->Active() ? 1 : 0);
    w.U32(b->FixedRotation() ? 1 : 0);
    w.F32(b->Angle() * kDegreesPerRadian);
    w.F32(length(b->LinearVelocityX()));
    w.F32(length(b->LinearVelocityY()));
    w.F32(perStep(b->LinearVelocityX()));
    w.F32(perStep(b->LinearVelocityY()));
    w.F32(length(b->X()));
    w.F32(length(b->Y()));
    w.F32(b->AngularVelocity() * kDegreesPerRadian);
    w.U32(b->Bullet() ? 1 : 0);
    w.F32(length(b->CentreX()));
    w.F32(length(b->CentreY()));
    w.U32(b->Dynamic() ? 1 : 0);
    w.U32(b->Kinematic() ? 1 : 0);
    // About the body's origin: the rotational inertia plus mass times the
    // squared distance of the centre of mass.
    w.F32(b->Inertia());
    w.F32(b->Mass());
    // Inverted on purpose of the field: the word is 1 for a sleeping body and 0 for one that is
    // awake.
    w.U32(b->Awake() ? 0 : 1);
}

} // namespace

// Writes the kind word, then a payload whose size follows from the kind: 8 bytes for a real or
// bool, 4 for an int32, text for a string. Kinds outside the switch, and a null value, send the
// kind word alone, so a reader must know the kind before it can skip a value.
void Debug_WriteValue(CDebugWriter& w, const RValue* value)
{
    if (!value) {
        w.U32(VALUE_UNDEFINED);
        return;
    }
    w.U32(value->kind);
    switch (RValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL: w.F64(value->val); break;
    case VALUE_STRING: w.String(RValue_GetText(value)); break;
    case VALUE_ARRAY:
    case VALUE_PTR:
    // Only the address goes out, widened to 64 bits whatever the pointer size; the contents are
    // not followed.
    case VALUE_OBJECT: w.U64(uint64_t(reinterpret_cast<uintptr_t>(value->ptr))); break;
    case VALUE_INT32: w.S32(value->v32); break;
    case VALUE_INT64: w.U64(uint64_t(value->v64)); break;
    default: break;
    }
}

void Debug_WriteSlots(CDebugWriter& w, ZuObjectBase* object, int32_t base)
{
    // The count is known only after unset slots have been skipped, so its place is reserved here
    // and filled at the end. A null object or one without slots yields a count of 0.
    const size_t count = w.Placeholder();
    uint32_t n = 0;
    if (object && object->m_slots) {
        for (int32_t i = 0; i < object->m_slotCount; ++i) {
            const RValue* v = &object->m_slots[i];
            // The constant is masked because RValue_Kind yields a masked kind. With base 100000
            // and slots 0 and 2 of three set, the entries are numbered 100000 and 100002 and the
            // count is 2.
            if (RValue_Kind(v) == (VALUE_UNSET & KIND_MASK)) continue;
            w.S32(base + i);
            Debug_WriteValue(w, v);
            ++n;
        }
    }
    w.Fill(count, n);
}

// The fields carry no tags, so their order and widths are the format: moving, adding or dropping
// one shifts everything after it. The instance must not be null.
void Debug_WriteInstance(CDebugWriter& w, CInstance* in)
{
    w.U32(uint32_t(in->m_id));
    w.U32(uint32_t(in->m_objectIndex));
    for (float f : {in->m_x, in->m_y, in->m_direction, in->m_friction, in->m_gravity, in->m_gravityDirection,
                    in->m_hspeed, in->m_vspeed, in->m_speed, in->m_xprevious, in->m_yprevious})
        w.F32(f);
    w.U32(uint32_t(in->m_spriteIndex));
    w.F32(in->m_imageAlpha);
    w.F32(in->m_imageAngle);
    w.U32(in->m_imageBlend);
    w.F32(in->m_imageIndex);
    w.U32(uint32_t(in->GetImageNumber()));
    w.F32(in->m_imageSpeed);
    w.F32(in->m_imageXScale);
    w.F32(in->m_imageYScale);
    for (int i = 0; i < 12; ++i) w.U32(uint32_t(in->GetAlarm(i)));
    w.U32(uint32_t(in->m_pathIndex));
    w.F32(in->m_pathPosition);
    w.F32(in->m_pathPositionPrevious);
    w.U32(uint32_t(in->m_pathEndAction));
    for (float f : {in->m_pathScale, in->m_pathSpeed, in->m_pathOrientation, in->m_xstart, in->m_ystart}) w.F32(f);
    w.U32(in->m_persistent);
    w.F32(in->m_depth);
    w.U32(in->m_visible);
    w.S32(in->m_maskIndex);
    w.U32(in->m_solid);
    // Has to come before the four box fields are read, as they are plain members that this call
    // settles.
    in->EnsureBoundingBox();
    w.S32(in->m_bboxTop);
    w.S32(in->m_bboxBottom);
    w.S32(in->m_bboxLeft);
    w.S32(in->m_bboxRight);
    const CSprite* sprite = Sprite_Get(in->m_spriteIndex);
    if (sprite) {
        // Size and origin are scaled with their sign: a width of 32 at an x scale of -2 is sent as
        // -64. Without a sprite four zeros hold the places.
        w.F32(float(sprite->m_width) * in->m_imageXScale);
        w.F32(float(sprite->m_height) * in->m_imageYScale);
        w.F32(float(sprite->m_xOrigin) * in->m_imageXScale);
        w.F32(float(sprite->m_yOrigin) * in->m_imageYScale);
    } else {
        for (int i = 0; i < 4; ++i) w.F32(0);
    }
    WritePhysics(w, in);
    w.U32(uint32_t(in->m_timelineIndex));
    w.U32(in->m_timelineRunning);
    w.F32(in->m_timelineSpeed);
    w.F32(in->m_timelinePosition);
    w.U32(in->m_timelineLoop);
    w.F32(float(in->m_layerId));
    // The slots come last because their number varies; everything before them but the sprite and
    // physics choices is written straight from the instance.
    Debug_WriteSlots(w, in, 100000);
}
