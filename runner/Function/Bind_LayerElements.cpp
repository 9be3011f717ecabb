// The layer_background_* and layer_sprite_* builtins, one declaration each,
// in the order of their ids (module Room/LayerElement_Script): background
// and sprite elements of a room's layers, found, made, changed, read and
// destroyed. A value builtin on an element that is missing or of another
// kind reads none of its other arguments; its getter answers the value a
// missing element has.
#include "Code/ArgReaders.h"
#include "Function/Bind_Layer.h"
#include "Room/LayerElement_Script.h"
#include "Room/Layer_Script.h"
#include "Room/Layer_Types.h"

using namespace binding;
using namespace layer_bind;

namespace {

// On takes its test as a plain function pointer over the arguments, with no room for extra state,
// so the wanted kind is baked in as a template argument. It reads argument 0 and must run after
// the count has passed, as On does; with no arguments there would be nothing to read.
template <LayerElementKind Kind>
bool IsElement(const RValue* args)
{
    return LayerScript_IsElement(Arg_GetInt32(args, 0), Kind);
}

// Builds a two-argument setter row. The count's guard puts -1 in the result first, so a wrong
// count or an element that fails IsElement leaves -1 behind; the second case is silent, because On
// gets no Missing text. Builtin is the name used in the error text, while name is the one
// registered, so an alias can report under another name.
template <Name Builtin, LayerElementKind Kind, ElementField Field, class Value>
void Setter(const char* name = Builtin.text)
{
    // The two script arguments go to Int (the element) and Value (the new value). The Fixed
    // entries supply constants from the declaration and use up no argument, so Value reads
    // argument 1.
    Bind<LayerElementScript_Set, On<Counted<Builtin, 2>, IsElement<Kind>>, Int, Fixed<Kind>, Fixed<Field>, Value>(
        name, 2, 1);
}

// Builds a one-argument getter row. There is no IsElement guard here, unlike in Setter, so the
// call also goes through for a missing element and LayerElementScript_Get picks the answer by
// field. Adding the guard would turn that answer into -1 for every field.
template <Name Builtin, LayerElementKind Kind, ElementField Field>
void Getter()
{
    Bind<LayerElementScript_Get, Counted<Builtin, 1>, Int, Fixed<Kind>, Fixed<Field>>(Builtin.text, 1, 1);
}

constexpr LayerElementKind kBackground = LayerElement_Background, kSprite = LayerElement_Sprite;

} // namespace

