// The sprite resource builtins: queries and settings, run-time sprites,
// saving frames, collision masks, and texture prefetch and flush.
#include <cstdio>
#include <cstring>
#include <vector>

#include "Archive/GameHeader.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_IdArray.h"
#include "Graphics/CBitmap32.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureHandle.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/ImageCodec.h"
#include "Background/Background_Table.h"
#include "Font/Font_Table.h"
#include "Graphics/Shader_Table.h"
#include "Object/Object_Table.h"
#include "Path/Path_Table.h"
#include "Room/Room_Table.h"
#include "Run/Constants_Game.h"
#include "Script/Script_Table.h"
#include "Sound/Audio_Sounds.h"
#include "Sound/SoundList.h"
#include "Timeline/TimeLine_Table.h"
#include "Platform/TBitmap.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Add.h"
#include "Sprite/Sprite_Table.h"

namespace {

// Carries out script calls on sprites, and looks up assets of other kinds by name. A typical
// handler unpacks its arguments, fetches the CSprite for the index in the first one, refuses kinds
// it cannot treat, and leaves a number in result. Changes to origin, box, masks or frames end by
// marking the sprite's instances dirty, after the sprite itself is up to date. Several handlers
// accept two argument layouts and tell them apart by argc, so they must stay in step with the
// counts chosen at registration from the archive generation. Prefetch and flush share one path
// that walks from sprite to frame handle to platform texture.
bool Flag(RValue* args, int i)
{
    // Greater than zero, not merely non-zero: 1 is on, while 0 and -1 are both off.
    return Arg_GetInt32(args, i) > 0;
}

void MarkInstancesDirty(int32_t sprite)
{
    // Setters call this last, once the sprite holds its new values, so that instances do not
    // refresh from half-changed data.
    Sprite_MarkInstancesDirty(sprite);
}

void Real(RValue* result, double v)
{
    RValue_SetReal(result, v);
}

// --- Getters ---

template <typename Get>
void Getter(RValue* result, RValue* args, Get get)
{
    const CSprite* s = Sprite_Get(Arg_GetInt32(args, 0));
    // -1 stands for a missing sprite, but an origin or box edge may itself be -1. Scripts that
    // need to tell the two apart must ask sprite_exists.
    Real(result, s ? double(get(s)) : -1.0);
}

FUNCTION_BUILTIN(F_SpriteExists)
{
    Real(result, Sprite_Exists(Arg_GetInt32(args, 0)) ? 1 : 0);
}
FUNCTION_BUILTIN(F_SpriteGetName)
{
    RValue_SetString(result, Sprite_GetName(Arg_GetInt32(args, 0)));
}
FUNCTION_BUILTIN(F_SpriteGetNumber)
{
    Getter(result, args, [](const CSprite* s) { return s->m_frameCount; });
}
FUNCTION_BUILTIN(F_SpriteGetWidth)
{
    Getter(result, args, [](const CSprite* s) { return s->m_width; });
}
FUNCTION_BUILTIN(F_SpriteGetHeight)
{
    Getter(result, args, [](const CSprite* s) { return s->m_height; });
}
FUNCTION_BUILTIN(F_SpriteGetXOffset)
{
    Getter(result, args, [](const CSprite* s) { return s->m_xOrigin; });
}
FUNCTION_BUILTIN(F_SpriteGetYOffset)
{
    Getter(result, args, [](const CSprite* s) { return s->m_yOrigin; });
}
FUNCTION_BUILTIN(F_SpriteGetBBoxMode)
{
    Getter(result, args, [](const CSprite* s) { return s->m_bboxMode; });
}
FUNCTION_BUILTIN(F_SpriteGetBBoxLeft)
{
    Getter(result, args, [](const CSprite* s) { return s->m_bboxLeft; });
}
FUNCTION_BUILTIN(F_SpriteGetBBoxRight)
{
    Getter(result, args, [](const CSprite* s) { return s->m_bboxRight; });
}
FUNCTION_BUILTIN(F_SpriteGetBBoxTop)
{
    Getter(result, args, [](const CSprite* s) { return s->m_bboxTop; });
}
FUNCTION_BUILTIN(F_SpriteGetBBoxBottom)
{
    Getter(result, args, [](const CSprite* s) { return s->m_bboxBottom; });
}
FUNCTION_BUILTIN(F_SpriteGetTransparent)
{
    // The flag getters have three answers: 1, 0, and the -1 that Getter gives for a missing
    // sprite.
    Getter(result, args, [](const CSprite* s) { return s->m_transparent ? 1 : 0; });
}
FUNCTION_BUILTIN(F_SpriteGetSmooth)
{
    Getter(result, args, [](const CSprite* s) { return s->m_smooth ? 1 : 0; });
}
FUNCTION_BUILTIN(F_SpriteGetPreload)
{
    Getter(result, args, [](const CSprite* s) { return s->m_preload ? 1 : 0; });
}
FUNCTION_BUILTIN(F_SpriteGetPrecise)
{
    Getter(result, args, [](const CSprite* s) { return s->m_precise ? 1 : 0; });
}
FUNCTION_BUILTIN(F_SpriteGetSpeed)
{
    // Does not go through Getter because the console message needs the index; the answer for a
    // missing sprite is still -1.
    const int32_t id = Arg_GetInt32(args, 0);
    const CSprite* s = Sprite_Get(id);
    if (!s) g_DebugConsole->Output("Sprite id %d not found\n", id);
    Real(result, s ? double(s->m_playbackSpeed) : -1.0);
}
FUNCTION_BUILTIN(F_SpriteGetSpeedType)
{
    const int32_t id = Arg_GetInt32(args, 0);
    const CSprite* s = Sprite_Get(id);
    if (!s) g_DebugConsole->Output("Sprite id %d not found\n", id);
    Real(result, s ? double(s->m_speedType) : -1.0);
}

// --- Setters ---

FUNCTION_BUILTIN(F_SpriteSetOffset)
{
    const int32_t id = Arg_GetInt32(args, 0);
    CSprite* s = Sprite_Get(id);
    if (!s) return;
    s->m_xOrigin = Arg_GetInt32(args, 1);
    s->m_yOrigin = Arg_GetInt32(args, 2);
    // Culling reads the radius: a moved origin must not leave it stale.
    s->ComputeBoundingRadius();
    // Comes after the radius has been recomputed, so instances are refreshed against the new
    // origin and radius together.
    MarkInstancesDirty(id);
}
FUNCTION_BUILTIN(F_SpriteSetBBoxMode)
{
    const int32_t id = Arg_GetInt32(args, 0);
    CSprite* s = Sprite_Get(id);
    if (!s) return;
    s->SetBBoxMode(Arg_GetInt32(args, 1));
    MarkInstancesDirty(id);
}
FUNCTION_BUILTIN(F_SpriteSetBBox)
{
    const int32_t id = Arg_GetInt32(args, 0);
    CSprite* s = Sprite_Get(id);
    if (!s) return;
    // The four numbers are handed over in the script's order, with no sorting or clamping at this
    // point.
    s->SetManualBBox({Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4)});
    MarkInstancesDirty(id);
}
FUNCTION_BUILTIN(F_SpriteSetPrecise)
{
    const int32_t id = Arg_GetInt32(args, 0);
    CSprite* s = Sprite_Get(id);
    if (!s) return;
    const bool precise = Flag(args, 1);
    // Only switching precise on can be refused, and only for a sprite that is not a bitmap and has
    // no masks of either sort. A skeleton sprite with m_packedMaskCount of 1 passes, and switching
    // off passes for any kind.
    if (s->m_kind != SpriteKind_Bitmap && precise && !s->m_masksReady && s->m_packedMaskCount <= 0) {
        Error_ReportRuntime(
            "sprite_set_precise: can't set precise collision on vector sprite with no collision masks generated",
            false);
        return;
    }
    s->SetPrecise(precise);
    MarkInstancesDirty(id);
}
FUNCTION_BUILTIN(F_SpriteSetSpeed)
{
    const int32_t id = Arg_GetInt32(args, 0);
    CSprite* s = Sprite_Get(id);
    if (!s) {
        g_DebugConsole->Output("Sprite id %d not found\n", id);
        return;
    }
    // Speed and its type belong together and are set as a pair. Origin, box and masks stay as they
    // are, so no instances are marked.
    s->m_playbackSpeed = Arg_GetFloat(args, 1);
    s->m_speedType = Arg_GetInt32(args, 2);
}

