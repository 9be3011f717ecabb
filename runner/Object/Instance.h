// An instance: one live copy of an object in the running room. Its script
// variables are the slots of its script object part (one slot index names
// the same variable on every instance and on the global object); its
// position, image, motion, alarms, path and timeline state are fields.
#pragma once
#include <cstdint>

#include "Code/ZuObjectBase.h"
#include "Object/Instance_Table.h"

class CObjectType;
class CPhysicsBody;
class CCode;
class CSaveReader;
class CSaveWriter;
class CSprite;
class CSkeletonInstance;
struct RoomInstanceList;

// Intrusive node of the with-list (an instance is in it at most once).
struct WithListNode {
    CInstance* next = nullptr;
    CInstance* prev = nullptr;
    void* list = nullptr;  // null while not in the list
};

// Intrusive node of the collision-check and bounds-refresh lists of the
// collision tree; list is null while the instance is in neither.
struct CollisionLink {
    CInstance* next = nullptr;
    CInstance* prev = nullptr;
    void* list = nullptr;
};

// The destroyed and deactivated flags: a byte as before, but every write
// moves the instance table's liveness stamp on, so a list of live instances
// made earlier knows whether it still holds without reading each instance
// again.
class CLivenessFlag {
public:
    constexpr CLivenessFlag() = default;
    CLivenessFlag(const CLivenessFlag& other) : m_value(other.m_value) { ++g_Object.counters.livenessStamp; }
    CLivenessFlag& operator=(const CLivenessFlag& other) { return *this = other.m_value; }
    CLivenessFlag& operator=(uint8_t value)
    {
        m_value = value;
        ++g_Object.counters.livenessStamp;
        return *this;
    }
    operator uint8_t() const { return m_value; }

private:
    uint8_t m_value = 0;
};

class CInstance : public ZuObjectBase {
public:
    // Made at (x, y) with that id for the object; with addToObjectLists the
    // object's instance lists take it. Registers with the collector.
    CInstance(float x, float y, int32_t id, int32_t objectIndex, bool addToObjectLists);
    ~CInstance() override;
    // Instances come by the thousand: from the memory manager's slab for
    // their size, zero-filled as every object is.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    void SetObject(int32_t objectIndex, bool addToObjectLists);
    // instance_change once its events are decided: the lists follow when
    // the object-change queue is applied.
    void ChangeObject(int32_t objectIndex);
    void ApplyObjectChange();
    void CopyFrom(CInstance* source, bool addToObjectLists);
    void SetDeactivated(bool deactivated);
    void SetSprite(int32_t spriteIndex);
    void SetMask(int32_t maskIndex);
    // Drops any body, then makes the body of a physics object in the current
    // room's scene.
    void CreatePhysicsBody();
    void DropPhysicsBody();

    // Setters that keep coupled fields in step: position with the box,
    // speed and direction with hspeed and vspeed.
    void SetPosition(float x, float y);
    void SetHSpeed(float v);
    void SetVSpeed(float v);
    void SetSpeed(float v);
    void SetDirection(float d);
    void UpdateFromComponents();
    void UpdateFromPolar();
    void AddMotion(float direction, float amount);
    // Once per step: friction, then gravity.
    void ApplyFrictionAndGravity();
    // Starts following the path (a negative path ends it). With relative
    // the path is followed from where the instance stands; otherwise the
    // instance jumps to the path's start (its end for a negative speed).
    // End actions: 0 stop, 1 restart, 2 continue from the end, 3 reverse.
    void StartPath(int32_t path, float speed, float scale, float orientation, bool relative, int32_t endAction);
    // Once per step: follows the path; true when it reached an end with a
    // non-zero path speed.
    bool StepPath();
    // Frames of the sprite (0 when it does not exist); for a skeleton
    // sprite, the frames of the animation on track 0.
    int32_t GetImageNumber() const;
    // The skeleton record, made on first need from a skeleton sprite; null
    // for any other sprite. Let go when the sprite changes or the instance
    // goes (kept alive until a pose running scripts has returned).
    CSkeletonInstance* GetSkeleton();
    void FreeSkeleton();
    int32_t GetAlarm(int32_t i) const;
    void SetAlarm(int32_t i, int32_t value);
    // Setters of the image and path fields that game code writes: a changed
    // scale or angle moves the bounding box; path positions stay in 0 .. 1.
    void SetImageXScale(float v);
    void SetImageYScale(float v);
    void SetImageAngle(float v);
    void SetPathPosition(float v);
    void SetPathPositionPrevious(float v);
    void SetPathSpeed(float v);

    // The saved-game record of the instance.
    void Save(CSaveWriter& out);
    // A new instance read from a saved-game record, in no room, no list and
    // not in the id map; null (and the reader failed) for a damaged record
    // or an object the game does not have.
    static CInstance* Load(CSaveReader& in);

