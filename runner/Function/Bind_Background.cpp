// The background builtins, one declaration each, in the order of their ids:
// queries, run-time backgrounds, saving, texture prefetch and flush, and
// drawing (in version-2 games a drawn index is a sprite and frame 0 of it is
// drawn).
//
// Archives of the older generation call the longer forms (a preload flag at
// the end) and the forms that keep the image's alpha.
#include "Archive/GameHeader.h"
#include "Background/Background_DrawIndex.h"
#include "Background/Background_Query.h"
#include "Background/Background_Residency.h"
#include "Background/Background_Table.h"
#include "Code/ValueArray.h"
#include "Debug/Console.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_IdArray.h"
#include "Graphics/VertexBatch.h"

using namespace binding;

namespace {

// These are named arrays because the guards take them as template arguments, which a string
// literal cannot be.
constexpr char kBackgroundToReplace[] = "Trying to replace non-existing background.";
constexpr char kBackgroundToDelete[] = "Trying to delete non-existing background.";
constexpr char kBackgroundToDuplicate[] = "Trying to duplicate non-existing background.";
constexpr char kBackgroundToDraw[] = "Trying to draw non-existing background.";

using IfBackground = IfFound<0, Background_Exists, -1>;
using IfDrawable = IfPresent<0, Background_CanDraw, kBackgroundToDraw>;
using White = Fixed<0xFFFFFFu>;
using One = Fixed<1>;

// Stays hand-written: the argument count decides whether the image keeps
// its alpha (the short form keeps it unless the background is transparent).
FUNCTION_BUILTIN(F_BackgroundCreateFromScreen)
{
    const bool transparent = Arg_GetInt32(args, 4) > 0, smooth = Arg_GetInt32(args, 5) > 0;
    // The count is tested first, so argument 6 is not read when the call leaves it out.
    const bool preload = argc > 6 && Arg_GetInt32(args, 6) > 0;
    // With six arguments this is true for transparent 0 and false for transparent 1. A seventh
    // argument makes it false whatever its value.
    const bool keepAlpha = argc > 6 ? false : !transparent;
    RValue_SetReal(result, Background_CreateFromScreen(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1),
                                                       Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), transparent,
                                                       smooth, preload, keepAlpha));
}

// Stays hand-written: reads an array of indices.
template <bool Unload>
void BackgroundsTouched(RValue* result, RValue* args, const char* name)
{
    // Stays as the answer when no array row is found; that return also comes before the batch is
    // flushed.
    RValue_SetReal(result, -1);
    const ValueArrayRow* row = Function_IdArrayRow(&args[0], name);
    if (!row) return;
    // Batched vertices may still need the textures about to be let go, so they are drawn first.
    // Prefetching takes none away and skips this.
    if (Unload) VertexBatch_Flush();
    // A missing id is logged and the lambda still answers true, so it does not cut the walk short:
    // with three ids, the middle one missing, one line is logged and the result is 0.
    Function_ForEachId(*row, name, [&](int32_t id) {
        if (!Background_TouchTexture(id, Unload)) Console_Debug()->Output("%s: Background id %d not found\n", name, id);
        return true;
    });
    RValue_SetReal(result, 0);
}

// Stays hand-written: it reads an array of background ids.
FUNCTION_BUILTIN(F_BackgroundPrefetchMulti)
{
    BackgroundsTouched<false>(result, args, "background_prefetch_multi");
}

// Stays hand-written: it reads an array of background ids.
FUNCTION_BUILTIN(F_BackgroundFlushMulti)
{
    BackgroundsTouched<true>(result, args, "background_flush_multi");
}

} // namespace

