// The corner-id switch: while on, the page emitters mark each quad corner in
// the low bits of its colour's blue and red (top-left 0, top-right 1,
// bottom-right 2, bottom-left 3) for shaders to read.
#pragma once
#include <cstdint>

bool Shader_CornerIdEnabled();
void Shader_EnableCornerId(bool on);
// The colour with corner's id written into it when the switch is on.
uint32_t Shader_CornerColour(uint32_t argb, int corner);