// --- Creating, loading, editing and saving ---

// The older generation's form names the precise and preload flags too:
// file, frames, precise, remove-background, smooth, preload, x and y origin.
FUNCTION_BUILTIN(F_SpriteAdd)
{
    // The short form has remove-background and smooth at 2 and 3 and the origin at 4 and 5;
    // precise and preload are then passed as false. In the long form the same two flags sit at 3
    // and 4, so the argument count must be settled before any flag is read.
    if (argc >= 8)
        return Real(result, Sprite_Add(Arg_GetString(args, 0), Arg_GetInt32(args, 1), Flag(args, 2), Flag(args, 3),
                                       Flag(args, 4), Flag(args, 5), Arg_GetInt32(args, 6), Arg_GetInt32(args, 7)));
    Real(result, Sprite_Add(Arg_GetString(args, 0), Arg_GetInt32(args, 1), false, Flag(args, 2), Flag(args, 3),
                            false, Arg_GetInt32(args, 4), Arg_GetInt32(args, 5)));
}
FUNCTION_BUILTIN(F_SpriteReplace)
{
    const int32_t id = Arg_GetInt32(args, 0);
    // Three answers are possible: -1 for a missing sprite, 0 when the replacement fails, 1 when it
    // succeeds.
    if (!Sprite_Exists(id)) return Real(result, -1);
    bool ok;
    // Same layouts as sprite_add with the sprite index in front, so each position moves up by one
    // and the long form has nine arguments. The short form passes true for the first and last of
    // the four flags, where sprite_add passes false.
    if (argc >= 9)
        ok = Sprite_Replace(id, Arg_GetString(args, 1), Arg_GetInt32(args, 2), Flag(args, 3), Flag(args, 4),
                            Flag(args, 5), Flag(args, 6), Arg_GetInt32(args, 7), Arg_GetInt32(args, 8));
    else
        ok = Sprite_Replace(id, Arg_GetString(args, 1), Arg_GetInt32(args, 2), true, Flag(args, 3), Flag(args, 4),
                            true, Arg_GetInt32(args, 5), Arg_GetInt32(args, 6));
    Real(result, ok ? 1 : 0);
}
FUNCTION_BUILTIN(F_SpriteAddAlpha)
{
    Real(result, Sprite_AddAlpha(Arg_GetString(args, 0), Arg_GetInt32(args, 1), Flag(args, 2), Arg_GetBool(args, 3),
                                 Arg_GetInt32(args, 4), Arg_GetInt32(args, 5)));
}
FUNCTION_BUILTIN(F_SpriteReplaceAlpha)
{
    const int32_t id = Arg_GetInt32(args, 0);
    if (Sprite_Exists(id))
        Sprite_ReplaceAlpha(id, Arg_GetString(args, 1), Arg_GetInt32(args, 2), Flag(args, 3), Flag(args, 4),
                            Arg_GetInt32(args, 5), Arg_GetInt32(args, 6));
    Real(result, -1);
}

