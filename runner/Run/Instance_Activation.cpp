/*
 * Switches instances between active and deactivated by walking both lists of the current room, or
 * an instance iterator when deactivating a target. Each operation tests an instance's flags first,
 * then its target, region or id lists, and then calls SetDeactivated. The walk relies on the lists
 * keeping their shape while it runs. Where the caller may be exempt, it is handled like the others
 * and put back at the end.
 */
#include "Run/Instance_Activation.h"

#include "Code/ArgReaders.h"
#include "Code/ValueArray.h"
#include "Object/Instance.h"
#include "Object/InstanceIterator.h"
#include "Object/ObjectType.h"
#include "Room/GameRoom.h"
#include "Sprite/Sprite_Table.h"

namespace {

struct Region {
    float x1, y1, x2, y2;
    bool inside;
};

// Turns corner and size into two corners: left 100 and width 50 give x from 100 to 150. A negative
// size is not reordered, so x2 then lies left of x1.
Region MakeRegion(float left, float top, float width, float height, bool inside)
{
    return {left, top, left + width, top + height, inside};
}

// Every instance of both room lists; visit may change flags, not lists.
template <typename Visit>
void ForEachRoomInstance(Visit&& visit)
{
    if (!Room_Current()) return;
    for (RoomInstanceList* list : {&Room_Current()->activeInstances, &Room_Current()->deactivatedInstances})
        for (CInstance* inst = list->head; inst;) {
            // The next link is taken before the visit, so the walk does not depend on what the
            // visit does to this instance.
            CInstance* next = inst->m_roomNext;
            visit(inst);
            inst = next;
        }
}

bool OutsideBox(CInstance* inst, const Region& r)
{
    // The box has to be brought up to date before its edges are read.
    inst->EnsureBoundingBox();
    // The comparisons are strict, so a box that only touches the edge meets the region: with x1 at
    // 100, a right edge of 100 is not outside.
    return r.x1 > float(inst->m_bboxRight) || float(inst->m_bboxLeft) > r.x2 || r.y1 > float(inst->m_bboxBottom) ||
           float(inst->m_bboxTop) > r.y2;
}

bool DeactivatedByRegion(CInstance* inst, const Region& r)
{
    // One test serves both modes. A box outside the region gives true, which differs from inside
    // only when inside is false, so it is then deactivated; a box that meets the region is
    // deactivated only when inside is true.
    return OutsideBox(inst, r) != r.inside;
}

bool ActivatedByRegion(CInstance* inst, const Region& r)
{
    bool outside;
    // Either a sprite or a mask is enough for the box to be used. Deactivation has no such
    // fallback and tests the box every time.
    if (Sprite_Exists(inst->m_spriteIndex) || Sprite_Exists(inst->m_maskIndex))
        outside = OutsideBox(inst, r);
    else
        outside = r.x1 > inst->m_x || inst->m_x > r.x2 || r.y1 > inst->m_y || inst->m_y > r.y2;
    return outside != r.inside;
}

void KeepCallerActive(CInstance* self, bool notme)
{
    // Must run after the walk, which may just have deactivated the caller. It also reactivates a
    // caller that was deactivated before the call.
    if (notme && self && self->m_deactivated) self->SetDeactivated(false);
}

// A keep or drop list: the first row of an array of object indices and
// instance ids; anything else is an empty list.
struct IdList {
    const RValue* items = nullptr;
    int32_t count = 0;

    explicit IdList(const RValue* value)
    {
        if (RValue_Kind(value) != VALUE_ARRAY || !value->pArr || value->pArr->rowCount <= 0) return;
        // The list points into the script array without copying it, so it is valid only while that
        // row stays in place.
        items = value->pArr->rows[0].items;
        count = items ? value->pArr->rows[0].length : 0;
    }
    bool Matches(const CInstance* inst) const
    {
        for (int32_t i = 0; i < count; ++i) {
            const int32_t n = Arg_GetInt32(items, i);
            // An entry also matches through ancestry: 5 matches an instance of object 9 when 9
            // descends from 5.
            if (n == inst->m_objectIndex || n == inst->m_id || (inst->m_object && inst->m_object->IsDescendantOf(n)))
                return true;
        }
        return false;
    }
};

} // namespace

