// layer_background_* and layer_sprite_* builtins: background and sprite
// elements of a room's layers.
#include "Function/Function_LayerElements.h"

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_ArgText.h"
#include "Function/Function_Builtin.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_Pool.h"
#include "Room/Layer_State.h"

using LayerArgs::CountIs;

namespace {

// Looks up the element whose id is argument 0 in the current target room and answers it only when
// its kind matches. The background and sprite property builtins pass through here, so an unknown
// id and an id of another kind look the same to them: both come back as null, and the caller
// leaves the element alone.
CLayerItem* ElementOfKind(const RValue* args, uint32_t kind)
{
    // The search covers the target room rather than one layer, which is why the property builtins
    // take just an element id and no layer argument.
    CLayerItem* e = Layer_FindElementInRoom(Layer_GetTargetRoom(), Arg_GetInt32(args, 0), nullptr);
    if (!e || e->kind != kind) return nullptr;
    // A background element keeps its properties in a separate block, and one without that block
    // counts as not found. This lets BackgroundArg and the macros built on it use the pointer
    // after a single null test.
    if (kind == LayerElement_Background && !e->background) return nullptr;
    return e;
}

// Goes one step past ElementOfKind to the property block, because the background builtins read and
// write that block and not the element itself. Null means there is no such background.
LayerBackgroundData* BackgroundArg(const RValue* args)
{
    CLayerItem* e = ElementOfKind(args, LayerElement_Background);
    return e ? e->background : nullptr;
}

// Elements made in the running room bind at once; in a template they bind
// when a room is made from it.
int32_t AddToLayer(CGameRoom* room, CRoomLayer* layer, CLayerItem* e)
{
    // The last argument is true just when the target room is the running one. The value handed
    // back is what the create builtins answer to the script as the new element's id.
    return Layer_AddElement(room, layer, e, room == Run_Room);
}

// Shared by both destroy builtins. The id in argument 0 is resolved against the target room, the
// same room that the create and property builtins work on.
void DestroyElement(const RValue* args)
{
    // A managed layer left empty goes with its last element.
    Layer_RemoveElementById(Layer_GetTargetRoom(), Arg_GetInt32(args, 0), true, false);
}

} // namespace

// Expands to a whole builtin that changes one background property. The assign text is pasted in as
// a statement where d and args are in scope, so it must use exactly those names, and it runs only
// when the background was found. The result is -1 in every case, a successful change included, so
// a script can't tell from it whether anything was set.
#define BG_SETTER(fn, name, assign)                                                                              \
    FUNCTION_BUILTIN(fn)                                                                                           \
    {                                                                                                              \
        RValue_SetReal(result, -1);                                                                                \
        if (!CountIs(name, argc, 2)) return;                                                                       \
        if (LayerBackgroundData* d = BackgroundArg(args)) assign;                                                  \
    }
// Expands to a builtin that reads one background property, with the result written in stages. It
// is -1 after a wrong argument count, then preset once the count is right, and the real value only
// when the background exists. For example, layer_background_get_xscale answers -1 for two
// arguments, 1 for an unknown id, and the stored scale otherwise.
#define BG_GETTER(fn, name, preset, value)                                                                       \
    FUNCTION_BUILTIN(fn)                                                                                           \
    {                                                                                                              \
        RValue_SetReal(result, -1);                                                                                \
        if (!CountIs(name, argc, 1)) return;                                                                       \
        RValue_SetReal(result, preset);                                                                            \
        if (const LayerBackgroundData* d = BackgroundArg(args)) RValue_SetReal(result, value);                     \
    }
// The sprite counterpart of BG_SETTER. The assign text sees e, the element itself, because sprite
// properties are stored directly on it with no separate block. The new value in argument 1 is not
// read at all when the element is missing.
#define SPRITE_SETTER(fn, name, assign)                                                                          \
    FUNCTION_BUILTIN(fn)                                                                                           \
    {                                                                                                              \
        RValue_SetReal(result, -1);                                                                                \
        if (!CountIs(name, argc, 2)) return;                                                                       \
        if (CLayerItem* e = ElementOfKind(args, LayerElement_Sprite)) assign;                                      \
    }
// The sprite counterpart of BG_GETTER, with the same three stages. The value text must use e,
// which is const here, so a getter cannot change the element by accident.
#define SPRITE_GETTER(fn, name, preset, value)                                                                   \
    FUNCTION_BUILTIN(fn)                                                                                           \
    {                                                                                                              \
        RValue_SetReal(result, -1);                                                                                \
        if (!CountIs(name, argc, 1)) return;                                                                       \
        RValue_SetReal(result, preset);                                                                            \
        if (const CLayerItem* e = ElementOfKind(args, LayerElement_Sprite)) RValue_SetReal(result, value);         \
    }

