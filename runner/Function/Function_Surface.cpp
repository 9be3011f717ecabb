// The surface builtins: creating, sizing and freeing surfaces, setting them
// as targets, drawing them, reading their pixels back, saving and copying.
#include <cmath>
#include <cstdio>

#include "Archive/GameHeader.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/DebugLink.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Graphics/AppSurface_Direct.h"
#include "Graphics/Draw_State.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/SurfaceStack.h"
#include "Graphics/TextureList.h"
#include "Graphics_API/ImageCodec.h"
#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"

namespace {

// Only Radians uses this, for the angle arguments of draw_surface_ext and draw_surface_general.
constexpr double kPi = 3.14159265358979323846;
// The largest side surface_resize accepts, itself included: 8192 passes and 8193 is refused.
constexpr int kMaxSide = 8192;

// A surface id argument; the application surface's is noted.
int SurfaceArg(const RValue* args, int index)
{
    // The id comes back through AppSurface_NoteId, so the call can stand wherever an id is needed.
    // surface_free and the width and height queries read their id with Arg_GetInt32 instead, so a
    // call to them leaves no note.
    return AppSurface_NoteId(Arg_GetInt32(args, index));
}

void Real(RValue* result, double value)
{
    RValue_SetReal(result, value);
}

// A message on its own line, without the call trace; the script goes on.
void NotFound()
{
    Error_Display("Trying to use non-existing surface.", false);
}

// Debugger tags are given in newer-format games that keep the debugger on.
void Tag(const char* format, int a, int b, int c)
{
    // Both conditions must hold before anything is formatted, so games without debugger tags pay
    // only for this test.
    if (!g_NewerFormat || g_GameHeader.debuggerDisabled != 0) return;
    // The longest tag here, the resize one with three 11-character numbers, takes 59 bytes with
    // its terminator. A longer format would be cut by snprintf, not overrun the buffer.
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c);
    Debug_AddTagName(text, 4);
}

float Radians(const RValue* args, int index)
{
    // The product is worked out in double and narrowed only at the end; 90 degrees gives about
    // 1.5708.
    return float(Arg_GetReal(args, index) * kPi / 180.0);
}

// The platform texture of an existing surface, reporting a missing one.
PlatformTexture* TextureOf(int id)
{
    // A missing record and a record whose texture has no handle end the same way: one message and
    // a null. Callers therefore only need to test the pointer and must not report again.
    const SurfaceRecord* r = SurfaceTable_Get(id);
    PlatformTexture* t = r ? TextureList_GetHandle(r->texture) : nullptr;
    if (!t) NotFound();
    return t;
}

FUNCTION_BUILTIN(F_SurfaceCreate)
{
    const int w = Arg_GetInt32(args, 0), h = Arg_GetInt32(args, 1);
    if (w == 0 || h == 0) Error_ReportRuntime("Can't create a surface with either a width or height of 0", false);
    // A negative id means no surface was made; it gets no debugger tag but is still answered, so
    // the script can see the failure.
    const int id = SurfaceTable_Create(w, h, -1);
    if (id >= 0) Tag("Create %ix%i surface (id %i)", w, h, id);
    Real(result, id);
}

FUNCTION_BUILTIN(F_SurfaceCreateSpecial)
{
    const int w = Arg_GetInt32(args, 0), h = Arg_GetInt32(args, 1);
    if (w == 0 || h == 0) Error_ReportRuntime("Can't create a surface with either a width or height of 0", false);
    // Works as surface_create does, with the third argument handed on to the table unchanged.
    const int id = SurfaceTable_CreateSpecial(w, h, -1, Arg_GetInt32(args, 2));
    if (id >= 0) Tag("Create %ix%i surface (id %i)", w, h, id);
    Real(result, id);
}

FUNCTION_BUILTIN(F_SurfaceCreateExt)
{
    // Nothing is created: the arguments are not read, and the answer is -1, which is no surface
    // id.
    Error_ReportRuntime("surface_create_ext() not supported", false);
    Real(result, -1);
}

FUNCTION_BUILTIN(F_SurfaceResize)
{
    const int id = SurfaceArg(args, 0), w = Arg_GetInt32(args, 1), h = Arg_GetInt32(args, 2);
    // The size is checked before the id, so a bad size is reported even when the surface does not
    // exist either. The early returns after an error leave the result as it came in; only success
    // writes 1.
    if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide) {
        Error_ReportRuntime("Invalid surface dimensions", false);
        return;
    }
    // The application surface is not resized on the spot but by a request, and it is answered
    // before the existence check below, so the answer 1 here means that the request was made.
    if (id == Surface_ApplicationId) {
        Surface_RequestApplicationResize(w, h);
        Real(result, 1);
        return;
    }
    if (!SurfaceTable_Exists(id)) {
        Error_ReportRuntime("Surface does not exist", false);
        return;
    }
    Tag("Resize surface to %ix%i (id %i)", w, h, id);
    // The tag above is sent before the attempt, so it shows up even when the table then fails to
    // resize. In that case no result is written.
    if (SurfaceTable_Resize(id, w, h)) Real(result, 1);
}

