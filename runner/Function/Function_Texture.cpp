// Texture handles and coordinates of sprite frames, texture queries, and the
// texture setters that apply to later drawing.
#include <cmath>

#include "Archive/GameArchive.h"
#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Debug/Error_Report.h"
#include "Debug/Error_Runtime.h"
#include "Font/CFontBR.h"
#include "Font/Font_Table.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Graphics/GpuState.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureHandle.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/TextureGlobalScale.h"
#include "Object/Instance.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

namespace {

// The result becomes an array of one row holding n reals.
void RValue_SetRealArray(RValue* result, int n, const double* values)
{
    // What the result held is released while its kind still describes it; only then may the fields
    // be overwritten.
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    for (int i = n - 1; i >= 0; --i) {  // the last first: the row grows once
        RValue v;
        RValue_SetReal(&v, values[i]);
        ValueArray_SetElement(result, &v, i);
    }
}

// The handle of a sprite frame: the address of its page item for archive
// frames, its texture id for run-time frames; -1 for a sprite without frames.
intptr_t FrameHandle(const CSprite* sprite, int frame)
{
    return sprite->GetFrameTexture(frame);
}

// The sprite and frame named by the two arguments, or null after the error.
const CSprite* SpriteArg(RValue* args, CInstance* self, int* frame)
{
    // On a missing sprite the frame is not written and null is returned, so callers must test the
    // sprite before anything else. They then leave the result as it came in.
    const CSprite* sprite = Sprite_Get(Arg_GetInt32(args, 0));
    if (!sprite) {
        Error_ReportRuntime("Trying to get texture from non-existing sprite.", false);
        return nullptr;
    }
    *frame = Arg_GetInt32(args, 1);
    // A negative frame means the calling instance's current one: -1 with an image index of 2.7
    // gives frame 2. Without an instance it is frame 0. A frame past the last is not cut here but
    // passed on to the sprite.
    if (*frame < 0) *frame = self ? int(std::floor(self->m_imageIndex)) : 0;
    return sprite;
}

// A texture handle as scripts hold it: a pointer value.
void SetHandle(RValue* result, intptr_t handle)
{
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_PTR;
    // A handle of -1 is stored as a pointer value too, so a script gets the same kind of value
    // whether or not there is a texture. UVs and TextureIdArg both test for negative handles when
    // it comes back.
    result->ptr = reinterpret_cast<void*>(handle);
}

// Answers the first count of eight numbers: left, top, right and bottom on the texture, the two
// offsets, and the two shares of the untrimmed size. The count must not go above 8, the size of
// the local array.
void UVs(RValue* result, intptr_t handle, int count)
{
    // These defaults describe a whole, untrimmed texture. They are the answer for a negative
    // handle and for one that resolves to no page item.
    double uv[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    const TextureHandleTarget target = handle >= 0 ? TextureHandle_Resolve(handle) : TextureHandleTarget{};
    if (target.item) {
        const TexturePageItem& i = *target.item;
        const PlatformTexture* t = TextureList_GetHandle(i.Get(TexturePageItem::TextureId));
        // Guards the divisions below. Without a usable texture the corners stay 0, 0, 1, 1, while
        // the last four numbers are still taken from the item.
        if (t && t->width > 0 && t->height > 0) {
            const float tw = 1.0f / float(t->width), th = 1.0f / float(t->height);
            const int x = i.Get(TexturePageItem::X), y = i.Get(TexturePageItem::Y);
            // Pixels become fractions of the texture. On a 1024 by 512 texture, an item at 256,
            // 128 with a crop of 128 by 64 gives 0.25, 0.25, 0.375, 0.375.
            uv[0] = x * tw;
            uv[1] = y * th;
            uv[2] = (x + i.Get(TexturePageItem::CropWidth)) * tw;
            uv[3] = (y + i.Get(TexturePageItem::CropHeight)) * th;
        }
        // The offsets stay as the item stores them; unlike the corners they are not divided by the
        // texture size.
        uv[4] = i.Get(TexturePageItem::XOffset);
        uv[5] = i.Get(TexturePageItem::YOffset);
        const int uw = i.Get(TexturePageItem::UntrimmedWidth), uh = i.Get(TexturePageItem::UntrimmedHeight);
        // The cast makes this a real division: a width of 100 out of 200 untrimmed gives 0.5,
        // where int division would give 0. An untrimmed size of 0 answers 1 instead of dividing by
        // it.
        uv[6] = uw ? double(i.Get(TexturePageItem::Width)) / uw : 1.0;
        uv[7] = uh ? double(i.Get(TexturePageItem::Height)) / uh : 1.0;
    }
    RValue_SetRealArray(result, count, uv);
}

FUNCTION_BUILTIN(F_SpriteGetTexture)
{
    int frame = 0;
    const CSprite* sprite = SpriteArg(args, self, &frame);
    if (!sprite) return;
    // Only bitmap sprites go on to a frame handle. Other kinds answer the real -1 here, whereas a
    // missing sprite returns above without writing a result.
    if (sprite->m_kind != SpriteKind_Bitmap) {
        Error_ReportRuntime(sprite->m_kind == SpriteKind_Vector
                                ? "sprite_get_texture: not supported for vector sprites"
                                : "sprite_get_texture: not supported for skeleton based sprites",
                            false);
        RValue_SetReal(result, -1);
        return;
    }
    SetHandle(result, FrameHandle(sprite, frame));
}

FUNCTION_BUILTIN(F_SpriteGetUvs)
{
    int frame = 0;
    const CSprite* sprite = SpriteArg(args, self, &frame);
    if (!sprite) return;
    // Unlike sprite_get_texture, this refusal writes no result, so no array is made.
    if (sprite->m_kind != SpriteKind_Bitmap) {
        Error_ReportRuntime("sprite_get_uvs: not supported for vector sprites", false);
        return;
    }
    UVs(result, FrameHandle(sprite, frame), 8);
}

FUNCTION_BUILTIN(F_BackgroundGetTexture)
{
    const CBackdrop* background = Background_Get(Arg_GetInt32(args, 0));
    // Error_ReportRuntime returns nothing, so its call can stand in the return of a void handler;
    // the result is left unwritten.
    if (!background) return Error_ReportRuntime("Trying to get texture from non-existing background.", false);
    SetHandle(result, background->GetTexture());
}

FUNCTION_BUILTIN(F_BackgroundGetUvs)
{
    const CBackdrop* background = Background_Get(Arg_GetInt32(args, 0));
    if (!background) return Error_ReportRuntime("Trying to get texture from non-existing background.", false);
    UVs(result, background->GetTexture(), 8);
}

FUNCTION_BUILTIN(F_FontGetTexture)
{
    const CFontBR* font = Font_Get(Arg_GetInt32(args, 0));
    if (!font) return Error_ReportRuntime("trying to get texture from non-existing font", false);
    SetHandle(result, font->GetTexture());
}

FUNCTION_BUILTIN(F_FontGetUvs)
{
    const CFontBR* font = Font_Get(Arg_GetInt32(args, 0));
    if (!font) return Error_ReportRuntime("trying to get texture from non-existing font", false);
    // Fonts ask for four numbers, so the script's array holds only the corners, without the
    // offsets and shares that sprites and backgrounds get.
    UVs(result, font->GetTexture(), 4);
}

FUNCTION_BUILTIN(F_TextureGetUvs)
{
    // Any handle the other getters gave can come back here; a negative one is answered with the
    // defaults in UVs.
    UVs(result, Arg_GetPtrOrInt(args, 0), 8);
}

// Only a texture id counts; page-item handles are no texture entries.
int TextureIdArg(RValue* args)
{
    const intptr_t handle = Arg_GetPtrOrInt(args, 0);
    // The range is tested on the full-width handle before the cast to int. Cast first, a page
    // item's address could lose its upper bits and pass for a small texture id. With 40 slots,
    // only 0 to 39 reach the validity test.
    return handle >= 0 && handle < TextureList_SlotCount() && TextureList_IsValid(int(handle)) ? int(handle) : -1;
}

FUNCTION_BUILTIN(F_TextureExists)
{
    RValue_SetReal(result, TextureIdArg(args) >= 0 ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_TextureGetWidth)
{
    const int id = TextureIdArg(args);
    // The answer is 1 when the handle is not a valid texture id, which includes the page-item
    // handles of archive sprite frames.
    RValue_SetReal(result, id >= 0 ? TextureList_GetUVWidth(id) : 1.0);
}

FUNCTION_BUILTIN(F_TextureGetHeight)
{
    const int id = TextureIdArg(args);
    RValue_SetReal(result, id >= 0 ? TextureList_GetUVHeight(id) : 1.0);
}

FUNCTION_BUILTIN(F_TextureSetInterpolation)
{
    CGpuState::SetFilterAllSamplers(Arg_GetBool(args, 0));
}

FUNCTION_BUILTIN(F_TextureSetInterpolationExt)
{
    const int32_t sampler = Arg_GetInt32(args, 0);
    CGpuState::SetFilterSampler(uint32_t(sampler), Arg_GetBool(args, 1));  // negative: out of range, ignored
}

FUNCTION_BUILTIN(F_TextureSetRepeat)
{
    CGpuState::SetRepeatAllSamplers(Arg_GetBool(args, 0));
}

FUNCTION_BUILTIN(F_TextureSetRepeatExt)
{
    const int32_t sampler = Arg_GetInt32(args, 0);
    // The cast turns -1 into 4294967295, as in the interpolation form above.
    CGpuState::SetRepeatSampler(uint32_t(sampler), Arg_GetBool(args, 1));
}

FUNCTION_BUILTIN(F_TextureSetBlending)
{
    // Vertices already batched belong to the old blending state, so they are drawn before it
    // changes; otherwise earlier drawing would take on the new setting.
    VertexBatch_Flush();
    D3DTexture_SetStageCombine(Arg_GetBool(args, 0));
}

FUNCTION_BUILTIN(F_TexturePreload)
{
    const intptr_t handle = Arg_GetPtrOrInt(args, 0);
    // Handles outside the slot range, such as page-item addresses, are passed over without a
    // message; the test also keeps the cast to int from cutting them down to some other id.
    if (handle >= 0 && handle < TextureList_SlotCount()) D3DTexture_Prefetch(TextureList_GetHandle(int(handle)));
}

FUNCTION_BUILTIN(F_TextureSetPriority)
{
    // Every texture stays resident; a priority changes nothing here.
    (void)Arg_GetPtrOrInt(args, 0);
    (void)Arg_GetInt32(args, 1);
}

FUNCTION_BUILTIN(F_TextureGlobalScale)
{
    const int scale = Arg_GetInt32(args, 0);
    if (!TextureGlobalScale_IsValid(scale))
        Error_Runtime("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
    TextureGlobalScale_Set(scale);
}

} // namespace

// Ties the script names to the local handlers above; a handler without a row here cannot be called
// by name.
void Function_Texture_Register()
{
    Builtin_Register("sprite_get_texture", F_SpriteGetTexture, 2, 0);
    Builtin_Register("sprite_get_uvs", F_SpriteGetUvs, 2, 0);
    Builtin_Register("background_get_texture", F_BackgroundGetTexture, 1, 0);
    Builtin_Register("font_get_texture", F_FontGetTexture, 1, 0);
    Builtin_Register("background_get_uvs", F_BackgroundGetUvs, 2, 0);
    Builtin_Register("font_get_uvs", F_FontGetUvs, 2, 0);
    Builtin_Register("texture_get_uvs", F_TextureGetUvs, 1, 0);
    Builtin_Register("texture_exists", F_TextureExists, 1, 0);
    Builtin_Register("texture_get_width", F_TextureGetWidth, 1, 0);
    Builtin_Register("texture_get_height", F_TextureGetHeight, 1, 0);
    Builtin_Register("texture_set_interpolation", F_TextureSetInterpolation, 1, 0);
    Builtin_Register("texture_set_interpolation_ext", F_TextureSetInterpolationExt, 2, 0);
    Builtin_Register("texture_set_repeat", F_TextureSetRepeat, 1, 0);
    Builtin_Register("texture_set_repeat_ext", F_TextureSetRepeatExt, 2, 0);
    Builtin_Register("texture_set_blending", F_TextureSetBlending, 1, 0);
    Builtin_Register("texture_preload", F_TexturePreload, 1, 0);
    Builtin_Register("texture_set_priority", F_TextureSetPriority, 2, 0);
    Builtin_Register("texture_global_scale", F_TextureGlobalScale, 1, 0);
}