// Finds a layer's background by name rather than by scanning for its kind: the element looked for
// is the one that carries the layer's own name. The answer is its id, or -1 when the count is
// wrong, the layer is missing or unnamed, or no background has that name.
FUNCTION_BUILTIN(F_LayerBackgroundGetId)
{
    RValue_SetReal(result, -1);
    if (!CountIs("layer_background_get_id", argc, 1)) return;
    CRoomLayer* layer = LayerArgs::Layer(Layer_GetTargetRoom(), args, 0);
    // The layer's name is the search key below, so a layer without one has nothing to look for and
    // the result stays -1.
    if (!layer || !layer->name) return;
    const CLayerItem* e = Layer_FindElementByName(layer, layer->name);
    // Names are not tied to a kind, so a match of another kind is turned down and the script still
    // gets -1.
    if (e && e->kind == LayerElement_Background) RValue_SetReal(result, e->id);
}

// Unlike the background lookup, this takes the element's name as a second argument, since a sprite
// element is not expected to share its layer's name.
FUNCTION_BUILTIN(F_LayerSpriteGetId)
{
    RValue_SetReal(result, -1);
    if (!CountIs("layer_sprite_get_id", argc, 2)) return;
    CRoomLayer* layer = LayerArgs::Layer(Layer_GetTargetRoom(), args, 0);
    if (!layer) return;
    // The text is held by a named local, which lives until the builtin returns and so outlasts the
    // search that uses it.
    const CArgText name(args, 1);
    const CLayerItem* e = Layer_FindElementByName(layer, name.Text());
    if (e && e->kind == LayerElement_Sprite) RValue_SetReal(result, e->id);
}

// Answers 1 or 0, with 0 also for a wrong argument count, so the result can be used directly as a
// condition. The search is limited to the layer in argument 0: a background that sits on another
// layer of the room gives 0.
FUNCTION_BUILTIN(F_LayerBackgroundExists)
{
    RValue_SetReal(result, 0);
    if (!CountIs("layer_background_exists", argc, 2)) return;
    const CLayerItem* e = Layer_FindElementById(LayerArgs::Layer(Layer_GetTargetRoom(), args, 0), Arg_GetInt32(args, 1));
    if (e && e->kind == LayerElement_Background) RValue_SetReal(result, 1);
}

// Works like layer_background_exists, but accepts the sprite kind. An id that belongs to a
// background on the same layer therefore gives 0.
FUNCTION_BUILTIN(F_LayerSpriteExists)
{
    RValue_SetReal(result, 0);
    if (!CountIs("layer_sprite_exists", argc, 2)) return;
    const CLayerItem* e = Layer_FindElementById(LayerArgs::Layer(Layer_GetTargetRoom(), args, 0), Arg_GetInt32(args, 1));
    if (e && e->kind == LayerElement_Sprite) RValue_SetReal(result, 1);
}

// Makes a background on an existing layer and answers its id, or -1 on failure. The order matters:
// layer first, then element, then its property block, and only then the insertion into the layer.
FUNCTION_BUILTIN(F_LayerBackgroundCreate)
{
    RValue_SetReal(result, -1);
    if (!CountIs("layer_background_create", argc, 2)) return;
    CGameRoom* room = Layer_GetTargetRoom();
    CRoomLayer* layer = LayerArgs::Layer(room, args, 0);
    // Tested before anything is allocated, so this early return leaves no element or property
    // block behind.
    if (!layer) {
        LayerArgs::Notice("layer_background_create() - could not find specified layer in current room");
        return;
    }
    CLayerItem* e = LayerPool_NewElement(LayerElement_Background);
    // The empty braces initialise the whole block, so the fields not assigned below, such as the
    // tiling flags, stretch and the image index, start from defined values instead of leftover
    // memory.
    auto* d = new LayerBackgroundData{};
    d->visible = 1;
    d->sprite = Arg_GetInt32(args, 1);
    // The neutral scale is 1. The getter for a missing background answers 1 as well, so a script
    // reads the same scale from a fresh background and from none.
    d->xscale = d->yscale = 1;
    // All 32 bits are set. The blend getter casts the field to a signed 32-bit number, so this
    // starting value reads back in a script as -1.
    d->blend = 0xFFFFFFFF;
    d->alpha = 1;
    d->imageSpeed = 1;
    // The block must be attached before AddToLayer, because the element may bind to the running
    // room during that call. Without it, ElementOfKind would also treat the new element as
    // missing.
    e->background = d;
    RValue_SetReal(result, AddToLayer(room, layer, e));
}

