// obj_module_end: the ship that takes the crew away. Once the three modules
// have left it calls the crew to the line-up, tests the two ending
// achievements, and when every living member has arrived fades the screen
// out to the outro.
#include <string>

#include "kit/Script.h"
#include "scripts/facility.h"
#include "scripts/game_room.h"

using namespace kit;
using namespace kit::script;
using namespace facility;

namespace {

const SelfVar heat{var::heat}, active{var::active}, level{var::level}, damagable{var::damagable},
    upgradable{var::upgradable}, damage{var::damage}, instances{var::instances}, queue{var::queue},
    endGame{var::endGame}, description{var::description}, on{var::on}, infected{var::infected},
    lifeEnd{var::lifeEnd}, life{var::life}, varnholtLevel{var::varnholtLevel}, notification{var::notification};
struct global {
    static constexpr GlobalVar survival{var::survival}, achievementToUpload{var::achievementToUpload};
};
struct self {
    static constexpr SelfVar varnholt{var::varnholt};
};

// Marks achievement k in memory, saves it under its number and queues its name for upload. The
// array element is what Step tests, so setting it keeps later steps from unlocking the same one
// again.
void Unlock(Ctx& c, int k)
{
    SetElement(c.G(var::achievment), k, 1);
    ini_open("achievments.ini");
    ini_write_real("achievments", std::to_string(k), 1);
    ini_close();
    ds_list_add(global::achievementToUpload, ElementOf(c.G(var::achievmentName), k));
}

} // namespace

GAME_EVENT(obj_module_end_Create_0)
{
    // Runs first so that the values below override whatever the parent's Create sets.
    event_inherited();
    heat = 1;
    active = 1;
    level = 0;
    damagable = 0;
    upgradable = 0;
    damage = 0;
    instances = 0;
    queue = 1;
    endGame = 0;
    description = Text(var::description, 17);
    on = 0;
    image_speed = 0;
    infected = 0;
    // A survival game has no rescue ship. The false flag skips the Destroy event, so the emitters
    // are freed by hand beforehand.
    if (global::survival == 1) {
        FreeOwnEmitters(c);
        instance_destroy(id, false);
    }
}

GAME_EVENT(obj_module_end_Step_0)
{
    event_inherited();
    if (!(on == 3)) return;

    // The frame becomes 1 further down, so this snapshot of each member's life is taken only on
    // the first step of the line-up.
    if (!(image_index == 1))
        for (With w(c, obj_parent_character); w.Valid(); w.Next()) lifeEnd = life;
    instances = 0;
    // Plain locals, because inside the With loop the instance fields belong to the character being
    // visited, not to the ship.
    double living = 0, infectedLevels = 0;
    for (With w(c, obj_parent_character); w.Valid(); w.Next()) {
        if (!(life > 0)) continue;
        living += 1;
        // A member with varnholtLevel 2 adds 2 once varnholt reaches 2, and nothing at 1.
        if (self::varnholt >= Num(varnholtLevel)) infectedLevels += Num(varnholtLevel);
    }
    instances = living;
    image_index = 1;
    if (notification == 0) PostNotification(c, 9, 3);
    // This adds up over the steps, so a steady total of 2 gives 2, 4, 6; only whether it is zero
    // matters below.
    infected += infectedLevels;

    if (infected > 0 && ElementOf(c.G(var::achievment), 13) == 0) Unlock(c, 13);
    if (infected == 0 && ElementOf(c.G(var::achievment), 14) == 0) Unlock(c, 14);

    // With nobody left alive instances is 0, so the fade starts without waiting for arrivals.
    if (endGame >= Num(instances)) {
        // From 0 the fade takes about a hundred steps, and the room changes in the step that
        // reaches 1.
        ObjSet(obj_control_panel, var::fadeOut, Of(obj_control_panel, var::fadeOut) + 0.01);
        if (ObjGet(obj_control_panel, var::fadeOut) >= 1) {
            for (With w(c, postprocess); w.Valid(); w.Next()) instance_destroy(id, false);
            application_surface_enable(false);
            gameroom::FreeGameRoom(c);
            room_goto(rm_outro);
        }
    }
}

GAME_EVENT(obj_module_end_Draw_0) { draw_self(); }
