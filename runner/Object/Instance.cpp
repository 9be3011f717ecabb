/*
 * Builds, copies, re-types and tears down instances while keeping them in step with the structures
 * that point at them: object lists, room list, queues, collision tree and collector table.
 * SetObject applies an object's defaults and listing at once, whereas ChangeObject updates the
 * fields and queues the instance, and ApplyObjectChange later moves it between lists. Changes of
 * sprite or mask mark the bounding box dirty rather than computing it. The destructor undoes the
 * registrations, so an instance can be deleted in any of these states.
 */
#include "Object/Instance.h"

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "Animation/SkeletonInstance.h"
#include "Archive/GameHeader.h"
#include "Code/Code_Variable.h"
#include "Code/GC.h"
#include "Debug/Error_Report.h"
#include "Object/Collision_Tree.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Physics/FixtureTemplate.h"
#include "Physics/PhysicsBody.h"
#include "Physics/PhysicsScene.h"
#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"
#include "Room/RoomInstanceList.h"
#include "Sprite/Sprite_Table.h"

// The fields a room walk reads of every instance (flags, id, object, depth)
// stay within one 64-byte line of an instance from the slab (64-byte aligned),
// and what the default draw reads within the next.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(CInstance, m_bboxDirty) / 64 == (offsetof(CInstance, m_objectIndex) + 3) / 64);
// The + 3 reaches the last byte of the four-byte float, so this also fails when m_y straddles two
// lines. Adding or moving fields between these two in Instance.h can stop the build here.
static_assert(offsetof(CInstance, m_createdStamp) / 64 == (offsetof(CInstance, m_y) + 3) / 64);
#pragma GCC diagnostic pop

namespace {

// Null for a count of zero or less, so m_slots needs a test before use. Slots start as VALUE_UNSET
// so that the first release or read finds a defined kind.
RValue* NewSlots(int32_t count)
{
    if (count <= 0) return nullptr;
    auto* slots = static_cast<RValue*>(MM_Alloc(sizeof(RValue) * size_t(count), false));
    for (int32_t i = 0; i < count; ++i) {
        slots[i].v64 = 0;
        slots[i].flags = 0;
        slots[i].kind = VALUE_UNSET;
    }
    return slots;
}

// Clears the table entry only when it still holds this object, so an index of -1 or a reused entry
// is left alone. The hint drops to the lowest freed index: with a hint of 9, freeing entry 5 makes
// it 5, while freeing entry 12 leaves it at 9.
void ReleaseCollectorSlot(ZuObjectBase* object)
{
    ObjectTable& t = g_ObjectTable;
    const int32_t index = object->m_collectorIndex;
    if (index >= 0 && index < t.capacity && t.entries[index] == object) {
        t.entries[index] = nullptr;
        if (index < t.hint) t.hint = index;
        --t.liveCount;
    }
    object->m_collectorIndex = -1;
}

} // namespace

// SetObject runs before the position and id are set, so the object's lists receive an instance
// whose id is still 0. The box is merely marked dirty there and is computed later from the final
// position.
CInstance::CInstance(float x, float y, int32_t id, int32_t objectIndex, bool addToObjectLists)
    : ZuObjectBase(Code_Variable_InstanceCount(), VALUE_UNSET)
{
    m_instance = true;
    m_slots = NewSlots(m_slotCount);
    // IsEligible compares this with the stamp of a dispatch pass, which keeps an instance out of
    // passes that began at a lower counter value.
    m_createdStamp = g_Object.counters.dispatchCounter;
    // The array has no initialiser in the class, and zero-filled memory would leave the alarms at
    // 0 instead of -1.
    for (int32_t& a : m_alarm) a = -1;
    SetObject(objectIndex, addToObjectLists);
    m_x = m_xstart = m_xprevious = x;
    m_y = m_ystart = m_yprevious = y;
    m_id = id;
    m_pointerState = 2;
    m_layerId = -1;
    m_collectorIndex = ObjectTable_Add(this);
}

void* CInstance::operator new(size_t size)
{
    return MemoryManager_AllocSlab(size, true);
}

// Pairs with operator new: the block belongs to the memory manager, so it has to go back there
// rather than to the global heap.
void CInstance::operator delete(void* block)
{
    MemoryManager_Free(block);
}

