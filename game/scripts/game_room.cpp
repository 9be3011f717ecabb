#include "scripts/game_room.h"

#include "objects/character/Character.h"
#include "scripts/facility.h"

using namespace kit;

namespace gameroom {

namespace {

// Destroys the list kept in obj_game_control's slot and marks the slot
// empty, so that a second call frees nothing.
void FreeList(Ctx& c, int slot)
{
    const Val list = ObjGet(obj_game_control, slot);
    if (!IsNumber(list.v) || Num(list.v) < 0) return;
    if (True(c.Call(fn::ds_exists, {list, 2}))) c.Call(fn::ds_list_destroy, {list});
    ObjSet(obj_game_control, slot, Val(-1).v);
}

} // namespace

void FreeGameRoom(Ctx& c)
{
    const Val surf = ObjGet(obj_lightning, var::surf);
    if (IsNumber(surf.v) && True(c.Call(fn::surface_exists, {surf}))) c.Call(fn::surface_free, {surf});
    FreeList(c, var::ds_active_list);
    FreeList(c, var::ds_instance_list);
    facility::FreeFacilityEmitters(c);
    // The living crew's emitters; the dead freed theirs when they died.
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) crew::FreeEmitter(c);
}

} // namespace gameroom
