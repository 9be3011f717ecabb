// The light builtins: each light builtin has an older "d3d_" name and a
// newer "draw_" name sharing one handler.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Graphics/Light.h"

namespace {

// Shared by the direction, point and enable handlers, which report it when Light_Get finds no
// entry for the index.
const char kIndexMessage[] = "Light index out of range - must be between 0 and 7 (inclusive)";

// Turns the result into an array of n numbers. The old content is released first, because the
// fields are then overwritten directly.
void ReturnReals(RValue* result, const double* values, int n)
{
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    // Filling from the highest index down lets the array reach its full length on the first store.
    for (int i = n - 1; i >= 0; --i) {
        RValue item;
        RValue_SetReal(&item, values[i]);
        ValueArray_SetElement(result, &item, i);
    }
}

// Scales a channel to 255 and cuts off the fraction, so 1.0 gives 255 and 0.5 gives 127. The mask
// keeps the value inside one byte, so it can't spill into its neighbours when packed.
uint32_t Byte(float channel)
{
    return uint32_t(int64_t(channel * 255.0f)) & 0xFF;
}

} // namespace

FUNCTION_BUILTIN(F_LightDefineAmbient)
{
    Light_DefineAmbient(uint32_t(Arg_GetInt32(args, 0)));
}

FUNCTION_BUILTIN(F_LightDefineDirection)
{
    const int index = Arg_GetInt32(args, 0);
    // Light_Get serves as the range test, so a bad index is reported before any light is changed.
    if (!Light_Get(index)) {
        Error_ReportRuntime(kIndexMessage, false);
        return;
    }
    const float dx = Arg_GetFloat(args, 1), dy = Arg_GetFloat(args, 2), dz = Arg_GetFloat(args, 3);
    Light_DefineDirection(index, dx, dy, dz, uint32_t(Arg_GetInt32(args, 4)));
}

// Takes index, position, range and colour, with the range ahead of the colour.
FUNCTION_BUILTIN(F_LightDefinePoint)
{
    const int index = Arg_GetInt32(args, 0);
    if (!Light_Get(index)) {
        Error_ReportRuntime(kIndexMessage, false);
        return;
    }
    const float x = Arg_GetFloat(args, 1), y = Arg_GetFloat(args, 2), z = Arg_GetFloat(args, 3);
    const float range = Arg_GetFloat(args, 4);
    Light_DefinePoint(index, x, y, z, range, uint32_t(Arg_GetInt32(args, 5)));
}

FUNCTION_BUILTIN(F_LightEnable)
{
    const int index = Arg_GetInt32(args, 0);
    if (!Light_Get(index)) {
        Error_ReportRuntime(kIndexMessage, false);
        return;
    }
    Light_Enable(index, Arg_GetBool(args, 1));
}

FUNCTION_BUILTIN(F_LightGetAmbient)
{
    RValue_SetReal(result, double(Light_GetAmbient()));
}

FUNCTION_BUILTIN(F_LightGet)
{
    if (argc != 1) {
        Error_ReportRuntime("draw_light_get() - wrong number of arguments - should take light index", false);
        return;
    }
    const LightEntry* light = Light_Get(Arg_GetInt32(args, 0));
    if (!light) {
        Error_ReportRuntime("draw_light_get() - light index out of range", false);
        return;
    }
    // Kind 1 reports its position and range; any other kind reports its direction. Either way four
    // numbers follow, so the array keeps one layout.
    const float* vector = light->kind == 1 ? light->posRange : light->direction;
    // Channel 0 lands in the lowest byte and channel 3 in the highest: channels 1, 0, 0, 1 pack to
    // 0xFF0000FF. Byte returns an unsigned value, so the shift by 24 can't overflow a signed
    // integer.
    const uint32_t colour = Byte(light->colour[0]) | Byte(light->colour[1]) << 8 | Byte(light->colour[2]) << 16 |
                            Byte(light->colour[3]) << 24;
    // Scripts read these by position: enabled, kind, four vector numbers, then colour at index 6.
    const double values[7] = {light->enabled, double(light->kind), vector[0], vector[1], vector[2], vector[3],
                              double(colour)};
    ReturnReals(result, values, 7);
}

FUNCTION_BUILTIN(F_GetLighting)
{
    RValue_SetReal(result, Light_GetLightingSwitch() ? 1.0 : 0.0);
}

void Light_RegisterLegacyBuiltins()
{
    // These names use the same handlers as the draw_ ones below, so a change to a handler affects
    // both.
    Builtin_Register("d3d_light_define_ambient", &F_LightDefineAmbient, 1, 0);
    Builtin_Register("d3d_light_define_direction", &F_LightDefineDirection, 5, 0);
    Builtin_Register("d3d_light_define_point", &F_LightDefinePoint, 6, 0);
    Builtin_Register("d3d_light_enable", &F_LightEnable, 2, 0);
}

void D3D_RegisterNewerLightingSwitch();

void Light_RegisterBuiltins()
{
    Builtin_Register("draw_light_define_ambient", &F_LightDefineAmbient, 1, 0);
    Builtin_Register("draw_light_define_direction", &F_LightDefineDirection, 5, 0);
    Builtin_Register("draw_light_define_point", &F_LightDefinePoint, 6, 0);
    Builtin_Register("draw_light_enable", &F_LightEnable, 2, 0);
    // Called in the middle so that its registration falls between the light definitions and the
    // getters.
    D3D_RegisterNewerLightingSwitch();
    Builtin_Register("draw_light_get_ambient", &F_LightGetAmbient, 0, 0);
    Builtin_Register("draw_light_get", &F_LightGet, 1, 0);
    Builtin_Register("draw_get_lighting", &F_GetLighting, 0, 0);
}