// Makes a sprite element from layer, x, y and sprite index, and answers its id or -1. Sprite
// properties live on the element, so there is no second block to allocate.
FUNCTION_BUILTIN(F_LayerSpriteCreate)
{
    RValue_SetReal(result, -1);
    if (!CountIs("layer_sprite_create", argc, 4)) return;
    CGameRoom* room = Layer_GetTargetRoom();
    CRoomLayer* layer = LayerArgs::Layer(room, args, 0);
    // As in layer_background_create, the layer is checked before an element is taken from the
    // pool, so a failed call has nothing to give back.
    if (!layer) {
        LayerArgs::Notice("layer_sprite_create() - could not find specified layer in current room\n");
        return;
    }
    // Only position and sprite are filled in below. Scale, angle, blend, alpha and animation speed
    // keep whatever the pool gives a new element of this kind, so a change to those defaults
    // belongs there.
    CLayerItem* e = LayerPool_NewElement(LayerElement_Sprite);
    e->x = Arg_GetFloat(args, 1);
    e->y = Arg_GetFloat(args, 2);
    e->sprite = Arg_GetInt32(args, 3);
    // Position and sprite are already set at this point, so an element bound at once in the
    // running room is complete when it binds.
    RValue_SetReal(result, AddToLayer(room, layer, e));
}

// The result is -1 whether or not an element was removed, so a script that needs to know must ask
// layer_background_exists.
FUNCTION_BUILTIN(F_LayerBackgroundDestroy)
{
    RValue_SetReal(result, -1);
    if (!CountIs("layer_background_destroy", argc, 1)) return;
    DestroyElement(args);
}

// Follows the same path as layer_background_destroy; only the name used in the argument count
// message differs.
FUNCTION_BUILTIN(F_LayerSpriteDestroy)
{
    RValue_SetReal(result, -1);
    if (!CountIs("layer_sprite_destroy", argc, 1)) return;
    DestroyElement(args);
}

// From here on each line is one complete builtin. Flags are reduced to 1 or 0 when written and
// again when read. A blend passes through a signed 32-bit number: a script value of -1 is stored
// as 0xFFFFFFFF.
BG_SETTER(F_LayerBackgroundVisible, "layer_background_visible", d->visible = Arg_GetBool(args, 1) ? 1 : 0)
BG_SETTER(F_LayerBackgroundHTiled, "layer_background_htiled", d->htiled = Arg_GetBool(args, 1) ? 1 : 0)
BG_SETTER(F_LayerBackgroundVTiled, "layer_background_vtiled", d->vtiled = Arg_GetBool(args, 1) ? 1 : 0)
BG_SETTER(F_LayerBackgroundXScale, "layer_background_xscale", d->xscale = Arg_GetFloat(args, 1))
BG_SETTER(F_LayerBackgroundYScale, "layer_background_yscale", d->yscale = Arg_GetFloat(args, 1))
BG_SETTER(F_LayerBackgroundStretch, "layer_background_stretch", d->stretch = Arg_GetBool(args, 1) ? 1 : 0)
BG_SETTER(F_LayerBackgroundBlend, "layer_background_blend", d->blend = uint32_t(Arg_GetInt32(args, 1)))
BG_SETTER(F_LayerBackgroundAlpha, "layer_background_alpha", d->alpha = Arg_GetFloat(args, 1))
BG_SETTER(F_LayerBackgroundIndex, "layer_background_index", d->imageIndex = Arg_GetFloat(args, 1))
BG_SETTER(F_LayerBackgroundSpeed, "layer_background_speed", d->imageSpeed = Arg_GetFloat(args, 1))
BG_SETTER(F_LayerBackgroundSprite, "layer_background_sprite", d->sprite = Arg_GetInt32(args, 1))
BG_GETTER(F_LayerBackgroundGetVisible, "layer_background_get_visible", 1, d->visible ? 1 : 0)
BG_GETTER(F_LayerBackgroundGetSprite, "layer_background_get_sprite", -1, d->sprite)
BG_GETTER(F_LayerBackgroundGetHTiled, "layer_background_get_htiled", 0, d->htiled ? 1 : 0)
BG_GETTER(F_LayerBackgroundGetVTiled, "layer_background_get_vtiled", 0, d->vtiled ? 1 : 0)
BG_GETTER(F_LayerBackgroundGetXScale, "layer_background_get_xscale", 1, d->xscale)
BG_GETTER(F_LayerBackgroundGetYScale, "layer_background_get_yscale", 1, d->yscale)
BG_GETTER(F_LayerBackgroundGetStretch, "layer_background_get_stretch", 0, d->stretch ? 1 : 0)
BG_GETTER(F_LayerBackgroundGetBlend, "layer_background_get_blend", 0, int32_t(d->blend))
BG_GETTER(F_LayerBackgroundGetAlpha, "layer_background_get_alpha", 0, d->alpha)
BG_GETTER(F_LayerBackgroundGetIndex, "layer_background_get_index", -1, d->imageIndex)
BG_GETTER(F_LayerBackgroundGetSpeed, "layer_background_get_speed", 0, d->imageSpeed)

