// Surfaces: render-target textures that scripts create, draw into, draw
// with, read back and save. The surface table maps ids to records; every
// surface texture lives in the texture list. The application surface is the
// one the room draw pass renders the game into; its size is kept here and
// answered for its id even while its texture is being made again.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;

constexpr int32_t Surface_None = int32_t(0xFEEEDEAD);

struct SurfaceRecord {
    int id = -1;
    int texture = -1;  // texture-list id; -1 while being made again
    int width = 0, height = 0;
};

// The application surface's stored size (-1 before any), the size it comes
// back with when switched on again, its flags and the resize waiting for the
// next frame.
struct ApplicationSurface {
    int width = -1, height = -1;
    int defaultWidth = -1, defaultHeight = -1;
    bool wanted = true, inUse = false, drawn = true;
    int pendingWidth = -1, pendingHeight = -1;
    bool pendingResize = false;
};

// The surface table (records in buckets by id, each keeping its order: new
// entries go at the tail), its count, the id counter, the depth flag handed
// to render-target creation and the application surface.
struct Surface_State {
    static constexpr int kBuckets = 128;
    std::vector<std::unique_ptr<SurfaceRecord>> buckets[kBuckets];
    int count = 0;
    int nextId = 0;
    bool depthFlag = true;
    int32_t applicationId = Surface_None;
    ApplicationSurface app;
};
extern Surface_State g_Surface;

// Id of the application surface; Surface_None while there is none.
inline int32_t Surface_ApplicationId()
{
    return g_Surface.applicationId;
}

// Back to no application surface: sizes -1, no pending resize, switched on
// and drawn but not yet in use.
void Surface_ResetApplicationState();
// The application surface's flags (wanted, in use), its stored size and the
// resize the room draw pass applies at its next frame.
void Surface_SetApplicationFlags(bool wanted, bool inUse);
// Switches the application surface on or off; switching while it is on
// first remembers its size as the one it comes back with.
void Surface_EnableApplication(bool on);
// Whether the room draw pass shows the surface in the back buffer itself.
void Surface_SetApplicationDrawn(bool on);
bool Surface_ApplicationDrawn();
void Surface_SetApplicationId(int32_t id);
void Surface_SetApplicationSize(int width, int height);
void Surface_GetApplicationSize(int& width, int& height);
// The size remembered by the last switch while on; -1 before any.
void Surface_GetApplicationDefaultSize(int& width, int& height);
bool Surface_ApplicationWanted();
bool Surface_ApplicationInUse();
void Surface_RequestApplicationResize(int width, int height);
// True (and the size) when a resize is pending; the flag is cleared.
bool Surface_TakeApplicationResize(int& width, int& height);

// A new surface (id < 0) or a new texture for an existing record (id >= 0);
// the id, or -1 when nothing could be made.
int SurfaceTable_Create(int width, int height, int id);
// The same with a texture kind passed to the texture list.
int SurfaceTable_CreateSpecial(int width, int height, int id, int kind);
SurfaceRecord* SurfaceTable_Get(int id);
bool SurfaceTable_Exists(int id);
// Size of a surface (the application surface's stored size for its id);
// -1 when there is no such surface.
int SurfaceTable_GetWidth(int id);
int SurfaceTable_GetHeight(int id);
// Texture-list id of the surface's texture, or -1.
int SurfaceTable_GetTexture(int id);
// Unbinds the surface if a slot holds it and frees its texture; the entry
// stays. The record, or null when there is none.
SurfaceRecord* SurfaceTable_ReleaseTexture(int id);
// Frees the texture and removes the entry. The application surface is only
// freed when forced.
void SurfaceTable_Free(int id, bool force);
// A new texture of the new size under the same id; false when it failed
// (the surface is then gone).
bool SurfaceTable_Resize(int id, int width, int height);
// Frees every surface and empties the table (display changes, shutdown).
void SurfaceTable_FreeAll();
// Deletes every record without touching textures (the texture list is
// being emptied as a whole).
void SurfaceTable_DropRecords();

// Walks the table bucket by bucket: start with a zeroed iterator; null at
// the end.
struct SurfaceIterator {
    int bucket = 0;
    int index = 0;
};
SurfaceRecord* SurfaceTable_NextEntry(SurfaceIterator& it);
int SurfaceTable_Count();

// The depth flag handed to render-target creation (surface_depth_disable).
void Surface_SetDepthFlag(bool on);
bool Surface_GetDepthFlag();

// Drawing a surface's texture with the texture-quad emitters. False when
// the surface does not exist.
// White at the current alpha; angles in radians.
bool SurfaceTable_Draw(int id, float x, float y);
bool SurfaceTable_DrawExt(int id, float x, float y, float xScale, float yScale, float angleRadians,
                          uint32_t colour, float alpha);
bool SurfaceTable_DrawPart(int id, float left, float top, float width, float height, float x, float y,
                           float xScale, float yScale, uint32_t colour, float alpha);
bool SurfaceTable_DrawGeneral(int id, float left, float top, float width, float height, float x, float y,
                              float xScale, float yScale, float angleRadians, uint32_t c1, uint32_t c2,
                              uint32_t c3, uint32_t c4, float alpha);
// Nothing drawn (still true) for a non-positive size or an empty surface.
bool SurfaceTable_DrawStretched(int id, float x, float y, float width, float height, uint32_t colour,
                                float alpha);
// Tiles over the area (left, top, width, height) in both directions.
bool SurfaceTable_DrawTiled(int id, float x, float y, float xScale, float yScale, uint32_t colour, float alpha,
                            float areaLeft, float areaTop, float areaWidth, float areaHeight);

// A new 32-bit bitmap (format 7) of width × height holding the surface's
// pixels from (x, y), rows top first in 0xAARRGGBB words. The part of the
// rectangle outside the surface stays zero (and a message goes to the
// debug console). Null without a device texture, for an empty rectangle or
// for one whose pixel block would pass the image size limit. The caller
// owns the bitmap.
TBitmap* SurfaceTable_GrabBitmap(int id, int x, int y, int width, int height);

// Start state of the whole module (tests): table, counter, stack, depth flag.
void Surface_ResetState();
