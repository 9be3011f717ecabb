// The light table: eight lights and an ambient colour for 3D drawing. Each
// definition goes to the device's lights and into the table, from which the
// shader uniforms are filled when a shader becomes current.
#pragma once
#include <cstdint>

constexpr int kLightCount = 8;

struct LightEntry {
    int kind = 0;                  // 0 directional, 1 point
    float posRange[4] = {};        // x, y, z, range (point lights)
    float direction[4] = {};       // towards the light, then 1 (directional lights)
    float colour[4] = {};          // red, green, blue, alpha in 0..1
    float enabled = 0.0f;          // 1 or 0
};

// False for an index outside 0-7 (nothing changes).
bool Light_DefineDirection(int index, float dx, float dy, float dz, uint32_t colour);
bool Light_DefinePoint(int index, float x, float y, float z, float range, uint32_t colour);
bool Light_Enable(int index, bool enable);
// The engine colour 0x00BBGGRR as given; the top byte is the shaders' alpha.
void Light_DefineAmbient(uint32_t colour);
uint32_t Light_GetAmbient();
void Light_SetLightingSwitch(bool on);
bool Light_GetLightingSwitch();
// Null outside 0-7.
const LightEntry* Light_Get(int index);

// The uniform arrays the shaders take: ambient (4 floats), and per light
// its direction, position and range, and colour times its enabled value
// (8 x 4 floats each).
void Light_UniformValues(float ambient[4], float direction[32], float posRange[32], float colour[32]);

// Sends the whole table to the device again: the ambient colour, every
// defined light and every light's switch (after a device reset, whose device
// may have forgotten them).
void Light_SendAll();

// An empty table (a fresh process).
void Light_Reset();