CInstance::~CInstance()
{
    ++g_Object.counters.instancesFreed;
    DropPhysicsBody();
    if (m_object) m_object->RemoveInstance(this);
    // Set between ChangeObject and ApplyObjectChange, while the old object's lists may still hold
    // the instance.
    if (m_previousObject) m_previousObject->RemoveInstance(this);
    // Neither a room list nor a queue may keep a deleted instance.
    if (m_roomList) m_roomList->Unlink(this);
    Queues_RemoveInstance(this);
    RTree_RemoveInstance(this);
    ReleaseCollectorSlot(this);
    FreeSkeleton();
}

void CInstance::SetObject(int32_t objectIndex, bool addToObjectLists)
{
    if (m_object) m_object->RemoveInstance(this);
    // An index of -1 is taken as object 0, a mapping that ChangeObject does not make.
    m_objectIndex = objectIndex == -1 ? 0 : objectIndex;
    m_object = ObjectType_Find(m_objectIndex);
    // For an unknown object the sprite, mask, depth and flags keep their earlier values, and
    // m_object stays null.
    if (!m_object) return;
    if (addToObjectLists) m_object->AddInstance(this);
    m_maskIndex = m_object->m_maskIndex;
    m_depth = float(m_object->m_depth);
    m_solid = m_object->Solid();
    m_visible = m_object->Visible();
    m_persistent = m_object->Persistent();
    SetSprite(m_object->m_spriteIndex);
    MarkBoundsDirty();
}

void CInstance::SetSprite(int32_t spriteIndex)
{
    // Setting the same sprite again keeps the skeleton record and its pose.
    if (spriteIndex != m_spriteIndex) FreeSkeleton();
    m_spriteIndex = spriteIndex;
    const int32_t frames = Sprite_Exists(spriteIndex) ? Sprite_GetFrameCount(spriteIndex) : 0;
    // An index past the new sprite's end restarts at 0: with 4 frames 5.5 becomes 0 and 2.5 stays.
    // The negated test also resets a NaN, and a missing sprite counts as 0 frames.
    if (!(m_imageIndex < float(frames))) m_imageIndex = 0;
    MarkBoundsDirty();
}

// GetMaskSprite prefers the mask to the sprite, so the box can change although the drawn image
// does not.
void CInstance::SetMask(int32_t maskIndex)
{
    m_maskIndex = maskIndex;
    MarkBoundsDirty();
}

void CInstance::DropPhysicsBody()
{
    // The body is destroyed in the world it belongs to, with its joints.
    delete m_physicsBody;
    // Cleared so that a second call, such as the destructor's, deletes nothing.
    m_physicsBody = nullptr;
}

