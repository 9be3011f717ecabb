// The render-state cache as the gpu builtins set and read it: whole values,
// flags and floats of one state, the samplers all at once or one stage (a
// stage outside 0-7 is left alone), and the blend and colour-write settings
// scripts make in one call.
#pragma once
#include <cstdint>

void GpuState_SetRenderValue(uint32_t state, int32_t value);
void GpuState_SetRenderFlag(uint32_t state, bool on);
uint32_t GpuState_GetRenderValue(uint32_t state);
bool GpuState_GetRenderFlag(uint32_t state);

void GpuState_SetSamplersValue(uint32_t state, int32_t value);
void GpuState_SetSamplersReal(uint32_t state, float value);
void GpuState_SetSamplerValue(int32_t stage, uint32_t state, int32_t value);
void GpuState_SetSamplerReal(int32_t stage, uint32_t state, float value);
// The sampler state of a stage; -1 for a stage outside 0-7.
double GpuState_GetSamplerValue(int32_t stage, uint32_t state);
double GpuState_GetSamplerReal(int32_t stage, uint32_t state);

// Linear filtering, magnifying and minifying together.
void GpuState_SetTexFilterAll(bool linear);
void GpuState_SetTexFilter(int32_t stage, bool linear);
bool GpuState_GetTexFilter(int32_t stage);
// Repeat (wrap) or clamp, both directions together.
void GpuState_SetTexRepeatAll(bool repeat);
void GpuState_SetTexRepeat(int32_t stage, bool repeat);
bool GpuState_GetTexRepeat(int32_t stage);
// 1 to 16; another value is refused with a console message.
void GpuState_SetTexMaxAnisoAll(int32_t value);
void GpuState_SetTexMaxAniso(int32_t stage, int32_t value);

// A blend mode, with one factor pair for colour and alpha.
void GpuState_SetBlendMode(int32_t mode);
void GpuState_SetBlendFactors(uint32_t src, uint32_t dest, uint32_t srcAlpha, uint32_t destAlpha, bool separate);
// The blend mode the factors make, -1 when they make none or colour and
// alpha differ.
int32_t GpuState_GetBlendMode();
// Red, green, blue, alpha: each written when its value is not 0.
void GpuState_SetColourWrite(const int32_t values[4]);
// Fog on or off; when on, its colour and range too.
void GpuState_SetFog(int32_t enable, int32_t colour, float start, float end);