bool IsVector(const CSprite* s)
{
    // True for every kind other than bitmap, so skeleton sprites count as vector here and in the
    // messages of the callers.
    return s->m_kind != SpriteKind_Bitmap;
}

FUNCTION_BUILTIN(F_SpriteSetAlphaFromSprite)
{
    CSprite* s = Sprite_Get(Arg_GetInt32(args, 0));
    const CSprite* o = Sprite_Get(Arg_GetInt32(args, 1));
    // A missing sprite on either side ends the call without a report; only the wrong kind is
    // reported.
    if (!s || !o) return;
    if (IsVector(s))
        return Error_ReportRuntime(
            "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector sprite", false);
    if (IsVector(o))
        return Error_ReportRuntime("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive "
                                   "transparency from is a vector sprite",
                                   false);
    // The first argument's sprite is changed; the second is only read, hence its const pointer.
    s->SetAlphaFromSprite(o);
}
// A new sprite made from a grabbed rectangle; the index is returned even
// when the grab gave nothing (the sprite then stays empty).
void CreateFromGrab(RValue* result, TBitmap* grab, bool precise, bool removeBackground, bool smooth, bool preload,
                    int32_t xOrigin, int32_t yOrigin, bool keepAlpha)
{
    // Creates the sprite before looking at the grab, which is why there is an index to return even
    // if the grab is null.
    const int32_t id = Sprite_CreateEmpty();
    CSprite* s = Sprite_Get(id);
    if (s && grab) s->SetFromBitmap(grab, precise, removeBackground, smooth, preload, xOrigin, yOrigin, keepAlpha);
    // This function owns the grab and frees it on every path, so callers must not touch it
    // afterwards. Deleting null does nothing.
    delete grab;
    Real(result, id);
}

FUNCTION_BUILTIN(F_SpriteCreateFromScreen)
{
    // Taken before the layout is known, since the rectangle is in arguments 0 to 3 in both forms.
    // Both branches below pass the bitmap on to CreateFromGrab, which frees it.
    TBitmap* grab = Screen_GrabBitmap(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                      Arg_GetInt32(args, 3));
    // Eight arguments is the short form: flags at 4 and 5, origin at 6 and 7, with precise and
    // preload fixed to true. The ten-argument form has all four flags at 4 to 7 and the origin at
    // 8 and 9.
    if (argc == 8) {
        // Used twice: the grabbed alpha is kept exactly when the background is not to be removed.
        const bool removeBackground = Flag(args, 4);
        return CreateFromGrab(result, grab, true, removeBackground, Flag(args, 5), true, Arg_GetInt32(args, 6),
                              Arg_GetInt32(args, 7), !removeBackground);
    }
    CreateFromGrab(result, grab, Flag(args, 4), Flag(args, 5), Flag(args, 6), Flag(args, 7), Arg_GetInt32(args, 8),
                   Arg_GetInt32(args, 9), false);
}

FUNCTION_BUILTIN(F_SpriteCreateFromSurface)
{
    TBitmap* grab = SurfaceTable_GrabBitmap(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                            Arg_GetInt32(args, 3), Arg_GetInt32(args, 4));
    // The surface index in front moves the layout of the screen version up by one, giving 9 and 11
    // arguments. Here the short form fixes preload to false, and the long form keeps the grabbed
    // alpha.
    if (argc == 9) {
        const bool removeBackground = Flag(args, 5);
        return CreateFromGrab(result, grab, true, removeBackground, Flag(args, 6), false, Arg_GetInt32(args, 7),
                              Arg_GetInt32(args, 8), !removeBackground);
    }
    CreateFromGrab(result, grab, Flag(args, 5), Flag(args, 6), Flag(args, 7), Flag(args, 8), Arg_GetInt32(args, 9),
                   Arg_GetInt32(args, 10), true);
}

