// The particle builtins: types, systems, particles, emitters and the
// ready-made effects, each a thin handler over the particle module.
#include "Archive/GameHeader.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_LayerElements.h"
#include "Particle/Effect.h"
#include "Particle/Particle_Draw.h"
#include "Particle/Particle_System.h"
#include "Particle/Particle_Types.h"
#include "Room/Layer_State.h"
#include "Room/Layer_Types.h"

namespace {

// The three short readers below take the argument's position in the script call, counted from 0.
// They do not look at argc, so the handlers rely on the counts given at registration.
int32_t I(RValue* args, int i)
{
    return Arg_GetInt32(args, i);
}
// The value arrives in single precision, so whole numbers above 16777216 are no longer all exact.
float F(RValue* args, int i)
{
    return Arg_GetFloat(args, i);
}
bool B(RValue* args, int i)
{
    return Arg_GetBool(args, i);
}
// Handlers that do not call this leave result as they received it.
void Real(RValue* result, double v)
{
    RValue_SetReal(result, v);
}

// --- Types ---

FUNCTION_BUILTIN(F_PartTypeCreate)
{
    // The answer is the id that the other type builtins expect as argument 0.
    Real(result, ParticleType_Create());
}
FUNCTION_BUILTIN(F_PartTypeDestroy)
{
    // The id is passed on without a test. This holds for the type setters below as well, so an
    // unknown id is the particle module's concern.
    ParticleType_Destroy(I(args, 0));
}
FUNCTION_BUILTIN(F_PartTypeExists)
{
    Real(result, ParticleType_Exists(I(args, 0)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_PartTypeClear)
{
    // Goes to the reset call and not to the destroy call, so the script's id is not given up here.
    ParticleType_Reset(I(args, 0));
}
FUNCTION_BUILTIN(F_PartTypeShape)
{
    ParticleType_SetShape(I(args, 0), I(args, 1));
}
FUNCTION_BUILTIN(F_PartTypeSprite)
{
    // The three trailing arguments are flags read as booleans, and their order must match
    // ParticleType_SetSprite, since the compiler would accept them swapped.
    ParticleType_SetSprite(I(args, 0), I(args, 1), B(args, 2), B(args, 3), B(args, 4));
}
FUNCTION_BUILTIN(F_PartTypeSize)
{
    // Four floats follow the id. Speed and direction use the same layout, so a mix-up between
    // these handlers would still compile.
    ParticleType_SetSize(I(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}
FUNCTION_BUILTIN(F_PartTypeScale)
{
    ParticleType_SetScale(I(args, 0), F(args, 1), F(args, 2));
}
FUNCTION_BUILTIN(F_PartTypeLife)
{
    // Life is read as integers, unlike size and speed, so a fraction given by the script does not
    // reach the module.
    ParticleType_SetLife(I(args, 0), I(args, 1), I(args, 2));
}
FUNCTION_BUILTIN(F_PartTypeStep)
{
    ParticleType_SetStep(I(args, 0), I(args, 1), I(args, 2));
}
FUNCTION_BUILTIN(F_PartTypeDeath)
{
    ParticleType_SetDeath(I(args, 0), I(args, 1), I(args, 2));
}
FUNCTION_BUILTIN(F_PartTypeSpeed)
{
    ParticleType_SetSpeed(I(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}
FUNCTION_BUILTIN(F_PartTypeDirection)
{
    ParticleType_SetDirection(I(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}
FUNCTION_BUILTIN(F_PartTypeOrientation)
{
    // Has the layout of the direction handler plus a trailing flag, which makes six arguments.
    ParticleType_SetOrientation(I(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), B(args, 5));
}
FUNCTION_BUILTIN(F_PartTypeGravity)
{
    ParticleType_SetGravity(I(args, 0), F(args, 1), F(args, 2));
}
FUNCTION_BUILTIN(F_PartTypeColourMix)
{
    ParticleType_SetColourMix(I(args, 0), I(args, 1), I(args, 2));
}
FUNCTION_BUILTIN(F_PartTypeColourRgb)
{
    // Six integers follow the id here and in the HSV handler. Both pass them in script order
    // without clamping them.
    ParticleType_SetColourRgb(I(args, 0), I(args, 1), I(args, 2), I(args, 3), I(args, 4), I(args, 5), I(args, 6));
}
FUNCTION_BUILTIN(F_PartTypeColourHsv)
{
    ParticleType_SetColourHsv(I(args, 0), I(args, 1), I(args, 2), I(args, 3), I(args, 4), I(args, 5), I(args, 6));
}
FUNCTION_BUILTIN(F_PartTypeColour1)
{
    // The one-, two- and three-colour forms are separate builtins with fixed counts, so no handler
    // has to work out from argc which form was meant.
    ParticleType_SetColour1(I(args, 0), I(args, 1));
}
FUNCTION_BUILTIN(F_PartTypeColour2)
{
    ParticleType_SetColour2(I(args, 0), I(args, 1), I(args, 2));
}
FUNCTION_BUILTIN(F_PartTypeColour3)
{
    ParticleType_SetColour3(I(args, 0), I(args, 1), I(args, 2), I(args, 3));
}
FUNCTION_BUILTIN(F_PartTypeAlpha1)
{
    // The alpha forms follow the colour forms, except that their values are floats.
    ParticleType_SetAlpha1(I(args, 0), F(args, 1));
}
FUNCTION_BUILTIN(F_PartTypeAlpha2)
{
    ParticleType_SetAlpha2(I(args, 0), F(args, 1), F(args, 2));
}
FUNCTION_BUILTIN(F_PartTypeAlpha3)
{
    ParticleType_SetAlpha3(I(args, 0), F(args, 1), F(args, 2), F(args, 3));
}
FUNCTION_BUILTIN(F_PartTypeBlend)
{
    ParticleType_SetBlend(I(args, 0), B(args, 1));
}

// --- Systems ---

FUNCTION_BUILTIN(F_PartSystemCreate)
{
    // The first argument is the layer and the second the persistent flag, as
    // F_PartSystemCreateLayer shows. A system made this way therefore has -1 in place of a layer
    // id and is persistent.
    Real(result, ParticleSystem_Create(-1, true));
}
FUNCTION_BUILTIN(F_PartSystemDestroy)
{
    ParticleSystem_Destroy(I(args, 0));
}
FUNCTION_BUILTIN(F_PartSystemExists)
{
    Real(result, ParticleSystem_Exists(I(args, 0)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_PartSystemClear)
{
    // Resets the system as a whole, while part_particles_clear addresses just its particles.
    ParticleSystem_Reset(I(args, 0));
}
FUNCTION_BUILTIN(F_PartSystemDrawOrder)
{
    ParticleSystem_SetDrawOrder(I(args, 0), B(args, 1));
}
FUNCTION_BUILTIN(F_PartSystemDepth)
{
    // Depth is passed as a float, although the system id beside it is an integer.
    ParticleSystem_SetDepth(I(args, 0), F(args, 1));
}
FUNCTION_BUILTIN(F_PartSystemPosition)
{
    ParticleSystem_SetPosition(I(args, 0), F(args, 1), F(args, 2));
}
FUNCTION_BUILTIN(F_PartSystemAutomaticUpdate)
{
    // This flag and the one for automatic drawing are set separately, so a script can keep one
    // automatic and do the other itself.
    ParticleSystem_SetAutoUpdate(I(args, 0), B(args, 1));
}
FUNCTION_BUILTIN(F_PartSystemAutomaticDraw)
{
    ParticleSystem_SetAutoDraw(I(args, 0), B(args, 1));
}
FUNCTION_BUILTIN(F_PartSystemUpdate)
{
    // Updates one system on request; the handler does not look at the automatic flag first. The
    // draw handler below works the same way.
    ParticleSystem_Update(I(args, 0));
}
FUNCTION_BUILTIN(F_PartSystemDrawit)
{
    ParticleSystem_Draw(I(args, 0));
}

// The layer named by the argument (a name or an id) in the room the layer
// builtins act on; -1 when that room holds no such layer.
int32_t FindLayer(RValue* args, int i)
{
    // Just the id leaves this function; the layer pointer is not kept. The lookup goes through the
    // target room, so the same name can give another id after that room changes.
    const CRoomLayer* layer = LayerArgs::Layer(Layer_GetTargetRoom(), args, i);
    return layer ? layer->id : -1;
}

FUNCTION_BUILTIN(F_PartSystemCreateLayer)
{
    const int32_t layer = FindLayer(args, 0);
    // The second argument is optional. The argc test comes first so that a missing value is not
    // read, and its absence means not persistent, the opposite of part_system_create.
    const bool persistent = argc >= 2 && B(args, 1);
    // An unknown layer answers -1 and no system is created, so a failed call leaves nothing to
    // destroy.
    Real(result, layer < 0 ? -1 : ParticleSystem_Create(layer, persistent));
}
FUNCTION_BUILTIN(F_PartSystemGetLayer)
{
    Real(result, ParticleSystem_GetLayer(I(args, 0)));
}
FUNCTION_BUILTIN(F_PartSystemLayer)
{
    Real(result, -1);
    const int32_t layer = FindLayer(args, 1);
    // Zero counts as a valid layer id. When the lookup gives -1, the system stays where it was.
    if (layer >= 0) ParticleSystem_SetLayer(I(args, 0), layer);
}

// --- Particles ---

FUNCTION_BUILTIN(F_PartParticlesCreate)
{
    // Arguments 1 and 2 are floats, while the system id and the last two arguments are integers.
    ParticleSystem_CreateParticles(I(args, 0), F(args, 1), F(args, 2), I(args, 3), I(args, 4));
}
FUNCTION_BUILTIN(F_PartParticlesCreateColour)
{
    // The colour sits at argument 4 and pushes the final integer to 5. The cast keeps the 32 bits
    // as they are, so -1 arrives as 4294967295.
    ParticleSystem_CreateParticlesColour(I(args, 0), F(args, 1), F(args, 2), I(args, 3), uint32_t(I(args, 4)),
                                         I(args, 5));
}
FUNCTION_BUILTIN(F_PartParticlesClear)
{
    ParticleSystem_ClearParticles(I(args, 0));
}
FUNCTION_BUILTIN(F_PartParticlesCount)
{
    Real(result, ParticleSystem_ParticleCount(I(args, 0)));
}

// --- Emitters ---

FUNCTION_BUILTIN(F_PartEmitterCreate)
{
    // The new emitter belongs to the system in argument 0. The other emitter builtins need both
    // numbers, system first and emitter second, so a script must keep the pair.
    Real(result, ParticleEmitter_Create(I(args, 0)));
}
FUNCTION_BUILTIN(F_PartEmitterDestroy)
{
    ParticleEmitter_Destroy(I(args, 0), I(args, 1));
}
FUNCTION_BUILTIN(F_PartEmitterDestroyAll)
{
    // Needs just the system id, since it covers all of that system's emitters.
    ParticleEmitter_DestroyAll(I(args, 0));
}
FUNCTION_BUILTIN(F_PartEmitterExists)
{
    Real(result, ParticleEmitter_Exists(I(args, 0), I(args, 1)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_PartEmitterClear)
{
    // Clears the emitter without destroying it, so it takes the same id pair as the destroy
    // handler but goes to another call.
    ParticleEmitter_Clear(I(args, 0), I(args, 1));
}
FUNCTION_BUILTIN(F_PartEmitterRegion)
{
    // Two ids, then four floats, then two integers: eight values, matching the count at
    // registration.
    ParticleEmitter_SetRegion(I(args, 0), I(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), I(args, 6),
                              I(args, 7));
}
FUNCTION_BUILTIN(F_PartEmitterBurst)
{
    // Burst and stream share one layout, system, emitter and two integers. They differ in the call
    // behind them: this one asks for a burst, the other sets the emitter's stream.
    ParticleEmitter_Burst(I(args, 0), I(args, 1), I(args, 2), I(args, 3));
}
FUNCTION_BUILTIN(F_PartEmitterStream)
{
    ParticleEmitter_SetStream(I(args, 0), I(args, 1), I(args, 2), I(args, 3));
}

// --- Effects ---

FUNCTION_BUILTIN(F_EffectCreateBelow)
{
    // Both effect builtins use one function; true selects the variant below and false the one
    // above. The remaining arguments are identical.
    Effect_Create(true, I(args, 0), F(args, 1), F(args, 2), I(args, 3), I(args, 4));
}
FUNCTION_BUILTIN(F_EffectCreateAbove)
{
    Effect_Create(false, I(args, 0), F(args, 1), F(args, 2), I(args, 3), I(args, 4));
}
FUNCTION_BUILTIN(F_EffectClear)
{
    Effect_Clear();
}

} // namespace

void Function_Particle_Register()
{
    // The number after each handler must cover the highest argument it reads. F_PartTypeColourRgb
    // reads 0 to 6 and is registered with 7.
    Builtin_Register("part_type_create", F_PartTypeCreate, 0, 0);
    Builtin_Register("part_type_destroy", F_PartTypeDestroy, 1, 0);
    Builtin_Register("part_type_exists", F_PartTypeExists, 1, 0);
    Builtin_Register("part_type_clear", F_PartTypeClear, 1, 0);
    Builtin_Register("part_type_shape", F_PartTypeShape, 2, 0);
    Builtin_Register("part_type_sprite", F_PartTypeSprite, 5, 0);
    Builtin_Register("part_type_size", F_PartTypeSize, 5, 0);
    Builtin_Register("part_type_scale", F_PartTypeScale, 3, 0);
    Builtin_Register("part_type_life", F_PartTypeLife, 3, 0);
    Builtin_Register("part_type_step", F_PartTypeStep, 3, 0);
    Builtin_Register("part_type_death", F_PartTypeDeath, 3, 0);
    Builtin_Register("part_type_speed", F_PartTypeSpeed, 5, 0);
    Builtin_Register("part_type_direction", F_PartTypeDirection, 5, 0);
    Builtin_Register("part_type_orientation", F_PartTypeOrientation, 6, 0);
    Builtin_Register("part_type_gravity", F_PartTypeGravity, 3, 0);
    // Both spellings, color and colour, are bound to one handler, so a change to the handler
    // reaches both names. A new colour builtin needs both lines to fit the pattern.
    Builtin_Register("part_type_color_mix", F_PartTypeColourMix, 3, 0);
    Builtin_Register("part_type_colour_mix", F_PartTypeColourMix, 3, 0);
    Builtin_Register("part_type_color_rgb", F_PartTypeColourRgb, 7, 0);
    Builtin_Register("part_type_colour_rgb", F_PartTypeColourRgb, 7, 0);
    Builtin_Register("part_type_color_hsv", F_PartTypeColourHsv, 7, 0);
    Builtin_Register("part_type_colour_hsv", F_PartTypeColourHsv, 7, 0);
    Builtin_Register("part_type_color1", F_PartTypeColour1, 2, 0);
    Builtin_Register("part_type_colour1", F_PartTypeColour1, 2, 0);
    Builtin_Register("part_type_color2", F_PartTypeColour2, 3, 0);
    Builtin_Register("part_type_colour2", F_PartTypeColour2, 3, 0);
    Builtin_Register("part_type_color3", F_PartTypeColour3, 4, 0);
    // The name without a digit is the three-colour form, the same handler as color3. The plain
    // alpha name below likewise means alpha3.
    Builtin_Register("part_type_color", F_PartTypeColour3, 4, 0);
    Builtin_Register("part_type_colour3", F_PartTypeColour3, 4, 0);
    Builtin_Register("part_type_colour", F_PartTypeColour3, 4, 0);
    Builtin_Register("part_type_alpha1", F_PartTypeAlpha1, 2, 0);
    Builtin_Register("part_type_alpha2", F_PartTypeAlpha2, 3, 0);
    Builtin_Register("part_type_alpha3", F_PartTypeAlpha3, 4, 0);
    Builtin_Register("part_type_alpha", F_PartTypeAlpha3, 4, 0);
    Builtin_Register("part_type_blend", F_PartTypeBlend, 2, 0);

    Builtin_Register("part_system_create", F_PartSystemCreate, 0, 0);
    Builtin_Register("part_system_destroy", F_PartSystemDestroy, 1, 0);
    Builtin_Register("part_system_exists", F_PartSystemExists, 1, 0);
    Builtin_Register("part_system_clear", F_PartSystemClear, 1, 0);
    Builtin_Register("part_system_draw_order", F_PartSystemDrawOrder, 2, 0);
    Builtin_Register("part_system_depth", F_PartSystemDepth, 2, 0);
    Builtin_Register("part_system_position", F_PartSystemPosition, 3, 0);
    Builtin_Register("part_system_automatic_update", F_PartSystemAutomaticUpdate, 2, 0);
    Builtin_Register("part_system_automatic_draw", F_PartSystemAutomaticDraw, 2, 0);
    Builtin_Register("part_system_update", F_PartSystemUpdate, 1, 0);
    Builtin_Register("part_system_drawit", F_PartSystemDrawit, 1, 0);
    // The flag is read once, while registering, so it must have its final value before this
    // function runs. Changing it later neither adds nor removes the layer builtins.
    if (g_NewerFormat) {
        Builtin_Register("part_system_create_layer", F_PartSystemCreateLayer, 2, 0);
        Builtin_Register("part_system_get_layer", F_PartSystemGetLayer, 1, 0);
        Builtin_Register("part_system_layer", F_PartSystemLayer, 2, 0);
    }

    Builtin_Register("part_particles_create", F_PartParticlesCreate, 5, 0);
    // One more argument than part_particles_create, for the colour.
    Builtin_Register("part_particles_create_color", F_PartParticlesCreateColour, 6, 0);
    Builtin_Register("part_particles_create_colour", F_PartParticlesCreateColour, 6, 0);
    Builtin_Register("part_particles_clear", F_PartParticlesClear, 1, 0);
    Builtin_Register("part_particles_count", F_PartParticlesCount, 1, 0);

    Builtin_Register("part_emitter_create", F_PartEmitterCreate, 1, 0);
    Builtin_Register("part_emitter_destroy", F_PartEmitterDestroy, 2, 0);
    Builtin_Register("part_emitter_destroy_all", F_PartEmitterDestroyAll, 1, 0);
    Builtin_Register("part_emitter_exists", F_PartEmitterExists, 2, 0);
    Builtin_Register("part_emitter_clear", F_PartEmitterClear, 2, 0);
    Builtin_Register("part_emitter_region", F_PartEmitterRegion, 8, 0);
    Builtin_Register("part_emitter_burst", F_PartEmitterBurst, 4, 0);
    Builtin_Register("part_emitter_stream", F_PartEmitterStream, 4, 0);

    Builtin_Register("effect_create_below", F_EffectCreateBelow, 5, 0);
    Builtin_Register("effect_create_above", F_EffectCreateAbove, 5, 0);
    Builtin_Register("effect_clear", F_EffectClear, 0, 0);
}