void Instance_DeactivateAll(CInstance* self, bool notme)
{
    ForEachRoomInstance([](CInstance* inst) {
        if (inst->IsLive()) inst->SetDeactivated(true);
    });
    KeepCallerActive(self, notme);
}

void Instance_DeactivateTarget(CInstance* self, CInstance* other, int32_t target)
{
    // Each is deactivated when met, so a candidate met twice is skipped.
    for (CInstanceIterator it(target, self, other, false); it.Current(); it.Next()) {
        CInstance* inst = it.Current();
        if (inst->IsLive()) inst->SetDeactivated(true);
    }
}

void Instance_DeactivateRegion(CInstance* self, float left, float top, float width, float height, bool inside,
                               bool notme)
{
    const Region r = MakeRegion(left, top, width, height, inside);
    ForEachRoomInstance([&](CInstance* inst) {
        if (inst->IsLive() && DeactivatedByRegion(inst, r)) inst->SetDeactivated(true);
    });
    KeepCallerActive(self, notme);
}

void Instance_ActivateAll()
{
    ForEachRoomInstance([](CInstance* inst) {
        // IsLive cannot be used here, since it is false for a deactivated instance; the destroyed
        // flag is tested by itself.
        if (inst->m_deactivated && !inst->m_destroyed) inst->SetDeactivated(false);
    });
}

void Instance_ActivateTarget(CInstance* self, CInstance* other, int32_t target)
{
    // Self and other are reached directly, without walking the room, so this works without a
    // current room.
    if (target == -1 || target == -2) {
        CInstance* inst = target == -1 ? self : other;
        if (inst && !inst->m_destroyed) inst->SetDeactivated(false);
        return;
    }
    ForEachRoomInstance([&](CInstance* inst) {
        if (!inst->m_deactivated || inst->m_destroyed) return;
        bool match;
        // The target's range decides its meaning: -3 takes everything, 100005 is compared with
        // instance ids, 12 is an object index that includes descendants, and other negative values
        // match nothing.
        if (target == -3) match = true;
        else if (target >= 100000) match = inst->m_id == target;
        else if (target >= 0)
            match = inst->m_objectIndex == target || (inst->m_object && inst->m_object->IsDescendantOf(target));
        else match = false;
        if (match) inst->SetDeactivated(false);
    });
}

void Instance_ActivateRegion(float left, float top, float width, float height, bool inside)
{
    const Region r = MakeRegion(left, top, width, height, inside);
    ForEachRoomInstance([&](CInstance* inst) {
        if (inst->m_deactivated && !inst->m_destroyed && ActivatedByRegion(inst, r)) inst->SetDeactivated(false);
    });
}

void Instance_DeactivateRegionSpecial(CInstance* self, float left, float top, float width, float height, bool inside,
                                      bool notme, const RValue* keep, const RValue* drop)
{
    const Region r = MakeRegion(left, top, width, height, inside);
    const IdList keeps(keep), drops(drop);
    ForEachRoomInstance([&](CInstance* inst) {
        if (inst->m_destroyed) return;
        // A deactivated instance is only checked against the keep list. One activated here is not
        // tested against the drop list or region in the same walk.
        if (inst->m_deactivated) {
            if (keeps.Matches(inst)) inst->SetDeactivated(false);
            return;
        }
        // For an active instance the drop list comes first, so it wins over both the keep list and
        // the region.
        if (drops.Matches(inst)) inst->SetDeactivated(true);
        else if (!keeps.Matches(inst) && DeactivatedByRegion(inst, r)) inst->SetDeactivated(true);
    });
    KeepCallerActive(self, notme);
}
