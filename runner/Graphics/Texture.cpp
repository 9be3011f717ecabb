/*
 * Wraps the overload that fills a PlatformImageInfo, reporting the size as plain ints, both 0 when
 * no texture results.
 */
#include "Graphics/Texture.h"

PlatformTexture* D3DTexture_CreateFromData(const void* data, size_t length, int* width, int* height)
{
    PlatformImageInfo info;
    PlatformTexture* texture = D3DTexture_CreateFromData(data, length, &info, 0);
    if (width) *width = texture ? info.width : 0;
    if (height) *height = texture ? info.height : 0;
    return texture;
}
