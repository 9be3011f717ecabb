// The process-wide drawing state the quad emitters read: draw alpha, the 2D
// drawing depth and the cull rectangle of the view being drawn.
#pragma once

struct DrawCullRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

float Draw_GetAlpha();
void Draw_SetAlpha(float alpha);
float Draw_GetDepth();
// Clamped to -16000..16000 in newer-format games and in 3D mode; else 0.
void Draw_SetDepth(float depth);
DrawCullRect Draw_GetCullRect();
void Draw_SetCullRect(const DrawCullRect& rect);