    // --- Bounding box and collision tests (room pixels) ---
    // Recomputes the box from the mask sprite; with updateTree the
    // instance's entry in the collision tree follows the new box.
    void ComputeBoundingBox(bool updateTree);
    // Recomputes the box (with the tree update) when it is marked dirty.
    void EnsureBoundingBox();
    // The sprite used for collisions: mask_index, else sprite_index; null
    // when that sprite does not exist.
    CSprite* GetMaskSprite() const;
    bool CollidePoint(float x, float y, bool precise);
    bool CollideRectangle(float x1, float y1, float x2, float y2, bool precise);
    // The ellipse inscribed in the rectangle.
    bool CollideEllipse(float x1, float y1, float x2, float y2, bool precise);
    bool CollideLine(float x1, float y1, float x2, float y2, bool precise);
    bool CollideInstance(CInstance* other, bool precise);
    // Either side's collision sprite is a skeleton sprite.
    bool CollideSkeletonWith(CInstance* other);
    // Marks the box for recomputation and queues the tree refresh.
    void MarkBoundsDirty();

    // Live: not marked destroyed and not deactivated.
    bool IsLive() const { return !m_destroyed && !m_deactivated; }
    // Takes part in a dispatch pass that began at stamp.
    bool IsEligible(uint64_t stamp) const { return IsLive() && m_createdStamp <= stamp; }

    // What every walk of a room reads of each instance comes first and
    // together: the flags, id, object and depth fill the 32 bytes after the
    // base (instances are 64-byte aligned, so they share one cache line),
    // and what the default draw reads fills the next line. A walk over many
    // instances then reads one or two lines of each.
    uint8_t m_bboxDirty = 0;
    uint8_t m_visible = 0, m_solid = 0, m_persistent = 0;
    CLivenessFlag m_destroyed;
    CLivenessFlag m_deactivated;
    uint8_t m_destroyEventsRan = 0;
    uint8_t m_carriedOver = 0;
    // Bits 0-1: 1 the mouse is over the shape, 2 it is not; bits 2-3: how
    // that changed at the last evaluation.
    uint8_t m_mouseOver = 2;
    // Listed in the depth re-sort queue (kept by Queue_Reorder and the
    // queue's own functions, so that queueing is not a search).
    uint8_t m_reorderQueued = 0;
    int32_t m_id = 0;
    CObjectType* m_object = nullptr;
    float m_depth = 0;
    int32_t m_objectIndex = 0;
    uint64_t m_createdStamp = 0;
    int32_t m_spriteIndex = -1;
    float m_imageIndex = 0, m_imageSpeed = 1, m_imageXScale = 1, m_imageYScale = 1, m_imageAngle = 0,
          m_imageAlpha = 1;
    uint32_t m_imageBlend = 0xFFFFFF;
    float m_x = 0, m_y = 0;
    CPhysicsBody* m_physicsBody = nullptr;  // owned
    CSkeletonInstance* m_skeleton = nullptr;  // owned; made by GetSkeleton
    int32_t m_maskIndex = -1;
    uint8_t m_preciseCollisions = 0;
    float m_xstart = 0, m_ystart = 0, m_xprevious = 0, m_yprevious = 0;
    float m_direction = 0, m_speed = 0, m_friction = 0, m_gravityDirection = 270, m_gravity = 0, m_hspeed = 0,
          m_vspeed = 0;
    int32_t m_bboxLeft = 0, m_bboxTop = 0, m_bboxRight = 0, m_bboxBottom = 0;
    int32_t m_alarm[12];
    int32_t m_pathIndex = -1;
    float m_pathPosition = 0, m_pathPositionPrevious = 0, m_pathSpeed = 0, m_pathScale = 1, m_pathOrientation = 0;
    int32_t m_pathEndAction = 0;
    float m_pathXStart = 0, m_pathYStart = 0;
    int32_t m_timelineIndex = -1;
    float m_timelinePrevious = 0, m_timelinePosition = 0, m_timelineSpeed = 1;
    uint8_t m_timelineRunning = 0, m_timelineLoop = 0;
    uint8_t m_outsideRoom = 0;
    CCode* m_creationCode = nullptr;
    CCode* m_preCreationCode = nullptr;
    CObjectType* m_previousObject = nullptr;
    uint32_t m_pointerState = 2;
    int32_t m_layerId = -1;
    uint8_t m_onLayer = 0;
    CInstance* m_roomNext = nullptr;
    CInstance* m_roomPrev = nullptr;
    RoomInstanceList* m_roomList = nullptr;  // the list the links belong to
    float m_sortDepth = 0;
    int32_t m_collisionStamp = -1;
    WithListNode m_withNode;
    CollisionLink m_checkLink;
    CollisionLink m_boundsLink;
};
