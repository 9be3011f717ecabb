// Pieces shared by vector frame drawing and draw_shape: the render states
// saved around a draw, the stencil set-ups of masks, and the parameters of
// one shape draw.
#pragma once
#include <cstdint>

class CSprite;
struct TextureEntry;
struct TexturePageItem;
struct VectorDrawParams;

// Render states 30, 25, 29, 28, 24, 4 and sampler 0's address modes.
struct VectorStateSave {
    uint32_t stencilRef = 0, stencil = 0, stencilFunc = 0, stencilPass = 0, colourWrite = 0, depthWrite = 0;
    uint32_t addressU = 0, addressV = 0;
};
VectorStateSave VectorState_Save();
// The render states back (and the sampler states when asked).
void VectorState_Restore(const VectorStateSave& saved, bool samplers);
void VectorState_RestoreSamplers(const VectorStateSave& saved);
// A mask about to be drawn into the stencil without colour or depth:
// incrementing (put on, with the stencil test on) or decrementing (taken off).
void VectorState_MaskWrite(bool increment);
// Later draws pass where the stencil equals the number of active masks;
// colour and depth writes as saved.
void VectorState_MaskTest(uint32_t activeMasks, const VectorStateSave& saved);

// The texture of the sprite's page entry of that index (and the entry), or
// null when the entry or its texture is missing.
TextureEntry* Sprite_VectorEntryTexture(const CSprite& sprite, int32_t index, const TexturePageItem** item);
// Twips of shape space per fringe pixel at the current transforms.
float Sprite_VectorFringeScale(const float* matrix);
void Sprite_VectorSetMatrix(VectorDrawParams& p, const float* matrix);
// Solids textured from the sprite's first page entry while a shader is set.
void Sprite_VectorSolidTexture(const CSprite& sprite, VectorDrawParams& p);
void Sprite_VectorColours(VectorDrawParams& p, uint32_t colour, float alpha);
void Sprite_VectorGradientMatrix(float* out);

// draw_shape's saved states and mask stack, emptied (a new run).
void Sprite_ResetShapeMasks();
int Sprite_ShapeMaskCount();
