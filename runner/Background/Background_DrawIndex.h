// Drawing a background by index. In version-2 games the index names a
// sprite and its frame 0 is drawn. An index that names nothing draws
// nothing (Background_CanDraw tells beforehand).
#pragma once
#include <cstdint>

bool Background_CanDraw(int32_t index);
void Background_DrawIndex(int32_t index, float x, float y);
void Background_DrawIndexExt(int32_t index, float x, float y, float xscale, float yscale, float angle,
                             uint32_t colour, float alpha);
void Background_DrawIndexStretched(int32_t index, float x, float y, float width, float height, uint32_t colour,
                                   float alpha);
void Background_DrawIndexPart(int32_t index, float left, float top, float width, float height, float x, float y,
                              float xscale, float yscale, uint32_t colour, float alpha);
void Background_DrawIndexGeneral(int32_t index, float left, float top, float width, float height, float x, float y,
                                 float xscale, float yscale, float angle, uint32_t colour1, uint32_t colour2,
                                 uint32_t colour3, uint32_t colour4, float alpha);
// Tiled over the area from (0, 0) to the given size.
void Background_DrawIndexTiled(int32_t index, float x, float y, float xscale, float yscale, uint32_t colour,
                               float alpha, float areaWidth, float areaHeight);
