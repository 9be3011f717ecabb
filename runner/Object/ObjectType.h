// An object definition: name, sprite, mask, depth, flags, parent, physics
// settings, its event table and the lists of its live instances.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/SLinkedList.h"

class CEvent;
class CInstance;

// Event types 0 .. 14 have tables.
constexpr int32_t EVENT_TYPE_COUNT = 15;

// Object flag bits.
constexpr uint32_t OBJECT_SOLID = 1u << 0;
constexpr uint32_t OBJECT_VISIBLE = 1u << 1;
constexpr uint32_t OBJECT_PERSISTENT = 1u << 2;
constexpr uint32_t OBJECT_COLLISIONS = 1u << 4;

struct ObjectShapePoint {
    float x, y;
};

class CObjectType {
public:
    struct EventSlot {
        int32_t count;
        CEvent** events;  // indexed by subtype; null: no handler
    };

    explicit CObjectType(int32_t index);
    ~CObjectType();
    CObjectType(const CObjectType&) = delete;
    CObjectType& operator=(const CObjectType&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Back to a fresh definition: no name, sprite, mask or parent, flags
    // visible and collisions, no events, no instances listed.
    void Clear();
    // Reads an OBJT record at that archive offset; false when the record
    // runs outside the archive or is not of the format.
    bool Load(size_t recordOffset, int formatVersion);
    void SetName(const char* name);
    void TakeName(char* name);

    // The object's own handler, or null. An event type above 14 or a
    // negative subtype is reported as a fatal error.
    CEvent* GetEvent(int32_t type, int32_t subtype);
    // Own or inherited handler; a collision handler for an object also
    // serves that object's descendants.
    CEvent* GetEventInherited(int32_t type, int32_t subtype);
    // Own or ancestor handler, without the collision widening.
    bool FindEvent(int32_t type, int32_t subtype);
    // True when index names one of this object's ancestors.
    bool IsDescendantOf(int32_t index);

    void AddInstance(CInstance* instance);
    void RemoveInstance(CInstance* instance);
    bool PrepareEvents();

    // The handler slot of (type, subtype), grown to hold it; the event is made
    // when there is none.
    CEvent* EnsureEvent(int32_t type, int32_t subtype);

    uint32_t m_flags = 0;
    int32_t m_spriteIndex = -1;
    int32_t m_depth = 0;
    int32_t m_parentIndex = -1;
    int32_t m_maskIndex = -1;
    char* m_name = nullptr;
    uint32_t m_index = 0;
    uint8_t m_physicsEnabled = 0;
    uint8_t m_physicsSensor = 0;
    uint32_t m_physicsShape = 0;
    int32_t m_physicsGroup = 0;
    float m_density = 0, m_restitution = 0, m_linearDamping = 0, m_angularDamping = 0;
    float m_friction = 0.2f;
    uint8_t m_awake = 1;
    uint8_t m_kinematic = 0;
    int32_t m_shapePointCount = 0;
    ObjectShapePoint* m_shapePoints = nullptr;
    CObjectType* m_parent = nullptr;
    EventSlot m_events[EVENT_TYPE_COUNT]{};
    SLinkedList<CInstance> m_instances;
    SLinkedList<CInstance> m_instancesRecursive;
    // The live targets a with-block over this object last collected while
    // no instance waited in the change or activation queues, kept while
    // m_instancesRecursive and the instances' liveness are as they were then
    // (stamps of both; a list stamp of 0 keeps nothing).
    struct WithTargets {
        uint64_t listStamp = 0;
        uint64_t liveness = 0;
        std::vector<CInstance*> live;
    } m_withTargets;

    bool Solid() const { return m_flags & OBJECT_SOLID; }
    bool Visible() const { return m_flags & OBJECT_VISIBLE; }
    bool Persistent() const { return m_flags & OBJECT_PERSISTENT; }

private:
    // The first object from this one up the parent chain that has its own
    // handler; the chain ends at a parent index naming no object.
    CEvent* FindInChain(int32_t type, int32_t subtype, int32_t* definingIndex);
    friend void Event_FindHandler(int32_t, int32_t, int32_t, CEvent**, int32_t*);
};

// Handler of (type, subtype) for object o with the object that defines it:
// o or its nearest ancestor with one; for collisions also the handlers for
// the ancestors of the other object, nearest first. Null when none.
void Event_FindHandler(int32_t objectIndex, int32_t type, int32_t subtype, CEvent** event, int32_t* definingIndex);
