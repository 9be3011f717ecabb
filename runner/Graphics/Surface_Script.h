// Surfaces as scripts make, size, draw, read, save and copy them: each
// reports what the script did wrong (a zero side, bad dimensions, a surface
// that is not there) and goes on.
#pragma once
#include <cstdint>
#include <optional>

// A new surface's id; a zero side is reported first. The debugger is told
// of each new surface in newer-format games that keep it on.
int32_t Surface_CreateForScript(int32_t width, int32_t height);
int32_t Surface_CreateSpecialForScript(int32_t width, int32_t height, int32_t kind);
// Reports that surfaces with options cannot be made; -1.
int32_t Surface_CreateExtUnsupported();
// 1 once the surface (or, for the application surface, a resize at the next
// frame) is done; nothing after a report of bad dimensions or a missing
// surface, or when the resize fails.
std::optional<double> Surface_ResizeForScript(int32_t id, int32_t width, int32_t height);
void Surface_FreeForScript(int32_t id);

void Surface_DisableDepth(bool disable);
bool Surface_DepthDisabled();

// Whether the surface is there with its texture; "Trying to use non-existing
// surface." on its own line when not.
bool Surface_HasTextureReported(int32_t id);

// The draws; a missing surface is reported on its own line. Angles are in
// degrees.
void Surface_DrawForScript(int32_t id, float x, float y);
void Surface_DrawExtForScript(int32_t id, float x, float y, float xScale, float yScale, double degrees,
                              uint32_t colour, float alpha);
void Surface_DrawPartForScript(int32_t id, float left, float top, float width, float height, float x, float y,
                               float xScale, float yScale, uint32_t colour, float alpha);
void Surface_DrawGeneralForScript(int32_t id, float left, float top, float width, float height, float x, float y,
                                  float xScale, float yScale, double degrees, uint32_t c1, uint32_t c2, uint32_t c3,
                                  uint32_t c4, float alpha);
void Surface_DrawStretchedForScript(int32_t id, float x, float y, float width, float height, uint32_t colour,
                                    float alpha);
// Tiled over the area from (0, 0) to (areaWidth, areaHeight).
void Surface_DrawTiledForScript(int32_t id, float x, float y, float xScale, float yScale, uint32_t colour, float alpha,
                                float areaWidth, float areaHeight);

// The whole surface, or a rectangle of it, as a PNG file.
void Surface_SaveForScript(int32_t id, const char* name);
void Surface_SavePartForScript(int32_t id, const char* name, int32_t x, int32_t y, int32_t width, int32_t height);

// The pixel as alpha × 2^24 + blue × 2^16 + green × 2^8 + red, 0 when it
// cannot be read; without alpha for the second.
double Surface_PixelWithAlpha(int32_t id, int32_t x, int32_t y);
double Surface_PixelColour(int32_t id, int32_t x, int32_t y);

// Copies the whole source, or a rectangle of it, to (x, y) of destination.
void Surface_CopyForScript(int32_t destination, int32_t x, int32_t y, int32_t source);
void Surface_CopyPartForScript(int32_t destination, int32_t x, int32_t y, int32_t source, int32_t sx, int32_t sy,
                               int32_t width, int32_t height);

// The surface's texture as the handle scripts hold (-1 as a handle when the
// surface is missing).
void* Surface_TextureHandle(int32_t id);
