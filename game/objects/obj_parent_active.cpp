// obj_parent_active: what every facility of the base shares. Create sets
// the breakdown, repair, upgrade and glitch state and the two emitters;
// Step rolls the hourly breakdown, advances repairs and upgrades, selects
// the facility under the pointer, runs the affliction glitch and places the
// emitters; Draw picks the level's frame and sets the glitch shader during
// a burst (the child draws and resets it).
#include <utility>
#include <vector>

#include "scripts/facility.h"

using namespace kit;
using namespace facility;

namespace {

constexpr double audio_falloff_exponent_distance_clamped = 6;

Val Random(Ctx& c, double n) { return Val(c.Call(fn::random, {n})); }
double R(Ctx& c, double n) { return Num(Random(c, n).v); }

bool Under(Ctx& c, const Val& what)
{
    return True(c.Call(fn::position_meeting, {Val(c.G(var::mouseX)), Val(c.G(var::mouseY)), what}));
}

// Step 1: the hourly roll, at most five facilities broken at a time.
void HourlyBreakdown(Ctx& c)
{
    if (!GIs(c, var::timeChange, 1)) return;
    if (!(Is(c, var::heat, 1) && Is(c, var::damagable, 1) && Lt(c.G(var::damage), 5) && Le(c.V(var::damage), 0)))
        return;
    const Val r(c.Call(fn::irandom_range, {0, 90}));
    const Val rounded(c.Call(fn::round, {Div(c.G(var::dayCounter), Val(10).v)}));
    const double risk = Num(Val(c.Call(fn::clamp, {rounded, 0, 2})).v);
    if (Gt(r.v, 0) && Lt(r.v, risk + V(c, var::earthquakeDamage)) && Le(c.V(var::damageCooldown), 0)) {
        SetV(c, var::damage, 1);
        c.SetG(var::damage, kit::Add(c.G(var::damage), Val(1).v).v);
        c.Call(fn::audio_sound_pitch, {snd_damage, Val(c.Call(fn::random_range, {0.7, 1.1}))});
        c.Call(fn::audio_play_sound, {snd_damage, 0, false});
    }
    SetV(c, var::earthquakeDamage, 0);
}

// Steps 2 and 3.
void Repair(Ctx& c)
{
    if (Is(c, var::repairOn, 1) && Gt(c.V(var::damage), 0) && GIs(c, var::pause, 0)) {
        const double ratio = Of(obj_game_control, var::secondsRatio);
        const double points = V(c, var::repairPoints);
        if (points < 40) Inc(c, var::damage, -(ratio * 0.25 / points));
        else Inc(c, var::damage, -(ratio * 0.25 / (points / 5)));
        SetV(c, var::damageCooldown, Num(Val(c.Call(fn::clamp, {points * 3, 12, 48})).v));
        Inc(c, var::frameSwitch, 0.03);
        if (Ge(c.V(var::frameSwitch), 1) && !Is(c, var::repairFrame, 2)) {
            SetV(c, var::repairFrame, 2);
            SetV(c, var::frameSwitch, 0);
        }
        if (Ge(c.V(var::frameSwitch), 1) && !Is(c, var::repairFrame, 3)) {
            SetV(c, var::repairFrame, 3);
            SetV(c, var::frameSwitch, 0);
        }
    }
    if (Le(c.V(var::damage), 0)) {
        if (Is(c, var::repairOn, 1)) c.Call(fn::audio_play_sound_on, {Val(c.V(var::sEmitter)), snd_repair_done, false, 0});
        SetV(c, var::repairOn, 0);
        if (GIs(c, var::timeChange, 1)) Inc(c, var::damageCooldown, -1);
    }
}

// Steps 4 and 5.
void Upgrade(Ctx& c)
{
    if (Is(c, var::upgradeOn, 1) && GIs(c, var::pause, 0)) {
        const double ratio = Of(obj_game_control, var::secondsRatio);
        Inc(c, var::upgrade, ratio * 0.5 / (V(c, var::upgradePoints) * V(c, var::level)));
    }
    if (!Ge(c.V(var::upgrade), 1)) return;
    SetV(c, var::upgradeOn, 0);
    SetV(c, var::upgrade, 0);
    Inc(c, var::level, 2);
    Inc(c, var::repairPoints, 1);
    c.Call(fn::audio_play_sound_on, {Val(c.V(var::sEmitter)), snd_upgrade_done, false, 0});
    const double price = V(c, var::upgradePoints) * V(c, var::level);
    if (Gt(Val(price).v, Of(obj_wastes, var::amount)) || Is(c, var::level, 10)) {
        if (Exists(c, obj_active_ui)) ObjSet(obj_active_ui, var::tempUpgrade, Val(0).v);
        for (With w(c, obj_ui_upgrade); w.Valid(); w.Next()) c.Call(fn::instance_destroy, {c.B(bvar::id), false});
    }
}

// Steps 6 and 7: selection by the pointer, its panel and buttons.
void Hover(Ctx& c)
{
    const Val id = c.B(bvar::id);
    if (Under(c, id) && Eq(ObjGet(obj_camera, var::zoom).v, 2) && GIs(c, var::ui, 0) && GIs(c, var::pauseMenu, 0)) {
        SetV(c, var::mouseOver, 1);
    } else if (Is(c, var::mouseOver, 1) && !Under(c, obj_parent_ui) && !Under(c, id)) {
        SetV(c, var::mouseOver, 0);
    }
    if (!Is(c, var::mouseOver, 1)) return;

    auto open = [&](double x, double y, int object) {
        const Val t(c.Call(fn::instance_create, {x, y, object}));
        c.Set(var::target, t.v);
        ObjSet(int32_t(Num(t.v)), var::host, id.v);
    };
    if (!Exists(c, obj_active_ui)) {
        open(GetB(c, bvar::x), GetB(c, bvar::y) - 70, obj_active_ui);
        if (Eq(c.B(bvar::sprite_index).v, spr_weatherstation))
            c.Call(fn::instance_create, {GetB(c, bvar::x) + 49, GetB(c, bvar::y) - 173, obj_weather_background});
        c.SetG(var::ui, Val(1).v);
    }
    const double bx = Num(ObjGetB(obj_active_ui, bvar::x).v) + 78;
    const double by = Num(ObjGetB(obj_active_ui, bvar::y).v) - 74;
    if (Gt(c.V(var::damage), 0) && !Exists(c, obj_ui_repair)) {
        open(bx, by, obj_ui_repair);
    } else {
        const bool offered = (Le(c.V(var::damage), 0) && Is(c, var::active, 1) && Is(c, var::upgradable, 1) &&
                              Lt(c.V(var::level), 10)) ||
                             Is(c, var::upgradeOn, 1) ||
                             (Eq(c.B(bvar::sprite_index).v, spr_battery) && Lt(ObjGet(obj_battery, var::level).v, 10));
        if (offered && !Exists(c, obj_ui_upgrade)) open(bx, by, obj_ui_upgrade);
    }
    if (!Under(c, obj_parent_ui)) c.SetG(var::tooltip, c.V(var::description));
}

// Steps 8 to 13: the affliction and its glitch.
void Affliction(Ctx& c)
{
    const bool running = GIs(c, var::pause, 0);
    if (Ge(c.V(var::varnholt), 0.8) && running && Is(c, var::damagable, 1) && Le(c.V(var::glitchOn), 0))
        SetV(c, var::glitchOn, 1);
    Inc(c, var::glitchTime, -0.025);
    Inc(c, var::glitch, -0.01);
    if (Is(c, var::glitchOn, 1) && Le(c.V(var::glitch), 0)) {
        c.Set(var::glitch, Val(c.Call(fn::irandom_range, {2, 6})).v);
        SetV(c, var::glitchTime, 1);
        const Val sound(c.Call(fn::choose, {snd_glitch_active1, snd_glitch_active2, snd_glitch_active3}));
        c.Call(fn::audio_play_sound_on, {Val(c.V(var::xEmitter)), sound, false, 0});
    }
    // Only a working facility breaks by affliction: one held at the cap
    // while the game is paused would otherwise break again every frame.
    if (Is(c, var::varnholt, 2) && Le(c.V(var::damageCooldown), 0) && Le(c.V(var::damage), 0)) {
        SetV(c, var::damage, 1);
        c.SetG(var::damage, kit::Add(c.G(var::damage), Val(1).v).v);
        c.Call(fn::audio_play_sound, {snd_damage, 0, false});
    }
    if (Gt(c.V(var::varnholt), 0) && running) {
        Inc(c, var::varnholt, -(V(c, var::varnholtRate) / 2));
    } else if (Le(c.V(var::varnholt), 0.8) && running) {
        SetV(c, var::glitch, 0);
        SetV(c, var::glitchTime, 0);
        SetV(c, var::glitchOn, 0);
    }
    c.Set(var::varnholt, Val(c.Call(fn::clamp, {Val(c.V(var::varnholt)), -0.1, 2})).v);
}

// Step 14: a facility that is not running is heard from far away.
void PlaceEmitters(Ctx& c)
{
    const double cy = Num(ObjGetB(obj_camera, bvar::y).v);
    const Val zoom = ObjGet(obj_camera, var::zoom);
    const double x = GetB(c, bvar::x);
    auto place = [&](int slot, double z) { c.Call(fn::audio_emitter_position, {Val(c.V(slot)), x, cy, z}); };
    if (Gt(c.V(var::heat), 0) && Is(c, var::active, 1) && Le(c.V(var::damage), 0)) {
        if (Eq(zoom.v, 2)) place(var::sEmitter, 0);
        else if (Eq(zoom.v, 1)) place(var::sEmitter, 1100);
    } else {
        place(var::sEmitter, 6000);
    }
    if (Eq(zoom.v, 2)) place(var::xEmitter, 0);
    else if (Eq(zoom.v, 1)) place(var::xEmitter, 1100);
}

} // namespace

