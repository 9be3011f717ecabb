/*
 * Sorts a raw handle value into a texture id, a page item or nothing, trying the id first.
 */
#include "Graphics/TextureHandle.h"

#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"

TextureHandleTarget TextureHandle_Resolve(intptr_t handle)
{
    TextureHandleTarget target;
    // The range is tested at full width, so the int cast cannot shrink an address into an id.
    if (handle >= 0 && handle < TextureList_SlotCount() && TextureList_IsValid(int(handle))) {
        target.textureId = int(handle);
        return target;
    }
    const auto* address = reinterpret_cast<const void*>(handle);
    if (handle > 0 && TexturePageItem_IsKnown(address)) target.item = static_cast<const TexturePageItem*>(address);
    return target;
}
