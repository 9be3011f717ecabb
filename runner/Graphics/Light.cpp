/*
 * Keeps the lights and the ambient colour in one table and mirrors them to the graphics device. A
 * define call writes the table entry first and then sends it, because the device form is built
 * from the table. Light_SendAll replays the table to a device that may have lost it, and
 * Light_UniformValues flattens the same table for shaders. Whether a light is defined and whether
 * it is enabled are kept apart, so either can be set first.
 */
#include "Graphics/Light.h"

#include <cmath>

#include "Graphics/GpuState.h"
#include "Graphics_API/GpuDevice.h"

namespace {

// A defined flag marks entries that hold a real light; Light_SendAll skips the definition of the
// others but still sends their switch.
struct LightTable {
    uint32_t ambient = 0;
    bool lighting = false;
    LightEntry lights[kLightCount];
    bool defined[kLightCount] = {};
};
LightTable s_table;

bool InRange(int index)
{
    return index >= 0 && index < kLightCount;
}

// Red is the lowest byte: 0x0000FF80 gives 128/255 = 0.502 red, 1 green and 0 blue. The top byte
// is ignored.
void SetColour(LightEntry& light, uint32_t colour)
{
    light.colour[0] = float(colour & 0xFF) / 255.0f;
    light.colour[1] = float((colour >> 8) & 0xFF) / 255.0f;
    light.colour[2] = float((colour >> 16) & 0xFF) / 255.0f;
    light.colour[3] = 1.0f;
}

// The engine colour's bytes as an opaque device diffuse colour.
uint32_t DeviceDiffuse(uint32_t colour)
{
    // Red and blue trade places and alpha is forced to full: 0x00112233 becomes 0xFF332211.
    return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// The device's form of a defined light: a directional light shines along
// the normalised direction (the table keeps it negated), a point light fades
// as 1 / (1 + d / range); the colour is the table's bytes, opaque.
void SendLight(int index)
{
    const LightEntry& light = s_table.lights[index];
    uint32_t colour = 0;
    // Adding 0.5 before the cut to an integer brings back the exact byte that SetColour divided by
    // 255.
    for (int i = 0; i < 3; ++i) colour |= uint32_t(light.colour[i] * 255.0f + 0.5f) << (8 * i);
    GpuLight device;
    device.colour = DeviceDiffuse(colour);
    if (light.kind == 0) {
        device.type = 3;
        for (int i = 0; i < 3; ++i) device.direction[i] = -light.direction[i];
    } else {
        const float range = light.posRange[3];
        device.type = 1;
        for (int i = 0; i < 3; ++i) device.position[i] = light.posRange[i];
        device.range = range;
        device.attenuation0 = 1.0f;
        // With range 100 the factor is 0.01, so a light at distance 100 has half its strength. A
        // range of 0 or less gets no fading, which also avoids a division by zero.
        device.attenuation1 = range > 0.0f ? 1.0f / range : 0.0f;
    }
    GpuDevice_Get()->SetLight(index, device);
}

void SendAmbient()
{
    const uint32_t colour = s_table.ambient;
    IGpuDevice* device = GpuDevice_Get();
    device->SetMaterial(GpuMaterial{});
    // The device takes 0x00RRGGBB; the top byte stays.
    const uint32_t swapped = (colour & 0xFF00FF00u) | ((colour & 0xFF) << 16) | ((colour >> 16) & 0xFF);
    device->SetRenderState(GpuDRS_Ambient, swapped);
}

} // namespace

void Light_SendAll()
{
    // Without an installed device the table simply keeps its values for a later call.
    if (!GpuDevice_IsInstalled()) return;
    SendAmbient();
    for (int i = 0; i < kLightCount; ++i) {
        if (s_table.defined[i]) SendLight(i);
        GpuDevice_Get()->EnableLight(i, s_table.lights[i].enabled != 0.0f);
    }
}

void Light_DefineAmbient(uint32_t colour)
{
    s_table.ambient = colour;
    SendAmbient();
}

uint32_t Light_GetAmbient()
{
    return s_table.ambient;
}

bool Light_DefineDirection(int index, float dx, float dy, float dz, uint32_t colour)
{
    if (!InRange(index)) return false;
    // The squares are summed in double and rounded to float once. The three components must not
    // all be 0, since the length is divided by next.
    const float length = std::sqrt(float(double(dx) * dx + double(dy) * dy + double(dz) * dz));
    const float inverse = 1.0f / length;
    const float n[3] = {dx * inverse, dy * inverse, dz * inverse};
    LightEntry& light = s_table.lights[index];
    light.kind = 0;
    for (int i = 0; i < 3; ++i) light.direction[i] = -n[i];
    light.direction[3] = 1.0f;
    // The fields of the other kind are zeroed, so an index that was a point light leaves no old
    // position in the uniforms.
    for (float& f : light.posRange) f = 0.0f;
    SetColour(light, colour);
    s_table.defined[index] = true;
    SendLight(index);
    return true;
}

bool Light_DefinePoint(int index, float x, float y, float z, float range, uint32_t colour)
{
    if (!InRange(index)) return false;
    LightEntry& light = s_table.lights[index];
    light.kind = 1;
    light.posRange[0] = x, light.posRange[1] = y, light.posRange[2] = z, light.posRange[3] = range;
    for (float& f : light.direction) f = 0.0f;
    SetColour(light, colour);
    s_table.defined[index] = true;
    SendLight(index);
    return true;
}

// Defining a light leaves this switch alone, so a light redefined while enabled stays enabled.
bool Light_Enable(int index, bool enable)
{
    if (!InRange(index)) return false;
    s_table.lights[index].enabled = enable ? 1.0f : 0.0f;
    GpuDevice_Get()->EnableLight(index, enable);
    return true;
}

// Only stored here; nothing is sent to the device.
void Light_SetLightingSwitch(bool on)
{
    s_table.lighting = on;
}

bool Light_GetLightingSwitch()
{
    return s_table.lighting;
}

const LightEntry* Light_Get(int index)
{
    return InRange(index) ? &s_table.lights[index] : nullptr;
}

void Light_UniformValues(float ambient[4], float direction[32], float posRange[32], float colour[32])
{
    for (int i = 0; i < 4; ++i) ambient[i] = float((s_table.ambient >> (8 * i)) & 0xFF) / 255.0f;
    for (int l = 0; l < kLightCount; ++l) {
        const LightEntry& light = s_table.lights[l];
        for (int i = 0; i < 4; ++i) {
            direction[l * 4 + i] = light.direction[i];
            posRange[l * 4 + i] = light.posRange[i];
            // A disabled light contributes 0 in all four components, so shaders need no separate
            // switch.
            colour[l * 4 + i] = light.colour[i] * light.enabled;
        }
    }
}

void Light_Reset()
{
    s_table = LightTable{};
}