// Keep the rows in this order, which follows the builtin ids. Each name appears twice in a plain
// Bind row, once for the error text and once for registration, and the two have to be changed
// together.
void Layer_RegisterBackgroundSpriteBuiltins()
{
    Bind<LayerScript_OwnElement, Counted<"layer_background_get_id", 1>, Layer, Fixed<kBackground>>(
        "layer_background_get_id", 1, 1);
    // Start is 0 here instead of the usual -1, so a call with a wrong count answers "not there"
    // rather than something that looks like a failed id.
    Bind<LayerScript_HasElement, Counted<"layer_background_exists", 2, 0>, Layer, Int, Fixed<kBackground>>(
        "layer_background_exists", 2, 1);
    // A missing layer sends the notice to the debug console, not the error display, since Shown
    // keeps its default of false. The result stays -1 and the second argument is not read.
    Bind<LayerElementScript_CreateBackground,
         On<Counted<"layer_background_create", 2>, LayerScript_HasLayerAt0,
            "layer_background_create() - could not find specified layer in current room">,
         Layer, Int>("layer_background_create", 2, 1);
    // The count is all that is checked here: no kind is passed, so an id of any element kind
    // reaches LayerScript_DestroyElement, which the sprite row shares.
    Bind<LayerScript_DestroyElement, Counted<"layer_background_destroy", 1>>("layer_background_destroy", 1, 1);
    Setter<"layer_background_visible", kBackground, ElementField_Visible, Bool>();
    Setter<"layer_background_htiled", kBackground, ElementField_HTiled, Bool>();
    Setter<"layer_background_vtiled", kBackground, ElementField_VTiled, Bool>();
    Setter<"layer_background_xscale", kBackground, ElementField_XScale, Float>();
    Setter<"layer_background_yscale", kBackground, ElementField_YScale, Float>();
    Setter<"layer_background_stretch", kBackground, ElementField_Stretch, Bool>();
    // Word keeps the bits of the number it reads, so -1 arrives with every bit set instead of
    // being clamped to 0.
    Setter<"layer_background_blend", kBackground, ElementField_Blend, Word>();
    Setter<"layer_background_alpha", kBackground, ElementField_Alpha, Float>();
    // Read as Float, unlike the sprite below, so a fractional index such as 1.5 is not cut to 1 on
    // the way in.
    Setter<"layer_background_index", kBackground, ElementField_Index, Float>();
    Setter<"layer_background_speed", kBackground, ElementField_Speed, Float>();
    Setter<"layer_background_sprite", kBackground, ElementField_Sprite, Int>();
    // The older name of the same builtin, reporting as it.
    Setter<"layer_background_sprite", kBackground, ElementField_Sprite, Int>("layer_background_change");
    Getter<"layer_background_get_visible", kBackground, ElementField_Visible>();
    Getter<"layer_background_get_sprite", kBackground, ElementField_Sprite>();
    Getter<"layer_background_get_htiled", kBackground, ElementField_HTiled>();
    Getter<"layer_background_get_vtiled", kBackground, ElementField_VTiled>();
    Getter<"layer_background_get_xscale", kBackground, ElementField_XScale>();
    Getter<"layer_background_get_yscale", kBackground, ElementField_YScale>();
    Getter<"layer_background_get_stretch", kBackground, ElementField_Stretch>();
    Getter<"layer_background_get_blend", kBackground, ElementField_Blend>();
    Getter<"layer_background_get_alpha", kBackground, ElementField_Alpha>();
    Getter<"layer_background_get_index", kBackground, ElementField_Index>();
    Getter<"layer_background_get_speed", kBackground, ElementField_Speed>();
    // Looks an element up by layer and name, where the background's row needs the layer alone.
    // With no Missing text, an absent layer leaves -1 without any notice, and the name is not
    // read.
    Bind<LayerScript_ElementNamed, On<Counted<"layer_sprite_get_id", 2>, LayerScript_HasLayerAt0>, Layer, ArgText,
         Fixed<kSprite>>("layer_sprite_get_id", 2, 1);
    Bind<LayerScript_HasElement, Counted<"layer_sprite_exists", 2, 0>, Layer, Int, Fixed<kSprite>>(
        "layer_sprite_exists", 2, 1);
    // Notice prints the text as it stands, so the line break at the end of the message is part of
    // what reaches the console.
    Bind<LayerElementScript_CreateSprite,
         On<Counted<"layer_sprite_create", 4>, LayerScript_HasLayerAt0,
            "layer_sprite_create() - could not find specified layer in current room\n">,
         Layer, Float, Float, Int>("layer_sprite_create", 4, 1);
    Bind<LayerScript_DestroyElement, Counted<"layer_sprite_destroy", 1>>("layer_sprite_destroy", 1, 1);
    // Writes the same field as layer_background_sprite; only the kind, and so the elements that
    // pass the guard, differs.
    Setter<"layer_sprite_change", kSprite, ElementField_Sprite, Int>();
    Setter<"layer_sprite_index", kSprite, ElementField_Index, Float>();
    Setter<"layer_sprite_speed", kSprite, ElementField_Speed, Float>();
    Setter<"layer_sprite_xscale", kSprite, ElementField_XScale, Float>();
    Setter<"layer_sprite_yscale", kSprite, ElementField_YScale, Float>();
    Setter<"layer_sprite_angle", kSprite, ElementField_Angle, Float>();
    Setter<"layer_sprite_blend", kSprite, ElementField_Blend, Word>();
    Setter<"layer_sprite_alpha", kSprite, ElementField_Alpha, Float>();
    Setter<"layer_sprite_x", kSprite, ElementField_X, Float>();
    Setter<"layer_sprite_y", kSprite, ElementField_Y, Float>();
    Getter<"layer_sprite_get_sprite", kSprite, ElementField_Sprite>();
    Getter<"layer_sprite_get_index", kSprite, ElementField_Index>();
    Getter<"layer_sprite_get_speed", kSprite, ElementField_Speed>();
    Getter<"layer_sprite_get_xscale", kSprite, ElementField_XScale>();
    Getter<"layer_sprite_get_yscale", kSprite, ElementField_YScale>();
    Getter<"layer_sprite_get_angle", kSprite, ElementField_Angle>();
    Getter<"layer_sprite_get_blend", kSprite, ElementField_Blend>();
    Getter<"layer_sprite_get_alpha", kSprite, ElementField_Alpha>();
    Getter<"layer_sprite_get_x", kSprite, ElementField_X>();
    Getter<"layer_sprite_get_y", kSprite, ElementField_Y>();
}
