// The background builtins: queries, run-time backgrounds, saving, texture
// prefetch and flush, and drawing (in version-2 games a drawn index is a
// sprite and frame 0 of it is drawn).
#include <cstring>
#include <vector>

#include "Archive/GameHeader.h"
#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_IdArray.h"
#include "Graphics/CBitmap32.h"
#include "Graphics/Draw_State.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureHandle.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/ImageCodec.h"
#include "Platform/TBitmap.h"
#include "Room/GameRoom.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

namespace {

// Serves the script calls on backgrounds, from lookups to drawing, by finding the CBackdrop behind
// an index and passing the converted arguments on. Queries answer -1 for a missing background,
// while calls that change or draw one report a run-time error. Prefetch and flush share one path
// that goes from the background's texture handle to the platform texture. The drawing handlers
// share DrawTarget, which picks the background or sprite table by g_NewerFormat.
// Function_Background_Register chooses argument counts by archive generation, and the creating and
// loading handlers read argc to see which form was called.
constexpr uint32_t White = 0xFFFFFF;

// Being void, it can be used in a return statement, so an error path sets its answer and leaves
// the handler in one line.
void Real(RValue* result, double v)
{
    RValue_SetReal(result, v);
}

float F(RValue* args, int i)
{
    return Arg_GetFloat(args, i);
}

// Colours are read as signed integers and reinterpreted without changing bits, so an argument of
// -1 becomes 0xFFFFFFFF.
uint32_t C(RValue* args, int i)
{
    return uint32_t(Arg_GetInt32(args, i));
}

// --- Queries ---

template <typename Get>
void Getter(RValue* result, RValue* args, Get get)
{
    // The callback runs only for a background that exists, so the lambdas passed in need no null
    // test. The flag queries give 1 or 0, which keeps a false flag apart from the -1 of a missing
    // background.
    const CBackdrop* b = Background_Get(Arg_GetInt32(args, 0));
    Real(result, b ? double(get(b)) : -1.0);
}

FUNCTION_BUILTIN(F_BackgroundExists)
{
    Real(result, Background_Exists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}
FUNCTION_BUILTIN(F_BackgroundGetName)
{
    RValue_SetString(result, Background_GetName(Arg_GetInt32(args, 0)));
}
FUNCTION_BUILTIN(F_BackgroundGetWidth)
{
    Getter(result, args, [](const CBackdrop* b) { return b->GetWidth(); });
}
FUNCTION_BUILTIN(F_BackgroundGetHeight)
{
    Getter(result, args, [](const CBackdrop* b) { return b->GetHeight(); });
}
FUNCTION_BUILTIN(F_BackgroundGetTransparent)
{
    Getter(result, args, [](const CBackdrop* b) { return b->IsTransparent() ? 1 : 0; });
}
FUNCTION_BUILTIN(F_BackgroundGetSmooth)
{
    Getter(result, args, [](const CBackdrop* b) { return b->IsSmooth() ? 1 : 0; });
}
FUNCTION_BUILTIN(F_BackgroundGetPreload)
{
    Getter(result, args, [](const CBackdrop* b) { return b->IsPreload() ? 1 : 0; });
}
FUNCTION_BUILTIN(F_BackgroundSetAlphaFromBackground)
{
    CBackdrop* b = Background_Get(Arg_GetInt32(args, 0));
    const CBackdrop* source = Background_Get(Arg_GetInt32(args, 1));
    // Nothing happens, and nothing is reported, when either of the two backgrounds is missing.
    if (b && source) b->SetAlphaFrom(source);
}

// --- Run-time backgrounds ---

FUNCTION_BUILTIN(F_BackgroundCreateColour)
{
    // The flag is read only when the call carries a fourth argument; the three-argument form
    // preloads.
    const bool preload = argc > 3 ? Arg_GetBool(args, 3) : true;
    const int32_t index = Background_Create();
    Background_Get(index)->CreateColour(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), C(args, 2), preload);
    Real(result, index);
}

FUNCTION_BUILTIN(F_BackgroundCreateGradient)
{
    const bool preload = argc > 5 ? Arg_GetBool(args, 5) : true;
    const int32_t index = Background_Create();
    // The new slot is filled from arguments 0 to 4; a sixth argument, when given, is the preload
    // flag read above.
    Background_Get(index)->CreateGradient(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), C(args, 2), C(args, 3),
                                          Arg_GetInt32(args, 4), preload);
    Real(result, index);
}