GAME_EVENT(obj_parent_active_Create_0)
{
    const std::pair<int, Val> start[] = {
        {var::level, 6},          {var::upgrade, 0},        {var::upgradable, 1},     {var::upgradePoints, 3},
        {var::upgradeOn, 0},      {var::damage, 0},         {var::damagable, 1},      {var::damageCooldown, 0},
        {var::repairPoints, 0},   {var::repairOn, 0},       {var::earthquakeDamage, 0}, {var::amount, 0},
        {var::stat1, 0},          {var::target, 0},         {var::mouseOver, 0},      {var::description, "empty"},
        {var::glitchOn, 0},       {var::glitch, 0},         {var::glitchTime, 0},     {var::varnholt, 0},
        {var::varnholtRate, 0.002}, {var::repairFrame, 2},  {var::frameSwitch, 0},    {var::notification, 0}};
    for (const auto& [slot, value] : start) c.Set(slot, value.v);

    c.Set(var::sEmitter, Val(c.Call(fn::audio_emitter_create)).v);
    c.Set(var::xEmitter, Val(c.Call(fn::audio_emitter_create)).v);
    c.Call(fn::audio_falloff_set_model, {audio_falloff_exponent_distance_clamped});
    for (int slot : {var::sEmitter, var::xEmitter})
        c.Call(fn::audio_emitter_falloff, {Val(c.V(slot)), Val(c.G(var::falloff_ref)), Val(c.G(var::falloff_max)), 3});
    for (int slot : {var::sEmitter, var::xEmitter})
        c.Call(fn::audio_emitter_position, {Val(c.V(slot)), c.B(bvar::x), c.B(bvar::y), 6000});

    for (int slot : {var::glitchUp, var::glitchDown, var::flicker}) SetV(c, slot, 0.2);
    for (int slot : {var::glitchUpTime, var::glitchDownTime, var::flickerTime}) SetV(c, slot, 0.9);
    SetV(c, var::intensity, 0.35);

    c.Set(var::uDispMap, Val(c.Call(fn::shader_get_sampler_index, {shader_glitch, "dispTex"})).v);
    const std::pair<int, const char*> uniforms[] = {
        {var::uIntensity, "intensity"}, {var::uFlipUp, "flipUp"},           {var::uFlipDown, "flipDown"},
        {var::uDisplace, "displace"},   {var::uEffectScale, "effectScale"}, {var::uSkyColor, "skyColor"},
        {var::uFilterRadius, "filterRadius"}};
    for (auto [slot, name] : uniforms) c.Set(slot, Val(c.Call(fn::shader_get_uniform, {shader_glitch, name})).v);
}

