// Death and the body: the first frame of death, the drift of the body, its
// last pose, and the burial or the meal that ends the instance.
#include "kit/Script.h"
#include "objects/character/Character.h"

using namespace kit::script;

namespace crew {

namespace {

// Takes a member from zero life to its removal over many frames. Death first handles a body whose
// deathType asks for removal, then runs the one-time start of death, the drift and the switch to a
// lasting pose. Setting workId to 10000 marks the start as done. When Death returns false the
// instance has been destroyed, so the caller must not go on with it. Unlock records achievements
// for both Death and Mastery.
const SelfVar deathAnimation{var::deathAnimation}, characterId{var::characterId}, sEmitter{var::sEmitter},
    life{var::life}, deathType{var::deathType}, hunger{var::hunger}, workId{var::workId}, glitch{var::glitch},
    glitchTime{var::glitchTime}, isDead{var::isDead};
const GlobalVar mouseX{var::mouseX}, mouseY{var::mouseY}, achievementToUpload{var::achievementToUpload};
struct self {
    static constexpr SelfVar varnholt{var::varnholt};
};
struct global {
    static constexpr GlobalVar pause{var::pause};
};

// The caller picks the column: 1 at the start of death, 0 at removal. Another living member whose
// column 1 is above 0.2 raises the flag again in Bearing.
void ClearEngineerFlag(Ctx& c, int column)
{
    if (Val(Work(c, 3, column)) > 0.2) ObjSet(obj_draw_powerpland, var::engeneer, 0);
}

void Gone(Ctx& c)
{
    // The emitter goes first because its handle lives on the instance, and passing false below
    // skips the Destroy event.
    FreeEmitter(c);
    instance_destroy(id, false);
}

void FirstFrameOfDeath(Ctx& c)
{
    mouseX = x;
    mouseY = y;
    ClearEngineerFlag(c, 1);
    audio_play_sound(snd_people_death, 1, false);
    if (deathAnimation == 1) SetAnim(c, "death_1");
    if (deathAnimation == 2) SetAnim(c, "death_2");
    LeaveQueue(c);
    DismissWarning(c);
    if (ObjGet(obj_story, var::characterId) == Val(characterId)) {
        ObjSet(obj_story, var::showDialog, 0);
        ObjSet(obj_story, var::displayTime, 0);
        // The voice is stopped before the loop below overwrites its handle with 0.
        audio_stop_sound(ObjGet(obj_story, var::audioVoice));
        for (int slot : {var::audioVoice, var::audioLenght, var::audioPosition}) ObjSet(obj_story, slot, 0);
    }
}

} // namespace

void FreeEmitter(Ctx&)
{
    if (!IsNumber(sEmitter)) return;
    audio_emitter_free(sEmitter);
    // Clearing the handle makes a second call return at the check above instead of freeing the
    // emitter twice.
    sEmitter = Val::Undefined();
}

bool Death(Ctx& c)
{
    // A pause holds back removal, the start of death and the drift, but not the hunger check or
    // the change of pose.
    const bool running = global::pause == 0;
    if (life <= 0 && running) {
        if (deathType == 1) {
            ClearEngineerFlag(c, 0);
            Gone(c);
            return false;
        }
        if (deathType == 2) {
            ObjSet(obj_fridge, var::amount, ObjGet(obj_fridge, var::amount) + 100);
            ObjSet(obj_fridge, var::blood, 40);
            ClearEngineerFlag(c, 0);
            Gone(c);
            return false;
        }
    }
    // This comes after the removal check, so a member that starves gets its first frame of death
    // in this call and can be removed in the next at the earliest.
    if (hunger <= 0) life = 0;
    if (life <= 0 && running) {
        if (!(workId == 10000)) FirstFrameOfDeath(c);
        workId = 10000;
    }
    if ((Anim(c, "death_1") || Anim(c, "death_2")) && running)
        x = Num(x) + (direction == 180 ? -0.05 : 0.05);

    const std::string playing = SkeletonAnimation(c);
    // The last six frames count as the end, since image_index can step over an exact one: with 60
    // frames, from 54 on.
    const bool ending = image_index >= Num(image_number) - 6;
    if ((playing == "death_1" || playing == "death_2") && ending) {
        SetAnim(c, playing == "death_1" ? "death_1_perm" : "death_2_perm");
        for (const SelfVar& v : {self::varnholt, glitch, glitchTime}) v = 0;
        if (playing == "death_2" && ElementOf(c.G(var::achievment), 5) == 0) Unlock(c, 5);
    }
    if (life <= 0 && isDead == 0) isDead = 1;
    return true;
}

void Unlock(Ctx& c, int n)
{
    // Callers test that the entry is 0 before calling. Unlock does not, and a repeated call would
    // queue the name again.
    SetElement(c.G(var::achievment), n, 1);
    ini_open("achievments.ini");
    ini_write_real("achievments", std::to_string(n), 1);
    ini_close();
    ds_list_add(achievementToUpload, ElementOf(c.G(var::achievmentName), n));
}

void Mastery(Ctx& c)
{
    for (int job = 0; job < 4; ++job)
        if (!(Val(Work(c, job, 1)) >= 1)) return;
    if (ElementOf(c.G(var::achievment), 16) == 0) Unlock(c, 16);
}

} // namespace crew
