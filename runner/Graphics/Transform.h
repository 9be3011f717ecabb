// The device matrices: view, projection and world as callers set them, and
// their products world x view and world x view x projection, recomputed on
// every set. The projection keeps the half-pixel offset it was stored with.
#pragma once

enum TransformSlot : int {
    Transform_View = 0, Transform_Projection = 1, Transform_World = 2, Transform_WorldView = 3,
    Transform_WorldViewProjection = 4,
};

// Copies slot 0-4; any other slot gives zeros.
void Transform_GetMatrix(int slot, float* destination);
// Slots 0-2; nothing without a device. Flushes the batch first.
void Transform_SetMatrix(int slot, const float* source);
// Zero matrices, half-pixel flag on, no view port (start of a run, tests).
void Transform_ResetAll();
void Transform_SetHalfPixel(bool on);
bool Transform_GetHalfPixel();

// The view port: the size is what the half-pixel offset is worked from.
// Nothing without a device; the batch is drawn first.
void Screen_SetViewport(int x, int y, int width, int height);
void Screen_GetViewportSize(int& width, int& height);

// Raised whenever the transforms change in a way sprite culling must see.
void Graphics_MarkTransformsDirty();
bool Graphics_TransformsDirty();
void Graphics_ClearTransformsDirty();

// Sprite drawing skips its view-rectangle culling while set.
bool Sprite_GetNoCulling();
void Sprite_SetNoCulling(bool on);
