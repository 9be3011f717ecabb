// The sprite resource builtins, one declaration each, in the order of their
// ids: queries and settings, run-time sprites, saving frames, collision
// masks, texture prefetch and flush, and the asset lookups.
//
// Archives of the older generation call the longer forms (precise and
// preload flags of their own) and the forms that keep the image's alpha;
// the newer ones have the short forms, the strip saver and the two
// unsupported copies. The hand-written handlers act on the count they
// receive.
#include <cmath>

#include "Archive/GameHeader.h"
#include "Background/Background_Table.h"
#include "Code/ValueArray.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Font/Font_Table.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_IdArray.h"
#include "Function/Function_Sprite.h"
#include "Graphics/Shader_Table.h"
#include "Graphics/VertexBatch.h"
#include "Object/Instance.h"
#include "Object/Object_Table.h"
#include "Platform/WholeNumber.h"
#include "Path/Path_Table.h"
#include "Room/Room_Table.h"
#include "Run/Constants_Game.h"
#include "Script/Script_Table.h"
#include "Sound/Audio_Sounds.h"
#include "Sound/SoundList.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Add.h"
#include "Sprite/Sprite_DrawIndex.h"
#include "Sprite/Sprite_Edit.h"
#include "Sprite/Sprite_Query.h"
#include "Sprite/Sprite_Table.h"
#include "Timeline/TimeLine_Table.h"

using namespace binding;