// Appends a grabbed rectangle as a frame of an existing bitmap sprite. The
// short forms carry no background or smoothing flags: both are off.
void AddFrameFromGrab(CSprite* s, const char* builtin, TBitmap* (*grab)(RValue*, int), RValue* args, int first,
                      int argc, int longForm)
{
    if (!s) return;
    // Refused before anything is grabbed, so there is no bitmap to free on this path.
    if (s->m_kind != SpriteKind_Bitmap) {
        // The longest text, for sprite_add_from_surface, has 58 characters and fits; snprintf
        // would cut a longer one instead of overrunning.
        char message[96];
        std::snprintf(message, sizeof message, "%s: not supported with vector sprites", builtin);
        return Error_ReportRuntime(message, false);
    }
    // The count is tested first, so the short form does not read past its arguments. From the
    // screen, first is 1 and longForm 7: the rectangle is in 1 to 4 and the flags in 5 and 6,
    // whereas a call with 5 arguments has no flags to read.
    const bool removeBackground = argc == longForm && Flag(args, first + 4);
    const bool smooth = argc == longForm && Flag(args, first + 5);
    TBitmap* bitmap = grab(args, first);
    // A failed grab leaves added false and the sprite unchanged.
    const bool added = bitmap && s->AddFrameFromBitmap(bitmap, removeBackground, smooth, !removeBackground);
    // Freed whether or not the frame was added, so ownership of the bitmap stays with this
    // function.
    delete bitmap;
    // Instances are marked only if a frame really went in.
    if (added) Sprite_MarkInstancesDirty(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_SpriteAddFromScreen)
{
    // The lambda captures nothing, which lets it convert to the plain function pointer that
    // AddFrameFromGrab takes. It therefore gets the arguments and the rectangle's position as
    // parameters.
    AddFrameFromGrab(Sprite_Get(Arg_GetInt32(args, 0)), "sprite_add_from_screen",
                     [](RValue* a, int at) {
                         return Screen_GrabBitmap(Arg_GetInt32(a, at), Arg_GetInt32(a, at + 1),
                                                  Arg_GetInt32(a, at + 2), Arg_GetInt32(a, at + 3));
                     },
                     args, 1, argc, 7);
}

FUNCTION_BUILTIN(F_SpriteAddFromSurface)
{
    AddFrameFromGrab(Sprite_Get(Arg_GetInt32(args, 0)), "sprite_add_from_surface",
                     [](RValue* a, int at) {
                         // The surface index sits just before the rectangle. With first at 2 that
                         // is argument 1, the rectangle is in 2 to 5, and the flags of the
                         // eight-argument form are in 6 and 7.
                         return SurfaceTable_GrabBitmap(Arg_GetInt32(a, at - 1), Arg_GetInt32(a, at),
                                                        Arg_GetInt32(a, at + 1), Arg_GetInt32(a, at + 2),
                                                        Arg_GetInt32(a, at + 3));
                     },
                     args, 2, argc, 8);
}

FUNCTION_BUILTIN(F_SpriteDuplicate)
{
    const CSprite* s = Sprite_Get(Arg_GetInt32(args, 0));
    if (!s) return Real(result, -1);
    // Vector and skeleton sprites are tested apart, not with IsVector, so that each gets its own
    // message. Result is not written on these paths, unlike the -1 for a missing sprite.
    if (s->m_kind == SpriteKind_Vector)
        return Error_ReportRuntime("sprite_duplicate: not supported for vector sprites", false);
    if (s->m_kind == SpriteKind_Skeleton)
        return Error_ReportRuntime("sprite_duplicate: not supported for skeleton based sprites", false);
    Real(result, Sprite_Duplicate(Arg_GetInt32(args, 0)));
}

// The kind checks shared by assign and merge; false after the report.
bool BothBitmaps(const CSprite* d, const CSprite* s, const char* verb)
{
    char message[160];
    const char* what = nullptr;
    // The first match decides the message, and vector is looked for on both sides before skeleton.
    // A skeleton destination with a vector source is thus reported as a vector source.
    if (d->m_kind == SpriteKind_Vector) what = "vector sprites - destination sprite is a vector sprite";
    else if (s->m_kind == SpriteKind_Vector) what = "vector sprites - source sprite is a vector sprite";
    else if (d->m_kind == SpriteKind_Skeleton) what = "skeleton based sprites - destination sprite is a skeleton sprite";
    else if (s->m_kind == SpriteKind_Skeleton) what = "skeleton based sprites - source sprite is a skeleton sprite";
    if (!what) return true;
    // The longest text, sprite_assign with a skeleton destination, has 97 characters and fits the
    // 160 of the buffer.
    std::snprintf(message, sizeof message, "%s: not supported for %s", verb, what);
    Error_ReportRuntime(message, false);
    return false;
}

FUNCTION_BUILTIN(F_SpriteAssign)
{
    const int32_t di = Arg_GetInt32(args, 0), si = Arg_GetInt32(args, 1);
    const CSprite* d = Sprite_Get(di);
    const CSprite* s = Sprite_Get(si);
    // Must precede BothBitmaps, which reads the kind through both pointers without testing them.
    if (!d || !s) return Error_ReportRuntime("Cannot assign to or from non-existing sprite", false);
    if (!BothBitmaps(d, s, "sprite_assign")) return;
    // Works on the indices; the two pointers were fetched only for the checks above.
    if (!Sprite_Assign(di, si)) Error_ReportRuntime("Error assigning a sprite.", false);
}
FUNCTION_BUILTIN(F_SpriteMerge)
{
    CSprite* d = Sprite_Get(Arg_GetInt32(args, 0));
    const CSprite* s = Sprite_Get(Arg_GetInt32(args, 1));
    if (!d || !s) return Error_ReportRuntime("Cannot merge to or from non-existing sprite", false);
    if (!BothBitmaps(d, s, "sprite_merge")) return;
    d->Merge(s);
}
FUNCTION_BUILTIN(F_SpriteDelete)
{
    const int32_t id = Arg_GetInt32(args, 0);
    // A missing sprite answers -1, which keeps it apart from the 0 of a delete that failed.
    if (!Sprite_Exists(id)) return Real(result, -1);
    Real(result, Sprite_Delete(id) ? 1 : 0);
}
// 0xAARRGGBB words as the PNG writer takes them (red, green, blue, alpha
// bytes), so saved files show the colours drawn.
std::vector<uint32_t> SwappedForPng(const uint8_t* pixels, int width, int height)
{
    // Widened before multiplying, so the pixel count is not worked out in int.
    std::vector<uint32_t> out(size_t(width) * size_t(height));
    // Takes width times height pixels of four bytes in one run, so the source rows must follow
    // each other without padding. Copying also leaves the caller's pixels unswapped.
    std::memcpy(out.data(), pixels, out.size() * 4);
    // Alpha and green stay, red and blue change places: 0xFF112233 becomes 0xFF332211, which a
    // little-endian machine stores as the bytes 11 22 33 FF.
    for (uint32_t& p : out) p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    return out;
}

FUNCTION_BUILTIN(F_SpriteSave)
{
    const CSprite* s = Sprite_Get(Arg_GetInt32(args, 0));
    if (!s) return;
    if (IsVector(s)) return Error_ReportRuntime("sprite_save: not supported for vector sprites", false);
    // The bitmap handed back is this function's to free, which the delete at the end does.
    TBitmap* bitmap = s->GetFrameBitmap(Arg_GetInt32(args, 1));
    if (!bitmap) {
        g_DebugConsole->Output("sprite_save() failed - no bitmap data available\n");
        return;
    }
    uint8_t* row = nullptr;
    int pitch = 0;
    uint8_t* pixels = bitmap->Lock(0, &row, &pitch);
    const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
    // The swapped copy is a temporary that lives to the end of this statement, long enough for the
    // writer to use its data.
    write_png_file(Arg_GetString(args, 2), SwappedForPng(pixels, w, h).data(), w, h);
    // Unlock has to come before the delete, and after the last use of the pixels.
    bitmap->Unlock(pixels);
    delete bitmap;
}

FUNCTION_BUILTIN(F_SpriteSaveStrip)
{
    const CSprite* s = Sprite_Get(Arg_GetInt32(args, 0));
    const char* name = Arg_GetString(args, 1);
    if (!s) return;
    if (IsVector(s)) return Error_ReportRuntime("sprite_save_strip: not supported for vector sprites", false);
    if (!name || !*name || s->m_frameCount <= 0) return;
    // Computed in 64 bits because the product can exceed an int: 40000 pixels times 60000 frames
    // is 2400000000, above the INT32_MAX of 2147483647 tested below.
    const int64_t stripWidth = int64_t(s->m_width) * s->m_frameCount;
    // A strip too wide for one image is refused, never wrapped.
    if (!ImageCodec_SizeFits(uint64_t(stripWidth), uint64_t(s->m_height)) || stripWidth > INT32_MAX) {
        g_DebugConsole->Output("sprite_save_strip() failed - Missing bitmap data\n");
        return;
    }
    // The loop below indexes m_bitmaps by frame number, so there must be at least as many bitmaps
    // as frames.
    if (!s->HasFrameBitmaps() || s->m_bitmapCount < s->m_frameCount) {
        g_DebugConsole->Output("sprite_save_strip() failed - Missing bitmap data\n");
        return;
    }
    // The INT32_MAX test above guarantees that the cast keeps the value.
    const int w = int(stripWidth), h = s->m_height;
    // Starts as opaque black, which remains visible wherever a frame's bitmap is smaller than its
    // cell.
    std::vector<uint32_t> strip(size_t(w) * size_t(h), 0xFF000000u);
    for (int32_t f = 0; f < s->m_frameCount; ++f) {
        const CBitmap32* b = s->m_bitmaps[f];
        // One missing frame abandons the whole strip. Nothing is on disk yet, since the file is
        // written after all frames are copied.
        if (!b) {
            g_DebugConsole->Output("sprite_save_strip() failed - Missing bitmap data\n");
            return;
        }
        // Clipped to the frame's cell: a wider bitmap would spill into the next frame, and a
        // taller one would run past the end of the strip.
        const int bw = std::min(b->GetWidth(), s->m_width), bh = std::min(b->GetHeight(), h);
        // Frames lie side by side, so a row of the strip spans all of them. With four frames 32
        // wide, w is 128 and pixel (5, 3) of frame 2 lands at 3 * 128 + 2 * 32 + 5 = 453.
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) strip[size_t(y) * size_t(w) + size_t(f) * size_t(s->m_width) + size_t(x)] = b->Pixel(x, y);
    }
    write_png_file(name, SwappedForPng(reinterpret_cast<const uint8_t*>(strip.data()), w, h).data(), w, h);
}