FUNCTION_BUILTIN(F_SurfaceExists) { Real(result, SurfaceTable_Exists(SurfaceArg(args, 0)) ? 1 : 0); }

FUNCTION_BUILTIN(F_SurfaceFree)
{
    const int id = Arg_GetInt32(args, 0);
    // The tag needs an existing surface other than the application surface, but the free call
    // below is made for every id and leaves the decision to the table. The two zeros fill Tag's
    // fixed parameters; snprintf ignores arguments its format does not use.
    if (id != Surface_ApplicationId && SurfaceTable_Exists(id)) Tag("Free surface (id %i)", id, 0, 0);
    SurfaceTable_Free(id, false);
}

FUNCTION_BUILTIN(F_SurfaceGetWidth) { Real(result, SurfaceTable_GetWidth(Arg_GetInt32(args, 0))); }
FUNCTION_BUILTIN(F_SurfaceGetHeight) { Real(result, SurfaceTable_GetHeight(Arg_GetInt32(args, 0))); }

FUNCTION_BUILTIN(F_SurfaceGetTexture)
{
    const int texture = SurfaceTable_GetTexture(SurfaceArg(args, 0));
    // The old value must be released while its kind still says what it holds; the fields are
    // overwritten after that.
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_PTR;
    // The pointer holds the texture id as a number, not an address. The texture builtins read it
    // back as a handle, so it must never be dereferenced.
    result->ptr = reinterpret_cast<void*>(intptr_t(texture));
}

// Pushes onto level 0, as Copy does below. Each successful push needs a surface_reset_target
// later, which pops one entry; the answer tells the script whether there is one to undo.
FUNCTION_BUILTIN(F_SurfaceSetTarget) { Real(result, SurfaceStack_Push(0, SurfaceArg(args, 0)) ? 1 : 0); }

FUNCTION_BUILTIN(F_SurfaceSetTargetExt)
{
    // The first argument takes the place of the fixed 0 in surface_set_target, and the surface id
    // comes second.
    Real(result, SurfaceStack_Push(Arg_GetInt32(args, 0), SurfaceArg(args, 1)) ? 1 : 0);
}

FUNCTION_BUILTIN(F_SurfaceResetTarget) { Real(result, SurfaceStack_Pop() ? 1 : 0); }
// The stored flag means depth is on, while the script says whether to disable it, so the value is
// turned round here and turned back in the getter below. Change both together.
FUNCTION_BUILTIN(F_SurfaceDepthDisable) { Surface_SetDepthFlag(!Arg_GetBool(args, 0)); }
FUNCTION_BUILTIN(F_SurfaceGetDepthDisable) { Real(result, Surface_GetDepthFlag() ? 0 : 1); }

FUNCTION_BUILTIN(F_DrawSurface)
{
    if (!SurfaceTable_Draw(SurfaceArg(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2))) NotFound();
}

FUNCTION_BUILTIN(F_DrawSurfaceExt)
{
    // Argument 5 is an angle in degrees, which the table takes in radians; the others go through
    // as given.
    if (!SurfaceTable_DrawExt(SurfaceArg(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                              Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), Radians(args, 5),
                              Arg_GetUInt32(args, 6), Arg_GetFloat(args, 7)))
        NotFound();
}

FUNCTION_BUILTIN(F_DrawSurfacePart)
{
    // Shares the table call with draw_surface_part_ext. The constants 1, 1 and 0xFFFFFF and the
    // current draw alpha stand where that form reads arguments 7 to 10.
    if (!SurfaceTable_DrawPart(SurfaceArg(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                               Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), Arg_GetFloat(args, 5),
                               Arg_GetFloat(args, 6), 1, 1, 0xFFFFFF, Draw_GetAlpha()))
        NotFound();
}

FUNCTION_BUILTIN(F_DrawSurfacePartExt)
{
    if (!SurfaceTable_DrawPart(SurfaceArg(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                               Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), Arg_GetFloat(args, 5),
                               Arg_GetFloat(args, 6), Arg_GetFloat(args, 7), Arg_GetFloat(args, 8),
                               Arg_GetUInt32(args, 9), Arg_GetFloat(args, 10)))
        NotFound();
}