namespace {

using IfSpriteOrMinusOne = IfFound<0, Sprite_Exists, -1>;

// Goes on for an existing sprite of argument 0; else the result stays.
struct IfSprite {
    static bool Runs(RValue*, int32_t, const RValue* args) { return Sprite_Exists(Arg_GetInt32(args, 0)); }
};

// The same, with a console line for a missing sprite.
struct IfSpriteOrSaid {
    static bool Runs(RValue*, int32_t, const RValue* args)
    {
        const int32_t id = Arg_GetInt32(args, 0);
        if (Sprite_Exists(id)) return true;
        Console_Debug()->Output("Sprite id %d not found\n", id);
        return false;
    }
};

// Only bitmap sprites are copied: -1 for a missing sprite, a runtime error
// (the result left) for a vector or skeleton one.
struct IfDuplicable {
    static bool Runs(RValue* result, int32_t, const RValue* args)
    {
        const CSprite* s = Sprite_Get(Arg_GetInt32(args, 0));
        if (!s) {
            RValue_SetReal(result, -1);
            return false;
        }
        if (s->m_kind == SpriteKind_Vector) {
            Error_ReportRuntime("sprite_duplicate: not supported for vector sprites", false);
            return false;
        }
        if (s->m_kind == SpriteKind_Skeleton) {
            Error_ReportRuntime("sprite_duplicate: not supported for skeleton based sprites", false);
            return false;
        }
        return true;
    }
};

bool Flagged(RValue* args, int i)
{
    return Arg_GetInt32(args, i) > 0;
}

// Stays hand-written: the argument count picks the form. The older form
// names the precise and preload flags too: file, frames, precise,
// remove-background, smooth, preload, x and y origin.
FUNCTION_BUILTIN(F_SpriteAdd)
{
    if (argc >= 8)
        return RValue_SetReal(result, Sprite_Add(Arg_GetString(args, 0), Arg_GetInt32(args, 1), Flagged(args, 2),
                                                 Flagged(args, 3), Flagged(args, 4), Flagged(args, 5),
                                                 Arg_GetInt32(args, 6), Arg_GetInt32(args, 7)));
    RValue_SetReal(result, Sprite_Add(Arg_GetString(args, 0), Arg_GetInt32(args, 1), false, Flagged(args, 2),
                                      Flagged(args, 3), false, Arg_GetInt32(args, 4), Arg_GetInt32(args, 5)));
}

// Stays hand-written: the argument count picks the form.
FUNCTION_BUILTIN(F_SpriteReplace)
{
    const int32_t id = Arg_GetInt32(args, 0);
    if (!Sprite_Exists(id)) return RValue_SetReal(result, -1);
    bool ok;
    if (argc >= 9)
        ok = Sprite_Replace(id, Arg_GetString(args, 1), Arg_GetInt32(args, 2), Flagged(args, 3), Flagged(args, 4),
                            Flagged(args, 5), Flagged(args, 6), Arg_GetInt32(args, 7), Arg_GetInt32(args, 8));
    else
        ok = Sprite_Replace(id, Arg_GetString(args, 1), Arg_GetInt32(args, 2), true, Flagged(args, 3),
                            Flagged(args, 4), true, Arg_GetInt32(args, 5), Arg_GetInt32(args, 6));
    RValue_SetReal(result, ok ? 1 : 0);
}

// Stays hand-written: the argument count picks the form (the short one
// keeps the image's alpha unless the background is removed).
FUNCTION_BUILTIN(F_SpriteCreateFromScreen)
{
    const int32_t x = Arg_GetInt32(args, 0), y = Arg_GetInt32(args, 1), w = Arg_GetInt32(args, 2),
                  h = Arg_GetInt32(args, 3);
    if (argc == 8) {
        const bool removeBackground = Flagged(args, 4);
        const bool smooth = Flagged(args, 5);
        return RValue_SetReal(result, Sprite_CreateFromScreen(x, y, w, h, true, removeBackground, smooth, true,
                                                              Arg_GetInt32(args, 6), Arg_GetInt32(args, 7),
                                                              !removeBackground));
    }
    const bool precise = Flagged(args, 4), removeBackground = Flagged(args, 5), smooth = Flagged(args, 6),
               preload = Flagged(args, 7);
    RValue_SetReal(result, Sprite_CreateFromScreen(x, y, w, h, precise, removeBackground, smooth, preload,
                                                   Arg_GetInt32(args, 8), Arg_GetInt32(args, 9), false));
}

// Stays hand-written: the argument count picks the form.
FUNCTION_BUILTIN(F_SpriteCreateFromSurface)
{
    const int32_t surface = Arg_GetInt32(args, 0), x = Arg_GetInt32(args, 1), y = Arg_GetInt32(args, 2),
                  w = Arg_GetInt32(args, 3), h = Arg_GetInt32(args, 4);
    if (argc == 9) {
        const bool removeBackground = Flagged(args, 5);
        const bool smooth = Flagged(args, 6);
        return RValue_SetReal(result, Sprite_CreateFromSurface(surface, x, y, w, h, true, removeBackground, smooth,
                                                               false, Arg_GetInt32(args, 7), Arg_GetInt32(args, 8),
                                                               !removeBackground));
    }
    const bool precise = Flagged(args, 5), removeBackground = Flagged(args, 6), smooth = Flagged(args, 7),
               preload = Flagged(args, 8);
    RValue_SetReal(result, Sprite_CreateFromSurface(surface, x, y, w, h, precise, removeBackground, smooth, preload,
                                                    Arg_GetInt32(args, 9), Arg_GetInt32(args, 10), true));
}

// Stays hand-written: only the long form (argument count) carries the
// background and smoothing flags; the short forms have both off.
FUNCTION_BUILTIN(F_SpriteAddFromScreen)
{
    const int32_t id = Arg_GetInt32(args, 0);
    if (!Sprite_Exists(id)) return;
    const bool removeBackground = argc == 7 && Flagged(args, 5);
    const bool smooth = argc == 7 && Flagged(args, 6);
    Sprite_AddFrameFromScreen(id, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                              Arg_GetInt32(args, 4), removeBackground, smooth);
}

// Stays hand-written, as sprite_add_from_screen.
FUNCTION_BUILTIN(F_SpriteAddFromSurface)
{
    const int32_t id = Arg_GetInt32(args, 0);
    if (!Sprite_Exists(id)) return;
    const bool removeBackground = argc == 8 && Flagged(args, 6);
    const bool smooth = argc == 8 && Flagged(args, 7);
    Sprite_AddFrameFromSurface(id, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                               Arg_GetInt32(args, 4), Arg_GetInt32(args, 5), removeBackground, smooth);
}

// Stays hand-written: the answer is a value of any kind (the constant the
// name resolves to).
FUNCTION_BUILTIN(F_AssetGetIndex)
{
    Constant_ResolveName(Arg_GetString(args, 0), result);
}

// Stays hand-written: looks the name up in every resource table, objects
// and rooms among them, which lie above the resource modules.
FUNCTION_BUILTIN(F_AssetGetType)
{
    const char* name = Arg_GetString(args, 0);
    struct Kind {
        int32_t (*find)(const char*);
        int type;
    };
    static const Kind kinds[] = {
        {Object_FindByName, 0}, {Sprite_Find, 1},         {SoundList_Find, 2},      {Audio_FindSound, 2},
        {Background_Find, 4},   {Path_Find, 5},           {Font_Find, 7},           {TimeLine_FindByName, 8},
        {Script_IndexOfName, 6}, {Room_FindByName, 3},    {Shader_FindByName, 10},
    };
    RValue_SetReal(result, -1);
    if (!name) return;
    for (const Kind& k : kinds)
        if (k.find(name) >= 0) return RValue_SetReal(result, k.type);
}

// Stays hand-written: reads an array of indices.
template <bool Unload>
void SpritesTouched(RValue* result, RValue* args, const char* name)
{
    RValue_SetReal(result, -1);
    const ValueArrayRow* row = Function_IdArrayRow(&args[0], name);
    if (!row) return;
    if (Unload) VertexBatch_Flush();
    const bool all = Function_ForEachId(*row, name, [&](int32_t id) {
        if (!Sprite_Exists(id)) {
            Console_Debug()->Output("%s: Sprite id %d not found\n", name, id);
            return true;
        }
        if (Sprite_TouchTextures(id, Unload)) return true;
        Console_Debug()->Output("%s: not supported for vector sprites (sprite id %d)\n", name, id);
        return false;
    });
    if (all) RValue_SetReal(result, 0);
}

// Stays hand-written: it reads an array of sprite ids.
FUNCTION_BUILTIN(F_SpritePrefetchMulti)
{
    SpritesTouched<false>(result, args, "sprite_prefetch_multi");
}

// Stays hand-written: it reads an array of sprite ids.
FUNCTION_BUILTIN(F_SpriteFlushMulti)
{
    SpritesTouched<true>(result, args, "sprite_flush_multi");
}

constexpr char kSpriteToDraw[] = "Trying to draw non-existing sprite.";
constexpr char kDrawSpritePart[] = "draw_sprite_part";
constexpr char kDrawSpritePartExt[] = "draw_sprite_part_ext";

using IfSpriteToDraw = IfPresent<0, Sprite_Exists, kSpriteToDraw>;
using SpriteWhite = Fixed<0xFFFFFFu>;
using SpriteOne = Fixed<1>;

// A frame to draw: a negative one is the calling instance's image_index,
// floored (0 without an instance).
struct Frame {
    static constexpr bool kTakesArgument = true;
    static int32_t Read(const RValue* args, int index, int32_t, CInstance* self)
    {
        const int32_t frame = Arg_GetInt32(args, index);
        if (frame >= 0) return frame;
        return self ? WholeNumber_Int32(std::floor(self->m_imageIndex)) : 0;
    }
};

// Stays hand-written: draws the calling instance.
FUNCTION_BUILTIN(F_DrawSelf)
{
    draw_self_direct(self);
}

} // namespace