FUNCTION_BUILTIN(F_SpriteCollisionMask)
{
    CSprite* s = Sprite_Get(Arg_GetInt32(args, 0));
    if (!s) return;
    if (IsVector(s)) return Error_ReportRuntime("sprite_collision_mask: not supported for vector sprites", false);
    // Leaves before m_precise is touched, so a sprite without frames is not switched to precise.
    if (s->m_frameCount <= 0) return;
    // Written to the field directly instead of through SetPrecise; the masks come from the
    // explicit build that follows.
    s->m_precise = true;
    s->BuildCollisionMask(Flag(args, 1), Arg_GetInt32(args, 2),
                          {Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), Arg_GetInt32(args, 5), Arg_GetInt32(args, 6)},
                          Arg_GetInt32(args, 7), Arg_GetUInt32(args, 8));
    // Waits until the masks are built, so instances are not refreshed against the old ones.
    MarkInstancesDirty(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_Unsupported)
{
    // A call to one of these names does not stop the game: it leaves a line on the console and
    // answers -1. The arguments are not read.
    g_DebugConsole->Output("unsupported function");
    Real(result, -1);
}

// --- Asset lookups ---

FUNCTION_BUILTIN(F_AssetGetIndex)
{
    // The result slot itself is handed over, so whatever the resolver writes there is the answer.
    Constant_ResolveName(Arg_GetString(args, 0), result);
}

