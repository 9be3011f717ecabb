// What every member shows each frame: the animation mixes set once, the
// walking and animation speeds for the game's speed, walk or idle, the skin
// by place, the emitter, the needs icon, the engineer flag, and the
// walkway levels members are raised to and lowered from.
#include "objects/character/Character.h"

namespace crew {

namespace {

struct Mix {
    const char* from;
    const char* to;
    double seconds;
};

const Mix kMixes[] = {
    {"walk", "idle_1", 0.4},      {"idle_1", "walk", 0.4},      {"walk", "botanic", 0.4},  {"botanic", "walk", 0.4},
    {"walk", "timberman", 0.4},   {"timberman", "walk", 0.4},   {"walk", "death_1", 0.4},  {"idle_1", "death_1", 0.4},
    {"walk", "unload", 0.4},      {"unload", "walk", 0.4},      {"walk", "sitting_loop", 0.4},
    {"sitting_loop", "walk", 0.4}, {"walk", "food", 0.4},       {"food", "walk", 0.4},     {"food", "food", 0.4},
    {"idle_1", "food", 0.6},      {"food", "idle_1", 0.6},      {"idle_1", "botanic", 0.5}, {"botanic", "idle_1", 0.5},
};

} // namespace

void FirstFrame(Ctx& c)
{
    if (!Is(c, var::loadMix, 0)) return;
    for (const Mix& m : kMixes) c.Call(fn::skeleton_animation_mix, {m.from, m.to, m.seconds});
    const int32_t entry = int32_t(V(c, var::characterId));
    // A list the story has not made (or not made this long) reads as zeros.
    const Val list = ObjGet(obj_story, var::characterList);
    const bool held = RValue_Kind(&list.v) == VALUE_ARRAY && GtN(Num(c.Call(fn::array_length_1d, {list})), entry);
    if (!held || Eq(ElementOf(list.v, entry).v, 0)) OSet(obj_story, var::characterList, 1, entry);
    Set(c, var::loadMix, 1);
}

void Bearing(Ctx& c)
{
    const double r = O(obj_game_control, var::secondsRatio);
    Set(c, var::walkSpeed, 185 * r);
    SetB(c, bvar::image_speed, r * (EqN(O(obj_control_panel, var::rewind), 1) ? 80 : 100));
    const bool alive = Gt(c.V(var::life), 0);
    if (!alive) {
        SetB(c, bvar::speed, 0);
    } else {
        const double speed = B(c, bvar::speed);
        if (Is(c, var::idle, 1) && EqN(speed, 0) && !Anim(c, "idle_1")) SetAnim(c, "idle_1");
        if (!Is(c, var::idle, 1) && GtN(speed, 0) && !Anim(c, "walk")) SetAnim(c, "walk");
    }
    if (GIs(c, var::timeChange, 1) && SkeletonAnimation(c) == "walk" && alive) {
        SetB(c, bvar::speed, 0);
        SetB(c, bvar::image_speed, 0);
    }
    if (GIs(c, var::pause, 1)) {
        SetB(c, bvar::speed, 0);
        SetB(c, bvar::image_speed, 0);
    }

    const double x = B(c, bvar::x);
    const std::string skin = Text(c.Call(fn::skeleton_skin_get));
    if (GtN(x, 8158) && LtN(x, 10570)) {
        if (skin != Text(c.V(var::skinInside))) c.Call(fn::skeleton_skin_set, {Val(c.V(var::skinInside))});
    } else if ((LtN(x, 8158) || GtN(x, 10570)) && skin != "suit") {
        c.Call(fn::skeleton_skin_set, {"suit"});
    }
    if (SkeletonAnimation(c) != Text(c.V(var::animation))) c.Call(fn::skeleton_animation_set, {Val(c.V(var::animation))});

    const double cameraY = OB(obj_camera, bvar::y), zoom = O(obj_camera, var::zoom);
    if (EqN(zoom, 2)) c.Call(fn::audio_emitter_position, {Val(c.V(var::sEmitter)), x, cameraY, 0});
    if (EqN(zoom, 1)) c.Call(fn::audio_emitter_position, {Val(c.V(var::sEmitter)), x, cameraY, 1100});

    const Val lower = Le(c.V(var::life), V(c, var::hunger)) ? Val(c.V(var::life)) : Val(c.V(var::hunger));
    c.Set(var::stateIcon, Val(c.Call(fn::round, {Val(4 * Num(lower.v))})).v);
    if (GtN(Work(c, 3, 1), 0.2) && alive) OSet(obj_draw_powerpland, var::engeneer, 1);
}

void Levels(Ctx& c)
{
    const double r = O(obj_game_control, var::secondsRatio);
    if (GIs(c, var::pause, 0) && Is(c, var::mouseOver, 0) && Gt(c.V(var::life), 0)) {
        const double s = V(c, var::pathSpeed) * r, base = V(c, var::pathBase);
        if (Is(c, var::path, 0)) {
            if (LeN(B(c, bvar::y), base) && Is(c, var::pathPowerPlant, 0)) SetB(c, bvar::y, B(c, bvar::y) + s);
            if (GtN(B(c, bvar::y), base - 5)) SetB(c, bvar::depth, -14);
        }
        if (Is(c, var::path, 1)) {
            const double target = base - 25, y = B(c, bvar::y);
            if (!(GtN(y, target - 10) && LtN(y, target))) {
                if (GtN(B(c, bvar::y), target)) SetB(c, bvar::y, B(c, bvar::y) - s);
                if (LtN(B(c, bvar::y), target)) SetB(c, bvar::y, B(c, bvar::y) + s);
            }
            SetB(c, bvar::depth, -13);
        }
        if (Is(c, var::path, 2) && GeN(B(c, bvar::y), base - 100)) {
            SetB(c, bvar::y, B(c, bvar::y) - s);
            SetB(c, bvar::depth, -10);
        }
    }

    const double x = B(c, bvar::x);
    const double job = V(c, var::workId);
    if (GtN(Num(c.Call(fn::distance_to_object, {obj_powerplant})), 520)) {
        if (!EqN(job, 3)) Set(c, var::pathPowerPlant, 0);
        bool keep = false;
        for (double j : {4, 3, 10, 5, 1}) keep = keep || EqN(job, j);
        if (!keep) Set(c, var::path, 0);
    }
    if (EqN(job, 4) && (LtN(x, 8100) || GtN(x, 8600))) Set(c, var::path, 0);
    if (EqN(job, 10)) Set(c, var::path, GeN(x, 8830) && LeN(x, 9100) ? 1 : 0);
    if (EqN(job, 1)) Set(c, var::path, GeN(x, 9950) && LeN(x, 10400) ? 1 : 0);
    if (EqN(job, 5)) Set(c, var::path, GeN(x, 9600) && LeN(x, 9800) ? 1 : 0);
}

} // namespace crew