void Function_Sprite_Draw_Register()
{
    Bind<Sprite_DrawIndex, IfSpriteToDraw, Int, Frame, Float, Float>("draw_sprite", 4, 0);
    Bind<Sprite_DrawIndexExt, IfSpriteToDraw, Int, Frame, Float, Float, Float, Float, Float, Colour, Float>(
        "draw_sprite_ext", 9, 0);
    Bind<Sprite_DrawIndexPart, IfSpriteToDraw, Fixed<kDrawSpritePart>, Int, Frame, Float, Float, Float, Float, Float,
         Float, SpriteOne, SpriteOne, SpriteWhite, DrawAlpha>("draw_sprite_part", 8, 0);
    Bind<Sprite_DrawIndexPart, IfSpriteToDraw, Fixed<kDrawSpritePartExt>, Int, Frame, Float, Float, Float, Float,
         Float, Float, Float, Float, Colour, Float>("draw_sprite_part_ext", 12, 0);
    Bind<Sprite_DrawIndexGeneral, IfSpriteToDraw, Int, Frame, Float, Float, Float, Float, Float, Float, Float, Float,
         Float, Colour, Colour, Colour, Colour, Float>("draw_sprite_general", 16, 0);
    Bind<Sprite_DrawIndexStretched, IfSpriteToDraw, Int, Frame, Float, Float, Float, Float, SpriteWhite, DrawAlpha>(
        "draw_sprite_stretched", 6, 0);
    Bind<Sprite_DrawIndexStretched, IfSpriteToDraw, Int, Frame, Float, Float, Float, Float, Colour, Float>(
        "draw_sprite_stretched_ext", 8, 0);
    Bind<Sprite_DrawIndexTiled, IfSpriteToDraw, Int, Frame, Float, Float, SpriteOne, SpriteOne, SpriteWhite,
         DrawAlpha, RoomWidth, RoomHeight>("draw_sprite_tiled", 4, 0);
    Bind<Sprite_DrawIndexTiled, IfSpriteToDraw, Int, Frame, Float, Float, Float, Float, Colour, Float, RoomWidth,
         RoomHeight>("draw_sprite_tiled_ext", 8, 0);
    Bind<Sprite_DrawIndexPos, IfSpriteToDraw, Int, Int, Float, Float, Float, Float, Float, Float, Float, Float,
         Float>("draw_sprite_pos", 11, 0);
    Builtin_Register("draw_self", F_DrawSelf, 0, 0);
    Bind<Sprite_ShapeContains, IfExists<0, Sprite_Exists, kSpriteToDraw, 0>, Int, Int, Float, Float, Float, Float,
         Float, Float, Float>("collision_shape", 9, 0);
    Bind<Sprite_DrawIndexShape, IfSpriteToDraw, Int, Int, Int, Int, Float, Float, Float, Float, Float, Colour, Colour,
         Float>("draw_shape", 12, 0);
    // draw_shape_string reads its text and draws nothing.
    Bind<NoEffect, IfSpriteToDraw>("draw_shape_string", 11, 0);
}

