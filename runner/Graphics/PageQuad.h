// The quad emitters: a texture-page item or a texture id, with position,
// scale, rotation, colour and alpha, becomes two triangles of the 24-byte
// format in the draw batch. Each returns false and draws nothing for a null
// item or an unusable texture id. Angles are radians; colours are engine
// colours, alpha 0..1.
#pragma once
#include <cstdint>

struct PlatformTexture;
struct TexturePageItem;

bool PageQuad_Draw(TexturePageItem* item, float x, float y);
bool PageQuad_DrawExt(TexturePageItem* item, float xOrigin, float yOrigin, float x, float y, float xScale,
                      float yScale, float angle, uint32_t colour, float alpha);
bool PageQuad_DrawPart(TexturePageItem* item, float left, float top, float width, float height, float x,
                       float y, float xScale, float yScale, float angle, uint32_t colour, float alpha);
bool PageQuad_DrawGeneral(TexturePageItem* item, float left, float top, float width, float height, float x,
                          float y, float xScale, float yScale, float angle, uint32_t topLeft,
                          uint32_t topRight, uint32_t bottomRight, uint32_t bottomLeft, float alpha);
bool PageQuad_DrawPos(TexturePageItem* item, float x1, float y1, float x2, float y2, float x3, float y3,
                      float x4, float y4, uint32_t colour, float alpha);
// The area arguments are not read: the area is the current cull rectangle.
// A newer-format game drawing through a perspective camera gets one quad
// (the area of such a camera is not a rectangle of the room).
bool PageQuad_DrawTiled(TexturePageItem* item, float xOrigin, float yOrigin, float x, float y, float xScale,
                        float yScale, bool tileX, bool tileY, float areaLeft, float areaTop, float areaWidth,
                        float areaHeight, uint32_t colour, float alpha);

// Whether a camera is in use for drawing and it is not orthographic. The
// camera manager stands above this layer: Main installs the query; without
// one no camera is in use. Null takes the query away.
void PageQuad_SetPerspectiveCameraQuery(bool (*query)());

// One quad in the standard order (TL TR BR, BR BL TL); corners top-left,
// top-right, bottom-right, bottom-left as x, y pairs; device colours.
void Quad_Write(const PlatformTexture* texture, const float corners[8], float leftU, float topV, float rightU,
                float bottomV, const uint32_t colours[4]);
