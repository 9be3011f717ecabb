/*
 * Carries out surface requests from scripts on top of the surface table, the surface stack and the
 * texture read-back. Draws pass the table's answer to one reporting helper, so a missing surface
 * ends in a message and the script goes on. Saving and pixel reads fetch a block, use it and free
 * it. Copying binds the destination as target 0 for its duration, between a push and a pop on the
 * surface stack.
 */
#include "Graphics/Surface_Script.h"

#include <cstdio>

#include "Archive/GameHeader.h"
#include "Debug/DebugLink.h"
#include "Debug/Error_Report.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/SurfaceStack.h"
#include "Graphics/TextureList.h"
#include "Graphics_API/ImageCodec.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxSide = 8192;

// A message on its own line, without the call trace; the script goes on.
void NotFound()
{
    Error_Display("Trying to use non-existing surface.", false);
}

// False from a table draw means the surface has no texture to draw, and that is reported as a
// missing surface.
void Reported(bool drawn)
{
    if (!drawn) NotFound();
}

float Radians(double degrees)
{
    // 90 degrees gives about 1.5708; the product is worked out in double and narrowed at the end.
    return float(degrees * kPi / 180.0);
}

// Debugger tags are given in newer-format games that keep the debugger on.
void Tag(const char* format, int a, int b, int c)
{
    if (!Archive_NewerFormat() || GameHeader_Get().debuggerDisabled != 0) return;
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c);
    Debug_AddTagName(text, 4);
}

// Only reports: the caller still goes on to create the surface, and negative sides get no message
// from here.
void ReportZeroSide(int width, int height)
{
    if (width == 0 || height == 0)
        Error_ReportRuntime("Can't create a surface with either a width or height of 0", false);
}

PlatformTexture* TextureOf(int id)
{
    const SurfaceRecord* r = SurfaceTable_Get(id);
    return r ? TextureList_GetHandle(r->texture) : nullptr;
}

// The platform texture of an existing surface, reporting a missing one.
PlatformTexture* TextureReported(int id)
{
    PlatformTexture* t = TextureOf(id);
    if (!t) NotFound();
    return t;
}

void SavePart(int id, const char* name, int x, int y, int w, int h)
{
    PlatformTexture* t = TextureReported(id);
    // A missing surface is reported even when there is no name; a missing name alone ends quietly.
    if (!t || !name) return;
    uint32_t* block = D3DTexture_ReadPixels(t, x, y, w, h);
    if (!block) return;
    Image_SwapRedBlue(block, size_t(w) * size_t(h));
    write_png_file(name, block, w, h);
    MemoryManager_Free(block);
}

// Binds the destination, copies, and gives the level back. When the
// destination cannot be bound nothing is copied and nothing is popped: a
// pop then would drop a target the script set itself.
void Copy(int destination, int x, int y, int source, int sx, int sy, int w, int h, bool whole)
{
    const SurfaceRecord* s = SurfaceTable_Get(source);
    PlatformTexture* dt = TextureOf(destination);
    PlatformTexture* st = s ? TextureList_GetHandle(s->texture) : nullptr;
    // Both textures are looked up before anything is bound, so a bad id on either side leaves the
    // targets as they were. A texture in st also proves that s is not null.
    if (!dt || !st) {
        NotFound();
        return;
    }
    // The comma expression puts all the assignments under the if: a 320 x 240 source is copied
    // from (0, 0) at that size.
    if (whole) sx = sy = 0, w = s->width, h = s->height;
    if (!SurfaceStack_Push(0, destination)) return;
    Texture_CopyRect(dt, x, y, st, sx, sy, w, h);
    SurfaceStack_Pop();
}

} // namespace

int32_t Surface_CreateForScript(int32_t width, int32_t height)
{
    ReportZeroSide(width, height);
    const int id = SurfaceTable_Create(width, height, -1);
    if (id >= 0) Tag("Create %ix%i surface (id %i)", width, height, id);
    return id;
}

int32_t Surface_CreateSpecialForScript(int32_t width, int32_t height, int32_t kind)
{
    ReportZeroSide(width, height);
    const int id = SurfaceTable_CreateSpecial(width, height, -1, kind);
    if (id >= 0) Tag("Create %ix%i surface (id %i)", width, height, id);
    return id;
}

int32_t Surface_CreateExtUnsupported()
{
    Error_ReportRuntime("surface_create_ext() not supported", false);
    return -1;
}

std::optional<double> Surface_ResizeForScript(int32_t id, int32_t width, int32_t height)
{
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) {
        Error_ReportRuntime("Invalid surface dimensions", false);
        return std::nullopt;
    }
    // The application surface is only asked to resize, so 1 comes back before its size has
    // changed.
    if (id == Surface_ApplicationId()) {
        Surface_RequestApplicationResize(width, height);
        return 1.0;
    }
    if (!SurfaceTable_Exists(id)) {
        Error_ReportRuntime("Surface does not exist", false);
        return std::nullopt;
    }
    Tag("Resize surface to %ix%i (id %i)", width, height, id);
    if (SurfaceTable_Resize(id, width, height)) return 1.0;
    return std::nullopt;
}

