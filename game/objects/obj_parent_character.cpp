// obj_parent_character: a member of the crew. Create fills the record;
// Step wears it down by the hour, runs its occupation and then what every
// member does each frame; Draw shows its skeleton, mirrored to its facing,
// through the glitch shader during a burst and frosted when it lies dead in
// the cold.
#include "kit/Script.h"
#include "objects/character/Character.h"

using namespace kit;
using namespace kit::script;

namespace {

// Pairs a variable slot with its start value, so Create can fill long runs of variables from a
// table. The value is a double, which is why text such as animation is assigned on its own.
struct Field {
    int slot;
    double value;
};

const SelfVar walkSpeed{var::walkSpeed}, scale{var::scale}, frameHold{var::frameHold},
    characterId{var::characterId}, description{var::description}, skinInside{var::skinInside},
    animation{var::animation}, sEmitter{var::sEmitter}, isDead{var::isDead}, uDispMap{var::uDispMap},
    life{var::life}, restProgress{var::restProgress}, workId{var::workId}, glitchTime{var::glitchTime},
    temp{var::temp}, freezeValue{var::freezeValue};
const GlobalVar falloff_ref{var::falloff_ref}, falloff_max{var::falloff_max};
struct global {
    static constexpr GlobalVar pause{var::pause};
};

} // namespace

GAME_EVENT(obj_parent_character_Create_0)
{
    walkSpeed = 3.5;
    scale = 0.5;
    frameHold = 0;
    characterId = 0;
    description = "Brek";
    // workId 9 makes a new member stand still: Step plays idle_1 and sets speed to 0 until the
    // member is given another workId.
    const Field needs[] = {{var::life, 0.6},           {var::lifeEnd, 0},      {var::hunger, 0.6},      {var::temp, 1},
                           {var::varnholt, 0},         {var::varnholtLevel, 0.8}, {var::freezeValue, 0}, {var::varnholtMultip, 1},
                           {var::notification, 0},     {var::workId, 9},       {var::workBreak, 0},     {var::lastWorkId, 0},
                           {var::state, 5},            {var::idle, 0},         {var::queueId, 0},       {var::queuePosition, 0},
                           {var::queueTrigger, 0},     {var::learningId, 0},   {var::restPosition, 0},  {var::restProgress, 0},
                           {var::restCooldown, 0},     {var::capsuleBroken, 0}, {var::deathType, 0},    {var::deathAnimation, 1}};
    for (const Field& f : needs) SelfVar{f.slot} = f.value;
    skinInside = choose("inside_2", "inside_1");
    animation = "walk";
    const Field walking[] = {{var::path, 0},      {var::pathBase, 2770},    {var::pathLevel, 0},   {var::pathPowerPlant, 0},
                             {var::pathSpeed, 65}, {var::glitch, 0},         {var::glitchTime, 0},  {var::stateIcon, 0},
                             {var::treeNearest, 0}, {var::checkTree, 0},     {var::frame, 0},       {var::crackSound, 0},
                             {var::endPosition, 0}, {var::playSound, 0},     {var::eventIndex, 1},  {var::selfIndex, 1},
                             {var::mouseOver, 0},  {var::target, 0},         {var::loadMix, 0}};
    for (const Field& f : walking) SelfVar{f.slot} = f.value;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) crew::SetWork(c, row, column, 0);

    sEmitter = audio_emitter_create();
    constexpr int audio_falloff_exponent_distance_clamped = 6;
    audio_falloff_set_model(audio_falloff_exponent_distance_clamped);
    audio_emitter_falloff(sEmitter, falloff_ref, falloff_max, 3);
    isDead = 0;
    const Field shader[] = {{var::glitchUp, 0.2},     {var::glitchDown, 0.2},    {var::flicker, 0.2}, {var::glitchUpTime, 0.9},
                            {var::glitchDownTime, 0.1}, {var::flickerTime, 0.1}, {var::intensity, 0.5}};
    for (const Field& f : shader) SelfVar{f.slot} = f.value;
    // The sampler and uniform handles are looked up once per member and kept in its variables.
    uDispMap = shader_get_sampler_index(shader_glitch, "dispTex");
    const std::pair<int, const char*> uniforms[] = {{var::uIntensity, "intensity"},   {var::uFlipUp, "flipUp"},
                                                    {var::uFlipDown, "flipDown"},     {var::uDisplace, "displace"},
                                                    {var::uEffectScale, "effectScale"}, {var::uSkyColor, "skyColor"},
                                                    {var::uFilterRadius, "filterRadius"}};
    for (const auto& [slot, name] : uniforms) SelfVar{slot} = shader_get_uniform(shader_glitch, name);
}

GAME_EVENT(obj_parent_character_Step_0)
{
    using namespace crew;
    Needs(c);
    // life is read after Needs, so a change made there counts in this frame. Both flags are fixed
    // here, but each test below reads workId afresh: a job that switches it from 0 to 4 lets Rest
    // run in the same frame, while a switch from 4 to 0 waits for the next.
    const bool running = life > 0 && global::pause == 0;
    // A restProgress other than 0 holds back ordinary work, but not resting (4), the final walk
    // (8) or idling (9).
    const bool atWork = running && restProgress == 0;
    if (workId == 0 && atWork) Timberman(c);
    if (workId == 1 && atWork) Botanic(c);
    if (workId == 2 && atWork) Scout(c);
    if (workId == 3 && atWork) Engineer(c);
    if (workId == 4 && running) Rest(c);
    CapsuleRelease(c);
    if (workId == 5 && atWork) Eat(c);
    if (workId == 8 && running) FinalWalk(c);
    if (workId == 9 && running) {
        SetAnim(c, "idle_1");
        speed = 0;
    }
    if (workId == 10 && atWork) Learn(c);

    Selection(c);
    // The story picks a speaker whose slot equals storyIndex, which starts at 1, so a 0 keeps the
    // dead from being chosen.
    if (life <= 0) ObjSet(obj_story, var::characterList, 0, int32_t(Num(characterId)));
    FirstFrame(c);
    Bearing(c);
    // A false result ends the event, so glitch, levels and mastery are skipped for that frame.
    if (!Death(c)) return;
    GlitchStep(c);
    Levels(c);
    Mastery(c);
}

GAME_EVENT(obj_parent_character_Draw_0)
{
    const double size = Num(scale);
    // The comparison with image_xscale lets each turn shift x only once: +9 on turning to 180, -9
    // on turning to 0, so turning round and back leaves x where it was. Without it the member
    // would slide 9 pixels at every draw.
    if (direction == 180 && !(image_xscale == -size)) {
        image_xscale = -size;
        x = Num(x) + 9;
    }
    if (direction == 0 && !(image_xscale == size)) {
        image_xscale = size;
        x = Num(x) - 9;
    }
    image_yscale = size;
    const bool burst = glitchTime > 0;
    if (burst) crew::GlitchShader(c);
    if (life <= 0) {
        const bool cold = temp <= 0;
        // Here 146 is the hue and freezeValue the saturation: at 0 the blend is white and leaves
        // the sprite's colours alone. The 146 below is a separate limit on saturation, reached
        // after 146 cold draws; warmth takes the frost off twice as fast.
        image_blend = make_colour_hsv(146, freezeValue, 255);
        if (cold && freezeValue < 146) freezeValue += 1;
        if (!cold && freezeValue > 0) freezeValue += -2;
    }
    draw_self();
    if (burst && glitchTime > 0) shader_reset();
}
