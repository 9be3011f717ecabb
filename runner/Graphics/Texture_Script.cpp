/*
 * Answers script queries about textures and applies script settings to drawing. Queries about a
 * texture entry accept only ids in use, while texel sizes and stage binding also follow a page
 * item to its texture. Queries that find nothing fall back to neutral values such as 1, so callers
 * can multiply by the results without a test.
 */
#include "Graphics/Texture_Script.h"

#include "Debug/Error_Runtime.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureHandle.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/TextureGlobalScale.h"

namespace {

// The texture id the handle is, or -1.
int TextureIdOf(intptr_t handle)
{
    // Page-item addresses give -1 here, being no index into the list.
    return handle >= 0 && handle < TextureList_SlotCount() && TextureList_IsValid(int(handle)) ? int(handle) : -1;
}

} // namespace

std::array<double, 8> Texture_UVsOf(intptr_t handle)
{
    std::array<double, 8> uv{0, 0, 1, 1, 0, 0, 1, 1};
    const TextureHandleTarget target = handle >= 0 ? TextureHandle_Resolve(handle) : TextureHandleTarget{};
    if (!target.item) return uv;
    const TexturePageItem& i = *target.item;
    const PlatformTexture* t = TextureList_GetHandle(i.Get(TexturePageItem::TextureId));
    if (t && t->width > 0 && t->height > 0) {
        // The page's own size is the divisor: on a 256-wide page, X = 64 and CropWidth = 32 give
        // left 0.25 and right 96 / 256 = 0.375. Without a usable texture the first four values
        // stay 0, 0, 1, 1, but the offsets and shares below are still filled in.
        const float tw = 1.0f / float(t->width), th = 1.0f / float(t->height);
        const int x = i.Get(TexturePageItem::X), y = i.Get(TexturePageItem::Y);
        uv[0] = x * tw;
        uv[1] = y * th;
        uv[2] = (x + i.Get(TexturePageItem::CropWidth)) * tw;
        uv[3] = (y + i.Get(TexturePageItem::CropHeight)) * th;
    }
    uv[4] = i.Get(TexturePageItem::XOffset);
    uv[5] = i.Get(TexturePageItem::YOffset);
    const int uw = i.Get(TexturePageItem::UntrimmedWidth), uh = i.Get(TexturePageItem::UntrimmedHeight);
    // A Width of 48 on an untrimmed width of 64 gives 0.75; an untrimmed width of 0 gives 1.
    uv[6] = uw ? double(i.Get(TexturePageItem::Width)) / uw : 1.0;
    uv[7] = uh ? double(i.Get(TexturePageItem::Height)) / uh : 1.0;
    return uv;
}

bool Texture_IdExists(intptr_t handle)
{
    return TextureIdOf(handle) >= 0;
}

double Texture_UVWidthOf(intptr_t handle)
{
    const int id = TextureIdOf(handle);
    return id >= 0 ? TextureList_GetUVWidth(id) : 1.0;
}

double Texture_UVHeightOf(intptr_t handle)
{
    const int id = TextureIdOf(handle);
    return id >= 0 ? TextureList_GetUVHeight(id) : 1.0;
}

double Texture_TexelWidthOf(intptr_t handle)
{
    const PlatformTexture* t = TextureHandle_PlatformTexture(handle).texture;
    return t && t->width > 0 ? 1.0 / double(t->width) : 1.0;
}

double Texture_TexelHeightOf(intptr_t handle)
{
    const PlatformTexture* t = TextureHandle_PlatformTexture(handle).texture;
    return t && t->height > 0 ? 1.0 / double(t->height) : 1.0;
}

void Texture_SetBlending(bool modulate)
{
    // Vertices already batched must be drawn under the old setting before it changes.
    VertexBatch_Flush();
    D3DTexture_SetStageCombine(modulate);
}

void Texture_Preload(intptr_t handle)
{
    // The range test comes before the int cast, so a page-item address cannot pass as an id.
    if (handle >= 0 && handle < TextureList_SlotCount()) D3DTexture_Prefetch(TextureList_GetHandle(int(handle)));
}

void Texture_SetPriority(intptr_t, int32_t) {}

bool Texture_HandleKnown(intptr_t handle)
{
    return TextureHandle_PlatformTexture(handle).known;
}

void Texture_SetStageOf(int32_t stage, intptr_t handle)
{
    // The known flag is not looked at here: an item whose texture is not valid passes null. A
    // caller that must leave the stage as it was asks Texture_HandleKnown first.
    D3DTexture_SetStageForDraw(stage, TextureHandle_PlatformTexture(handle).texture);
}

void Texture_SetGlobalScale(int32_t scale)
{
    if (!TextureGlobalScale_IsValid(scale))
        Error_Runtime("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
    TextureGlobalScale_Set(scale);
}