SPRITE_SETTER(F_LayerSpriteChange, "layer_sprite_change", e->sprite = Arg_GetInt32(args, 1))
SPRITE_SETTER(F_LayerSpriteIndex, "layer_sprite_index", e->imageIndex = Arg_GetFloat(args, 1))
SPRITE_SETTER(F_LayerSpriteSpeed, "layer_sprite_speed", e->imageSpeed = Arg_GetFloat(args, 1))
SPRITE_SETTER(F_LayerSpriteXScale, "layer_sprite_xscale", e->xscale = Arg_GetFloat(args, 1))
SPRITE_SETTER(F_LayerSpriteYScale, "layer_sprite_yscale", e->yscale = Arg_GetFloat(args, 1))
SPRITE_SETTER(F_LayerSpriteAngle, "layer_sprite_angle", e->angle = Arg_GetFloat(args, 1))
SPRITE_SETTER(F_LayerSpriteBlend, "layer_sprite_blend", e->blend = uint32_t(Arg_GetInt32(args, 1)))
SPRITE_SETTER(F_LayerSpriteAlpha, "layer_sprite_alpha", e->alpha = Arg_GetFloat(args, 1))
SPRITE_SETTER(F_LayerSpriteX, "layer_sprite_x", e->x = Arg_GetFloat(args, 1))
SPRITE_SETTER(F_LayerSpriteY, "layer_sprite_y", e->y = Arg_GetFloat(args, 1))
SPRITE_GETTER(F_LayerSpriteGetSprite, "layer_sprite_get_sprite", -1, e->sprite)
SPRITE_GETTER(F_LayerSpriteGetIndex, "layer_sprite_get_index", -1, e->imageIndex)
SPRITE_GETTER(F_LayerSpriteGetSpeed, "layer_sprite_get_speed", 0, e->imageSpeed)
SPRITE_GETTER(F_LayerSpriteGetXScale, "layer_sprite_get_xscale", 1, e->xscale)
SPRITE_GETTER(F_LayerSpriteGetYScale, "layer_sprite_get_yscale", 1, e->yscale)
SPRITE_GETTER(F_LayerSpriteGetAngle, "layer_sprite_get_angle", 0, e->angle)
SPRITE_GETTER(F_LayerSpriteGetBlend, "layer_sprite_get_blend", 0, e->blend)
SPRITE_GETTER(F_LayerSpriteGetAlpha, "layer_sprite_get_alpha", 0, e->alpha)
SPRITE_GETTER(F_LayerSpriteGetX, "layer_sprite_get_x", 0, e->x)
SPRITE_GETTER(F_LayerSpriteGetY, "layer_sprite_get_y", 0, e->y)