FUNCTION_BUILTIN(F_AssetGetType)
{
    const char* name = Arg_GetString(args, 0);
    // Pairs a name lookup with the type number reported to the script when that lookup succeeds.
    struct Kind {
        int32_t (*find)(const char*);
        int type;
    };
    // Order matters when two assets share a name: the first table that knows it wins, so an object
    // hides a sprite. Sounds are listed twice with the same type because a name may be in the
    // legacy list or in the audio system.
    static const Kind kinds[] = {
        {Object_FindByName, 0}, {Sprite_Find, 1},         {SoundList_Find, 2},      {Audio_FindSound, 2},
        {Background_Find, 4},   {Path_Find, 5},           {Font_Find, 7},           {TimeLine_FindByName, 8},
        {Script_IndexOfName, 6}, {Room_FindByName, 3},    {Shader_FindByName, 10},
    };
    // Set beforehand, so a null name and a name found in no table both answer -1.
    Real(result, -1);
    if (!name) return;
    for (const Kind& k : kinds)
        if (k.find(name) >= 0) return Real(result, k.type);
}

// --- Prefetch and flush ---

// The platform texture behind a frame handle, or null.
PlatformTexture* HandleTexture(intptr_t handle)
{
    // A negative handle is not passed to the resolver; an empty target is used in its place.
    const TextureHandleTarget t = handle >= 0 ? TextureHandle_Resolve(handle) : TextureHandleTarget{};
    // A handle leads either straight to a texture id or to a page item that holds the id of its
    // texture. The direct id is tried first.
    if (t.textureId >= 0) return TextureList_GetHandle(t.textureId);
    if (t.item) return TextureList_GetHandle(t.item->Get(TexturePageItem::TextureId));
    return nullptr;
}

// Tells the shared code below which way to go, so prefetch and flush treat missing sprites and
// wrong kinds alike.
enum class Act { Prefetch, Flush };

// Every frame's texture; false for a sprite that is not a bitmap sprite.
bool ActOnSprite(const CSprite* s, Act act)
{
    if (IsVector(s)) return false;
    for (int32_t f = 0; f < s->m_frameCount; ++f) {
        PlatformTexture* t = HandleTexture(s->GetFrameTexture(f));
        // A frame without a platform texture is passed over and does not count as a failure; the
        // sprite still answers true.
        if (!t) continue;
        if (act == Act::Prefetch) D3DTexture_Prefetch(t);
        else D3DTexture_Unload(t);
    }
    return true;
}

