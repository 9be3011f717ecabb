/*
 * Turns archive records into object definitions and answers which handler an object has for an
 * event. Load fills the event table through EnsureEvent; the lookups go through FindInChain, which
 * asks GetEvent of one object after another. Handler lookups climb by m_parentIndex and resolve
 * each parent in the object table, while the instance lists climb by the m_parent pointers, which
 * Load leaves null until the table links them. Each climb is bounded by the object count, so a
 * looped chain still ends.
 */
#include "Object/ObjectType.h"

#include <cstring>

#include "Archive/ArchiveReader.h"
#include "Debug/Error_Runtime.h"
#include "Object/Event.h"
#include "Object/Event_Current.h"
#include "Object/Object_Table.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint32_t FRESH_FLAGS = OBJECT_VISIBLE | OBJECT_COLLISIONS;

// Parent chains are walked by index; a chain longer than the object count
// has a loop in it and ends there.
int32_t ChainLimit()
{
    return Object_GetCount() + 1;
}

// The copy comes from the memory manager because Clear and TakeName free names there.
char* CopyText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MM_Alloc(n, false));
    std::memcpy(copy, text, n);
    return copy;
}

} // namespace

CObjectType::CObjectType(int32_t index)
{
    // Clear frees what the pointer fields hold, so it depends on the member initialisers having
    // made them null.
    Clear();
    m_index = uint32_t(index);
    m_parent = nullptr;
}

CObjectType::~CObjectType()
{
    Clear();
}

void* CObjectType::operator new(size_t size)
{
    return MM_Alloc(size, true);
}

void CObjectType::operator delete(void* block)
{
    MemoryManager_Free(block);
}

// The index survives, since Load clears first and FindInChain later reports m_index as the
// defining object. Physics settings other than the shape points are kept too.
void CObjectType::Clear()
{
    m_spriteIndex = -1;
    m_parentIndex = -1;
    m_maskIndex = -1;
    m_flags = FRESH_FLAGS;
    m_depth = 0;
    m_parent = nullptr;
    if (m_name) MemoryManager_Free(m_name);
    m_name = nullptr;
    for (EventSlot& slot : m_events) {
        // The slot owns its events. Gaps between used subtypes are null, which delete accepts.
        for (int32_t i = 0; i < slot.count; ++i) delete slot.events[i];
        MemoryManager_Free(slot.events);
        slot.events = nullptr;
        slot.count = 0;
    }
    MemoryManager_Free(m_shapePoints);
    m_shapePoints = nullptr;
    m_shapePointCount = 0;
    m_instances.Clear();
    m_instancesRecursive.Clear();
}

void CObjectType::SetName(const char* name)
{
    // The copy is made before TakeName frees the old name, so the object's own m_name may be
    // passed in.
    TakeName(name ? CopyText(name) : nullptr);
}

// Takes ownership: the pointer must be null or a block the memory manager can free.
void CObjectType::TakeName(char* name)
{
    if (m_name) MemoryManager_Free(m_name);
    m_name = name;
}

CEvent* CObjectType::EnsureEvent(int32_t type, int32_t subtype)
{
    // The arguments are not checked here: type must be 0 to 14 and subtype not negative, which
    // Load ensures before it calls.
    EventSlot& slot = m_events[type];
    if (subtype >= slot.count) {
        // The table grows to exactly what the subtype needs: with a count of 3, subtype 7 makes it
        // 8, entries 3 to 7 become null, and only entry 7 gets an event.
        const int32_t count = subtype + 1;
        auto* grown = static_cast<CEvent**>(
            MemoryManager_Realloc(slot.events, sizeof(CEvent*) * size_t(count), "Files/Object/Object_Class", 438));
        for (int32_t i = slot.count; i < count; ++i) grown[i] = nullptr;
        slot.events = grown;
        slot.count = count;
    }
    if (!slot.events[subtype]) slot.events[subtype] = new CEvent();
    return slot.events[subtype];
}

