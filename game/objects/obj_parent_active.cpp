// obj_parent_active: what every facility of the base shares. Create sets
// the breakdown, repair, upgrade and glitch state and the two emitters;
// Step rolls the hourly breakdown, advances repairs and upgrades, selects
// the facility under the pointer, runs the affliction glitch and places the
// emitters; Draw picks the level's frame and sets the glitch shader during
// a burst (the child draws and resets it).
#include <utility>

#include "kit/Script.h"
#include "scripts/facility.h"

using namespace kit;
using namespace kit::script;
using namespace facility;

namespace {

// Runs the life of a facility from one Step made of six calls and a Draw that reads what they
// leave behind. damage above 0 means broken: the hourly roll or the affliction sets it to 1,
// repair wears it down, and damageCooldown then holds off the next breakdown. upgrade climbs from
// 0 to 1 and then raises level. Hover opens the panels through which the player acts, and
// Affliction times the bursts that Draw shows through glitchTime. The emitters are moved last,
// once the state for the Step is settled.
constexpr double audio_falloff_exponent_distance_clamped = 6;

// self.varnholt is the affliction here: varnholt is the game's namespace.
const SelfVar level{var::level}, upgrade{var::upgrade}, upgradable{var::upgradable},
    upgradePoints{var::upgradePoints}, upgradeOn{var::upgradeOn}, damage{var::damage}, damagable{var::damagable},
    damageCooldown{var::damageCooldown}, repairPoints{var::repairPoints}, repairOn{var::repairOn},
    earthquakeDamage{var::earthquakeDamage}, amount{var::amount}, stat1{var::stat1}, target{var::target},
    mouseOver{var::mouseOver}, description{var::description}, glitchOn{var::glitchOn}, glitch{var::glitch},
    glitchTime{var::glitchTime}, affliction{var::varnholt}, varnholtRate{var::varnholtRate},
    repairFrame{var::repairFrame}, frameSwitch{var::frameSwitch}, notification{var::notification},
    heat{var::heat}, active{var::active}, sEmitter{var::sEmitter}, xEmitter{var::xEmitter},
    glitchUp{var::glitchUp}, glitchDown{var::glitchDown}, flicker{var::flicker}, glitchUpTime{var::glitchUpTime},
    glitchDownTime{var::glitchDownTime}, flickerTime{var::flickerTime}, intensity{var::intensity},
    uDispMap{var::uDispMap}, uIntensity{var::uIntensity}, uFlipUp{var::uFlipUp}, uFlipDown{var::uFlipDown},
    uDisplace{var::uDisplace}, uEffectScale{var::uEffectScale}, uSkyColor{var::uSkyColor},
    uFilterRadius{var::uFilterRadius};

// global.<name>
struct global {
    static constexpr GlobalVar pause{var::pause}, damage{var::damage}, timeChange{var::timeChange},
        dayCounter{var::dayCounter}, mouseX{var::mouseX}, mouseY{var::mouseY}, ui{var::ui},
        pauseMenu{var::pauseMenu}, tooltip{var::tooltip}, falloff_ref{var::falloff_ref},
        falloff_max{var::falloff_max};
};

// random(n) as a number.
double R(double n) { return Num(Current().Call(fn::random, {n})); }

// what may be an instance or an object; for an object, any instance of it under the pointer
// counts.
bool Under(const Val& what) { return bool(position_meeting(global::mouseX, global::mouseY, what)); }

// Step 1: the hourly roll, at most five facilities broken at a time.
void HourlyBreakdown(Ctx& c)
{
    if (!(global::timeChange == 1)) return;
    // A failed condition returns before earthquakeDamage is cleared, so the extra risk waits for
    // the next roll that does take place.
    if (!(heat == 1 && damagable == 1 && global::damage < 5 && damage <= 0)) return;
    const Val r = irandom_range(0, 90);
    const Val rounded = c.Call(fn::round, {global::dayCounter / 10});
    // Day 20 gives round(2) = 2, and later days stay at 2 because of the clamp.
    const double risk = Num(clamp(rounded, 0, 2));
    // r is a whole number from 0 to 90 and 0 never breaks anything. Risk 1 alone therefore does
    // nothing, risk 2 leaves only r = 1, a chance of 1 in 91, and an earthquakeDamage of 5 on top
    // raises that to 6 in 91.
    if (r > 0 && r < risk + Num(earthquakeDamage) && damageCooldown <= 0) {
        damage = 1;
        global::damage += 1;
        audio_sound_pitch(snd_damage, random_range(0.7, 1.1));
        audio_play_sound(snd_damage, 0, false);
    }
    // The earthquake's extra risk counts for one roll only.
    earthquakeDamage = 0;
}

// Steps 2 and 3.
void Repair()
{
    if (repairOn == 1 && damage > 0 && global::pause == 0) {
        const double ratio = Of(obj_game_control, var::secondsRatio);
        // A divisor, so it must be above 0 while repairOn is 1. More points mean a slower repair:
        // with a ratio of 1, 10 points take 0.025 a Step, or about 40 Steps from damage 1.
        const double points = Num(repairPoints);
        // From 40 points on, the repair runs five times as fast: 50 points also give 0.025 a Step.
        if (points < 40) damage += -(ratio * 0.25 / points);
        else damage += -(ratio * 0.25 / (points / 5));
        // Written again on each Step of repair, so it starts to run down only when the repair is
        // over. 10 points give 30, and the result stays between 12 and 48.
        damageCooldown = Num(clamp(points * 3, 12, 48));
        frameSwitch += 0.03;
        if (frameSwitch >= 1 && !(repairFrame == 2)) {
            repairFrame = 2;
            // The reset also keeps the next test from switching straight back to frame 3 in the
            // same Step.
            frameSwitch = 0;
        }
        if (frameSwitch >= 1 && !(repairFrame == 3)) {
            repairFrame = 3;
            frameSwitch = 0;
        }
    }
    if (damage <= 0) {
        // Relies on repairOn still being 1 here; the next line clears it, so the sound plays once.
        if (repairOn == 1) audio_play_sound_on(sEmitter, snd_repair_done, false, 0);
        repairOn = 0;
        // Falls once per time change, after HourlyBreakdown has rolled: a cooldown of 1 still
        // blocks the roll in this Step and is gone for the next.
        if (global::timeChange == 1) damageCooldown += -1;
    }
}

// Steps 4 and 5.
void Upgrade(Ctx& c)
{
    if (upgradeOn == 1 && global::pause == 0) {
        const double ratio = Of(obj_game_control, var::secondsRatio);
        // At level 6 with 3 upgradePoints and a ratio of 1, this adds 0.5 / 18 a Step, so an
        // upgrade takes 36 Steps; higher levels take longer.
        upgrade += ratio * 0.5 / (Num(upgradePoints) * Num(level));
    }
    if (!(upgrade >= 1)) return;
    upgradeOn = 0;
    upgrade = 0;
    // Levels go up in twos, from 6 to 8 to 10, because Draw uses half the level as the frame.
    level += 2;
    repairPoints += 1;
    audio_play_sound_on(sEmitter, snd_upgrade_done, false, 0);
    // Uses the level just raised: 3 points at level 8 make the next upgrade cost 24. It is worked
    // out before the loop below, where the current instance is the button and not the facility.
    const Val price = Num(upgradePoints) * Num(level);
    if (price > Of(obj_wastes, var::amount) || level == 10) {
        if (instance_exists(obj_active_ui)) ObjSet(obj_active_ui, var::tempUpgrade, 0);
        // id here is the button being visited, so this removes the upgrade buttons and not the
        // facility.
        for (With w(c, obj_ui_upgrade); w.Valid(); w.Next()) instance_destroy(id, false);
    }
}

// Steps 6 and 7: selection by the pointer, its panel and buttons.
void Hover()
{
    const Val self = id;
    // With global::ui at 0 no panel is open yet, so a facility cannot become selected while
    // another's panel is up.
    if (Under(self) && ObjGet(obj_camera, var::zoom) == 2 && global::ui == 0 && global::pauseMenu == 0) {
        // Once set, this stays while the pointer is on the facility or on any panel part, so the
        // player can move across to the buttons.
        mouseOver = 1;
    } else if (mouseOver == 1 && !Under(obj_parent_ui) && !Under(self)) {
        mouseOver = 0;
    }
    if (!(mouseOver == 1)) return;

    // Links both ways: target keeps the panel opened last, and the panel's host points back to
    // this facility.
    auto open = [&](double px, double py, int object) {
        const Val panel = instance_create(px, py, object);
        target = panel;
        ObjSet(int32_t(Num(panel)), var::host, self);
    };
    if (!instance_exists(obj_active_ui)) {
        open(Num(x), Num(y) - 70, obj_active_ui);
        if (sprite_index == spr_weatherstation) instance_create(Num(x) + 49, Num(y) - 173, obj_weather_background);
        global::ui = 1;
    }
    // Read after the panel has been created above, so there is an instance to measure from.
    const double bx = Num(ObjGetB(obj_active_ui, bvar::x)) + 78;
    const double by = Num(ObjGetB(obj_active_ui, bvar::y)) - 74;
    if (damage > 0 && !instance_exists(obj_ui_repair)) {
        open(bx, by, obj_ui_repair);
    } else {
        // An upgrade under way keeps its button even if the facility is broken, and the battery
        // goes by the level in obj_battery.
        const bool offered = (damage <= 0 && active == 1 && upgradable == 1 && level < 10) || upgradeOn == 1 ||
                             (sprite_index == spr_battery && ObjGet(obj_battery, var::level) < 10);
        if (offered && !instance_exists(obj_ui_upgrade)) open(bx, by, obj_ui_upgrade);
    }
    // Over a panel the tooltip is left alone, so that the facility's description does not replace
    // it.
    if (!Under(obj_parent_ui)) global::tooltip = description;
}

// Steps 8 to 13: the affliction and its glitch.
void Affliction()
{
    const bool running = global::pause == 0;
    // Starts at 0.8 but, by the branches below, ends only when the affliction has drained to 0 or
    // less, so it does not flicker on and off around 0.8.
    if (affliction >= 0.8 && running && damagable == 1 && glitchOn <= 0) glitchOn = 1;
    glitchTime += -0.025;
    glitch += -0.01;
    if (glitchOn == 1 && glitch <= 0) {
        // At 0.01 a Step, a value from 2 to 6 puts 200 to 600 Steps between bursts, while
        // glitchTime falls from 1 to 0 in about 40.
        glitch = irandom_range(2, 6);
        glitchTime = 1;
        const Val sound = choose(snd_glitch_active1, snd_glitch_active2, snd_glitch_active3);
        audio_play_sound_on(xEmitter, sound, false, 0);
    }
    // Only a working facility breaks by affliction: one held at the cap
    // while the game is paused would otherwise break again every frame.
    if (affliction == 2 && damageCooldown <= 0 && damage <= 0) {
        damage = 1;
        global::damage += 1;
        audio_play_sound(snd_damage, 0, false);
    }
    if (affliction > 0 && running) {
        // With the starting rate of 0.002 this drains 0.001 a Step, so 0.8 lasts about 800 Steps.
        affliction += -(Num(varnholtRate) / 2);
    } else if (affliction <= 0.8 && running) {
        glitch = 0;
        glitchTime = 0;
        glitchOn = 0;
    }
    // The cap makes the equality test above work: 2.3 is cut to exactly 2 here, and the breakdown
    // can follow on the next Step.
    affliction = clamp(affliction, -0.1, 2);
}

// Step 14: a facility that is not running is heard from far away.
void PlaceEmitters()
{
    const double cy = Num(ObjGetB(obj_camera, bvar::y));
    const Val zoom = ObjGet(obj_camera, var::zoom);
    const double px = Num(x);
    auto place = [&](const SelfVar& emitter, double z) { audio_emitter_position(emitter, px, cy, z); };
    // A facility that runs is placed by zoom alone; at a zoom other than 1 or 2 the emitter stays
    // where it was.
    if (heat > 0 && active == 1 && damage <= 0) {
        if (zoom == 2) place(sEmitter, 0);
        else if (zoom == 1) place(sEmitter, 1100);
    } else {
        place(sEmitter, 6000);
    }
    // The glitch emitter ignores whether the facility runs, so a broken one can still be heard
    // glitching.
    if (zoom == 2) place(xEmitter, 0);
    else if (zoom == 1) place(xEmitter, 1100);
}

} // namespace