FUNCTION_BUILTIN(F_BackgroundCreateFromScreen)
{
    // These flags are read as integers and count as set only above zero, so -1 means false here.
    const bool transparent = Arg_GetInt32(args, 4) > 0, smooth = Arg_GetInt32(args, 5) > 0;
    // Without the seventh argument this form does not preload, unlike the other creating handlers,
    // whose missing flag means true.
    const bool preload = argc > 6 && Arg_GetInt32(args, 6) > 0;
    // The longer form never keeps the alpha. The six-argument form keeps it unless transparency
    // was asked for: with argument 4 at 0 keepAlpha is true, with 1 it is false.
    const bool keepAlpha = argc > 6 ? false : !transparent;
    const int32_t index = Background_Create();
    TBitmap* image =
        Screen_GrabBitmap(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
    // The slot was taken before the grab, so when no bitmap comes back the script still receives
    // the index, of a background that got no image here.
    if (image) Background_Get(index)->CreateFromBitmap(image, transparent, smooth, preload, keepAlpha);
    // The grabbed bitmap belongs to this handler and is freed once the background has been built
    // from it; deleting null is harmless.
    delete image;
    Real(result, index);
}

FUNCTION_BUILTIN(F_BackgroundCreateFromSurface)
{
    const bool transparent = Arg_GetBool(args, 5), smooth = Arg_GetBool(args, 6);
    const bool preload = argc > 7 ? Arg_GetBool(args, 7) : true;
    const int32_t index = Background_Create();
    TBitmap* image = SurfaceTable_GrabBitmap(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                             Arg_GetInt32(args, 3), Arg_GetInt32(args, 4));
    // Alpha is kept whenever transparency is off, whatever the argument count, which differs from
    // the screen grab. As there, the bitmap is freed here and the index is returned even when the
    // grab gives null.
    if (image) Background_Get(index)->CreateFromBitmap(image, transparent, smooth, preload, !transparent);
    delete image;
    Real(result, index);
}

FUNCTION_BUILTIN(F_BackgroundAdd)
{
    const bool preload = argc > 3 ? Arg_GetBool(args, 3) : true;
    // Background_Add supplies the answer directly; the handler only fills in the preload flag,
    // which is true unless a fourth argument says otherwise.
    Real(result, Background_Add(Arg_GetString(args, 0), Arg_GetBool(args, 1), Arg_GetBool(args, 2), preload));
}

FUNCTION_BUILTIN(F_BackgroundReplace)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // The index is checked before the file name is read, so Background_Replace is called only for
    // a background that was found. The failure answers 0, the same value as a replacement that did
    // not succeed.
    if (!Background_Get(index)) {
        Error_ReportRuntime("Trying to replace non-existing background.", false);
        return Real(result, 0);
    }
    const bool preload = argc > 4 ? Arg_GetBool(args, 4) : true;
    Real(result, Background_Replace(index, Arg_GetString(args, 1), Arg_GetBool(args, 2), Arg_GetBool(args, 3),
                                    preload) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_BackgroundAddAlpha)
{
    // This form has no preload flag: it takes the name and one further flag, and gives back what
    // Background_AddAlpha answers.
    Real(result, Background_AddAlpha(Arg_GetString(args, 0), Arg_GetBool(args, 1)));
}

FUNCTION_BUILTIN(F_BackgroundReplaceAlpha)
{
    const int32_t index = Arg_GetInt32(args, 0);
    if (!Background_Get(index)) {
        Error_ReportRuntime("Trying to replace non-existing background.", false);
        return Real(result, 0);
    }
    Real(result, Background_ReplaceAlpha(index, Arg_GetString(args, 1), Arg_GetBool(args, 2)) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_BackgroundDelete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    if (!Background_Exists(index)) {
        Error_ReportRuntime("Trying to delete non-existing background.", false);
        return Real(result, 0);
    }
    Real(result, Background_Delete(index) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_BackgroundDuplicate)
{
    const int32_t index = Arg_GetInt32(args, 0);
    if (!Background_Exists(index)) {
        Error_ReportRuntime("Trying to duplicate non-existing background.", false);
        // The failure value is -1 because a success answers with an index, and 0 could be one.
        // Deleting answers 0 instead, as its result is a yes or no.
        return Real(result, -1);
    }
    Real(result, Background_Duplicate(index));
}

FUNCTION_BUILTIN(F_BackgroundAssign)
{
    const bool ok = Background_Assign(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
    // Neither index is tested beforehand; Background_Assign judges both, and its refusal is
    // reported and answered with 0.
    if (!ok) Error_ReportRuntime("Error assigning a background.", false);
    Real(result, ok ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_BackgroundSave)
{
    const CBackdrop* b = Background_Get(Arg_GetInt32(args, 0));
    const char* name = Arg_GetString(args, 1);
    // Both a missing background and a null file name end here, under the same message. No path
    // through this handler writes the result.
    if (!b || !name) return Error_ReportRuntime("Trying to save non-existing background bitmap.", false);
    const CBitmap32* bitmap = b->Bitmap();
    if (!bitmap) {
        g_DebugConsole->Output("background_save() failed - no bitmap data available\n");
        return;
    }
    // 0xAARRGGBB words as the PNG writer takes them (red, green, blue, alpha bytes).
    const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
    // The pixels are copied so that the swap below leaves the background's own bitmap untouched.
    // The width is widened before multiplying, which keeps the product out of int range limits.
    // The copy takes w * h words in one run, so it relies on rows that follow each other without
    // padding.
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    std::memcpy(out.data(), bitmap->GetPixelBlock().pixels, out.size() * 4);
    // Alpha and green stay in place while red and blue change places: 0x80112233 becomes
    // 0x80332211, which a little-endian machine stores as the bytes 11 22 33 80.
    for (uint32_t& p : out) p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    write_png_file(name, out.data(), w, h);
}

// --- Prefetch and flush ---

PlatformTexture* HandleTexture(intptr_t handle)
{
    // A negative handle is not passed to TextureHandle_Resolve but stands for a default target. A
    // resolved target names its texture either by id or through a texture page item; the id is
    // tried first, and 0 counts as a valid one. Null means that neither was there.
    const TextureHandleTarget t = handle >= 0 ? TextureHandle_Resolve(handle) : TextureHandleTarget{};
    if (t.textureId >= 0) return TextureList_GetHandle(t.textureId);
    if (t.item) return TextureList_GetHandle(t.item->Get(TexturePageItem::TextureId));
    return nullptr;
}

enum class Act { Prefetch, Flush };

// A background whose handle leads to no platform texture is skipped silently. The caller must have
// looked the background up, since b is used without a null test.
void ActOn(const CBackdrop* b, Act act)
{
    PlatformTexture* t = HandleTexture(b->GetTexture());
    if (!t) return;
    if (act == Act::Prefetch) D3DTexture_Prefetch(t);
    else D3DTexture_Unload(t);
}

void BackgroundAct(RValue* result, RValue* args, Act act, const char* name)
{
    const int32_t id = Arg_GetInt32(args, 0);
    const CBackdrop* b = Background_Get(id);
    // The answer is written before the lookup result is tested, so the script gets 0 for a missing
    // background too; only the console line tells the cases apart.
    Real(result, 0);
    if (!b) return g_DebugConsole->Output("%s: Background id %d not found\n", name, id);
    // Vertices already batched may still refer to the texture, so they are sent off before it is
    // unloaded. Prefetching removes nothing and skips this.
    if (act == Act::Flush) VertexBatch_Flush();
    ActOn(b, act);
}

void BackgroundActMulti(RValue* result, RValue* args, Act act, const char* name)
{
    // The -1 stands if argument 0 yields no row of ids; once the whole row has been walked it is
    // replaced by 0.
    Real(result, -1);
    const ValueArrayRow* row = Function_IdArrayRow(&args[0], name);
    if (!row) return;
    // One flush ahead of the loop serves the whole row, because nothing in the loop adds to the
    // batch.
    if (act == Act::Flush) VertexBatch_Flush();
    Function_ForEachId(*row, name, [&](int32_t id) {
        // An unknown id is logged and the callback returns true just as for a known one, so it
        // does not change the final answer of 0.
        if (const CBackdrop* b = Background_Get(id)) ActOn(b, act);
        else g_DebugConsole->Output("%s: Background id %d not found\n", name, id);
        return true;
    });
    Real(result, 0);
}

FUNCTION_BUILTIN(F_BackgroundPrefetch)
{
    BackgroundAct(result, args, Act::Prefetch, "background_prefetch");
}
FUNCTION_BUILTIN(F_BackgroundPrefetchMulti)
{
    BackgroundActMulti(result, args, Act::Prefetch, "background_prefetch_multi");
}
FUNCTION_BUILTIN(F_BackgroundFlush)
{
    BackgroundAct(result, args, Act::Flush, "background_flush");
}
FUNCTION_BUILTIN(F_BackgroundFlushMulti)
{
    BackgroundActMulti(result, args, Act::Flush, "background_flush_multi");
}

// --- Drawing ---

// What argument 0 names: a background, or in version-2 games a sprite; both
// null after the report when it does not exist.
struct Target {
    // At most one of the two pointers is set, because DrawTarget looks in a single table. The
    // callers test both in turn, so a failed lookup draws nothing.
    CBackdrop* background = nullptr;
    CSprite* sprite = nullptr;
    explicit operator bool() const { return background || sprite; }
};

// The error is reported here once, so the drawing handlers need no message of their own. The table
// depends on g_NewerFormat alone: index 5 means sprite 5 when it is set and background 5 when it
// is not, with no fallback to the other table.
Target DrawTarget(RValue* args)
{
    const int32_t index = Arg_GetInt32(args, 0);
    Target t;
    if (g_NewerFormat) t.sprite = Sprite_Get(index);
    else t.background = Background_Get(index);
    if (!t) Error_ReportRuntime("Trying to draw non-existing background.", false);
    return t;
}

// Gives 0 while there is no current room, so the tiled drawing can ask for the size without
// testing Run_Room.
float RoomWidth()
{
    return Run_Room ? float(Run_Room->width) : 0.0f;
}

float RoomHeight()
{
    return Run_Room ? float(Run_Room->height) : 0.0f;
}

FUNCTION_BUILTIN(F_DrawBackground)
{
    const Target t = DrawTarget(args);
    if (t.background) t.background->Draw(F(args, 1), F(args, 2));
    else if (t.sprite) t.sprite->Draw(0, F(args, 1), F(args, 2));
}

FUNCTION_BUILTIN(F_DrawBackgroundExt)
{
    const Target t = DrawTarget(args);
    if (t.background)
        t.background->DrawExt(F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), C(args, 6), F(args, 7));
    else if (t.sprite)
        t.sprite->DrawExt(0, F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), C(args, 6), F(args, 7));
}

// Shared by the plain and the extended form, which differ only in where colour and alpha come
// from. Arguments 1 to 4 are read here for both.
void Stretched(RValue* args, uint32_t colour, float alpha)
{
    const Target t = DrawTarget(args);
    if (t.background) t.background->DrawStretched(F(args, 1), F(args, 2), F(args, 3), F(args, 4), colour, alpha);
    else if (t.sprite) t.sprite->DrawStretched(0, F(args, 1), F(args, 2), F(args, 3), F(args, 4), colour, alpha);
}

FUNCTION_BUILTIN(F_DrawBackgroundStretched)
{
    // The plain form has only five arguments, so it draws in white, with the alpha currently set
    // for drawing.
    Stretched(args, White, Draw_GetAlpha());
}

FUNCTION_BUILTIN(F_DrawBackgroundStretchedExt)
{
    Stretched(args, C(args, 5), F(args, 6));
}

// Arguments 1 to 6 are common to both forms. Scale, colour and alpha come in as parameters because
// the plain form, with seven arguments in all, has none at index 7 and beyond.
void Part(RValue* args, float xscale, float yscale, uint32_t colour, float alpha)
{
    const Target t = DrawTarget(args);
    if (t.background)
        t.background->DrawPart(F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), xscale,
                               yscale, colour, alpha);
    else if (t.sprite)
        t.sprite->DrawPart(0, F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), xscale,
                           yscale, colour, alpha);
}

FUNCTION_BUILTIN(F_DrawBackgroundPart)
{
    Part(args, 1, 1, White, Draw_GetAlpha());
}

FUNCTION_BUILTIN(F_DrawBackgroundPartExt)
{
    Part(args, F(args, 7), F(args, 8), C(args, 9), F(args, 10));
}

FUNCTION_BUILTIN(F_DrawBackgroundGeneral)
{
    // Both calls take the arguments in the same order, floats from 1 to 9, four colours from 10 to
    // 13 and a last float at 14; the sprite call has the frame number in front. A change to one
    // list belongs in the other too.
    const Target t = DrawTarget(args);
    if (t.background)
        t.background->DrawGeneral(F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                                  F(args, 7), F(args, 8), F(args, 9), C(args, 10), C(args, 11), C(args, 12),
                                  C(args, 13), F(args, 14));
    else if (t.sprite)
        t.sprite->DrawGeneral(0, F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                              F(args, 7), F(args, 8), F(args, 9), C(args, 10), C(args, 11), C(args, 12),
                              C(args, 13), F(args, 14));
}

// The area handed over starts at 0, 0 and has the size of the current room, so without a room its
// width and height are both 0. The scale, colour and alpha parameters let the plain form pass 1,
// 1, white and the current alpha.
void Tiled(RValue* args, float xscale, float yscale, uint32_t colour, float alpha)
{
    const Target t = DrawTarget(args);
    if (t.background)
        t.background->DrawTiled(F(args, 1), F(args, 2), xscale, yscale, true, true, 0, 0, RoomWidth(),
                                RoomHeight(), colour, alpha);
    else if (t.sprite)
        t.sprite->DrawTiled(0, F(args, 1), F(args, 2), xscale, yscale, true, true, 0, 0, RoomWidth(),
                            RoomHeight(), colour, alpha);
}

FUNCTION_BUILTIN(F_DrawBackgroundTiled)
{
    Tiled(args, 1, 1, White, Draw_GetAlpha());
}

FUNCTION_BUILTIN(F_DrawBackgroundTiledExt)
{
    Tiled(args, F(args, 3), F(args, 4), C(args, 5), F(args, 6));
}

} // namespace

