/*
 * Answers which instances meet a point, shape or placed instance, which is nearest or furthest,
 * and how many there are. A target from 100000 up is one instance id, -3 is every instance, and 0
 * and up is an object with its descendants. Query_Choose decides between walking a list and
 * searching the collision tree, where the tree picks candidates by box and the exact test settles
 * each one. When several instances match, the two ways may return different ones, since each
 * returns the first it meets.
 */
#include "Run/Run_Query.h"

#include <algorithm>
#include <cfloat>

#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Object/Collision_Geometry.h"
#include "Object/Collision_Tree.h"
#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Room/GameRoom.h"
#include "Run/Run_Command.h"

#include <cstdio>

namespace {

// Calls visit on every live candidate of the target in scan order until it
// returns true; that candidate, or null.
template <typename Visit>
CInstance* Scan(CInstance* self, int32_t target, bool notme, Visit&& visit)
{
    if (target >= 100000) {
        if (notme && self && self->m_id == target) return nullptr;
        CInstance* inst = Instance_Find(target);
        return inst && inst->IsLive() && visit(inst) ? inst : nullptr;
    }
    if (target == -3) {
        if (!Room_Current()) return nullptr;
        for (CInstance* inst = Room_Current()->activeInstances.head; inst;) {
            // Read before the visit, so the walk does not depend on the links of an instance that
            // has just been visited.
            CInstance* next = inst->m_roomNext;
            if (inst->IsLive() && !(notme && inst == self) && visit(inst)) return inst;
            inst = next;
        }
        return nullptr;
    }
    // Other negative targets, such as the -4 that Instance_PositionMeeting uses for a missing
    // instance, match nothing.
    if (target < 0) return nullptr;
    CObjectType* object = ObjectType_Find(target);
    if (!object) return nullptr;
    // This list holds the instances of the object and of its descendants, so no parent check is
    // needed here.
    for (auto* node = object->m_instancesRecursive.first; node;) {
        auto* next = node->next;
        CInstance* inst = node->value;
        if (inst->IsLive() && !(notme && inst == self) && visit(inst)) return inst;
        node = next;
    }
    return nullptr;
}

// Does for a single tree candidate what the choice of list does in Scan.
bool Matches(const CInstance* inst, int32_t target, const char* strayMessage)
{
    if (target == -3) return true;
    if (target >= 100000) return inst->m_id == target;
    // Only reports: the comparison below still decides. The message comes once for each candidate
    // that gets this far.
    if (target < 0 && strayMessage) Console_Debug()->Output("%s\n", strayMessage);
    return inst->m_objectIndex == target || (inst->m_object && inst->m_object->IsDescendantOf(target));
}

// What TreeVisit needs, passed through the search as a plain pointer. test points at a callable of
// the caller, so this must not outlive the search.
template <typename Test>
struct TreeSearch {
    CInstance* self;
    int32_t target;
    bool notme;
    const char* strayMessage;
    Test* test;
    CInstance* found = nullptr;
};

// Returns true to go on and false to stop at the first match. The exact test comes last, after the
// cheaper refusals.
template <typename Test>
bool TreeVisit(CInstance* inst, void* context)
{
    auto* c = static_cast<TreeSearch<Test>*>(context);
    if (inst->m_destroyed || inst->m_deactivated) return true;
    if (!Matches(inst, c->target, c->strayMessage)) return true;
    if (c->notme && inst == c->self) return true;
    if (!(*c->test)(inst)) return true;
    c->found = inst;
    return false;
}

template <typename Test>
CInstance* SearchTree(const RTreeRect& rect, CInstance* self, int32_t target, bool notme, const char* stray,
                      Test test)
{
    // Asked again although Query_Choose saw a tree, since callers refresh the bounds in between.
    if (!RTree_InstanceTree()) return nullptr;
    TreeSearch<Test> c{self, target, notme, stray, &test};
    RTree_InstanceTree()->Search(rect, &TreeVisit<Test>, &c);
    return c.found;
}

// The integer box of a rectangle for the tree. Corners round down, not
// toward zero: a negative corner truncated upward would leave out boxes that
// the exact rectangle test finds.
RTreeRect FlooredRect(float x1, float y1, float x2, float y2)
{
    const int32_t ax = Collision_FloorToInt(x1), ay = Collision_FloorToInt(y1);
    const int32_t bx = Collision_FloorToInt(x2), by = Collision_FloorToInt(y2);
    // Corners may come in any order: x from 50 to 10 gives a box from 10 to 50.
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

// Measures from the point to each instance's position, not to its box. Squared distances are
// enough for comparing, so no root is taken.
CInstance* NearOrFar(float x, float y, int32_t target, bool nearest)
{
    if (target >= 100000) return nullptr;
    // Starting the furthest search at -1 lets an instance exactly on the point, at distance 0,
    // still be found.
    float best = nearest ? FLT_MAX : -1.0f;
    CInstance* bestInstance = nullptr;
    Scan(nullptr, target, false, [&](CInstance* inst) {
        const double dx = double(inst->m_x) - double(x), dy = double(inst->m_y) - double(y);
        const float d = float(dx * dx + dy * dy);
        // The comparison is strict, so of several at the same distance the first in scan order is
        // kept.
        if (nearest ? d < best : d > best) {
            best = d;
            bestInstance = inst;
        }
        // Never stops the scan, as every candidate has to be compared; the result is in
        // bestInstance.
        return false;
    });
    return bestInstance;
}

} // namespace

bool Query_InstanceMatchesTarget(const CInstance* inst, int32_t target)
{
    return Matches(inst, target, nullptr);
}

// Picks the way to search, without searching. Query_Nothing means that the object does not exist,
// so callers can return at once.
QuerySource Query_Choose(int32_t target)
{
    if (target >= 100000 || !Collision_TreeEnabled() || !RTree_InstanceTree()) return Query_Scan;
    if (target < 0) return Query_Tree;
    CObjectType* object = ObjectType_Find(target);
    if (!object) return Query_Nothing;
    // With fewer instances than the tree's root level, going through the list is taken as the
    // cheaper way: 2 instances against level 3 are scanned.
    return object->m_instancesRecursive.count < RTree_InstanceTree()->RootLevel() ? Query_Scan : Query_Tree;
}

CInstance* Query_CollisionPoint(CInstance* self, float x, float y, int32_t target, bool precise, bool notme)
{
    return Scan(self, target, notme, [&](CInstance* i) { return i->CollidePoint(x, y, precise); });
}

CInstance* Query_CollisionRectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                    bool precise, bool notme)
{
    auto test = [&](CInstance* i) { return i->CollideRectangle(x1, y1, x2, y2, precise); };
    switch (Query_Choose(target)) {
    case Query_Nothing:
        return nullptr;
    case Query_Scan:
        return Scan(self, target, notme, test);
    case Query_Tree:
        break;
    }
    // Instances may have moved since the last search, so the bounds are renewed before the tree is
    // asked.
    RTree_RefreshBounds();
    return SearchTree(FlooredRect(x1, y1, x2, y2), self, target, notme, "not sure if this should happen", test);
}