// The archive's generation is read once here and fixes the argument counts, so it must be known
// before this is called.
void Function_Background_Register()
{
    Bind<Background_GetName>("background_name", 1, 0);
    Bind<Background_Exists>("background_exists", 1, 0);
    Bind<Background_GetName>("background_get_name", 1, 0);
    Bind<Background_GetWidth, IfBackground>("background_get_width", 1, 0);
    Bind<Background_GetHeight, IfBackground>("background_get_height", 1, 0);
    Bind<Background_IsTransparent, IfBackground>("background_get_transparent", 1, 0);
    Bind<Background_IsSmooth, IfBackground>("background_get_smooth", 1, 0);
    Bind<Background_IsPreload, IfBackground>("background_get_preload", 1, 0);
    Bind<Background_SetAlphaFromBackground>("background_set_alpha_from_background", 2, 0);
    const bool older = Archive_Generation() < 800;
    // Generation 700 gives 1, and background_add takes 4 arguments; generation 800 gives 0, and it
    // takes 3, with the preload flag left at its default of true.
    const int32_t more = older ? 1 : 0;
    Bind<Background_CreateColour, Always, Int, Int, Colour, OptionalBool<true>>("background_create_color", 3 + more, 0);
    Bind<Background_CreateColour, Always, Int, Int, Colour, OptionalBool<true>>("background_create_colour", 3 + more,
                                                                                0);
    Bind<Background_Replace, IfExists<0, Background_Exists, kBackgroundToReplace, 0>, Int, Text, Bool, Bool,
         OptionalBool<true>>("background_replace", 4 + more, 0);
    // F_BackgroundCreateFromScreen tells these counts apart by argc, so the seven-argument form of
    // older archives does not keep alpha.
    Builtin_Register("background_create_from_screen", F_BackgroundCreateFromScreen, 6 + more, 0);
    Bind<Background_CreateFromSurface, Always, Int, Int, Int, Int, Int, Bool, Bool, OptionalBool<true>>(
        "background_create_from_surface", 7 + more, 0);
    Bind<Background_CreateGradient, Always, Int, Int, Colour, Colour, Int, OptionalBool<true>>(
        "background_create_gradient", 5 + more, 0);
    Bind<Background_Add, Always, Text, Bool, Bool, OptionalBool<true>>("background_add", 3 + more, 0);
    // The rows stand in id order, so this branch has to stay between background_add and
    // background_delete.
    if (older) {
        Bind<Background_AddAlpha>("background_add_alpha", 2, 0);
        Bind<Background_ReplaceAlpha, IfExists<0, Background_Exists, kBackgroundToReplace, 0>>(
            "background_replace_alpha", 3, 0);
    } else {
        Function_Sprite_RegisterBackgroundCopies();
    }
    Bind<Background_Delete, IfExists<0, Background_Exists, kBackgroundToDelete, 0>>("background_delete", 1, 0);
    // Answers -1 rather than the 0 of background_delete, because this result stands for an index
    // and 0 can be one.
    Bind<Background_Duplicate, IfExists<0, Background_Exists, kBackgroundToDuplicate, -1>>("background_duplicate", 1,
                                                                                          0);
    Bind<Background_AssignReported>("background_assign", 2, 0);
    Bind<Background_SaveFile>("background_save", 2, 0);
    Bind<Background_Prefetch>("background_prefetch", 1, 0);
    Builtin_Register("background_prefetch_multi", F_BackgroundPrefetchMulti, 1, 0);
    Bind<Background_Flush>("background_flush", 1, 0);
    Builtin_Register("background_flush_multi", F_BackgroundFlushMulti, 1, 0);
    // The draw rows ask Background_CanDraw, not Background_Exists as the queries do, because the
    // index may name a sprite; IfBackground would ask the wrong question here.
    Bind<Background_DrawIndex, IfDrawable>("draw_background", 3, 0);
    Bind<Background_DrawIndexExt, IfDrawable, Int, Float, Float, Float, Float, Float, Colour, Float>(
        "draw_background_ext", 8, 0);
    // The script passes 5 of the 7 values; white and the draw alpha fill the last two, which the
    // _ext row takes from the script.
    Bind<Background_DrawIndexStretched, IfDrawable, Int, Float, Float, Float, Float, White, DrawAlpha>(
        "draw_background_stretched", 5, 0);
    Bind<Background_DrawIndexStretched, IfDrawable, Int, Float, Float, Float, Float, Colour, Float>(
        "draw_background_stretched_ext", 7, 0);
    // Seven script arguments, two scales of 1, white and the draw alpha make up the 11 values that
    // draw_background_part_ext takes from the script.
    Bind<Background_DrawIndexPart, IfDrawable, Int, Float, Float, Float, Float, Float, Float, One, One, White,
         DrawAlpha>("draw_background_part", 7, 0);
    Bind<Background_DrawIndexPart, IfDrawable, Int, Float, Float, Float, Float, Float, Float, Float, Float, Colour,
         Float>("draw_background_part_ext", 11, 0);
    Bind<Background_DrawIndexGeneral, IfDrawable, Int, Float, Float, Float, Float, Float, Float, Float, Float, Float,
         Colour, Colour, Colour, Colour, Float>("draw_background_general", 15, 0);
    // The room's size comes from the last two readers in both tiled rows, so no script argument
    // carries it: 9 values from 3 arguments here, from 7 in the _ext row.
    Bind<Background_DrawIndexTiled, IfDrawable, Int, Float, Float, One, One, White, DrawAlpha, RoomWidth,
         RoomHeight>("draw_background_tiled", 3, 0);
    Bind<Background_DrawIndexTiled, IfDrawable, Int, Float, Float, Float, Float, Colour, Float, RoomWidth,
         RoomHeight>("draw_background_tiled_ext", 7, 0);
}
