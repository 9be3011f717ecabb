// An instance: one live copy of an object in the running room. Its script
// variables are the slots of its script object part (one slot index names
// the same variable on every instance and on the global object); its
// position, image, motion, alarms, path and timeline state are fields.
#pragma once
#include <cstdint>

#include "Code/ZuObjectBase.h"

class CObjectType;
class CCode;
struct RoomInstanceList;

// Intrusive node of the with-list (an instance is in it at most once).
struct WithListNode {
    CInstance* next = nullptr;
    CInstance* prev = nullptr;
    void* list = nullptr;  // null while not in the list
};

class CInstance : public ZuObjectBase {
public:
    // Made at (x, y) with that id for the object; with addToObjectLists the
    // object's instance lists take it. Registers with the collector.
    CInstance(float x, float y, int32_t id, int32_t objectIndex, bool addToObjectLists);
    ~CInstance() override;

    void SetObject(int32_t objectIndex, bool addToObjectLists);
    // instance_change once its events are decided: the lists follow when
    // the object-change queue is applied.
    void ChangeObject(int32_t objectIndex);
    void ApplyObjectChange();
    void CopyFrom(CInstance* source, bool addToObjectLists);
    void SetDeactivated(bool deactivated);
    void SetSprite(int32_t spriteIndex);
    void SetMask(int32_t maskIndex);
    void CreatePhysicsBody();

    // Live: not marked destroyed and not deactivated.
    bool IsLive() const { return !m_destroyed && !m_deactivated; }
    // Takes part in a dispatch pass that began at stamp.
    bool IsEligible(uint64_t stamp) const { return IsLive() && m_createdStamp <= stamp; }

    uint8_t m_bboxDirty = 0;
    uint8_t m_visible = 0, m_solid = 0, m_persistent = 0;
    uint8_t m_destroyed = 0;
    uint8_t m_deactivated = 0;
    uint8_t m_destroyEventsRan = 0;
    uint8_t m_carriedOver = 0;
    uint64_t m_createdStamp = 0;
    int32_t m_id = 0;
    int32_t m_objectIndex = 0;
    CObjectType* m_object = nullptr;
    void* m_physicsBody = nullptr;
    void* m_skeleton = nullptr;
    int32_t m_spriteIndex = -1;
    float m_imageIndex = 0, m_imageSpeed = 1, m_imageXScale = 1, m_imageYScale = 1, m_imageAngle = 0,
          m_imageAlpha = 1;
    uint32_t m_imageBlend = 0xFFFFFF;
    int32_t m_maskIndex = -1;
    uint8_t m_preciseCollisions = 0;
    float m_x = 0, m_y = 0, m_xstart = 0, m_ystart = 0, m_xprevious = 0, m_yprevious = 0;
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
    float m_depth = 0;
    float m_sortDepth = 0;
    int32_t m_collisionStamp = -1;
    WithListNode m_withNode;

private:
    void MarkBoundsDirty() { m_bboxDirty = 1; }
};