CInstance* Query_CollisionEllipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                  bool precise, bool notme)
{
    return Scan(self, target, notme, [&](CInstance* i) { return i->CollideEllipse(x1, y1, x2, y2, precise); });
}

CInstance* Query_CollisionLine(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                               bool precise, bool notme)
{
    auto test = [&](CInstance* i) { return i->CollideLine(x1, y1, x2, y2, precise); };
    switch (Query_Choose(target)) {
    case Query_Nothing:
        return nullptr;
    case Query_Scan:
        return Scan(self, target, notme, test);
    case Query_Tree:
        break;
    }
    RTree_RefreshBounds();
    if (!RTree_InstanceTree()) return nullptr;
    // The line itself, unrounded: truncated end points could pass by a box
    // that the exact test below finds the line crossing.
    float ax = x1, ay = y1, bx = x2, by = y2;
    // Puts the end with the smaller x first and swaps y along with it, so the line stays the same:
    // (50,10)-(20,40) is searched as (20,40)-(50,10). The exact test still gets the ends as given.
    if (!(ax < bx)) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    TreeSearch<decltype(test)> c{self, target, notme, "not sure if this should happen", &test};
    RTree_InstanceTree()->SearchLine(ax, ay, bx, by, &TreeVisit<decltype(test)>, &c);
    return c.found;
}

CInstance* Query_InstancePlace(CInstance* self, float x, float y, int32_t target)
{
    if (!self) return nullptr;
    const float ox = self->m_x, oy = self->m_y;
    // Moves the instance for real, because the collision test works on its current position.
    self->SetPosition(x, y);
    auto test = [&](CInstance* i) { return self->CollideInstance(i, true); };
    CInstance* found = nullptr;
    switch (Query_Choose(target)) {
    case Query_Nothing:
        break;
    case Query_Scan:
        found = Scan(self, target, true, test);
        break;
    case Query_Tree:
        // Done after the move, so the tree and the search rectangle both reflect the tested place.
        RTree_RefreshBounds();
        self->EnsureBoundingBox();
        found = SearchTree(RTree_InstanceRect(self), self, target, true, "wnot sure if this should happen", test);
        break;
    }
    // Every case leaves the switch by break to get here. A return inside it would leave the
    // instance at the tested place.
    self->SetPosition(ox, oy);
    return found;
}