FUNCTION_BUILTIN(F_DrawSurfaceGeneral)
{
    // Argument 9 is the angle in degrees. Arguments 10 to 13 are read unsigned, one for each of
    // four separate values, and 14 closes the list.
    if (!SurfaceTable_DrawGeneral(SurfaceArg(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                  Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), Arg_GetFloat(args, 5),
                                  Arg_GetFloat(args, 6), Arg_GetFloat(args, 7), Arg_GetFloat(args, 8),
                                  Radians(args, 9), Arg_GetUInt32(args, 10), Arg_GetUInt32(args, 11),
                                  Arg_GetUInt32(args, 12), Arg_GetUInt32(args, 13), Arg_GetFloat(args, 14)))
        NotFound();
}

FUNCTION_BUILTIN(F_DrawSurfaceStretched)
{
    // The plain form of the stretched draw: 0xFFFFFF and the current draw alpha replace arguments
    // 5 and 6 of the ext form.
    if (!SurfaceTable_DrawStretched(SurfaceArg(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                    Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), 0xFFFFFF, Draw_GetAlpha()))
        NotFound();
}

FUNCTION_BUILTIN(F_DrawSurfaceStretchedExt)
{
    if (!SurfaceTable_DrawStretched(SurfaceArg(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                    Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), Arg_GetUInt32(args, 5),
                                    Arg_GetFloat(args, 6)))
        NotFound();
}

void RoomArea(float& width, float& height)
{
    // Without a current room the area is 0 by 0, so the tiled draws still get defined numbers and
    // nothing is read through a null room.
    width = Run_Room ? float(Run_Room->width) : 0.0f;
    height = Run_Room ? float(Run_Room->height) : 0.0f;
}

FUNCTION_BUILTIN(F_DrawSurfaceTiled)
{
    float w = 0, h = 0;
    RoomArea(w, h);
    // The area to tile runs from 0, 0 to the room's width and height, whatever the position
    // arguments are.
    if (!SurfaceTable_DrawTiled(SurfaceArg(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), 1, 1,
                                0xFFFFFF, Draw_GetAlpha(), 0, 0, w, h))
        NotFound();
}

FUNCTION_BUILTIN(F_DrawSurfaceTiledExt)
{
    float w = 0, h = 0;
    RoomArea(w, h);
    if (!SurfaceTable_DrawTiled(SurfaceArg(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), Arg_GetUInt32(args, 5),
                                Arg_GetFloat(args, 6), 0, 0, w, h))
        NotFound();
}

// Reads the rectangle and writes it as a PNG into the save area.
void SavePart(int id, const char* name, int x, int y, int w, int h)
{
    // The surface is looked up before the name is tested, so a missing surface is reported even
    // when there is no name. A missing name or a failed read ends without a message from here.
    PlatformTexture* t = TextureOf(id);
    if (!t || !name) return;
    // The returned block belongs to this function and is freed after the file is written.
    uint32_t* block = D3DTexture_ReadPixels(t, x, y, w, h);
    if (!block) return;
    // Red and blue are exchanged in place before writing, as SurfacePixel does with its single
    // pixel. Both sides are widened to size_t first, so the product is not worked out in int.
    Image_SwapRedBlue(block, size_t(w) * size_t(h));
    write_png_file(name, block, w, h);
    MemoryManager_Free(block);
}

FUNCTION_BUILTIN(F_SurfaceSave)
{
    const int id = SurfaceArg(args, 0);
    // The whole surface is the part from 0, 0 with the table's own size. For a missing surface the
    // size queries run first, and SavePart then reports it.
    SavePart(id, Arg_GetString(args, 1), 0, 0, SurfaceTable_GetWidth(id), SurfaceTable_GetHeight(id));
}

FUNCTION_BUILTIN(F_SurfaceSavePart)
{
    SavePart(SurfaceArg(args, 0), Arg_GetString(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
             Arg_GetInt32(args, 4), Arg_GetInt32(args, 5));
}

// The pixel as alpha × 2^24 + blue × 2^16 + green × 2^8 + red, 0 when it
// cannot be read.
double SurfacePixel(const RValue* args)
{
    PlatformTexture* t = TextureOf(SurfaceArg(args, 0));
    if (!t) return 0;
    // Each call reads back a 1 by 1 rectangle and frees its block, so a script looping over many
    // pixels repeats the whole read for every one.
    uint32_t* block = D3DTexture_ReadPixels(t, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), 1, 1);
    if (!block) return 0;
    uint32_t pixel = block[0];
    MemoryManager_Free(block);
    Image_SwapRedBlue(&pixel, 1);
    // A double holds every 32-bit value exactly. Alpha 255, blue 30, green 20 and red 10 give
    // 4280161290.
    return double(pixel);
}

FUNCTION_BUILTIN(F_SurfaceGetPixelExt) { Real(result, SurfacePixel(args)); }
// The mask drops the alpha byte: 4280161290 becomes 1971210. The cast back to uint32_t is exact
// because SurfacePixel never answers outside that range.
FUNCTION_BUILTIN(F_SurfaceGetPixel) { Real(result, double(uint32_t(SurfacePixel(args)) & 0xFFFFFFu)); }