void SpriteAct(RValue* result, RValue* args, Act act, const char* name)
{
    const int32_t id = Arg_GetInt32(args, 0);
    const CSprite* s = Sprite_Get(id);
    // The default answer, which also stands for a missing sprite: that case gets a console line
    // but not the -1 reserved for the wrong kind.
    Real(result, 0);
    if (!s) return g_DebugConsole->Output("%s: Sprite id %d not found\n", name, id);
    // Draws still waiting in the batch may use the textures about to be unloaded, so they go out
    // first. Prefetching unloads nothing and needs no flush.
    if (act == Act::Flush) VertexBatch_Flush();
    if (!ActOnSprite(s, act)) {
        g_DebugConsole->Output("%s: not supported for vector sprites (sprite id %d)\n", name, id);
        Real(result, -1);
    }
}

void SpriteActMulti(RValue* result, RValue* args, Act act, const char* name)
{
    // Covers the early return below, when the argument yields no row of ids, as well as a refused
    // sprite.
    Real(result, -1);
    const ValueArrayRow* row = Function_IdArrayRow(&args[0], name);
    if (!row) return;
    // Done once for the whole array, before the first texture is unloaded.
    if (act == Act::Flush) VertexBatch_Flush();
    const bool all = Function_ForEachId(*row, name, [&](int32_t id) {
        const CSprite* s = Sprite_Get(id);
        if (!s) {
            g_DebugConsole->Output("%s: Sprite id %d not found\n", name, id);
            // A missing sprite is reported but still counts as handled, so an array with one valid
            // and one missing index answers 0. A sprite that is not a bitmap returns false and
            // makes the answer -1.
            return true;
        }
        if (ActOnSprite(s, act)) return true;
        g_DebugConsole->Output("%s: not supported for vector sprites (sprite id %d)\n", name, id);
        return false;
    });
    if (all) Real(result, 0);
}

FUNCTION_BUILTIN(F_SpritePrefetch)
{
    SpriteAct(result, args, Act::Prefetch, "sprite_prefetch");
}
FUNCTION_BUILTIN(F_SpritePrefetchMulti)
{
    SpriteActMulti(result, args, Act::Prefetch, "sprite_prefetch_multi");
}
FUNCTION_BUILTIN(F_SpriteFlush)
{
    SpriteAct(result, args, Act::Flush, "sprite_flush");
}
FUNCTION_BUILTIN(F_SpriteFlushMulti)
{
    SpriteActMulti(result, args, Act::Flush, "sprite_flush_multi");
}
FUNCTION_BUILTIN(F_Zero)
{
    // Stands in for builtins that do no work, such as the cache sizes: the arguments are ignored
    // and the script gets a plain 0.
    Real(result, 0);
}

} // namespace