void Surface_FreeForScript(int32_t id)
{
    // The tag is made while the surface still exists, since the test would fail after the free.
    // The application surface gets no tag, but its id still goes on to the table.
    if (id != Surface_ApplicationId() && SurfaceTable_Exists(id)) Tag("Free surface (id %i)", id, 0, 0);
    SurfaceTable_Free(id, false);
}

void Surface_DisableDepth(bool disable)
{
    Surface_SetDepthFlag(!disable);
}

bool Surface_DepthDisabled()
{
    return !Surface_GetDepthFlag();
}

bool Surface_HasTextureReported(int32_t id)
{
    return TextureReported(id) != nullptr;
}

void Surface_DrawForScript(int32_t id, float x, float y)
{
    Reported(SurfaceTable_Draw(id, x, y));
}

void Surface_DrawExtForScript(int32_t id, float x, float y, float xScale, float yScale, double degrees,
                              uint32_t colour, float alpha)
{
    Reported(SurfaceTable_DrawExt(id, x, y, xScale, yScale, Radians(degrees), colour, alpha));
}

void Surface_DrawPartForScript(int32_t id, float left, float top, float width, float height, float x, float y,
                               float xScale, float yScale, uint32_t colour, float alpha)
{
    Reported(SurfaceTable_DrawPart(id, left, top, width, height, x, y, xScale, yScale, colour, alpha));
}

void Surface_DrawGeneralForScript(int32_t id, float left, float top, float width, float height, float x, float y,
                                  float xScale, float yScale, double degrees, uint32_t c1, uint32_t c2, uint32_t c3,
                                  uint32_t c4, float alpha)
{
    Reported(SurfaceTable_DrawGeneral(id, left, top, width, height, x, y, xScale, yScale, Radians(degrees), c1, c2,
                                      c3, c4, alpha));
}

void Surface_DrawStretchedForScript(int32_t id, float x, float y, float width, float height, uint32_t colour,
                                    float alpha)
{
    Reported(SurfaceTable_DrawStretched(id, x, y, width, height, colour, alpha));
}

void Surface_DrawTiledForScript(int32_t id, float x, float y, float xScale, float yScale, uint32_t colour, float alpha,
                                float areaWidth, float areaHeight)
{
    Reported(SurfaceTable_DrawTiled(id, x, y, xScale, yScale, colour, alpha, 0, 0, areaWidth, areaHeight));
}

void Surface_SaveForScript(int32_t id, const char* name)
{
    // The sizes are read before the id is checked; SavePart returns on a missing surface before it
    // uses them.
    SavePart(id, name, 0, 0, SurfaceTable_GetWidth(id), SurfaceTable_GetHeight(id));
}

void Surface_SavePartForScript(int32_t id, const char* name, int32_t x, int32_t y, int32_t width, int32_t height)
{
    SavePart(id, name, x, y, width, height);
}

double Surface_PixelWithAlpha(int32_t id, int32_t x, int32_t y)
{
    PlatformTexture* t = TextureReported(id);
    if (!t) return 0;
    uint32_t* block = D3DTexture_ReadPixels(t, x, y, 1, 1);
    if (!block) return 0;
    // The value is copied out so that the block can be freed before the channels are swapped.
    uint32_t pixel = block[0];
    MemoryManager_Free(block);
    Image_SwapRedBlue(&pixel, 1);
    // A uint32_t fits exactly in a double: opaque red, 0xFF0000FF after the swap, gives
    // 4278190335.
    return double(pixel);
}

double Surface_PixelColour(int32_t id, int32_t x, int32_t y)
{
    // The mask drops the alpha byte at the top, so 0xFF0000FF becomes 255. A pixel that cannot be
    // read is 0 here as well.
    return double(uint32_t(Surface_PixelWithAlpha(id, x, y)) & 0xFFFFFFu);
}

void Surface_CopyForScript(int32_t destination, int32_t x, int32_t y, int32_t source)
{
    Copy(destination, x, y, source, 0, 0, 0, 0, true);
}

void Surface_CopyPartForScript(int32_t destination, int32_t x, int32_t y, int32_t source, int32_t sx, int32_t sy,
                               int32_t width, int32_t height)
{
    Copy(destination, x, y, source, sx, sy, width, height, false);
}

void* Surface_TextureHandle(int32_t id)
{
    // The pointer carries the texture id as a number, not an address, and must not be
    // dereferenced.
    return reinterpret_cast<void*>(intptr_t(SurfaceTable_GetTexture(id)));
}