GAME_EVENT(obj_parent_active_Step_0)
{
    HourlyBreakdown(c);
    Repair(c);
    Upgrade(c);
    Hover(c);
    Affliction(c);
    PlaceEmitters(c);
}

GAME_EVENT(obj_parent_active_Draw_0)
{
    c.SetB(bvar::image_index, Div(c.V(var::level), Val(2).v).v);
    if (!Gt(c.V(var::glitchTime), 0)) return;

    auto uniform = [&](int slot, std::initializer_list<Val> values) {
        std::vector<Val> args{Val(c.V(slot))};
        args.insert(args.end(), values.begin(), values.end());
        switch (args.size()) {
        case 2: c.Call(fn::shader_set_uniform_f, {args[0], args[1]}); break;
        default: c.Call(fn::shader_set_uniform_f, {args[0], args[1], args[2], args[3], args[4]}); break;
        }
    };
    const double intensity = V(c, var::intensity);
    c.Call(fn::shader_set, {shader_glitch});
    c.Call(fn::texture_set_stage, {Val(c.V(var::uDispMap)), Val(c.Call(fn::sprite_get_texture, {sp_noise, 0}))});
    uniform(var::uIntensity, {intensity});
    uniform(var::uSkyColor, {0.219607843137255, 0.752941176470588, 0.988235294117647, 1});

    const double step = GetB(c, bvar::delta_time) * intensity;
    for (int slot : {var::glitchUp, var::glitchDown, var::flicker}) Inc(c, slot, step);
    if (Gt(c.V(var::flicker), V(c, var::flickerTime))) {
        uniform(var::uFilterRadius, {Num(Val(c.Call(fn::random_range, {-3, 3})).v) * intensity});
        SetV(c, var::flicker, 0);
        SetV(c, var::flickerTime, R(c, 1));
    }
    if (Gt(c.V(var::glitchUp), V(c, var::glitchUpTime))) {
        if (R(c, 1) < 0.1 * intensity) uniform(var::uFlipUp, {R(c, 1) * intensity});
        else uniform(var::uFlipUp, {0});
        SetV(c, var::glitchUp, 0);
        SetV(c, var::glitchUpTime, R(c, 1) / 10);
    }
    if (Gt(c.V(var::glitchDown), V(c, var::glitchDownTime))) {
        if (R(c, 1) < 0.1 * intensity) uniform(var::uFlipDown, {1 - R(c, 1) * intensity});
        else uniform(var::uFlipDown, {1});
        SetV(c, var::glitchDown, 0);
        SetV(c, var::glitchDownTime, R(c, 1) / 10);
    }
    if (R(c, 1) < 0.05 * intensity) {
        uniform(var::uDisplace, {R(c, 1) * intensity});
        uniform(var::uEffectScale, {1 - R(c, 1) * intensity});
    } else {
        uniform(var::uDisplace, {0});
    }
}