// Binds the destination, copies, and gives the level back. When the
// destination cannot be bound nothing is copied and nothing is popped: a
// pop then would drop a target the script set itself.
void Copy(int destination, int x, int y, int source, int sx, int sy, int w, int h, bool whole)
{
    const SurfaceRecord* d = SurfaceTable_Get(destination);
    const SurfaceRecord* s = SurfaceTable_Get(source);
    PlatformTexture* dt = d ? TextureList_GetHandle(d->texture) : nullptr;
    PlatformTexture* st = s ? TextureList_GetHandle(s->texture) : nullptr;
    if (!dt || !st) {
        NotFound();
        return;
    }
    // The commas put all four assignments under the one if. The source size can be read here
    // because a null record has already led to the return above.
    if (whole) sx = sy = 0, w = s->width, h = s->height;
    if (!SurfaceStack_Push(0, destination)) return;
    // The copy runs while the destination is the pushed target; the pop after it restores the
    // script's own target, so no return may be added between the two.
    Texture_CopyRect(dt, x, y, st, sx, sy, w, h);
    SurfaceStack_Pop();
}

FUNCTION_BUILTIN(F_SurfaceCopy)
{
    // The four zeros are placeholders: with whole set, Copy replaces them with the origin and the
    // full size of the source.
    Copy(SurfaceArg(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), SurfaceArg(args, 3), 0, 0, 0, 0,
         true);
}

FUNCTION_BUILTIN(F_SurfaceCopyPart)
{
    Copy(SurfaceArg(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), SurfaceArg(args, 3),
         Arg_GetInt32(args, 4), Arg_GetInt32(args, 5), Arg_GetInt32(args, 6), Arg_GetInt32(args, 7), false);
}

} // namespace

// The handlers above are local to this source, so a new one reaches scripts only through a row
// here. The first number is the argument count: draw_surface_ext has 8 and reads indexes 0 to 7,
// so a handler and its row must change together.
void Function_Surface_Register()
{
    Builtin_Register("surface_create", F_SurfaceCreate, 2, 0);
    Builtin_Register("surface_create_special", F_SurfaceCreateSpecial, 3, 0);
    Builtin_Register("surface_create_ext", F_SurfaceCreateExt, 3, 0);
    Builtin_Register("surface_resize", F_SurfaceResize, 3, 0);
    Builtin_Register("surface_exists", F_SurfaceExists, 1, 0);
    Builtin_Register("surface_free", F_SurfaceFree, 1, 0);
    Builtin_Register("surface_get_width", F_SurfaceGetWidth, 1, 0);
    Builtin_Register("surface_get_height", F_SurfaceGetHeight, 1, 0);
    Builtin_Register("surface_get_texture", F_SurfaceGetTexture, 1, 0);
    Builtin_Register("surface_set_target", F_SurfaceSetTarget, 1, 0);
    Builtin_Register("surface_set_target_ext", F_SurfaceSetTargetExt, 2, 0);
    Builtin_Register("surface_reset_target", F_SurfaceResetTarget, 0, 0);
    Builtin_Register("surface_depth_disable", F_SurfaceDepthDisable, 1, 0);
    Builtin_Register("surface_get_depth_disable", F_SurfaceGetDepthDisable, 0, 0);
    Builtin_Register("draw_surface", F_DrawSurface, 3, 0);
    Builtin_Register("draw_surface_ext", F_DrawSurfaceExt, 8, 0);
    Builtin_Register("draw_surface_part", F_DrawSurfacePart, 7, 0);
    Builtin_Register("draw_surface_part_ext", F_DrawSurfacePartExt, 11, 0);
    Builtin_Register("draw_surface_general", F_DrawSurfaceGeneral, 15, 0);
    Builtin_Register("draw_surface_stretched", F_DrawSurfaceStretched, 5, 0);
    Builtin_Register("draw_surface_stretched_ext", F_DrawSurfaceStretchedExt, 7, 0);
    Builtin_Register("draw_surface_tiled", F_DrawSurfaceTiled, 3, 0);
    Builtin_Register("draw_surface_tiled_ext", F_DrawSurfaceTiledExt, 7, 0);
    Builtin_Register("surface_save", F_SurfaceSave, 2, 0);
    Builtin_Register("surface_save_part", F_SurfaceSavePart, 6, 0);
    Builtin_Register("surface_getpixel_ext", F_SurfaceGetPixelExt, 3, 0);
    Builtin_Register("surface_getpixel", F_SurfaceGetPixel, 3, 0);
    Builtin_Register("surface_copy", F_SurfaceCopy, 4, 0);
    Builtin_Register("surface_copy_part", F_SurfaceCopyPart, 8, 0);
}