bool CObjectType::Load(size_t at, int v)
{
    Clear();
    const CArchiveReader& a = Archive_Current();
    uint32_t spriteWord = 0, visible = 0, solid = 0, persistent = 0;
    int32_t depth = 0, parent = 0, mask = 0;
    if (!a.U32(at + 4, &spriteWord) || !a.U32(at + 8, &visible) || !a.U32(at + 12, &solid) ||
        !a.I32(at + 16, &depth) || !a.U32(at + 20, &persistent) || !a.I32(at + 24, &parent) ||
        !a.I32(at + 28, &mask))
        return false;
    // When bits 28 to 30 are all clear the top bit is dropped, so 0x80000005 gives sprite 5.
    // Otherwise the word is kept whole, so 0xFFFFFFFF stays -1.
    m_spriteIndex = (spriteWord & 0x70000000u) == 0 ? int32_t(spriteWord & 0x7FFFFFFFu) : int32_t(spriteWord);
    // Just these three bits come from the record; the collisions bit set by Clear stays on.
    m_flags = (m_flags & ~(OBJECT_SOLID | OBJECT_VISIBLE | OBJECT_PERSISTENT)) | (visible ? OBJECT_VISIBLE : 0) |
              (solid ? OBJECT_SOLID : 0) | (persistent ? OBJECT_PERSISTENT : 0);
    m_depth = depth;
    m_parentIndex = parent;
    m_maskIndex = mask;

    // Tracks where the event table starts, which depends on the version: 32 bytes in up to version
    // 5, 68 for versions 6 to 8 and 80 from version 9, plus 8 bytes for each shape point.
    size_t next = at + 32;
    m_physicsEnabled = 0;
    if (v > 5) {
        uint32_t enabled = 0, sensor = 0, shape = 0, points = 0;
        if (!a.U32(at + 32, &enabled) || !a.U32(at + 36, &sensor) || !a.U32(at + 40, &shape) ||
            !a.F32(at + 44, &m_density) || !a.F32(at + 48, &m_restitution) || !a.I32(at + 52, &m_physicsGroup) ||
            !a.F32(at + 56, &m_linearDamping) || !a.F32(at + 60, &m_angularDamping) || !a.U32(at + 64, &points))
            return false;
        m_physicsEnabled = enabled != 0;
        m_physicsSensor = sensor != 0;
        m_physicsShape = shape;
        next = at + 68;
        // Versions 6 to 8 store none of these three, so they get fixed values, which also replace
        // those of an earlier load.
        m_friction = 0.2f;
        m_awake = 1;
        m_kinematic = 0;
        if (v >= 9) {
            uint32_t awake = 0, kinematic = 0;
            if (!a.F32(at + 68, &m_friction) || !a.U32(at + 72, &awake) || !a.U32(at + 76, &kinematic))
                return false;
            m_awake = awake != 0;
            m_kinematic = kinematic != 0;
            next = at + 80;
        }
        // The whole point block is checked before memory is taken for it, which is why the reads
        // in the loop ignore their results.
        if (!a.Has(next, size_t(points) * 8) || !Archive_ClaimCopy(size_t(points) * 8)) return false;
        if (points > 0) {
            m_shapePoints = static_cast<ObjectShapePoint*>(MM_Alloc(sizeof(ObjectShapePoint) * points, false));
            for (uint32_t i = 0; i < points; ++i) {
                a.F32(next + 8 * size_t(i), &m_shapePoints[i].x);
                a.F32(next + 8 * size_t(i) + 4, &m_shapePoints[i].y);
            }
        }
        m_shapePointCount = int32_t(points);
        next += size_t(points) * 8;
    }

    uint32_t types = 0;
    if (!a.U32(next, &types)) return false;
    // Only 15 event types exist.
    if (types > uint32_t(EVENT_TYPE_COUNT) || !a.Has(next + 4, size_t(types) * 4)) return false;
    // Each type has an archive offset to a list: a count, then one offset per event. At that
    // offset stands the subtype, with the event's own data 4 bytes further on. A list offset of 0
    // means the type has no events.
    for (uint32_t t = 0; t < types; ++t) {
        uint32_t list = 0, entries = 0;
        a.U32(next + 4 + 4 * size_t(t), &list);
        if (list == 0) continue;
        if (!a.U32(list, &entries) || !a.Has(size_t(list) + 4, size_t(entries) * 4) ||
            !Archive_ClaimCopy(size_t(entries) * 4))
            return false;
        for (uint32_t e = 0; e < entries; ++e) {
            uint32_t entry = 0, subtype = 0;
            a.U32(size_t(list) + 4 + 4 * size_t(e), &entry);
            if (!a.U32(entry, &subtype)) return false;
            // The largest subtypes are object indices (collisions), all below
            // 100000; a larger one is a broken record, not a huge table.
            if (subtype > 99999u) return false;
            // The event is made before its data is read, so a failure leaves a partly filled
            // object; Object_Load deletes it.
            if (!EnsureEvent(int32_t(t), int32_t(subtype))->Load(size_t(entry) + 4)) return false;
        }
    }
    return true;
}

