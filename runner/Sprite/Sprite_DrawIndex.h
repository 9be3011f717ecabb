// Drawing a sprite by index, as scripts do. An index that names no sprite
// draws nothing (the caller reports it). The part, general and corner forms
// draw bitmap sprites only: for a vector or skeleton sprite they report a
// runtime error naming the builtin.
#pragma once
#include <cstdint>

void Sprite_DrawIndex(int32_t index, int32_t frame, float x, float y);
void Sprite_DrawIndexExt(int32_t index, int32_t frame, float x, float y, float xscale, float yscale, float angle,
                         uint32_t colour, float alpha);
void Sprite_DrawIndexStretched(int32_t index, int32_t frame, float x, float y, float width, float height,
                               uint32_t colour, float alpha);
// Tiled over the area from (0, 0) to the given size.
void Sprite_DrawIndexTiled(int32_t index, int32_t frame, float x, float y, float xscale, float yscale,
                           uint32_t colour, float alpha, float areaWidth, float areaHeight);
void Sprite_DrawIndexPart(const char* builtin, int32_t index, int32_t frame, float left, float top, float width,
                          float height, float x, float y, float xscale, float yscale, uint32_t colour, float alpha);
void Sprite_DrawIndexGeneral(int32_t index, int32_t frame, float left, float top, float width, float height, float x,
                             float y, float xscale, float yscale, float angle, uint32_t colour1, uint32_t colour2,
                             uint32_t colour3, uint32_t colour4, float alpha);
// The frame stretched over four corners.
void Sprite_DrawIndexPos(int32_t index, int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3,
                         float x4, float y4, float alpha);
// Whether a point lies in a fill of a vector sprite's shape; false for none.
bool Sprite_ShapeContains(int32_t index, int32_t shape, float x, float y, float angle, float xscale, float yscale,
                          float px, float py);
void Sprite_DrawIndexShape(int32_t index, int32_t shape, int32_t depth, int32_t clipDepth, float x, float y,
                           float xscale, float yscale, float angle, uint32_t colour, uint32_t addColour, float alpha);
