#include "Graphics/Light.h"

#include <cmath>

#include "Graphics/GpuState.h"
#include "Graphics_API/GpuDevice.h"

namespace {

struct LightTable {
    uint32_t ambient = 0;
    bool lighting = false;
    LightEntry lights[kLightCount];
};
LightTable s_table;

bool InRange(int index)
{
    return index >= 0 && index < kLightCount;
}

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
    return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

} // namespace

void Light_DefineAmbient(uint32_t colour)
{
    s_table.ambient = colour;
    IGpuDevice* device = GpuDevice_Get();
    device->SetMaterial(GpuMaterial{});
    // The device takes 0x00RRGGBB; the top byte stays.
    const uint32_t swapped = (colour & 0xFF00FF00u) | ((colour & 0xFF) << 16) | ((colour >> 16) & 0xFF);
    device->SetRenderState(GpuDRS_Ambient, swapped);
}

uint32_t Light_GetAmbient()
{
    return s_table.ambient;
}

bool Light_DefineDirection(int index, float dx, float dy, float dz, uint32_t colour)
{
    if (!InRange(index)) return false;
    const float length = std::sqrt(float(double(dx) * dx + double(dy) * dy + double(dz) * dz));
    const float inverse = 1.0f / length;
    const float n[3] = {dx * inverse, dy * inverse, dz * inverse};
    LightEntry& light = s_table.lights[index];
    light.kind = 0;
    for (int i = 0; i < 3; ++i) light.direction[i] = -n[i];
    light.direction[3] = 1.0f;
    for (float& f : light.posRange) f = 0.0f;
    SetColour(light, colour);
    GpuLight device;
    device.type = 3;
    device.colour = DeviceDiffuse(colour);
    for (int i = 0; i < 3; ++i) device.direction[i] = n[i];
    GpuDevice_Get()->SetLight(index, device);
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
    GpuLight device;
    device.type = 1;
    device.colour = DeviceDiffuse(colour & 0xFFFFFFu);
    device.position[0] = x, device.position[1] = y, device.position[2] = z;
    device.range = range;
    device.attenuation0 = 1.0f;
    device.attenuation1 = range > 0.0f ? 1.0f / range : 0.0f;
    GpuDevice_Get()->SetLight(index, device);
    return true;
}

bool Light_Enable(int index, bool enable)
{
    if (!InRange(index)) return false;
    s_table.lights[index].enabled = enable ? 1.0f : 0.0f;
    GpuDevice_Get()->EnableLight(index, enable);
    return true;
}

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
            colour[l * 4 + i] = light.colour[i] * light.enabled;
        }
    }
}

void Light_Reset()
{
    s_table = LightTable{};
}
