// The particle builtins, one declaration each, in the order of their ids:
// types and their settings, systems, particles, emitters and the ready-made
// effects. Newer-format games also have the systems' layer builtins.
#include "Archive/GameHeader.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Particle/Effect.h"
#include "Particle/Particle_Draw.h"
#include "Particle/Particle_System.h"
#include "Particle/Particle_Types.h"
#include "Room/Layer_Script.h"

using namespace binding;

namespace {

// Stays hand-written: the system is read only once the layer is found, and the answer is -1 either way.
FUNCTION_BUILTIN(F_PartSystemLayer)
{
    // The answer is stored before anything is read, so the path without a layer needs no write of
    // its own.
    RValue_SetReal(result, -1);
    // The arguments are taken in reverse: the layer is argument 1 and is resolved first, the
    // system is argument 0.
    const int32_t layer = LayerScript_ArgumentId(args, 1);
    // Only a negative id counts as no layer; id 0 is passed on. With a negative one the system
    // argument is never read and the system keeps its layer.
    if (layer >= 0) ParticleSystem_SetLayer(Arg_GetInt32(args, 0), layer);
}

} // namespace

// The game format is asked once, while registering, so it must be known before this call. A later
// change of format would neither add nor remove the layer builtins.
void Function_Particle_Register()
{
    Bind<ParticleType_Create>("part_type_create", 0, 0);
    Bind<ParticleType_Destroy>("part_type_destroy", 1, 0);
    Bind<ParticleType_Exists>("part_type_exists", 1, 0);
    Bind<ParticleType_Reset>("part_type_clear", 1, 0);
    Bind<ParticleType_SetShape>("part_type_shape", 2, 0);
    Bind<ParticleType_SetSprite>("part_type_sprite", 5, 0);
    Bind<ParticleType_SetSize>("part_type_size", 5, 0);
    Bind<ParticleType_SetScale>("part_type_scale", 3, 0);
    Bind<ParticleType_SetLife>("part_type_life", 3, 0);
    Bind<ParticleType_SetStep>("part_type_step", 3, 0);
    Bind<ParticleType_SetDeath>("part_type_death", 3, 0);
    Bind<ParticleType_SetSpeed>("part_type_speed", 5, 0);
    Bind<ParticleType_SetDirection>("part_type_direction", 5, 0);
    Bind<ParticleType_SetOrientation>("part_type_orientation", 6, 0);
    Bind<ParticleType_SetGravity>("part_type_gravity", 3, 0);
    // Both spellings are bound to the same function with the same count. A change to one line has
    // to be made to its twin as well, or scripts would behave differently by spelling.
    Bind<ParticleType_SetColourMix>("part_type_color_mix", 3, 0);
    Bind<ParticleType_SetColourMix>("part_type_colour_mix", 3, 0);
    Bind<ParticleType_SetColourRgb>("part_type_color_rgb", 7, 0);
    Bind<ParticleType_SetColourRgb>("part_type_colour_rgb", 7, 0);
    Bind<ParticleType_SetColourHsv>("part_type_color_hsv", 7, 0);
    Bind<ParticleType_SetColourHsv>("part_type_colour_hsv", 7, 0);
    // The counts include the particle type, so one colour makes 2 arguments, two make 3 and three
    // make 4.
    Bind<ParticleType_SetColour1>("part_type_color1", 2, 0);
    Bind<ParticleType_SetColour1>("part_type_colour1", 2, 0);
    Bind<ParticleType_SetColour2>("part_type_color2", 3, 0);
    Bind<ParticleType_SetColour2>("part_type_colour2", 3, 0);
    Bind<ParticleType_SetColour3>("part_type_color3", 4, 0);
    // The name without a number is the three-colour form, not the one-colour form: it shares its
    // function and its count of 4 with part_type_color3.
    Bind<ParticleType_SetColour3>("part_type_color", 4, 0);
    Bind<ParticleType_SetColour3>("part_type_colour3", 4, 0);
    Bind<ParticleType_SetColour3>("part_type_colour", 4, 0);
    Bind<ParticleType_SetAlpha1>("part_type_alpha1", 2, 0);
    Bind<ParticleType_SetAlpha2>("part_type_alpha2", 3, 0);
    Bind<ParticleType_SetAlpha3>("part_type_alpha3", 4, 0);
    // As with the colours, the name without a number takes three values after the type.
    Bind<ParticleType_SetAlpha3>("part_type_alpha", 4, 0);
    Bind<ParticleType_SetBlend>("part_type_blend", 2, 0);

    // The script passes nothing; both parameters of ParticleSystem_Create are constants set here,
    // which is why two readers stand beside a count of 0.
    Bind<ParticleSystem_Create, Always, Fixed<-1>, Fixed<true>>("part_system_create", 0, 0);
    Bind<ParticleSystem_Destroy>("part_system_destroy", 1, 0);
    Bind<ParticleSystem_Exists>("part_system_exists", 1, 0);
    Bind<ParticleSystem_Reset>("part_system_clear", 1, 0);
    Bind<ParticleSystem_SetDrawOrder>("part_system_draw_order", 2, 0);
    Bind<ParticleSystem_SetDepth>("part_system_depth", 2, 0);
    Bind<ParticleSystem_SetPosition>("part_system_position", 3, 0);
    Bind<ParticleSystem_SetAutoUpdate>("part_system_automatic_update", 2, 0);
    Bind<ParticleSystem_SetAutoDraw>("part_system_automatic_draw", 2, 0);
    Bind<ParticleSystem_Update>("part_system_update", 1, 0);
    Bind<ParticleSystem_Draw>("part_system_drawit", 1, 0);
    // These three registrations fall in the middle of the sequence, so with a newer-format game
    // everything from part_particles_create on is registered three places later than with an older
    // one.
    if (Archive_NewerFormat()) {
        // The second argument may be left out and then counts as false, although the registered
        // count is 2.
        Bind<ParticleSystem_CreateOnLayer, Always, Layer, OptionalBool<false>>("part_system_create_layer", 2, 0);
        Bind<ParticleSystem_GetLayer>("part_system_get_layer", 1, 0);
        Builtin_Register("part_system_layer", F_PartSystemLayer, 2, 0);
    }

    Bind<ParticleSystem_CreateParticles>("part_particles_create", 5, 0);
    // The readers are spelled out because the fifth argument, the colour, goes through its own
    // reader instead of a plain integer one. The six readers match the six script arguments in
    // order.
    Bind<ParticleSystem_CreateParticlesColour, Always, Int, Float, Float, Int, Colour, Int>(
        "part_particles_create_color", 6, 0);
    // This reader list must stay equal to the one above, as both names lead to the same function.
    Bind<ParticleSystem_CreateParticlesColour, Always, Int, Float, Float, Int, Colour, Int>(
        "part_particles_create_colour", 6, 0);
    Bind<ParticleSystem_ClearParticles>("part_particles_clear", 1, 0);
    Bind<ParticleSystem_ParticleCount>("part_particles_count", 1, 0);

    Bind<ParticleEmitter_Create>("part_emitter_create", 1, 0);
    // An emitter is named by its system and its own index, so the calls for one emitter take at
    // least two arguments, while creating one or destroying all of them needs just the system.
    Bind<ParticleEmitter_Destroy>("part_emitter_destroy", 2, 0);
    Bind<ParticleEmitter_DestroyAll>("part_emitter_destroy_all", 1, 0);
    Bind<ParticleEmitter_Exists>("part_emitter_exists", 2, 0);
    Bind<ParticleEmitter_Clear>("part_emitter_clear", 2, 0);
    Bind<ParticleEmitter_SetRegion>("part_emitter_region", 8, 0);
    Bind<ParticleEmitter_Burst>("part_emitter_burst", 4, 0);
    Bind<ParticleEmitter_SetStream>("part_emitter_stream", 4, 0);

    // The constant fills the first parameter of Effect_Create, so script argument 0 becomes its
    // second parameter. The two effect builtins differ only in this constant: true for below,
    // false for above.
    Bind<Effect_Create, Always, Fixed<true>, Int, Float, Float, Int, Int>("effect_create_below", 5, 0);
    Bind<Effect_Create, Always, Fixed<false>, Int, Float, Float, Int, Int>("effect_create_above", 5, 0);
    Bind<Effect_Clear>("effect_clear", 0, 0);
}
