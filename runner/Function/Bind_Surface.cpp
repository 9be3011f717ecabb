// The surface builtins: creating, sizing and freeing surfaces, setting them
// as targets, drawing them, reading their pixels back, saving and copying
// (Graphics/Surface_Script). A surface argument naming the application
// surface is noted as it is read.
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Graphics/AppSurface_Direct.h"
#include "Graphics/Surface.h"
#include "Graphics/SurfaceStack.h"
#include "Graphics/Surface_Script.h"

using namespace binding;

namespace {

// A surface id; the application surface's is noted.
struct SurfaceId {
    static constexpr bool kTakesArgument = true;
    // The function receives the id that AppSurface_NoteId returns. Rows that leave this reader
    // out, such as surface_free and surface_get_width, do not note the id through it.
    static int32_t Read(const RValue* args, int index, int32_t) { return AppSurface_NoteId(Arg_GetInt32(args, index)); }
};

// The pixel reads look for the surface before reading the position: a
// missing one is reported and answers 0.
struct IfSurfaceTexture {
    static bool Runs(RValue* result, int32_t, const RValue* args)
    {
        // Reading through SurfaceId notes the id here already, and the row's own reader does so
        // again once the guard passes. The last argument is ignored by Read.
        if (Surface_HasTextureReported(SurfaceId::Read(args, 0, 1))) return true;
        RValue_SetReal(result, 0.0);
        return false;
    }
};

// All three channels are at 255, so tinting with it leaves the surface's own colours unchanged.
constexpr uint32_t kWhite = 0xFFFFFFu;

} // namespace

void Function_Surface_Register()
{
    Bind<Surface_CreateForScript>("surface_create", 2, 0);
    Bind<Surface_CreateSpecialForScript>("surface_create_special", 3, 0);
    Bind<Surface_CreateExtUnsupported>("surface_create_ext", 3, 0);
    Bind<Surface_ResizeForScript, Always, SurfaceId, Int, Int>("surface_resize", 3, 0);
    Bind<SurfaceTable_Exists, Always, SurfaceId>("surface_exists", 1, 0);
    Bind<Surface_FreeForScript>("surface_free", 1, 0);
    Bind<SurfaceTable_GetWidth>("surface_get_width", 1, 0);
    Bind<SurfaceTable_GetHeight>("surface_get_height", 1, 0);
    // As wraps the function so that the handle reaches the script as a pointer value and not as a
    // number.
    Bind<As<Pointer, Surface_TextureHandle>::Call, Always, SurfaceId>("surface_get_texture", 1, 0);
    // The same push as surface_set_target_ext with the target index fixed at 0. Both go on one
    // stack, so each needs its own surface_reset_target to bring back the previous target.
    Bind<SurfaceStack_Push, Always, Fixed<0>, SurfaceId>("surface_set_target", 1, 0);
    Bind<SurfaceStack_Push, Always, Int, SurfaceId>("surface_set_target_ext", 2, 0);
    Bind<SurfaceStack_Pop>("surface_reset_target", 0, 0);
    Bind<Surface_DisableDepth>("surface_depth_disable", 1, 0);
    Bind<Surface_DepthDisabled>("surface_get_depth_disable", 0, 0);
    Bind<Surface_DrawForScript, Always, SurfaceId, Float, Float>("draw_surface", 3, 0);
    Bind<Surface_DrawExtForScript, Always, SurfaceId, Float, Float, Float, Float, Real, UInt, Float>(
        "draw_surface_ext", 8, 0);
    // The plain form is the _ext form with scale 1, white and the current draw alpha filled in:
    // seven script arguments plus four supplied values make the eleven the function takes.
    Bind<Surface_DrawPartForScript, Always, SurfaceId, Float, Float, Float, Float, Float, Float, Fixed<1>, Fixed<1>,
         Fixed<kWhite>, DrawAlpha>("draw_surface_part", 7, 0);
    Bind<Surface_DrawPartForScript, Always, SurfaceId, Float, Float, Float, Float, Float, Float, Float, Float, UInt,
         Float>("draw_surface_part_ext", 11, 0);
    // The four UInt readers are one colour per corner, where the _ext form has a single colour for
    // the whole piece.
    Bind<Surface_DrawGeneralForScript, Always, SurfaceId, Float, Float, Float, Float, Float, Float, Float, Float, Real,
         UInt, UInt, UInt, UInt, Float>("draw_surface_general", 15, 0);
    Bind<Surface_DrawStretchedForScript, Always, SurfaceId, Float, Float, Float, Float, Fixed<kWhite>, DrawAlpha>(
        "draw_surface_stretched", 5, 0);
    Bind<Surface_DrawStretchedForScript, Always, SurfaceId, Float, Float, Float, Float, UInt, Float>(
        "draw_surface_stretched_ext", 7, 0);
    // The room's size is supplied by readers that take no script argument, so the script passes
    // only the surface and position here, and seven values in the _ext form.
    Bind<Surface_DrawTiledForScript, Always, SurfaceId, Float, Float, Fixed<1>, Fixed<1>, Fixed<kWhite>, DrawAlpha,
         RoomWidth, RoomHeight>("draw_surface_tiled", 3, 0);
    Bind<Surface_DrawTiledForScript, Always, SurfaceId, Float, Float, Float, Float, UInt, Float, RoomWidth,
         RoomHeight>("draw_surface_tiled_ext", 7, 0);
    Bind<Surface_SaveForScript, Always, SurfaceId, Text>("surface_save", 2, 0);
    Bind<Surface_SavePartForScript, Always, SurfaceId, Text, Int, Int, Int, Int>("surface_save_part", 6, 0);
    // The guard runs before the row's readers, so with a missing surface the x and y arguments are
    // not read at all.
    Bind<Surface_PixelWithAlpha, IfSurfaceTexture, SurfaceId, Int, Int>("surface_getpixel_ext", 3, 0);
    Bind<Surface_PixelColour, IfSurfaceTexture, SurfaceId, Int, Int>("surface_getpixel", 3, 0);
    // Both surfaces go through SurfaceId, so the application surface is noted whichever end of the
    // copy it is on.
    Bind<Surface_CopyForScript, Always, SurfaceId, Int, Int, SurfaceId>("surface_copy", 4, 0);
    Bind<Surface_CopyPartForScript, Always, SurfaceId, Int, Int, SurfaceId, Int, Int, Int, Int>("surface_copy_part", 8,
                                                                                                0);
}
