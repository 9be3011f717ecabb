// The legacy 3D drawing, light and model operations as the script calls
// them: whole-number and flat forms of the shapes, the switches that change
// more than one state, the light definitions that only act, and the models
// named by their index (a missing model does nothing).
#pragma once
#include <array>
#include <cstdint>

// 3D mode's lighting: the light table's switch and the device's.
void D3D_SetLighting(bool on);
// Fog with the colour as the script gives it: rounded, kept to its low 32
// bits, 0 when not finite.
void D3D_SetFog(bool enable, double colour, int32_t start, int32_t end);
void D3D_EnableAlphaBlend(int32_t on);

void D3D_DrawBlock(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float v);
void D3D_DrawCylinder(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float v,
                      bool closed, int32_t steps);
void D3D_DrawCone(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float v,
                  bool closed, int32_t steps);
void D3D_DrawEllipsoid(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float v,
                       int32_t steps);
void D3D_DrawWall(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float v);
void D3D_DrawFloor(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float v);

// Lights 0 to 7.
bool Light_InRange(int32_t index);
void Light_SetDirection(int32_t index, float dx, float dy, float dz, uint32_t colour);
void Light_SetPoint(int32_t index, float x, float y, float z, float range, uint32_t colour);
void Light_Switch(int32_t index, bool enable);

bool Model3D_Exists(int32_t model);
void Model3D_ClearIndex(int32_t model);
// 1 when loaded; 0 for a missing model or name.
bool Model3D_LoadIndex(int32_t model, const char* name);
// From a buffer's text; a missing buffer leaves the model empty.
void Model3D_LoadBufferIndex(int32_t model, int32_t buffer);
void Model3D_SaveIndex(int32_t model, const char* name);
// Each line of the text form as its own zero-terminated string, then the
// buffer back at its start.
void Model3D_SaveBufferIndex(int32_t model, int32_t buffer);
void Model3D_DrawIndex(int32_t model, float x, float y, float z, intptr_t texture);
void Model3D_Record(int32_t model, int32_t kind, std::array<double, 10> values);