// Fills a temporary fixture template from the object's shape and settings, binds it to the scene
// and deletes it. The old body goes before the checks, so an instance that no longer qualifies
// ends up without one.
void CInstance::CreatePhysicsBody()
{
    DropPhysicsBody();
    CGameRoom* room = Room_Current();
    if (!m_object || !m_object->m_physicsEnabled || !Sprite_Exists(m_spriteIndex)) return;
    if (!room || !room->physicsScene) return;
    CPhysicsScene* scene = room->physicsScene;
    const CObjectType& o = *m_object;
    CFixtureTemplate* t = FixtureTemplate_Create();
    const float ratio = scene->Ratio();
    float xo = 0, yo = 0;
    if (o.m_physicsShape == 0) {
        if (o.m_shapePointCount < 2) {
            char message[512];
            std::snprintf(message, sizeof message, "Corrupt shape data for %s\n", o.m_name ? o.m_name : "");
            Error_Display(message, false);
        }
        float s = m_imageXScale;
        // A circle can take one scale. Axes within 0.0001 of each other use the x scale; otherwise
        // the mismatch is reported and the scale becomes 1, so 2 by 2 doubles the radius and 2 by
        // 1 leaves it unscaled.
        if (!(std::fabs(m_imageXScale - m_imageYScale) < 0.0001f)) {
            char message[512];
            std::snprintf(message, sizeof message,
                          "Image scale for physics object using circle collision should not vary across axes: %s\n",
                          o.m_name ? o.m_name : "");
            Error_Display(message, false);
            s = 1;
        }
        // Without a second point there is no radius to read: a circle of
        // radius 0 at the origin.
        const float p0x = o.m_shapePointCount > 0 ? o.m_shapePoints[0].x : 0;
        const float p0y = o.m_shapePointCount > 0 ? o.m_shapePoints[0].y : 0;
        const float radius = o.m_shapePointCount > 1 ? o.m_shapePoints[1].x : 0;
        // The offset is the negated first point, scaled by the image but not by the scene ratio,
        // unlike the radius.
        xo = -p0x * s;
        yo = -p0y * s;
        t->SetCircleShape(radius * ratio * s);
    } else {
        t->SetPolygonShape();
        // Mirroring one axis flips the winding of the polygon, so the points are read backwards to
        // restore it. Scales -1 and 1 read three points as 2, 1, 0; scales -1 and -1 cancel out
        // and read 0, 1, 2.
        const bool reversed = m_imageXScale * m_imageYScale < 0;
        for (int32_t k = 0; k < o.m_shapePointCount; ++k) {
            const ObjectShapePoint& p = o.m_shapePoints[reversed ? o.m_shapePointCount - 1 - k : k];
            t->AddPoint(p.x * ratio * m_imageXScale, p.y * ratio * m_imageYScale);
        }
    }
    t->m_angularDamping = o.m_angularDamping;
    t->m_linearDamping = o.m_linearDamping;
    FixtureTemplate_SetSensor(t, o.m_physicsSensor != 0);
    FixtureTemplate_SetGroup(t, o.m_physicsGroup);
    FixtureTemplate_SetDensity(t, o.m_density);
    FixtureTemplate_SetRestitution(t, o.m_restitution);
    FixtureTemplate_SetFriction(t, o.m_friction);
    t->m_awake = o.m_awake != 0;
    if (o.m_kinematic) t->m_kinematic = true;
    // Nothing here assigns m_physicsBody directly; its address travels in the reference given to
    // the scene.
    PhysicsInstanceRef ref{this, m_objectIndex, o.m_name ? o.m_name : "", m_x, m_y, m_imageAngle, &m_physicsBody};
    scene->BindFixture(t, ref, xo, yo);
    FixtureTemplate_Delete(t->m_id);
}

void CInstance::ChangeObject(int32_t objectIndex)
{
    // Until the queue is applied, the object lists do not show the change; InstanceIterator
    // searches this queue by the new object index to find the instance.
    Queue_ObjectChange().Push(this);
    // Keeps the first object of several changes. Going from A to B to C before the queue is
    // applied must leave A here, since A's lists are the ones to clean up.
    if (!m_previousObject) m_previousObject = m_object;
    m_objectIndex = objectIndex;
    m_object = ObjectType_Find(objectIndex);
    if (m_object) {
        m_maskIndex = m_object->m_maskIndex;
        m_solid = m_object->Solid();
        m_visible = m_object->Visible();
        m_persistent = m_object->Persistent();
        if (!Archive_NewerFormat()) m_depth = float(m_object->m_depth);
        SetSprite(m_object->m_spriteIndex);
        if (!Archive_NewerFormat()) Queue_Reorder(this);
    }
    // Comes after SetSprite because the body requires an existing sprite, and runs for an unknown
    // object too, where it just drops the old body.
    CreatePhysicsBody();
    MarkBoundsDirty();
}

void CInstance::ApplyObjectChange()
{
    if (m_previousObject) m_previousObject->RemoveInstance(this);
    m_previousObject = nullptr;
    // An instance queued twice is applied twice; it is listed once. A
    // deactivated one joins its object's lists when it is activated again
    // (joining now would list it twice then).
    if (m_object && !m_deactivated && !m_object->m_instances.Contains(this)) m_object->AddInstance(this);
    if (!m_deactivated && Room_Current()) {
        // The list is ordered by depth, so the instance is taken out and inserted again to land
        // where its present depth belongs.
        Room_Current()->activeInstances.Unlink(this);
        Room_Current()->activeInstances.InsertByDepth(this);
    }
}

