// The process-wide drawing state the shape and quad emitters read: the draw
// colour and alpha, the 2D drawing depth and the cull rectangle of the view
// being drawn.
#pragma once
#include <cstdint>

struct DrawCullRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The draw alpha as set, clamped to 0..1 (not a number gives 0).
float Draw_GetAlpha();
// Clamps to 0..1; the alpha byte (truncated) becomes the top byte of the
// current colour.
void Draw_SetAlpha(float alpha);
// The alpha byte, 0..255.
uint32_t Draw_GetAlphaByte();
// Engine colour 0x00BBGGRR; the current alpha byte goes on top.
void Draw_SetColour(uint32_t colour);
// The current colour in engine order with the alpha byte on top (0xAABBGGRR).
uint32_t Draw_GetColour();
// The current colour as vertices take it (0xAARRGGBB).
uint32_t Draw_GetColourD3D();
// Opaque black, alpha 1 (a fresh process).
void Draw_ResetColour();

float Draw_GetDepth();
// Clamped to -16000..16000 in newer-format games and in 3D mode; else 0.
void Draw_SetDepth(float depth);
DrawCullRect Draw_GetCullRect();
void Draw_SetCullRect(const DrawCullRect& rect);
// Back to a fresh process: opaque black, alpha 1, depth 0 and the
// 1024×768 cull rectangle.
void Draw_ResetState();
