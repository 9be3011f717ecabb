// Death and the body: the first frame of death, the drift of the body, its
// last pose, and the burial or the meal that ends the instance.
#include "objects/character/Character.h"

namespace crew {

namespace {

void ClearEngineerFlag(Ctx& c, int column)
{
    if (GtN(Work(c, 3, column), 0.2)) OSet(obj_draw_powerpland, var::engeneer, 0);
}

void Gone(Ctx& c)
{
    FreeEmitter(c);
    c.Call(fn::instance_destroy, {Val(c.B(bvar::id)), false});
}

void FirstFrameOfDeath(Ctx& c)
{
    c.SetG(var::mouseX, c.B(bvar::x).v);
    c.SetG(var::mouseY, c.B(bvar::y).v);
    ClearEngineerFlag(c, 1);
    c.Call(fn::audio_play_sound, {snd_people_death, 1, false});
    if (Is(c, var::deathAnimation, 1)) SetAnim(c, "death_1");
    if (Is(c, var::deathAnimation, 2)) SetAnim(c, "death_2");
    LeaveQueue(c);
    DismissWarning(c);
    if (Same(ObjGet(obj_story, var::characterId).v, c.V(var::characterId))) {
        OSet(obj_story, var::showDialog, 0);
        OSet(obj_story, var::displayTime, 0);
        c.Call(fn::audio_stop_sound, {ObjGet(obj_story, var::audioVoice)});
        for (int slot : {var::audioVoice, var::audioLenght, var::audioPosition}) OSet(obj_story, slot, 0);
    }
}

} // namespace

void FreeEmitter(Ctx& c)
{
    if (!IsNumber(c.V(var::sEmitter))) return;
    c.Call(fn::audio_emitter_free, {Val(c.V(var::sEmitter))});
    c.Set(var::sEmitter, Val().v);
}

bool Death(Ctx& c)
{
    const bool running = GIs(c, var::pause, 0);
    if (Le(c.V(var::life), 0) && running) {
        if (Is(c, var::deathType, 1)) {
            ClearEngineerFlag(c, 0);
            Gone(c);
            return false;
        }
        if (Is(c, var::deathType, 2)) {
            OAdd(obj_fridge, var::amount, 100);
            OSet(obj_fridge, var::blood, 40);
            ClearEngineerFlag(c, 0);
            Gone(c);
            return false;
        }
    }
    if (Le(c.V(var::hunger), 0)) Set(c, var::life, 0);
    if (Le(c.V(var::life), 0) && running) {
        if (!Is(c, var::workId, 10000)) FirstFrameOfDeath(c);
        Set(c, var::workId, 10000);
    }
    if ((Anim(c, "death_1") || Anim(c, "death_2")) && running)
        SetB(c, bvar::x, B(c, bvar::x) + (EqN(B(c, bvar::direction), 180) ? -0.05 : 0.05));

    const std::string playing = SkeletonAnimation(c);
    const bool ending = GeN(B(c, bvar::image_index), B(c, bvar::image_number) - 6);
    if ((playing == "death_1" || playing == "death_2") && ending) {
        SetAnim(c, playing == "death_1" ? "death_1_perm" : "death_2_perm");
        for (int slot : {var::varnholt, var::glitch, var::glitchTime}) Set(c, slot, 0);
        if (playing == "death_2" && Eq(ElementOf(c.G(var::achievment), 5).v, 0)) Unlock(c, 5);
    }
    if (Le(c.V(var::life), 0) && Is(c, var::isDead, 0)) Set(c, var::isDead, 1);
    return true;
}

void Unlock(Ctx& c, int n)
{
    SetElement(c.G(var::achievment), n, Val(1).v);
    c.Call(fn::ini_open, {"achievments.ini"});
    c.Call(fn::ini_write_real, {"achievments", std::to_string(n), 1});
    c.Call(fn::ini_close);
    c.Call(fn::ds_list_add, {Val(c.G(var::achievementToUpload)), ElementOf(c.G(var::achievmentName), n)});
}

void Mastery(Ctx& c)
{
    for (int job = 0; job < 4; ++job)
        if (!GeN(Work(c, job, 1), 1)) return;
    if (Eq(ElementOf(c.G(var::achievment), 16).v, 0)) Unlock(c, 16);
}

} // namespace crew
