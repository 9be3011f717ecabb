#include "scripts/game_room.h"

#include "kit/Script.h"
#include "objects/character/Character.h"
#include "scripts/facility.h"

using namespace kit;
using namespace kit::script;

namespace gameroom {

namespace {

// Destroys the list kept in obj_game_control's slot and marks the slot
// empty, so that a second call frees nothing.
void FreeList(int slot)
{
    const Val list = ObjGet(obj_game_control, slot);
    if (!IsNumber(list) || Num(list) < 0) return;
    if (ds_exists(list, 2)) ds_list_destroy(list);
    ObjSet(obj_game_control, slot, -1);
}

} // namespace

void FreeGameRoom(Ctx& c)
{
    const Val surf = ObjGet(obj_lightning, var::surf);
    if (IsNumber(surf) && surface_exists(surf)) surface_free(surf);
    FreeList(var::ds_active_list);
    FreeList(var::ds_instance_list);
    facility::FreeFacilityEmitters(c);
    // The living crew's emitters; the dead freed theirs when they died.
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) crew::FreeEmitter(c);
}

} // namespace gameroom