CInstance* Query_InstancePosition(float x, float y, int32_t target)
{
    return Scan(nullptr, target, false, [&](CInstance* i) { return i->CollidePoint(x, y, true); });
}

CInstance* Query_InstanceNearest(float x, float y, int32_t target)
{
    return NearOrFar(x, y, target, true);
}

CInstance* Query_InstanceFurthest(float x, float y, int32_t target)
{
    return NearOrFar(x, y, target, false);
}

int32_t Query_InstanceNumber(int32_t target)
{
    if (target >= 100000) {
        const CInstance* inst = Instance_Find(target);
        return inst && inst->IsLive() ? 1 : 0;
    }
    int32_t n = 0;
    // Returning false keeps the scan going to the end, so all live matches are counted.
    Scan(nullptr, target, false, [&](CInstance*) {
        ++n;
        return false;
    });
    // Adds the live instances waiting in the object-change queue. These count by their exact
    // object index only, so one of a descendant object is not included.
    if (target >= 0)
        for (int32_t i = 0; i < Queue_ObjectChange().count; ++i) {
            const CInstance* inst = Queue_At(Queue_ObjectChange(), i);
            if (inst->IsLive() && inst->m_objectIndex == target) ++n;
        }
    return n;
}

bool Query_PositionOccupied(float x, float y, int32_t target)
{
    return Query_InstancePosition(x, y, target) != nullptr;
}

void Query_PositionDestroy(float x, float y)
{
    if (!Room_Current()) return;
    for (CInstance* inst = Room_Current()->activeInstances.head; inst;) {
        // Fetched first, because destroying the instance may take it out of the list.
        CInstance* next = inst->m_roomNext;
        if (!inst->m_deactivated && inst->CollidePoint(x, y, true)) Instance_Destroy(inst);
        inst = next;
    }
}

void Query_PositionChange(float x, float y, int32_t objectIndex, bool perform)
{
    // Checked before the walk, so with an unknown object no instance is changed, and a single
    // error is reported.
    if (!Object_Exists(objectIndex)) {
        char message[96];
        std::snprintf(message, sizeof message, "Asking to change into non-existing object: %d", int(objectIndex));
        Error_ReportRuntime(message, false);
        return;
    }
    if (!Room_Current()) return;
    for (CInstance* inst = Room_Current()->activeInstances.head; inst;) {
        CInstance* next = inst->m_roomNext;
        // Changes every instance under the point that is not deactivated, not just the first.
        if (!inst->m_deactivated && inst->CollidePoint(x, y, true)) Instance_ChangeObject(inst, objectIndex, perform);
        inst = next;
    }
}

bool Instance_PositionMeeting(CInstance* self, CInstance* other, float x, float y, int32_t target)
{
    // Turns self and other into plain ids before the way of searching is chosen; both then take
    // the id lookup. A missing instance becomes -4, for which a scan finds nothing.
    if (target == -1) target = self ? self->m_id : -4;
    else if (target == -2) target = other ? other->m_id : -4;
    auto scan = [&] { return Query_InstancePosition(x, y, target) != nullptr; };
    if (!Collision_TreeEnabled() || target >= 100000) return scan();
    CObjectType* object = target >= 0 ? ObjectType_Find(target) : nullptr;
    if (target >= 0 && !object) return false;
    // The same rule as in Query_Choose: no tree, or too few instances for it to pay.
    if (!RTree_InstanceTree() || (object && object->m_instancesRecursive.count < RTree_InstanceTree()->RootLevel()))
        return scan();
    RTree_RefreshBounds();
    if (!RTree_InstanceTree()) return false;
    // On this way the point is cut to whole pixels for both the tree and the exact test, so (10.7,
    // 20.2) is tested as (10, 20). The scan tests the point as given.
    const int32_t ix = Collision_TruncToInt(x), iy = Collision_TruncToInt(y);
    auto test = [&](CInstance* i) { return i->CollidePoint(float(ix), float(iy), true); };
    return SearchTree(RTreeRect{ix, iy, ix, iy}, self, target, false, nullptr, test) != nullptr;
}