GAME_EVENT(obj_parent_active_Create_0)
{
    // Starting values; heat and active are not among them, although Step reads both, so the child
    // must set them.
    const std::pair<SelfVar, Val> start[] = {
        {level, 6},          {upgrade, 0},        {upgradable, 1},       {upgradePoints, 3},
        {upgradeOn, 0},      {damage, 0},         {damagable, 1},        {damageCooldown, 0},
        {repairPoints, 0},   {repairOn, 0},       {earthquakeDamage, 0}, {amount, 0},
        {stat1, 0},          {target, 0},         {mouseOver, 0},        {description, "empty"},
        {glitchOn, 0},       {glitch, 0},         {glitchTime, 0},       {affliction, 0},
        {varnholtRate, 0.002}, {repairFrame, 2},  {frameSwitch, 0},      {notification, 0}};
    // A SelfVar is a handle, so assigning through a const one writes the instance's variable.
    for (const auto& [v, value] : start) v = value;

    sEmitter = audio_emitter_create();
    xEmitter = audio_emitter_create();
    // The falloff model applies to all positional audio in the game, not just to these two
    // emitters.
    audio_falloff_set_model(audio_falloff_exponent_distance_clamped);
    for (const SelfVar& e : {sEmitter, xEmitter})
        audio_emitter_falloff(e, global::falloff_ref, global::falloff_max, 3);
    // Starts far away; the first Step moves the emitters to their proper distance.
    for (const SelfVar& e : {sEmitter, xEmitter}) audio_emitter_position(e, x, y, 6000);

    for (const SelfVar& v : {glitchUp, glitchDown, flicker}) v = 0.2;
    for (const SelfVar& v : {glitchUpTime, glitchDownTime, flickerTime}) v = 0.9;
    intensity = 0.35;

    // The shader handles are looked up by name once here, so Draw need not search for them each
    // time.
    uDispMap = shader_get_sampler_index(shader_glitch, "dispTex");
    const std::pair<SelfVar, const char*> uniforms[] = {
        {uIntensity, "intensity"}, {uFlipUp, "flipUp"},           {uFlipDown, "flipDown"},
        {uDisplace, "displace"},   {uEffectScale, "effectScale"}, {uSkyColor, "skyColor"},
        {uFilterRadius, "filterRadius"}};
    for (const auto& [u, name] : uniforms) u = shader_get_uniform(shader_glitch, name);
}

