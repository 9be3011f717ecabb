// The quad emitters that draw a whole texture of the texture list by id.
#pragma once
#include <cstdint>

// Each emitter takes a texture id, not a handle, and answers with a bool; the variants go from a
// bare position up to scaling, rotation, part rectangles and tiling.
bool TexQuad_Draw(int textureId, float x, float y);
bool TexQuad_DrawExt(int textureId, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                     float angle, uint32_t colour, float alpha);
bool TexQuad_DrawPart(int textureId, float left, float top, float width, float height, float x, float y,
                      float xScale, float yScale, float angle, uint32_t colour, float alpha);
// Takes one colour for each corner, clockwise from the top left, and a single alpha for the four.
bool TexQuad_DrawGeneral(int textureId, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, uint32_t topLeft, uint32_t topRight,
                         uint32_t bottomRight, uint32_t bottomLeft, float alpha);
// Tiling is chosen for each axis on its own, and the area is a corner plus a size.
bool TexQuad_DrawTiled(int textureId, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                       bool tileX, bool tileY, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                       uint32_t colour, float alpha);