CEvent* CObjectType::GetEvent(int32_t type, int32_t subtype)
{
    if (subtype < 0 || type > 14 || type < 0) {
        Error_Runtime("Invalid event argument");
        return nullptr;
    }
    const EventSlot& slot = m_events[type];
    // A subtype past the end of the table is an ordinary miss, not an error. An event that exists
    // but is not Present counts as no handler, so a chain walk goes on to the parent.
    if (subtype < slot.count && slot.events[subtype] && slot.events[subtype]->Present()) return slot.events[subtype];
    return nullptr;
}

CEvent* CObjectType::FindInChain(int32_t type, int32_t subtype, int32_t* definingIndex)
{
    CObjectType* object = this;
    for (int32_t steps = ChainLimit(); object && steps > 0; --steps) {
        if (CEvent* e = object->GetEvent(type, subtype)) {
            // Written only on success; Event_FindHandler presets -1 for the case where nothing is
            // found.
            if (definingIndex) *definingIndex = int32_t(object->m_index);
            return e;
        }
        const int32_t parent = object->m_parentIndex;
        object = parent < 0 ? nullptr : ObjectType_Find(parent);
    }
    return nullptr;
}

void Event_FindHandler(int32_t objectIndex, int32_t type, int32_t subtype, CEvent** event, int32_t* definingIndex)
{
    *event = nullptr;
    *definingIndex = -1;
    CObjectType* object = ObjectType_Find(objectIndex);
    if (!object) return;
    if ((*event = object->FindInChain(type, subtype, definingIndex))) return;
    if (type != 4) return;
    CObjectType* other = subtype >= 0 ? ObjectType_Find(subtype) : nullptr;
    if (!other) return;
    int32_t steps = ChainLimit();
    // For collisions the subtype is the other object's index. If object 7 has parent 3 and 3 has
    // parent 1, subtype 7 is tried along this object's whole chain first, then 3, then 1. An
    // inherited handler for 7 therefore wins over an own handler for 3.
    for (int32_t a = other->m_parentIndex; a >= 0 && steps > 0; --steps) {
        CObjectType* ancestor = ObjectType_Find(a);
        if (!ancestor) break;
        if ((*event = object->FindInChain(type, a, definingIndex))) return;
        a = ancestor->m_parentIndex;
    }
}

CEvent* CObjectType::GetEventInherited(int32_t type, int32_t subtype)
{
    CEvent* event = nullptr;
    int32_t defining = -1;
    Event_FindHandler(int32_t(m_index), type, subtype, &event, &defining);
    return event;
}

bool CObjectType::FindEvent(int32_t type, int32_t subtype)
{
    return FindInChain(type, subtype, nullptr) != nullptr;
}

bool CObjectType::IsDescendantOf(int32_t index)
{
    int32_t steps = ChainLimit();
    for (int32_t a = m_parentIndex; a >= 0 && steps > 0; --steps) {
        CObjectType* ancestor = ObjectType_Find(a);
        // The ancestor must exist before its index is compared, so a parent index that names no
        // definition does not match.
        if (!ancestor) return false;
        if (a == index) return true;
        a = ancestor->m_parentIndex;
    }
    return false;
}

void CObjectType::AddInstance(CInstance* instance)
{
    m_instances.Append(instance);
    int32_t steps = ChainLimit();
    // The recursive list of this object and of each ancestor takes the instance too, so such a
    // list also covers the instances of descendants.
    for (CObjectType* o = this; o && steps > 0; o = o->m_parent, --steps) o->m_instancesRecursive.Append(instance);
}

void CObjectType::RemoveInstance(CInstance* instance)
{
    m_instances.Remove(instance);
    int32_t steps = ChainLimit();
    for (CObjectType* o = this; o && steps > 0; o = o->m_parent, --steps) o->m_instancesRecursive.Remove(instance);
}

bool CObjectType::PrepareEvents()
{
    for (int32_t type = 0; type < EVENT_TYPE_COUNT; ++type) {
        const EventSlot& slot = m_events[type];
        for (int32_t subtype = 0; subtype < slot.count; ++subtype) {
            CEvent* e = slot.events[subtype];
            if (!e || !e->Present()) continue;
            // Event type and number are set before each Prepare, completing the context whose
            // object Object_Prepare has set. The first failure ends the walk.
            Event_GetState().current.type = type;
            Event_GetState().current.number = subtype;
            if (!e->Prepare()) return false;
        }
    }
    return true;
}