// Reads g_ArchiveGeneration and g_NewerFormat to choose what to bind, so both must be set before
// this is called.
void Function_Sprite_Register()
{
    Builtin_Register("sprite_name", F_SpriteGetName, 1, 0);
    Builtin_Register("sprite_exists", F_SpriteExists, 1, 0);
    Builtin_Register("sprite_get_name", F_SpriteGetName, 1, 0);
    Builtin_Register("sprite_get_number", F_SpriteGetNumber, 1, 0);
    Builtin_Register("sprite_get_width", F_SpriteGetWidth, 1, 0);
    Builtin_Register("sprite_get_height", F_SpriteGetHeight, 1, 0);
    Builtin_Register("sprite_get_transparent", F_SpriteGetTransparent, 1, 0);
    Builtin_Register("sprite_get_smooth", F_SpriteGetSmooth, 1, 0);
    Builtin_Register("sprite_get_preload", F_SpriteGetPreload, 1, 0);
    Builtin_Register("sprite_get_xoffset", F_SpriteGetXOffset, 1, 0);
    Builtin_Register("sprite_get_yoffset", F_SpriteGetYOffset, 1, 0);
    Builtin_Register("sprite_get_bbox_mode", F_SpriteGetBBoxMode, 1, 0);
    Builtin_Register("sprite_get_bbox_left", F_SpriteGetBBoxLeft, 1, 0);
    Builtin_Register("sprite_get_bbox_right", F_SpriteGetBBoxRight, 1, 0);
    Builtin_Register("sprite_get_bbox_top", F_SpriteGetBBoxTop, 1, 0);
    Builtin_Register("sprite_get_bbox_bottom", F_SpriteGetBBoxBottom, 1, 0);
    Builtin_Register("sprite_get_precise", F_SpriteGetPrecise, 1, 0);
    Builtin_Register("sprite_collision_mask", F_SpriteCollisionMask, 9, 0);
    Builtin_Register("sprite_set_cache_size", F_Zero, 2, 0);
    Builtin_Register("sprite_set_cache_size_ext", F_Zero, 3, 0);
    Builtin_Register("font_set_cache_size", F_Zero, 2, 0);
    Builtin_Register("sprite_get_tpe", F_Zero, 2, 0);
    Builtin_Register("sprite_set_offset", F_SpriteSetOffset, 3, 0);
    Builtin_Register("sprite_set_bbox_mode", F_SpriteSetBBoxMode, 2, 0);
    Builtin_Register("sprite_set_bbox", F_SpriteSetBBox, 5, 0);
    Builtin_Register("sprite_set_precise", F_SpriteSetPrecise, 2, 0);
    Builtin_Register("sprite_set_alpha_from_sprite", F_SpriteSetAlphaFromSprite, 2, 0);
    // Archives of the older generation call the longer forms (precise and
    // preload flags of their own) and the forms that keep the image's alpha;
    // the newer ones have the short forms, the strip saver and the two
    // unsupported copies. The handlers act on the count they receive.
    if (g_ArchiveGeneration >= 800) {
        // Six arguments select the short form in F_SpriteAdd, which looks for eight or more; the
        // older branch binds eight.
        Builtin_Register("sprite_add", F_SpriteAdd, 6, 0);
        // F_SpriteCreateFromScreen compares argc with exactly 8, and the surface version with 9.
        // Changing a count here without the handler would make it read the arguments in the wrong
        // layout.
        Builtin_Register("sprite_create_from_screen", F_SpriteCreateFromScreen, 8, 0);
        // For adding frames, the form with the two flags is the one bound here: seven arguments
        // against five in the older branch, and eight against six for surfaces.
        Builtin_Register("sprite_add_from_screen", F_SpriteAddFromScreen, 7, 0);
        Builtin_Register("sprite_create_from_surface", F_SpriteCreateFromSurface, 9, 0);
        Builtin_Register("sprite_add_from_surface", F_SpriteAddFromSurface, 8, 0);
        Builtin_Register("sprite_replace", F_SpriteReplace, 7, 0);
        Builtin_Register("sprite_add_sprite", F_Unsupported, 1, 0);
        Builtin_Register("sprite_replace_sprite", F_Unsupported, 2, 0);
        Builtin_Register("sprite_save_strip", F_SpriteSaveStrip, 2, 0);
    } else {
        Builtin_Register("sprite_add", F_SpriteAdd, 8, 0);
        Builtin_Register("sprite_create_from_screen", F_SpriteCreateFromScreen, 10, 0);
        Builtin_Register("sprite_add_from_screen", F_SpriteAddFromScreen, 5, 0);
        Builtin_Register("sprite_create_from_surface", F_SpriteCreateFromSurface, 11, 0);
        Builtin_Register("sprite_add_from_surface", F_SpriteAddFromSurface, 6, 0);
        Builtin_Register("sprite_replace", F_SpriteReplace, 9, 0);
        Builtin_Register("sprite_add_alpha", F_SpriteAddAlpha, 6, 0);
        Builtin_Register("sprite_replace_alpha", F_SpriteReplaceAlpha, 7, 0);
    }
    Builtin_Register("sprite_delete", F_SpriteDelete, 1, 0);
    Builtin_Register("sprite_duplicate", F_SpriteDuplicate, 1, 0);
    Builtin_Register("sprite_assign", F_SpriteAssign, 2, 0);
    Builtin_Register("sprite_merge", F_SpriteMerge, 2, 0);
    Builtin_Register("sprite_save", F_SpriteSave, 3, 0);
    Builtin_Register("sprite_prefetch", F_SpritePrefetch, 1, 0);
    Builtin_Register("sprite_prefetch_multi", F_SpritePrefetchMulti, 1, 0);
    Builtin_Register("sprite_flush", F_SpriteFlush, 1, 0);
    Builtin_Register("sprite_flush_multi", F_SpriteFlushMulti, 1, 0);
    // Playback speed is a property of the newer format's sprites only.
    if (g_NewerFormat) {
        Builtin_Register("sprite_set_speed", F_SpriteSetSpeed, 3, 0);
        Builtin_Register("sprite_get_speed_type", F_SpriteGetSpeedType, 1, 0);
        Builtin_Register("sprite_get_speed", F_SpriteGetSpeed, 1, 0);
    }
}

// Registered with the backgrounds, in the newer generation only: copies
// between backgrounds are not supported.
void Function_Sprite_RegisterBackgroundCopies()
{
    // Bound here because F_Unsupported is local to this file and cannot be named from elsewhere.
    Builtin_Register("background_add_background", F_Unsupported, 1, 0);
    Builtin_Register("background_replace_background", F_Unsupported, 2, 0);
}

void Function_Sprite_RegisterAssetLookups()
{
    // These lookups span all asset kinds and have their own registration call;
    // Function_Sprite_Register does not bind them.
    Builtin_Register("asset_get_index", F_AssetGetIndex, 1, 0);
    Builtin_Register("asset_get_type", F_AssetGetType, 1, 0);
}