void Function_Sprite_Register()
{
    Bind<Sprite_GetName>("sprite_name", 1, 0);
    Bind<Sprite_Exists>("sprite_exists", 1, 0);
    Bind<Sprite_GetName>("sprite_get_name", 1, 0);
    Bind<Sprite_GetFrameCount, IfSpriteOrMinusOne>("sprite_get_number", 1, 0);
    Bind<Sprite_GetWidth, IfSpriteOrMinusOne>("sprite_get_width", 1, 0);
    Bind<Sprite_GetHeight, IfSpriteOrMinusOne>("sprite_get_height", 1, 0);
    Bind<Sprite_IsTransparent, IfSpriteOrMinusOne>("sprite_get_transparent", 1, 0);
    Bind<Sprite_IsSmooth, IfSpriteOrMinusOne>("sprite_get_smooth", 1, 0);
    Bind<Sprite_IsPreload, IfSpriteOrMinusOne>("sprite_get_preload", 1, 0);
    Bind<Sprite_GetXOffset, IfSpriteOrMinusOne>("sprite_get_xoffset", 1, 0);
    Bind<Sprite_GetYOffset, IfSpriteOrMinusOne>("sprite_get_yoffset", 1, 0);
    Bind<Sprite_GetBBoxMode, IfSpriteOrMinusOne>("sprite_get_bbox_mode", 1, 0);
    Bind<Sprite_GetBBoxLeft, IfSpriteOrMinusOne>("sprite_get_bbox_left", 1, 0);
    Bind<Sprite_GetBBoxRight, IfSpriteOrMinusOne>("sprite_get_bbox_right", 1, 0);
    Bind<Sprite_GetBBoxTop, IfSpriteOrMinusOne>("sprite_get_bbox_top", 1, 0);
    Bind<Sprite_GetBBoxBottom, IfSpriteOrMinusOne>("sprite_get_bbox_bottom", 1, 0);
    Bind<Sprite_IsPrecise, IfSpriteOrMinusOne>("sprite_get_precise", 1, 0);
    Bind<Sprite_SetCollisionMask, IfSprite, Int, Flag, Int, Int, Int, Int, Int, Int, UInt>("sprite_collision_mask", 9,
                                                                                           0);
    Bind<Zero>("sprite_set_cache_size", 2, 0);
    Bind<Zero>("sprite_set_cache_size_ext", 3, 0);
    Bind<Zero>("font_set_cache_size", 2, 0);
    Bind<Zero>("sprite_get_tpe", 2, 0);
    Bind<Sprite_SetOffset, IfSprite>("sprite_set_offset", 3, 0);
    Bind<Sprite_SetBBoxMode, IfSprite>("sprite_set_bbox_mode", 2, 0);
    Bind<Sprite_SetBBox, IfSprite>("sprite_set_bbox", 5, 0);
    Bind<Sprite_SetPrecise, IfSprite, Int, Flag>("sprite_set_precise", 2, 0);
    Bind<Sprite_SetAlphaFromSpriteReported>("sprite_set_alpha_from_sprite", 2, 0);
    if (Archive_Generation() >= 800) {
        Builtin_Register("sprite_add", F_SpriteAdd, 6, 0);
        Builtin_Register("sprite_create_from_screen", F_SpriteCreateFromScreen, 8, 0);
        Builtin_Register("sprite_add_from_screen", F_SpriteAddFromScreen, 7, 0);
        Builtin_Register("sprite_create_from_surface", F_SpriteCreateFromSurface, 9, 0);
        Builtin_Register("sprite_add_from_surface", F_SpriteAddFromSurface, 8, 0);
        Builtin_Register("sprite_replace", F_SpriteReplace, 7, 0);
        Bind<Sprite_CopyUnsupported>("sprite_add_sprite", 1, 0);
        Bind<Sprite_CopyUnsupported>("sprite_replace_sprite", 2, 0);
        Bind<Sprite_SaveStrip>("sprite_save_strip", 2, 0);
    } else {
        Builtin_Register("sprite_add", F_SpriteAdd, 8, 0);
        Builtin_Register("sprite_create_from_screen", F_SpriteCreateFromScreen, 10, 0);
        Builtin_Register("sprite_add_from_screen", F_SpriteAddFromScreen, 5, 0);
        Builtin_Register("sprite_create_from_surface", F_SpriteCreateFromSurface, 11, 0);
        Builtin_Register("sprite_add_from_surface", F_SpriteAddFromSurface, 6, 0);
        Builtin_Register("sprite_replace", F_SpriteReplace, 9, 0);
        Bind<Sprite_AddAlpha, Always, Text, Int, Flag, Bool, Int, Int>("sprite_add_alpha", 6, 0);
        Bind<Sprite_ReplaceAlphaFile, IfSpriteOrMinusOne, Int, Text, Int, Flag, Flag, Int, Int>("sprite_replace_alpha",
                                                                                                7, 0);
    }
    Bind<Sprite_Delete, IfSpriteOrMinusOne>("sprite_delete", 1, 0);
    Bind<Sprite_Duplicate, IfDuplicable>("sprite_duplicate", 1, 0);
    Bind<Sprite_AssignReported>("sprite_assign", 2, 0);
    Bind<Sprite_MergeReported>("sprite_merge", 2, 0);
    Bind<Sprite_SaveFrame, IfSprite>("sprite_save", 3, 0);
    Bind<Sprite_Prefetch>("sprite_prefetch", 1, 0);
    Builtin_Register("sprite_prefetch_multi", F_SpritePrefetchMulti, 1, 0);
    Bind<Sprite_Flush>("sprite_flush", 1, 0);
    Builtin_Register("sprite_flush_multi", F_SpriteFlushMulti, 1, 0);
    // Playback speed is a property of the newer format's sprites only.
    if (Archive_NewerFormat()) {
        Bind<Sprite_SetSpeed, IfSpriteOrSaid>("sprite_set_speed", 3, 0);
        Bind<Sprite_GetSpeedTypeReported>("sprite_get_speed_type", 1, 0);
        Bind<Sprite_GetSpeedReported>("sprite_get_speed", 1, 0);
    }
}

// Registered with the backgrounds, in the newer generation only: copies
// between backgrounds are not supported.
void Function_Sprite_RegisterBackgroundCopies()
{
    Bind<Sprite_CopyUnsupported>("background_add_background", 1, 0);
    Bind<Sprite_CopyUnsupported>("background_replace_background", 2, 0);
}

void Function_Sprite_RegisterAssetLookups()
{
    Builtin_Register("asset_get_index", F_AssetGetIndex, 1, 0);
    Builtin_Register("asset_get_type", F_AssetGetType, 1, 0);
}