GAME_EVENT(obj_parent_active_Step_0)
{
    // Keep this ahead of Repair, which lowers damageCooldown on the same time change that this
    // roll tests.
    HourlyBreakdown(c);
    Repair();
    Upgrade(c);
    Hover();
    Affliction();
    PlaceEmitters();
}

GAME_EVENT(obj_parent_active_Draw_0)
{
    image_index = level / 2;
    // Outside a burst the shader is never set, so the child then draws plainly.
    if (!(glitchTime > 0)) return;

    const double strength = Num(intensity);
    shader_set(shader_glitch);
    texture_set_stage(uDispMap, sprite_get_texture(sp_noise, 0));
    shader_set_uniform_f(uIntensity, strength);
    shader_set_uniform_f(uSkyColor, 0.219607843137255, 0.752941176470588, 0.988235294117647, 1);

    const double step = Num(delta_time) * strength;
    for (const SelfVar& v : {glitchUp, glitchDown, flicker}) v += step;
    // Each effect has a timer and a random limit: passing the limit picks a new value, resets the
    // timer and draws the next limit.
    if (flicker > Num(flickerTime)) {
        shader_set_uniform_f(uFilterRadius, Num(random_range(-3, 3)) * strength);
        flicker = 0;
        flickerTime = R(1);
    }
    if (glitchUp > Num(glitchUpTime)) {
        // With intensity 0.35 the chance is 3.5 percent, and the value stays below 0.35; otherwise
        // 0 turns the effect off.
        if (R(1) < 0.1 * strength) shader_set_uniform_f(uFlipUp, R(1) * strength);
        else shader_set_uniform_f(uFlipUp, 0);
        glitchUp = 0;
        glitchUpTime = R(1) / 10;
    }
    if (glitchDown > Num(glitchDownTime)) {
        // Mirrors flipUp from the other end: 1 is the neutral value, and a hit gives something
        // between 0.65 and 1.
        if (R(1) < 0.1 * strength) shader_set_uniform_f(uFlipDown, 1 - R(1) * strength);
        else shader_set_uniform_f(uFlipDown, 1);
        glitchDown = 0;
        glitchDownTime = R(1) / 10;
    }
    // Rolled on each Draw without a timer: at 0.35 the chance is 1.75 percent, and a Draw that
    // misses sets the displacement back to 0.
    if (R(1) < 0.05 * strength) {
        shader_set_uniform_f(uDisplace, R(1) * strength);
        shader_set_uniform_f(uEffectScale, 1 - R(1) * strength);
    } else {
        shader_set_uniform_f(uDisplace, 0);
    }
}
