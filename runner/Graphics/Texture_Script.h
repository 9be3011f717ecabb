// Textures as scripts name them: a handle is a texture id, or the address
// of a page item for archive frames. The queries answer for any handle; the
// setters apply to later drawing.
#pragma once
#include <array>
#include <cstdint>

// The handle's left, top, right and bottom texture coordinates, its offsets
// on the untrimmed frame and the share of that frame it fills: 0, 0, 1, 1,
// 0, 0, 1, 1 when the handle names no page item.
std::array<double, 8> Texture_UVsOf(intptr_t handle);

// Only a texture id counts as a texture entry; page-item handles do not.
bool Texture_IdExists(intptr_t handle);
// The share of its page a texture entry uses; 1 for any other handle.
double Texture_UVWidthOf(intptr_t handle);
double Texture_UVHeightOf(intptr_t handle);
// One texel's share of the texture's width and height; 1 when unknown.
double Texture_TexelWidthOf(intptr_t handle);
double Texture_TexelHeightOf(intptr_t handle);

// Blending of the texture with the vertex colour, from the next draw on.
void Texture_SetBlending(bool modulate);
// Loads a texture entry now; other handles are ignored.
void Texture_Preload(intptr_t handle);
// Every texture stays resident; a priority changes nothing.
void Texture_SetPriority(intptr_t handle, int32_t priority);
// Binds the texture the handle names to the stage, from the next draw on;
// false for a handle that names nothing known.
bool Texture_HandleKnown(intptr_t handle);
void Texture_SetStageOf(int32_t stage, intptr_t handle);
// A scale that is no positive power of 2 is a runtime error.
void Texture_SetGlobalScale(int32_t scale);
