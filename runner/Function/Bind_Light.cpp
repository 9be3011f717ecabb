// The light builtins (Graphics/Light, Graphics/Graphics3D_Script): each has
// an older "d3d_" name and a newer "draw_" name; a light outside 0 to 7 is
// reported before the rest of the call is read.
#include "Code/ValueArray.h"
#include "Function/Bind.h"
#include "Graphics/Graphics3D_Script.h"
#include "Graphics/Light.h"

namespace {

using namespace binding;

// A named array, because a string literal can't itself be a template argument of pointer or
// reference type. OnLight tests argument 0 with Light_InRange.
constexpr char kIndexMessage[] = "Light index out of range - must be between 0 and 7 (inclusive)";
using OnLight = IfPresent<0, Light_InRange, kIndexMessage>;

// Scales a 0 to 1 channel to a byte, cutting the fraction: 0.5 gives 127. Values above 1 wrap
// instead of clamping: 2.0 gives 510, whose low byte is 254.
uint32_t Byte(float channel)
{
    // Going through a signed 64-bit number keeps small negative channels defined; a direct cast to
    // unsigned would not be.
    return uint32_t(int64_t(channel * 255.0f)) & 0xFF;
}

} // namespace

// Stays hand-written: it checks its argument count and answers an array.
FUNCTION_BUILTIN(F_LightGet)
{
    // Both error returns leave the result untouched.
    if (argc != 1) {
        Error_ReportRuntime("draw_light_get() - wrong number of arguments - should take light index", false);
        return;
    }
    const LightEntry* light = Light_Get(Arg_GetInt32(args, 0));
    if (!light) {
        Error_ReportRuntime("draw_light_get() - light index out of range", false);
        return;
    }
    // Kind 1 answers posRange and any other kind direction, so array elements 2 to 5 depend on
    // element 1.
    const float* vector = light->kind == 1 ? light->posRange : light->direction;
    // Channel 0 is the lowest byte: 1, 0, 0, 1 packs to 0xFF0000FF.
    const uint32_t colour = Byte(light->colour[0]) | Byte(light->colour[1]) << 8 | Byte(light->colour[2]) << 16 |
                            Byte(light->colour[3]) << 24;
    const double values[7] = {light->enabled, double(light->kind), vector[0], vector[1], vector[2], vector[3],
                              double(colour)};
    // The old value must be released before its kind and pointer are overwritten; the argument has
    // been read by then.
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    // Setting element 6 first sizes the row once.
    for (int i = 6; i >= 0; --i) {
        RValue item;
        RValue_SetReal(&item, values[i]);
        ValueArray_SetElement(result, &item, i);
    }
}

void Light_RegisterLegacyBuiltins()
{
    Bind<Light_DefineAmbient, Always, Colour>("d3d_light_define_ambient", 1, 0);
    Bind<Light_SetDirection, OnLight, Int, Float, Float, Float, Colour>("d3d_light_define_direction", 5, 0);
    Bind<Light_SetPoint, OnLight, Int, Float, Float, Float, Float, Colour>("d3d_light_define_point", 6, 0);
    Bind<Light_Switch, OnLight>("d3d_light_enable", 2, 0);
}

void D3D_RegisterNewerLightingSwitch();

void Light_RegisterBuiltins()
{
    Bind<Light_DefineAmbient, Always, Colour>("draw_light_define_ambient", 1, 0);
    Bind<Light_SetDirection, OnLight, Int, Float, Float, Float, Colour>("draw_light_define_direction", 5, 0);
    Bind<Light_SetPoint, OnLight, Int, Float, Float, Float, Float, Colour>("draw_light_define_point", 6, 0);
    Bind<Light_Switch, OnLight>("draw_light_enable", 2, 0);
    // Called mid-list to keep its builtins at their place in the order.
    D3D_RegisterNewerLightingSwitch();
    Bind<Light_GetAmbient>("draw_light_get_ambient", 0, 0);
    Builtin_Register("draw_light_get", &F_LightGet, 1, 0);
    Bind<Light_GetLightingSwitch>("draw_get_lighting", 0, 0);
}
