// obj_parent_character: a member of the crew. Create fills the record;
// Step wears it down by the hour, runs its occupation and then what every
// member does each frame; Draw shows its skeleton, mirrored to its facing,
// through the glitch shader during a burst and frosted when it lies dead in
// the cold.
#include "objects/character/Character.h"

namespace crew {
namespace {

struct Field {
    int slot;
    double value;
};

void SetText(Ctx& c, int slot, const char* text) { c.Set(slot, Val(text).v); }

} // namespace
} // namespace crew

GAME_EVENT(obj_parent_character_Create_0)
{
    using namespace crew;
    Set(c, var::walkSpeed, 3.5);
    Set(c, var::scale, 0.5);
    Set(c, var::frameHold, 0);
    Set(c, var::characterId, 0);
    SetText(c, var::description, "Brek");
    const Field needs[] = {{var::life, 0.6},           {var::lifeEnd, 0},      {var::hunger, 0.6},      {var::temp, 1},
                           {var::varnholt, 0},         {var::varnholtLevel, 0.8}, {var::freezeValue, 0}, {var::varnholtMultip, 1},
                           {var::notification, 0},     {var::workId, 9},       {var::workBreak, 0},     {var::lastWorkId, 0},
                           {var::state, 5},            {var::idle, 0},         {var::queueId, 0},       {var::queuePosition, 0},
                           {var::queueTrigger, 0},     {var::learningId, 0},   {var::restPosition, 0},  {var::restProgress, 0},
                           {var::restCooldown, 0},     {var::capsuleBroken, 0}, {var::deathType, 0},    {var::deathAnimation, 1}};
    for (const Field& f : needs) Set(c, f.slot, f.value);
    c.Set(var::skinInside, Val(c.Call(fn::choose, {"inside_2", "inside_1"})).v);
    SetText(c, var::animation, "walk");
    const Field walking[] = {{var::path, 0},      {var::pathBase, 2770},    {var::pathLevel, 0},   {var::pathPowerPlant, 0},
                             {var::pathSpeed, 65}, {var::glitch, 0},         {var::glitchTime, 0},  {var::stateIcon, 0},
                             {var::treeNearest, 0}, {var::checkTree, 0},     {var::frame, 0},       {var::crackSound, 0},
                             {var::endPosition, 0}, {var::playSound, 0},     {var::eventIndex, 1},  {var::selfIndex, 1},
                             {var::mouseOver, 0},  {var::target, 0},         {var::loadMix, 0}};
    for (const Field& f : walking) Set(c, f.slot, f.value);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) SetWork(c, row, column, 0);

    c.Set(var::sEmitter, Val(c.Call(fn::audio_emitter_create)).v);
    constexpr int audio_falloff_exponent_distance_clamped = 6;
    c.Call(fn::audio_falloff_set_model, {audio_falloff_exponent_distance_clamped});
    c.Call(fn::audio_emitter_falloff, {Val(c.V(var::sEmitter)), Val(c.G(var::falloff_ref)), Val(c.G(var::falloff_max)), 3});
    Set(c, var::isDead, 0);
    const Field shader[] = {{var::glitchUp, 0.2},     {var::glitchDown, 0.2},    {var::flicker, 0.2}, {var::glitchUpTime, 0.9},
                            {var::glitchDownTime, 0.1}, {var::flickerTime, 0.1}, {var::intensity, 0.5}};
    for (const Field& f : shader) Set(c, f.slot, f.value);
    c.Set(var::uDispMap, Val(c.Call(fn::shader_get_sampler_index, {shader_glitch, "dispTex"})).v);
    const std::pair<int, const char*> uniforms[] = {{var::uIntensity, "intensity"},   {var::uFlipUp, "flipUp"},
                                                    {var::uFlipDown, "flipDown"},     {var::uDisplace, "displace"},
                                                    {var::uEffectScale, "effectScale"}, {var::uSkyColor, "skyColor"},
                                                    {var::uFilterRadius, "filterRadius"}};
    for (const auto& [slot, name] : uniforms) c.Set(slot, Val(c.Call(fn::shader_get_uniform, {shader_glitch, name})).v);
}

GAME_EVENT(obj_parent_character_Step_0)
{
    using namespace crew;
    Needs(c);
    const bool running = Gt(c.V(var::life), 0) && GIs(c, var::pause, 0);
    const bool atWork = running && Is(c, var::restProgress, 0);
    if (Is(c, var::workId, 0) && atWork) Timberman(c);
    if (Is(c, var::workId, 1) && atWork) Botanic(c);
    if (Is(c, var::workId, 2) && atWork) Scout(c);
    if (Is(c, var::workId, 3) && atWork) Engineer(c);
    if (Is(c, var::workId, 4) && running) Rest(c);
    CapsuleRelease(c);
    if (Is(c, var::workId, 5) && atWork) Eat(c);
    if (Is(c, var::workId, 8) && running) FinalWalk(c);
    if (Is(c, var::workId, 9) && running) {
        SetAnim(c, "idle_1");
        SetB(c, bvar::speed, 0);
    }
    if (Is(c, var::workId, 10) && atWork) Learn(c);

    Selection(c);
    if (Le(c.V(var::life), 0)) OSet(obj_story, var::characterList, 0, int32_t(V(c, var::characterId)));
    FirstFrame(c);
    Bearing(c);
    if (!Death(c)) return;
    GlitchStep(c);
    Levels(c);
    Mastery(c);
}

GAME_EVENT(obj_parent_character_Draw_0)
{
    using namespace crew;
    const double scale = V(c, var::scale), direction = B(c, bvar::direction);
    if (EqN(direction, 180) && !EqN(B(c, bvar::image_xscale), -scale)) {
        SetB(c, bvar::image_xscale, -scale);
        SetB(c, bvar::x, B(c, bvar::x) + 9);
    }
    if (EqN(direction, 0) && !EqN(B(c, bvar::image_xscale), scale)) {
        SetB(c, bvar::image_xscale, scale);
        SetB(c, bvar::x, B(c, bvar::x) - 9);
    }
    SetB(c, bvar::image_yscale, scale);
    const bool burst = Gt(c.V(var::glitchTime), 0);
    if (burst) GlitchShader(c);
    if (Le(c.V(var::life), 0)) {
        const bool cold = Le(c.V(var::temp), 0);
        c.SetB(bvar::image_blend, Val(c.Call(fn::make_colour_hsv, {146, Val(c.V(var::freezeValue)), 255})).v);
        if (cold && Lt(c.V(var::freezeValue), 146)) Inc(c, var::freezeValue, 1);
        if (!cold && Gt(c.V(var::freezeValue), 0)) Inc(c, var::freezeValue, -2);
    }
    c.Call(fn::draw_self);
    if (burst && Gt(c.V(var::glitchTime), 0)) c.Call(fn::shader_reset);
}
