// The physics scene's calls into the game model.
#include "Main/Runner.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"
#include "Object/ObjectType.h"
#include "Physics/PhysicsBody.h"
#include "Physics/PhysicsScene.h"
#include "Physics/Physics_Hooks.h"
#include "Room/GameRoom.h"

namespace {

// The coordinates are written straight to the fields, so the box has to be marked out of date
// here; collision tests would otherwise go on using the box of the old place.
void PlaceInstance(CInstance* inst, float x, float y, float imageAngle)
{
    inst->m_x = x;
    inst->m_y = y;
    inst->SetImageAngle(imageAngle);
    inst->MarkBoundsDirty();
}

// Runs one direction only: a's collision event, with b's object index as the subtype. The event of
// b against a takes a second call with the arguments swapped.
void CollisionEvent(CInstance* a, CInstance* b)
{
    // A deactivated instance takes part in no event.
    if (a->m_deactivated || b->m_deactivated) return;
    Event_Perform(a, b, a->m_objectIndex, EVENT_COLLISION, b->m_objectIndex);
}

void FollowPaths(CPhysicsScene* scene)
{
    CGameRoom* room = Room_Current();
    if (!room) return;
    for (CInstance* inst = room->activeInstances.head; inst;) {
        // Taken before the path step, because the path-end event runs game code that may unlink
        // this instance from the list.
        CInstance* next = inst->m_roomNext;
        if (inst->m_pathIndex >= 0) {
            CPhysicsBody* body = inst->m_physicsBody;
            // Only a body that is not dynamic is carried along by the path. Room coordinates are
            // multiplied by the scene's ratio, so at a ratio of 0.1 an instance at x = 320 puts
            // its body at 32. After the event the old pointer is only compared, and used again
            // only if the instance still holds it.
            const bool moves = body && body->m_body && !body->Dynamic();
            if (inst->StepPath()) Event_PerformSelf(inst, inst, EVENT_OTHER, EVENT_OTHER_PATH_END);
            // The event may have taken the body away.
            if (moves && inst->m_physicsBody == body) body->SetPosition(inst->m_x * scene->Ratio(), inst->m_y * scene->Ratio());
        }
        inst = next;
    }
}

// Appends to the list without clearing it, and matches an object on either side of a pair: with
// pairs (3, 5) and (5, 8), object 5 yields 3 and 8. A pair of an object with itself yields it
// once.
void CollisionPartners(int32_t object, std::vector<int32_t>* out)
{
    for (int32_t i = 0; i < ObjectLists_CollisionPairs().count; ++i) {
        const CollisionPair& p = ObjectLists_CollisionPairs().items[i];
        int32_t partner = -1;
        if (p.a == object) partner = p.b;
        else if (p.b == object) partner = p.a;
        else continue;
        if (partner != -1) out->push_back(partner);
    }
}

int32_t ParentOf(int32_t object)
{
    CObjectType* o = ObjectType_Find(object);
    // A parent index that names no existing object type counts as no parent, so callers get either
    // a usable index or -1.
    if (!o || o->m_parentIndex < 0 || !ObjectType_Find(o->m_parentIndex)) return -1;
    return o->m_parentIndex;
}

const char* ObjectName(int32_t object)
{
    return Object_GetName(object);
}

void DetachBody(CInstance* instance)
{
    // Only the instance's pointer is cleared; the body itself is not freed here.
    instance->m_physicsBody = nullptr;
}

} // namespace

void Runner_InstallPhysicsHooks()
{
    PhysicsHooks h;
    h.placeInstance = PlaceInstance;
    h.collisionEvent = CollisionEvent;
    h.followPaths = FollowPaths;
    h.collisionPartners = CollisionPartners;
    h.parentOf = ParentOf;
    h.objectName = ObjectName;
    h.detachBody = DetachBody;
    Physics_SetHooks(h);
}