void Layer_RegisterBackgroundSpriteBuiltins()
{
    // The third value in these calls repeats the argument count that the handler checks for
    // itself. When a builtin gains or loses a parameter, both places must change together.
    Builtin_Register("layer_background_get_id", F_LayerBackgroundGetId, 1, 1);
    Builtin_Register("layer_background_exists", F_LayerBackgroundExists, 2, 1);
    Builtin_Register("layer_background_create", F_LayerBackgroundCreate, 2, 1);
    Builtin_Register("layer_background_destroy", F_LayerBackgroundDestroy, 1, 1);
    Builtin_Register("layer_background_visible", F_LayerBackgroundVisible, 2, 1);
    Builtin_Register("layer_background_htiled", F_LayerBackgroundHTiled, 2, 1);
    Builtin_Register("layer_background_vtiled", F_LayerBackgroundVTiled, 2, 1);
    Builtin_Register("layer_background_xscale", F_LayerBackgroundXScale, 2, 1);
    Builtin_Register("layer_background_yscale", F_LayerBackgroundYScale, 2, 1);
    Builtin_Register("layer_background_stretch", F_LayerBackgroundStretch, 2, 1);
    Builtin_Register("layer_background_blend", F_LayerBackgroundBlend, 2, 1);
    Builtin_Register("layer_background_alpha", F_LayerBackgroundAlpha, 2, 1);
    Builtin_Register("layer_background_index", F_LayerBackgroundIndex, 2, 1);
    Builtin_Register("layer_background_speed", F_LayerBackgroundSpeed, 2, 1);
    Builtin_Register("layer_background_sprite", F_LayerBackgroundSprite, 2, 1);
    // A second script name for the handler of layer_background_sprite. A wrong argument count
    // through this name is therefore reported as layer_background_sprite().
    Builtin_Register("layer_background_change", F_LayerBackgroundSprite, 2, 1);
    Builtin_Register("layer_background_get_visible", F_LayerBackgroundGetVisible, 1, 1);
    Builtin_Register("layer_background_get_sprite", F_LayerBackgroundGetSprite, 1, 1);
    Builtin_Register("layer_background_get_htiled", F_LayerBackgroundGetHTiled, 1, 1);
    Builtin_Register("layer_background_get_vtiled", F_LayerBackgroundGetVTiled, 1, 1);
    Builtin_Register("layer_background_get_xscale", F_LayerBackgroundGetXScale, 1, 1);
    Builtin_Register("layer_background_get_yscale", F_LayerBackgroundGetYScale, 1, 1);
    Builtin_Register("layer_background_get_stretch", F_LayerBackgroundGetStretch, 1, 1);
    Builtin_Register("layer_background_get_blend", F_LayerBackgroundGetBlend, 1, 1);
    Builtin_Register("layer_background_get_alpha", F_LayerBackgroundGetAlpha, 1, 1);
    Builtin_Register("layer_background_get_index", F_LayerBackgroundGetIndex, 1, 1);
    Builtin_Register("layer_background_get_speed", F_LayerBackgroundGetSpeed, 1, 1);
    // Takes two arguments where layer_background_get_id takes one, because the sprite element's
    // name has to be given along with the layer.
    Builtin_Register("layer_sprite_get_id", F_LayerSpriteGetId, 2, 1);
    Builtin_Register("layer_sprite_exists", F_LayerSpriteExists, 2, 1);
    Builtin_Register("layer_sprite_create", F_LayerSpriteCreate, 4, 1);
    Builtin_Register("layer_sprite_destroy", F_LayerSpriteDestroy, 1, 1);
    Builtin_Register("layer_sprite_change", F_LayerSpriteChange, 2, 1);
    Builtin_Register("layer_sprite_index", F_LayerSpriteIndex, 2, 1);
    Builtin_Register("layer_sprite_speed", F_LayerSpriteSpeed, 2, 1);
    Builtin_Register("layer_sprite_xscale", F_LayerSpriteXScale, 2, 1);
    Builtin_Register("layer_sprite_yscale", F_LayerSpriteYScale, 2, 1);
    Builtin_Register("layer_sprite_angle", F_LayerSpriteAngle, 2, 1);
    Builtin_Register("layer_sprite_blend", F_LayerSpriteBlend, 2, 1);
    Builtin_Register("layer_sprite_alpha", F_LayerSpriteAlpha, 2, 1);
    Builtin_Register("layer_sprite_x", F_LayerSpriteX, 2, 1);
    Builtin_Register("layer_sprite_y", F_LayerSpriteY, 2, 1);
    Builtin_Register("layer_sprite_get_sprite", F_LayerSpriteGetSprite, 1, 1);
    Builtin_Register("layer_sprite_get_index", F_LayerSpriteGetIndex, 1, 1);
    Builtin_Register("layer_sprite_get_speed", F_LayerSpriteGetSpeed, 1, 1);
    Builtin_Register("layer_sprite_get_xscale", F_LayerSpriteGetXScale, 1, 1);
    Builtin_Register("layer_sprite_get_yscale", F_LayerSpriteGetYScale, 1, 1);
    Builtin_Register("layer_sprite_get_angle", F_LayerSpriteGetAngle, 1, 1);
    Builtin_Register("layer_sprite_get_blend", F_LayerSpriteGetBlend, 1, 1);
    Builtin_Register("layer_sprite_get_alpha", F_LayerSpriteGetAlpha, 1, 1);
    Builtin_Register("layer_sprite_get_x", F_LayerSpriteGetX, 1, 1);
    Builtin_Register("layer_sprite_get_y", F_LayerSpriteGetY, 1, 1);
}
