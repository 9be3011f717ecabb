/*
 * Resolves a handle to its platform texture and asks for that texture to be loaded or dropped;
 * when there is none, nothing is called.
 */
#include "Graphics/TextureHandle_Residency.h"

#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureHandle.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"

namespace {

// The platform texture behind a frame handle, or null.
PlatformTexture* HandleTexture(intptr_t handle)
{
    const TextureHandleTarget t = handle >= 0 ? TextureHandle_Resolve(handle) : TextureHandleTarget{};
    if (t.textureId >= 0) return TextureList_GetHandle(t.textureId);
    // The item's id needs no test here, since TextureList_GetHandle gives null for an id out of
    // range or not in use.
    if (t.item) return TextureList_GetHandle(t.item->Get(TexturePageItem::TextureId));
    return nullptr;
}

} // namespace

void TextureHandle_Prefetch(intptr_t handle)
{
    if (PlatformTexture* t = HandleTexture(handle)) D3DTexture_Prefetch(t);
}

void TextureHandle_Unload(intptr_t handle)
{
    if (PlatformTexture* t = HandleTexture(handle)) D3DTexture_Unload(t);
}
