// What every member shows each frame: the animation mixes set once, the
// walking and animation speeds for the game's speed, walk or idle, the skin
// by place, the emitter, the needs icon, the engineer flag, and the
// walkway levels members are raised to and lowered from.
#include "kit/Script.h"
#include "objects/character/Character.h"

using namespace kit::script;

namespace crew {

namespace {

// Gives one crew member its look and place for the frame, working on the member's variables
// through these handles. FirstFrame does its work once, Bearing turns secondsRatio into speeds and
// then brings skeleton, emitter and icon into line, and Levels shifts y according to path. Order
// matters in Bearing: the speeds are set first, and the checks after them may zero them again.
// Levels moves y before it picks path, so a path chosen there acts from the next call.
const SelfVar loadMix{var::loadMix}, characterId{var::characterId}, walkSpeed{var::walkSpeed}, life{var::life},
    idle{var::idle}, skinInside{var::skinInside}, animation{var::animation}, sEmitter{var::sEmitter},
    hunger{var::hunger}, stateIcon{var::stateIcon}, mouseOver{var::mouseOver}, pathSpeed{var::pathSpeed},
    pathBase{var::pathBase}, path{var::path}, pathPowerPlant{var::pathPowerPlant}, workId{var::workId};
const GlobalVar timeChange{var::timeChange};
struct global {
    static constexpr GlobalVar pause{var::pause};
};

struct Mix {
    const char* from;
    const char* to;
    double seconds;
};

// A blend holds for one direction, so walk to idle_1 and back take two rows. death_1 has only rows
// leading into it.
const Mix kMixes[] = {
    {"walk", "idle_1", 0.4},      {"idle_1", "walk", 0.4},      {"walk", "botanic", 0.4},  {"botanic", "walk", 0.4},
    {"walk", "timberman", 0.4},   {"timberman", "walk", 0.4},   {"walk", "death_1", 0.4},  {"idle_1", "death_1", 0.4},
    {"walk", "unload", 0.4},      {"unload", "walk", 0.4},      {"walk", "sitting_loop", 0.4},
    {"sitting_loop", "walk", 0.4}, {"walk", "food", 0.4},       {"food", "walk", 0.4},     {"food", "food", 0.4},
    {"idle_1", "food", 0.6},      {"food", "idle_1", 0.6},      {"idle_1", "botanic", 0.5}, {"botanic", "idle_1", 0.5},
};

} // namespace

void FirstFrame(Ctx&)
{
    if (!(loadMix == 0)) return;
    for (const Mix& m : kMixes) skeleton_animation_mix(m.from, m.to, m.seconds);
    const int32_t entry = int32_t(Num(characterId));
    // A list the story has not made (or not made this long) reads as zeros.
    const Val list = ObjGet(obj_story, var::characterList);
    const bool held = IsArray(list) && Val(Num(array_length_1d(list))) > entry;
    // Only an entry that reads 0 is written. With characterId 3 and a list of length 3, held is
    // false because 3 > 3 fails, and entry 3 becomes 1.
    if (!held || ElementOf(list, entry) == 0) ObjSet(obj_story, var::characterList, 1, entry);
    loadMix = 1;
}

void Bearing(Ctx& c)
{
    const double r = Num(ObjGet(obj_game_control, var::secondsRatio));
    walkSpeed = 185 * r;
    // With r at 0.5 this gives 50, or 40 while rewind is 1.
    image_speed = r * (Val(Num(ObjGet(obj_control_panel, var::rewind))) == 1 ? 80 : 100);
    const bool alive = life > 0;
    if (!alive) {
        speed = 0;
    } else {
        if (idle == 1 && speed == 0 && !Anim(c, "idle_1")) SetAnim(c, "idle_1");
        // An idle that is not a number counts as not idle here; idle != 1 would be false for it.
        if (!(idle == 1) && speed > 0 && !Anim(c, "walk")) SetAnim(c, "walk");
    }
    // This asks what the skeleton is playing, not the animation variable, which reaches the
    // skeleton only further down. A member switched to walk above is therefore not held until the
    // next frame.
    if (timeChange == 1 && SkeletonAnimation(c) == "walk" && alive) {
        speed = 0;
        image_speed = 0;
    }
    if (global::pause == 1) {
        speed = 0;
        image_speed = 0;
    }

    const double px = Num(x);
    const std::string skin = Text(skeleton_skin_get());
    // Both ranges are strict, so a member standing exactly on 8158 or 10570 keeps the skin it has.
    if (x > 8158 && x < 10570) {
        if (skin != Text(skinInside)) skeleton_skin_set(skinInside);
    } else if ((x < 8158 || x > 10570) && skin != "suit") {
        skeleton_skin_set("suit");
    }
    // SetAnim writes only the variable; this line carries it to the skeleton, and only when the
    // two differ.
    if (SkeletonAnimation(c) != Text(animation)) skeleton_animation_set(animation);

    const double cameraY = Num(ObjGetB(obj_camera, bvar::y));
    const Val zoom = Num(ObjGet(obj_camera, var::zoom));
    if (zoom == 2) audio_emitter_position(sEmitter, px, cameraY, 0);
    if (zoom == 1) audio_emitter_position(sEmitter, px, cameraY, 1100);

    const Val lower = life <= Num(hunger) ? Val(life) : Val(hunger);
    // The lower need decides: life 0.8 and hunger 0.5 give round(4 * 0.5), icon 2.
    stateIcon = c.Call(fn::round, {4 * Num(lower)});
    if (Val(Work(c, 3, 1)) > 0.2 && alive) ObjSet(obj_draw_powerpland, var::engeneer, 1);
}

void Levels(Ctx&)
{
    const double r = Num(ObjGet(obj_game_control, var::secondsRatio));
    if (global::pause == 0 && mouseOver == 0 && life > 0) {
        const double s = Num(pathSpeed) * r, base = Num(pathBase);
        if (path == 0) {
            if (y <= base && pathPowerPlant == 0) y = Num(y) + s;
            if (y > base - 5) depth = -14;
        }
        if (path == 1) {
            const double target = base - 25;
            // With base 500 the target is 475, and a member strictly between 465 and 475 is left
            // where it is.
            if (!(y > target - 10 && y < target)) {
                if (y > target) y = Num(y) - s;
                if (y < target) y = Num(y) + s;
            }
            depth = -13;
        }
        if (path == 2 && y >= base - 100) {
            y = Num(y) - s;
            depth = -10;
        }
    }

    const Val job = Num(workId);
    if (Val(Num(distance_to_object(obj_powerplant))) > 520) {
        // Job 3 keeps the flag, because Engineer sets it at the gate and would otherwise fall back
        // to state 17 before reaching the plant's waypoint.
        if (!(job == 3)) pathPowerPlant = 0;
        bool keep = false;
        for (double j : {4, 3, 10, 5, 1}) keep = keep || job == j;
        if (!keep) path = 0;
    }
    // Job 4 can only lose its path here, while the three jobs below get 1 or 0 from x on every
    // call.
    if (job == 4 && (x < 8100 || x > 8600)) path = 0;
    if (job == 10) path = x >= 8830 && x <= 9100 ? 1 : 0;
    if (job == 1) path = x >= 9950 && x <= 10400 ? 1 : 0;
    if (job == 5) path = x >= 9600 && x <= 9800 ? 1 : 0;
}

} // namespace crew
