/*
 * Turns a handle into its platform texture, following a page item to the texture id stored in it.
 */
#include "Graphics/TextureHandle.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"

TextureValue TextureHandle_PlatformTexture(intptr_t value)
{
    TextureValue out;
    const TextureHandleTarget target = TextureHandle_Resolve(value);
    if (target.textureId >= 0) {
        out.texture = TextureList_GetHandle(target.textureId);
    } else if (target.item) {
        const int id = target.item->Get(TexturePageItem::TextureId);
        // An id out of range or not in use clears known; an entry in use with a null texture does
        // not.
        if (id >= 0 && id < TextureList_SlotCount() && TextureList_IsValid(id))
            out.texture = TextureList_GetHandle(id);
        else
            out.known = false;
    }
    return out;
}