void Function_Background_Register()
{
    // The same handler also answers to background_get_name below, so a change to it shows under
    // both names.
    Builtin_Register("background_name", F_BackgroundGetName, 1, 0);
    Builtin_Register("background_exists", F_BackgroundExists, 1, 0);
    Builtin_Register("background_get_name", F_BackgroundGetName, 1, 0);
    Builtin_Register("background_get_width", F_BackgroundGetWidth, 1, 0);
    Builtin_Register("background_get_height", F_BackgroundGetHeight, 1, 0);
    Builtin_Register("background_get_transparent", F_BackgroundGetTransparent, 1, 0);
    Builtin_Register("background_get_smooth", F_BackgroundGetSmooth, 1, 0);
    Builtin_Register("background_get_preload", F_BackgroundGetPreload, 1, 0);
    Builtin_Register("background_set_alpha_from_background", F_BackgroundSetAlphaFromBackground, 2, 0);
    // Archives of the older generation call the longer forms (a preload
    // flag at the end) and the forms that keep the image's alpha; the
    // handlers act on the count they receive.
    const bool older = g_ArchiveGeneration < 800;
    // Added to each count that has an optional last argument. With generation 799 background_add
    // is registered with 4 arguments and its handler reads the flag at index 3; with 800 it has 3
    // and the handler uses its default.
    const int32_t more = older ? 1 : 0;
    Builtin_Register("background_create_color", F_BackgroundCreateColour, 3 + more, 0);
    Builtin_Register("background_create_colour", F_BackgroundCreateColour, 3 + more, 0);
    Builtin_Register("background_replace", F_BackgroundReplace, 4 + more, 0);
    Builtin_Register("background_create_from_screen", F_BackgroundCreateFromScreen, 6 + more, 0);
    Builtin_Register("background_create_from_surface", F_BackgroundCreateFromSurface, 7 + more, 0);
    Builtin_Register("background_create_gradient", F_BackgroundCreateGradient, 5 + more, 0);
    Builtin_Register("background_add", F_BackgroundAdd, 3 + more, 0);
    // The two alpha names are registered only below generation 800; from 800 on, the sprite side
    // registers its background copies instead.
    if (older) {
        Builtin_Register("background_add_alpha", F_BackgroundAddAlpha, 2, 0);
        Builtin_Register("background_replace_alpha", F_BackgroundReplaceAlpha, 3, 0);
    } else {
        Function_Sprite_RegisterBackgroundCopies();
    }
    Builtin_Register("background_delete", F_BackgroundDelete, 1, 0);
    Builtin_Register("background_duplicate", F_BackgroundDuplicate, 1, 0);
    Builtin_Register("background_assign", F_BackgroundAssign, 2, 0);
    Builtin_Register("background_save", F_BackgroundSave, 2, 0);
    Builtin_Register("background_prefetch", F_BackgroundPrefetch, 1, 0);
    Builtin_Register("background_prefetch_multi", F_BackgroundPrefetchMulti, 1, 0);
    Builtin_Register("background_flush", F_BackgroundFlush, 1, 0);
    Builtin_Register("background_flush_multi", F_BackgroundFlushMulti, 1, 0);
    // Each drawing count is one more than the highest index its handler or shared helper reads,
    // because argument 0 is the index to draw: draw_background_part_ext reads up to 10 and so has
    // 11.
    Builtin_Register("draw_background", F_DrawBackground, 3, 0);
    Builtin_Register("draw_background_ext", F_DrawBackgroundExt, 8, 0);
    Builtin_Register("draw_background_stretched", F_DrawBackgroundStretched, 5, 0);
    Builtin_Register("draw_background_stretched_ext", F_DrawBackgroundStretchedExt, 7, 0);
    Builtin_Register("draw_background_part", F_DrawBackgroundPart, 7, 0);
    Builtin_Register("draw_background_part_ext", F_DrawBackgroundPartExt, 11, 0);
    Builtin_Register("draw_background_general", F_DrawBackgroundGeneral, 15, 0);
    Builtin_Register("draw_background_tiled", F_DrawBackgroundTiled, 3, 0);
    Builtin_Register("draw_background_tiled_ext", F_DrawBackgroundTiledExt, 7, 0);
}