// Takes over the source's state, including its id, but leaves this instance's room links, creation
// stamp and physics body as they were.
void CInstance::CopyFrom(CInstance* src, bool addToObjectLists)
{
    if (m_object) m_object->RemoveInstance(this);
    m_carriedOver = 0;
    m_id = src->m_id;
    m_spriteIndex = src->m_spriteIndex;
    m_imageIndex = src->m_imageIndex;
    m_imageSpeed = src->m_imageSpeed;
    m_imageXScale = src->m_imageXScale;
    m_imageYScale = src->m_imageYScale;
    m_imageAngle = src->m_imageAngle;
    m_imageAlpha = src->m_imageAlpha;
    m_imageBlend = src->m_imageBlend;
    m_maskIndex = src->m_maskIndex;
    m_depth = src->m_depth;
    m_preciseCollisions = src->m_preciseCollisions;
    m_x = src->m_x;
    m_y = src->m_y;
    m_xstart = src->m_xstart;
    m_ystart = src->m_ystart;
    m_xprevious = src->m_xprevious;
    m_yprevious = src->m_yprevious;
    m_direction = src->m_direction;
    m_speed = src->m_speed;
    m_friction = src->m_friction;
    m_gravityDirection = src->m_gravityDirection;
    m_gravity = src->m_gravity;
    m_hspeed = src->m_hspeed;
    m_vspeed = src->m_vspeed;
    m_bboxLeft = src->m_bboxLeft;
    m_bboxTop = src->m_bboxTop;
    m_bboxRight = src->m_bboxRight;
    m_bboxBottom = src->m_bboxBottom;
    m_bboxDirty = src->m_bboxDirty;
    // Copying the flag alone would not tell the collision tree that this instance awaits a
    // refresh.
    if (m_bboxDirty) MarkBoundsDirty();
    m_visible = src->m_visible;
    m_solid = src->m_solid;
    m_persistent = src->m_persistent;
    m_objectIndex = src->m_objectIndex;
    m_object = src->m_object;
    if (m_object && addToObjectLists) m_object->AddInstance(this);
    for (int i = 0; i < 12; ++i) m_alarm[i] = src->m_alarm[i];
    // Script variables: strings and arrays are shared by count.
    const int32_t count = src->m_slotCount > m_slotCount ? src->m_slotCount : m_slotCount;
    if (count > 0 && src->m_slots) {
        // Called for its effect on the slot array; the loop reads m_slots and m_slotCount afresh
        // afterwards.
        GetSlot(count - 1);
        // Slots beyond the source's count are emptied: copying 3 slots over 5 fills 0 to 2 and
        // unsets 3 and 4. The old value is released first, as it may hold a count on a string or
        // array.
        for (int32_t i = 0; i < m_slotCount; ++i) {
            RValue* to = &m_slots[i];
            ZuObjectBase_ReleaseValue(to);
            if (i < src->m_slotCount) RValue_Copy(to, &src->m_slots[i]);
            else to->kind = VALUE_UNSET;
        }
    }
    // This write and the next go through CLivenessFlag, so they move the liveness stamp on even
    // when the value is the same.
    m_destroyed = src->m_destroyed;
    m_deactivated = src->m_deactivated;
    m_pathIndex = src->m_pathIndex;
    m_pathPosition = src->m_pathPosition;
    m_pathPositionPrevious = src->m_pathPositionPrevious;
    m_pathSpeed = src->m_pathSpeed;
    m_pathScale = src->m_pathScale;
    m_pathOrientation = src->m_pathOrientation;
    m_pathEndAction = src->m_pathEndAction;
    m_timelineIndex = src->m_timelineIndex;
    m_timelinePrevious = src->m_timelinePrevious;
    m_timelinePosition = src->m_timelinePosition;
    m_timelineSpeed = src->m_timelineSpeed;
    m_timelineRunning = src->m_timelineRunning;
    m_timelineLoop = src->m_timelineLoop;
    m_creationCode = src->m_creationCode;
    m_preCreationCode = src->m_preCreationCode;
    m_outsideRoom = src->m_outsideRoom;
    m_layerId = src->m_layerId;
    // The record is owned by one instance, so the source's is duplicated rather than shared.
    FreeSkeleton();
    if (src->m_skeleton) {
        m_skeleton = new CSkeletonInstance();
        m_skeleton->CopyFrom(*src->m_skeleton);
    }
}

// The flag takes effect at once for IsLive, but the room's lists are not touched here. The
// instance is queued for that, and AddUnique keeps repeated calls from queueing it twice.
void CInstance::SetDeactivated(bool deactivated)
{
    m_deactivated = deactivated;
    Queue_Activation().AddUnique(this);
}
